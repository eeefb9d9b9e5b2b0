/*
 * Runs the Meal-Master import. btnImportClick asks for an .mmf file over the active window, and
 * importFile hands the recipe and ingredient tables to a RecipeImporter, wiring its line-count and
 * progress callbacks to the shared progress window. After the run the label shows completion, or
 * the stop line and recipe count, and recipesImported is emitted if any recipe was written. A
 * failed run ends with an error box over the progress window.
 */
#include "scrMMImport.h"

#include "RecipeImporter.h"
#include "dmDwell.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"
#include "scrMMProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

TfmMMImport* fmMMImport = nullptr;

TfmMMImport::TfmMMImport(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("fmMMImport"));
}

TfmMMImport::~TfmMMImport()
{
    if (fmMMImport == this)
        fmMMImport = nullptr;
}

QString TfmMMImport::stoppedText(qint64 line, int recipes)
{
    return QStringLiteral("Import stopped at line %1 - %2 recipes imported").arg(line).arg(recipes);
}

void TfmMMImport::btnImportClick()
{
    // The active window is taken before the dialog opens, so the dialog and any guarded error
    // belong to the window that started the import.
    QWidget* over = QApplication::activeWindow();
    dw::guarded(
        [over, this] {
            dw::FileRequest request; // OpenDialog1
            request.mode = dw::FileRequest::Mode::Open;
            request.filter = QStringLiteral("Meal Master (*.mmf)");
            const QString path = dw::DialogService::instance().file(over, request);
            if (!path.isEmpty())
                importFile(path);
        },
        over);
}

void TfmMMImport::importFile(const QString& path)
{
    if (!dataMod)
        return;
    // The progress window may not exist; every callback checks it, and the import runs just the
    // same without it.
    TfmMMProgress* progress = fmMMProgress;
    cookbook::RecipeImporter importer(*dataMod->tbCbook, *dataMod->tbCbooki);
    importer.setLineCountObserver([progress](qint64 lines) {
        if (!progress)
            return;
        progress->setWindowTitle(QString::fromLatin1(ProgressCaption));
        progress->lbImport->setText(QString::fromLatin1(ProgressText));
        // QProgressBar takes int, so a line count above INT_MAX is clamped to INT_MAX.
        progress->pbImport->setRange(0, int(qMin<qint64>(lines, INT_MAX)));
        progress->setPosition(0);
        progress->show();
        progress->raise();
        progress->repaintProgress();
    });
    importer.setProgressObserver([progress](qint64 lines) {
        if (progress)
            progress->setPosition(int(qMin<qint64>(lines, INT_MAX)));
    });

    const cookbook::RecipeImporter::Result result = importer.run(path);

    if (progress) {
        progress->lbImport->setText(result.completed ? QString::fromLatin1(CompletedText)
                                                     : stoppedText(result.stoppedAtLine, result.recipes));
        progress->setPosition(int(qMin<qint64>(result.linesRead, INT_MAX)));
        progress->repaintProgress();
    }
    // The signal fires even for a run that stopped part-way, before the error box, so the recipe
    // windows catch up with what was written.
    if (result.recipes > 0)
        emit recipesImported();
    if (!result.completed)
        dw::DialogService::error(result.error, progress);
}
