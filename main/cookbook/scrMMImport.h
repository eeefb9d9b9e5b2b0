#pragma once

#include <QObject>
#include <QString>

// The Meal-Master import: asks for a file with the open-file dialog and imports its recipes into the
// cook book while the progress window shows how far it has got. It has no window of its own; the
// recipe browser's "Import" button runs btnImportClick.
class TfmMMImport : public QObject
{
    Q_OBJECT
public:
    explicit TfmMMImport(QObject* parent = nullptr);
    ~TfmMMImport() override;

    static constexpr const char* ProgressCaption = "Import Progress";
    static constexpr const char* ProgressText = "Importing Mealtime Master data......";
    static constexpr const char* CompletedText = "Import Completed";
    // The progress label of an import that stopped: the line it stopped at, the recipes imported.
    static QString stoppedText(qint64 line, int recipes);

public slots:
    // Runs to completion on this thread; an error is shown in the error box and ends the import.
    void btnImportClick();

signals:
    // After an import that wrote at least one recipe, so that the recipe windows catch up (the
    // category words, the list of recipes).
    void recipesImported();

private:
    void importFile(const QString& path);
};

extern TfmMMImport* fmMMImport;
