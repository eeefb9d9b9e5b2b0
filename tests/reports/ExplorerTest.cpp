#include "ReportsFixture.h"

#include "IniFile.h"
#include "ReportDesignerHost.h"
#include "ReportPreviewer.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "report/design/DesignDocument.h"
#include "report/design/ReportExplorerModel.h"
#include "report/designer/ExplorerWindow.h"
#include "report/designer/ReportDesigner.h"
#include "report/model/ReportJson.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

using namespace dw;
using namespace dw::test;

namespace {

class ExplorerTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        report::Report r = report::DesignDocument::blankReport(QStringLiteral("Coupons"));
        packRepository(
            {{"Coupons", report::ReportJson::write(r)}, {"Medical", report::ReportJson::write(r)}});
    }

    reports::ReportRepository& repository() { return fmMain->reports().repository(); }

    // The item table's row of `itemId`: the stored columns as text.
    QString column(qint64 itemId, const char* name)
    {
        Table* items = repository().tblItem();
        items->refresh();
        if (!items->findKey({double(itemId)}))
            return QStringLiteral("(none)");
        return items->fieldByName(QString::fromLatin1(name))->asString();
    }
};

// The explorer's operations land in the repository's tables.
TEST_F(ExplorerTest, OperationsOnTheRepositoryTables)
{
    reports::RepositoryReportStore store(repository());
    report::ReportExplorerModel model(store);
    ASSERT_EQ(model.reports(0).size(), 2);

    const qint64 folder = model.createFolder(0, "My Reports");
    EXPECT_EQ(repository().folders().size(), 1);
    EXPECT_EQ(repository().folders().first().name, "My Reports");
    EXPECT_THROW(model.createFolder(0, "MY REPORTS"), Error);

    const qint64 id = model.createReport(folder, "Garage", "{layout}");
    EXPECT_EQ(column(id, "FolderId"), QString::number(folder));
    EXPECT_EQ(column(id, "Size"), "8");
    EXPECT_EQ(column(id, "ItemType"), "1");
    EXPECT_FALSE(column(id, "Modified").isEmpty());

    // A rename that clashes is refused and changes nothing; one that does not is stored.
    const qint64 coupons = model.reports(0).first().id;
    EXPECT_THROW(model.renameReport(coupons, "medical"), Error);
    EXPECT_EQ(column(coupons, "Name"), "Coupons");
    model.renameReport(coupons, "Coupon List");
    EXPECT_EQ(column(coupons, "Name"), "Coupon List");

    // Deleted: the time stamp is set and the report shows only in the recycle bin; restored: cleared.
    model.deleteReport(id, QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    EXPECT_EQ(column(id, "Deleted"), "2026-05-04T03:02:01");
    EXPECT_TRUE(model.reports(folder).isEmpty());
    ASSERT_EQ(model.recycleBin().size(), 1);
    EXPECT_EQ(model.recycleBin().first().deleted, QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    model.restoreReport(id);
    EXPECT_EQ(column(id, "Deleted"), "");
    EXPECT_EQ(model.reports(folder).size(), 1);

    // Moved into the root, where its name is free; the emptied folder can go.
    model.moveReport(id, 0);
    EXPECT_EQ(column(id, "FolderId"), "0");
    model.deleteFolder(folder);
    EXPECT_TRUE(repository().folders().isEmpty());

    // Saving a layout replaces Template, Size and Modified; removing it for good drops the row.
    store.saveLayout(id, "{a longer layout}");
    EXPECT_EQ(column(id, "Template"), "{a longer layout}");
    EXPECT_EQ(column(id, "Size"), "17");
    EXPECT_EQ(store.layout(id), "{a longer layout}");
    model.deleteReport(id);
    model.removeForGood(id);
    EXPECT_EQ(column(id, "Name"), "(none)");
}

// A report in the recycle bin is not what the Reports menu prints: a new one of the same name is.
TEST_F(ExplorerTest, ReportsInTheRecycleBinAreNotPreviewed)
{
    reports::RepositoryReportStore store(repository());
    report::ReportExplorerModel model(store);
    const qint64 old = model.reports(0).first().id;
    model.deleteReport(old);
    EXPECT_FALSE(repository().findLayout("Coupons"));
    const qint64 renewed = model.createReport(0, "Coupons", "new");
    const auto found = repository().findLayout("COUPONS");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->itemId, renewed);
    EXPECT_EQ(found->layout, "new");
    // Storing by name replaces the new one and leaves the one in the bin alone.
    repository().storeLayout("Coupons", "newer");
    EXPECT_EQ(store.layout(renewed), "newer");
    EXPECT_NE(store.layout(old), "newer");
}

TEST_F(ExplorerTest, DictionaryOffersTheTablesUnderTheirNames)
{
    reports::RepositoryDictionary dictionary(program->path());
    const auto inventory = dictionary.table("HOMEINV.DB");
    ASSERT_TRUE(inventory);
    EXPECT_FALSE(inventory->fields.isEmpty());
    const report::DictionaryField* desc = inventory->field("Desc");
    ASSERT_TRUE(desc);
    EXPECT_FALSE(desc->searchable); // a memo
    EXPECT_EQ(dictionary.tables().size(), 30);
    QStringList pipelines;
    for (const report::PipelineInfo& p : dictionary.pipelines())
        pipelines << p.name;
    EXPECT_EQ(pipelines, QStringList({"plInven", "plInvenPic", "plCbook", "plCbooki"}));
}

// The Reports menu's "&Report Explorer" and the tool bar's button open the explorer modally.
TEST_F(ExplorerTest, MenuAndToolBarOpenTheExplorer)
{
    QStringList seen;
    auto look = [&](QDialog& dialog) {
        auto& explorer = dynamic_cast<report::ExplorerWindow&>(dialog);
        seen << explorer.windowTitle() +
                    QStringLiteral(" %1x%2").arg(explorer.width()).arg(explorer.height());
        QStringList folders;
        for (int i = 0; i < explorer.folderTree()->topLevelItemCount(); ++i)
            folders << explorer.folderTree()->topLevelItem(i)->text(0);
        seen << folders.join(",");
        QStringList reports;
        for (int i = 0; i < explorer.reportList()->topLevelItemCount(); ++i)
            reports << explorer.reportList()->topLevelItem(i)->text(0);
        seen << reports.join(",");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr); // no busy cursor left once it shows
    };
    dialogs->setNextModal(QDialog::Rejected, look);
    fmMain->ReportExplorer1->trigger();
    dialogs->setNextModal(QDialog::Rejected, look);
    fmMain->tbReportsClick();
    EXPECT_EQ(seen, QStringList({"Report Explorer 600x400", "Reports,Recycle Bin", "Coupons,Medical",
                                 "Report Explorer 600x400", "Reports,Recycle Bin", "Coupons,Medical"}));
    ASSERT_EQ(dialogs->modals().size(), 2);
    EXPECT_EQ(dialogs->modals().first().objectName, "ppReportExplorer");
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// Opened from the explorer, the designer saves back into the item table and asks before it drops
// unsaved changes.
TEST_F(ExplorerTest, DesignerSavesIntoTheItemTableAndAsksBeforeClosing)
{
    reports::ReportDesignerHost host(repository(), dataMod);
    report::ExplorerWindow explorer(host);
    explorer.selectReport(explorer.model().reports(0).first().id);
    const qint64 id = explorer.currentReport();
    report::ReportDesigner* designer = explorer.openDesigner(id);
    ASSERT_TRUE(designer);
    EXPECT_TRUE(designer->windowTitle().startsWith("ReportBuilder"));
    EXPECT_EQ(designer->size(), QSize(600, 400));

    report::DesignDocument& doc = designer->document();
    const report::BandRef detail{report::BandSlot::Detail, {}, -1};
    report::Item text;
    text.text = "Hello";
    text.width = 20000;
    text.height = 5000;
    doc.addItem(detail, text);
    EXPECT_TRUE(doc.isModified());

    // Cancel keeps the designer open with its changes; No closes it without saving.
    dialogs->setNextAnswer(Answer::Cancel);
    EXPECT_FALSE(designer->close());
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(dialogs->lastText(), "Save changes to \"Coupons\"?");

    designer->findChild<QAction*>("actSave")->trigger();
    EXPECT_FALSE(doc.isModified());
    const report::Report stored = report::ReportJson::read(host.store().layout(id));
    EXPECT_EQ(stored, doc.report());
    EXPECT_EQ(column(id, "Size"), QString::number(report::ReportJson::write(doc.report()).size()));

    doc.undoStack()->undo();
    dialogs->setNextAnswer(Answer::No);
    EXPECT_TRUE(designer->close());
    EXPECT_EQ(report::ReportJson::read(host.store().layout(id)), stored);
}

// The designer's size is the user's from one run to the next; a damaged setting gives the start size.
TEST_F(ExplorerTest, DesignerRemembersItsSizeInTheSettingsFile)
{
    const QString settings = program->path() + "/dwell.ini";
    {
        reports::ReportDesignerHost host(repository(), dataMod);
        EXPECT_EQ(host.designerSize(), QSize(600, 400));
        host.setDesignerSize(QSize(900, 700));
    }
    reports::ReportDesignerHost nextRun(repository(), dataMod);
    EXPECT_EQ(nextRun.designerSize(), QSize(900, 700));
    IniFile ini(settings);
    EXPECT_EQ(ini.readInteger("ReportBuilder", "Width", 0), 900);

    ini.writeText("ReportBuilder", "Height", "abc");
    EXPECT_EQ(nextRun.designerSize(), QSize(600, 400));
}

// The designer's Help opens its manual from the program directory, and says so when it is not there.
TEST_F(ExplorerTest, DesignerHelpOpensItsManualFromTheProgramDirectory)
{
    reports::ReportDesignerHost host(repository(), dataMod);
    report::ExplorerWindow explorer(host);
    explorer.selectReport(explorer.model().reports(0).first().id);
    report::ReportDesigner* designer = explorer.openDesigner(explorer.currentReport());
    ASSERT_TRUE(designer);
    QAction* manual = designer->findChild<QAction*>("actManual");
    ASSERT_TRUE(manual);

    manual->trigger();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastText().startsWith("The manual \"ReportManager.pdf\" was not found"))
        << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->openedDocuments().isEmpty());

    const QString path = QDir(program->path()).absoluteFilePath("ReportManager.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs->clear();
    manual->trigger();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(dialogs->openedDocuments(), QList<QUrl>{QUrl::fromLocalFile(path)});
}

} // namespace
