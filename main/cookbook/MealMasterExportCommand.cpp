/*
 * Runs the Meal-Master export command. It checks that the tbCbook table is open, takes the rows
 * RecipeExporter::recipesToExport picks and asks for a save path, passing ".mmf" to saveFile.
 * exportTo then shows the shared progress window, runs a RecipeExporter over the tbCbook and
 * tbCbooki tables and reports how many recipes were written.
 */
#include "MealMasterExportCommand.h"

#include "RecipeExporter.h"
#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"
#include "scrMMProgress.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace cookbook {

namespace {

// Closes the progress window however the export ends.
struct ProgressScope
{
    TfmMMProgress* window;
    // Runs when the scope ends, whether normally or through a throw, so the progress window never
    // stays open.
    ~ProgressScope()
    {
        if (window)
            window->close();
    }
};

void exportTo(QWidget* over, const QVector<qint64>& rows, const QString& path)
{
    // fmMMProgress may be null; every use below checks it, and the export still runs without a
    // window.
    TfmMMProgress* progress = fmMMProgress;
    if (progress) {
        progress->setWindowTitle(QString::fromUtf8(ExportProgressCaption));
        progress->lbImport->setText(QString::fromUtf8(ExportProgressText));
        // The range is the row count, so the observer's first argument can be set directly as the
        // bar position.
        progress->pbImport->setRange(0, int(rows.size()));
        progress->setPosition(0);
        progress->show();
        progress->raise();
        progress->repaintProgress();
    }
    RecipeExporter::Result result;
    {
        // The inner braces close the window before the information box at the end is shown.
        const ProgressScope scope{progress};
        RecipeExporter exporter(dataMod->tbCbook->directory(), dataMod->tbCbook->tableName(),
                                dataMod->tbCbooki->tableName());
        exporter.setProgressObserver([progress](int done, int) {
            if (progress)
                progress->setPosition(done);
        });
        result = exporter.run(rows, path);
    }
    dw::DialogService::information(exportedText(result.recipes, path), over);
}

} // namespace

QString exportedText(int recipes, const QString& path)
{
    return QStringLiteral("%1 recipes exported to %2").arg(recipes).arg(QDir::toNativeSeparators(path));
}

void exportMealMaster(QWidget* over)
{
    dw::guarded(
        [over] {
            if (!dataMod || !dataMod->tbCbook->isActive())
                return;
            const QVector<qint64> rows = RecipeExporter::recipesToExport(*dataMod->tbCbook);
            if (rows.isEmpty()) {
                dw::DialogService::information(QString::fromUtf8(NothingToExportText), over);
                return;
            }
            dw::FileRequest request;
            request.caption = QStringLiteral("Export to Meal-Master");
            request.filter = QString::fromUtf8(ExportFilter);
            const QString path = dw::DialogService::saveFile(over, request, QStringLiteral(".mmf"));
            // An empty path writes nothing and shows no message.
            if (!path.isEmpty())
                exportTo(over, rows, path);
        },
        over);
}

} // namespace cookbook
