/*
 * Packs the supplied layouts into the program directory and opens the report explorer over that
 * repository. A "My Reports" folder is added to the root, holding a subfolder and a blank report,
 * so the tree shows nesting. The layout named in ShownLayout is selected and shot. The designer is
 * then opened on it and shot on each of its tabs, with settle() between steps so pending events
 * are processed first.
 */
#include "ReportToolShots.h"

#include "ReportDesignerHost.h"
#include "ReportPacker.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "report/design/DesignDocument.h"
#include "report/designer/DataPanel.h"
#include "report/designer/DesignScene.h"
#include "report/designer/ExplorerWindow.h"
#include "report/designer/ReportDesigner.h"
#include "report/model/ReportJson.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

using namespace dw;
using namespace dw::report;

namespace {

const char* const ShownLayout = "InventoryByCategory";

// Ten rounds of event processing with 20 ms pauses give about 200 ms for deferred layout and
// painting to finish.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace

void shootReportTools(const QString& programDirectory,
                      const std::function<void(QWidget*, const QString&)>& shoot)
{
    // The supplied layouts and dictionary, as the build packs them beside DWELL.
    const QList<reportpack::Layout> layouts = reportpack::readLayouts(QStringLiteral(DW_REPORT_LAYOUTS));
    const QList<reportpack::DictionaryTable> dictionary =
        reportpack::readDictionary(QStringLiteral(DW_REPORT_DICTIONARY));
    reportpack::pack(layouts, dictionary, programDirectory);

    reports::ReportRepository repository(programDirectory);
    reports::ReportDesignerHost host(repository, dataMod);
    ExplorerWindow explorer(host);
    const qint64 mine = explorer.model().createFolder(0, QStringLiteral("My Reports"));
    explorer.model().createFolder(mine, QStringLiteral("Garage"));
    explorer.model().createReport(mine, QStringLiteral("Tools on loan"),
                                  ReportJson::write(DesignDocument::blankReport("x")));
    explorer.refresh();
    // Only reports in the root folder are searched. If ShownLayout is not found there, shown stays
    // 0.
    qint64 shown = 0;
    for (const StoredItem& i : explorer.model().reports(0))
        if (i.name == QLatin1String(ShownLayout))
            shown = i.id;
    explorer.selectFolder(0);
    explorer.selectReport(shown);
    shoot(&explorer, QStringLiteral("ppReportExplorer"));

    ReportDesigner* designer = explorer.openDesigner(shown);
    designer->resize(1100, 720);
    // A field of the detail band selected, so that the property panel shows it.
    designer->scene().selectItems({{{BandSlot::Detail, {}, -1}, 3}});
    settle();
    shoot(designer, QStringLiteral("ppDesigner-design"));
    // The tabs are shot in the order 0, 2 and then 1. Tab 1 is shot last, after the window is
    // shrunk to 600 by 400.
    designer->tabs()->setCurrentIndex(0);
    settle();
    shoot(designer, QStringLiteral("ppDesigner-data"));
    designer->tabs()->setCurrentIndex(2);
    settle();
    shoot(designer, QStringLiteral("ppDesigner-preview"));
    designer->tabs()->setCurrentIndex(1);
    designer->resize(600, 400);
    settle();
    shoot(designer, QStringLiteral("ppDesigner"));
    // The designer window is hidden after its last shot.
    designer->hide();
}
