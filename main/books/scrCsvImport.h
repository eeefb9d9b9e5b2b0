#pragma once

#include "CsvImporter.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace dw {
class DBGrid;
}

// The CSV import of a record book: shows which columns of the file fill which fields and the first
// rows, imports on OK and then lists the rows it refused, with their lines and reasons. Cancel before
// OK, or while the rows go in, writes nothing. The work itself is CsvImporter's.
class TfmCsvImport : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PreviewRows = 20;
    static constexpr int RefusalsListed = 1000;

    TfmCsvImport(books::CsvBook book, const QString& path, QWidget* parent = nullptr);

    // Adds "Import from CSV…" to a record book's grid, after the grid's own export: it asks for a file
    // and runs this window over the table the grid shows.
    static QAction* addImportAction(dw::DBGrid* grid);

    const books::CsvImporter::Preview& preview() const { return preview_; }
    const books::CsvImporter::Result& result() const { return result_; }
    bool hasRun() const { return ran_; }

    QLabel *lblFile, *lblColumns, *lblUnmatched, *lblResult;
    QTableWidget* grdPreview;
    QProgressBar* pbImport;
    QTreeWidget* lvRefused;
    QPushButton *btnOK, *btnCancel;

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void reject() override;

private:
    void showPreview();
    void showResult();

    books::CsvImporter importer_;
    QString path_;
    books::CsvImporter::Preview preview_;
    books::CsvImporter::Result result_;
    bool running_ = false;
    bool ran_ = false;
    bool cancelRequested_ = false;
};
