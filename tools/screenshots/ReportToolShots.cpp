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

Item item(ItemKind kind, const QString& textOrField, Micrometres x, Micrometres width, bool bold = false)
{
    Item i;
    i.kind = kind;
    (kind == ItemKind::Text ? i.text : i.field) = textOrField;
    i.x = x;
    i.y = inches(1, 32);
    i.width = width;
    i.height = inches(3, 16);
    i.font.bold = bold;
    return i;
}

// The layout the pictures show when the supplied one is not there in a readable form.
Report inventoryByCategory()
{
    Report r = DesignDocument::blankReport(QString::fromLatin1(ShownLayout));
    DatasetSpec items;
    items.name = QStringLiteral("Inventory");
    items.table = QStringLiteral("Homeinv.DB");
    items.fields = {"InvID", "Item", "Category", "Room", "Quantity", "TotValue"};
    items.order = {{QStringLiteral("Category"), false}, {QStringLiteral("Item"), false}};
    r.datasets = {items};
    r.body.dataset = items.name;
    Item title = item(ItemKind::Text, QStringLiteral("Household Inventory by Category"), 0, inches(5), true);
    title.font.pointSize = 16;
    title.height = inches(3, 8);
    r.title = Band{inches(1, 2), {title}, true};
    r.pageHeader = Band{inches(5, 16),
                        {item(ItemKind::Text, "Item", inches(1, 4), inches(3), true),
                         item(ItemKind::Text, "Room", inches(13, 4), inches(3, 2), true),
                         item(ItemKind::Text, "Qty", inches(19, 4), inches(1, 2), true),
                         item(ItemKind::Text, "Total Value", inches(11, 2), inches(3, 2), true)},
                        true};
    r.pageHeader->items[3].align = HAlign::Right;
    r.pageHeader->items[0].border.bottom = true;
    Group g;
    g.name = g.field = QStringLiteral("Category");
    g.header = Band{inches(5, 16), {item(ItemKind::Field, "Category", 0, inches(3), true)}, true};
    Item subtotal = item(ItemKind::Calculated, "TotValue", inches(11, 2), inches(3, 2), true);
    subtotal.scope = CalcScope::Group;
    subtotal.format = ValueFormat::Money;
    subtotal.align = HAlign::Right;
    subtotal.border.top = true;
    g.footer = Band{
        inches(3, 8), {item(ItemKind::Text, "Category total", inches(13, 4), inches(2)), subtotal}, true};
    r.body.groups = {g};
    Item value = item(ItemKind::Field, "TotValue", inches(11, 2), inches(3, 2));
    value.format = ValueFormat::Money;
    value.align = HAlign::Right;
    Item qty = item(ItemKind::Field, "Quantity", inches(19, 4), inches(1, 2));
    r.body.detail = Band{inches(1, 4),
                         {item(ItemKind::Field, "Item", inches(1, 4), inches(3)),
                          item(ItemKind::Field, "Room", inches(13, 4), inches(3, 2)), qty, value},
                         true};
    Item total = subtotal;
    total.scope = CalcScope::Report;
    r.summary = Band{
        inches(1, 2), {item(ItemKind::Text, "Grand total", inches(13, 4), inches(2), true), total}, true};
    Item page;
    page.kind = ItemKind::PageNofM;
    page.text = QStringLiteral("Page %1 of %2");
    page.x = inches(11, 2);
    page.y = inches(1, 8);
    page.width = inches(3, 2);
    page.height = inches(3, 16);
    page.align = HAlign::Right;
    Item date = page;
    date.kind = ItemKind::PrintDate;
    date.x = 0;
    date.align = HAlign::Left;
    r.pageFooter = Band{inches(1, 2), {date, page}, true};
    return r;
}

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
    QList<reportpack::Layout> layouts;
    try {
        for (const reportpack::Layout& l : reportpack::readLayouts(QStringLiteral(DW_SOURCE_REPORTS)))
            try {
                ReportJson::read(l.bytes);
                layouts.append(l);
            } catch (const Error&) {
                // not yet a layout of the engine's form
            }
    } catch (const Error&) {
    }
    const bool supplied = std::any_of(layouts.begin(), layouts.end(), [](const reportpack::Layout& l) {
        return l.name == QLatin1String(ShownLayout);
    });
    if (!supplied)
        layouts.append({QString::fromLatin1(ShownLayout), ReportJson::write(inventoryByCategory())});
    QList<reportpack::DictionaryTable> dictionary;
    try {
        dictionary =
            reportpack::readDictionary(QStringLiteral(DW_SOURCE_REPORTS "/dictionary/dictionary.json"));
    } catch (const Error&) {
        dictionary = reportpack::defaultDictionary();
    }
    reportpack::pack(layouts, dictionary, programDirectory);

    reports::ReportRepository repository(programDirectory);
    reports::ReportDesignerHost host(repository, dataMod);
    ExplorerWindow explorer(host);
    const qint64 mine = explorer.model().createFolder(0, QStringLiteral("My Reports"));
    explorer.model().createFolder(mine, QStringLiteral("Garage"));
    explorer.model().createReport(mine, QStringLiteral("Tools on loan"),
                                  ReportJson::write(DesignDocument::blankReport("x")));
    explorer.refresh();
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
    designer->hide();
}
