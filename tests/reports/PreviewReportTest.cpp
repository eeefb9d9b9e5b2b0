/*
 * Tests how report commands and PreviewReport find a stored layout, make it the shared loaded
 * report and hand it to the runner. The fixture replaces the runner with one that records each
 * run's name, layout text and parent window, so no preview opens. It can also call a callback over
 * the data provider while the run lasts. Tests pack layouts into the program directory first, then
 * check the lookup rules, error boxes, stored item rows and the Reports menu.
 */
#include "ReportsFixture.h"

#include "MakeDB.h"
#include "ReportPreviewer.h"
#include "engine/TableFile.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QToolButton>

using namespace dw;
using namespace dw::test;

namespace {

class PreviewReportTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Each run appends "name=layout" to runs, for example "inventorydetail=lower", and nothing
        // is shown.
        fmMain->reports().setRunner([this](const reports::StoredLayout& layout,
                                           std::shared_ptr<report::ReportDataProvider> data,
                                           QWidget* parent) {
            runs << layout.name + "=" + QString::fromUtf8(layout.layout);
            parents << parent;
            // Called while the run is still under way, so any reader it opens exists only for the
            // length of the run.
            if (whileRunning)
                whileRunning(*data);
        });
    }

    // Chooses the report command of the Reports menu that previews `report`.
    void choose(const QString& report)
    {
        // reportCommands pairs each menu action with the stored layout name it previews;
        // triggering the action takes the same route as a user choosing the command.
        for (const auto& [action, name] : fmMain->reportCommands())
            if (name == report) {
                action->trigger();
                return;
            }
        // FAIL ends only this helper, so the calling test goes on and its later expectations show
        // that no run happened.
        FAIL() << "no command for " << report.toStdString();
    }

    // Name and layout text of each run, in call order.
    QStringList runs;
    // The parent widget passed to each run.
    QList<QWidget*> parents;
    // Optional; when left empty the runner only records.
    std::function<void(report::ReportDataProvider&)> whileRunning;
};

TEST_F(PreviewReportTest, FindsTheLayoutWithoutRegardToCaseAndEachCallReplacesTheSharedReport)
{
    // The stored name is lower case while the command asks for "InventoryDetail", so the lookup
    // must ignore case; loaded keeps the stored spelling.
    packRepository({{"inventorydetail", "lower"}, {"Recipie", "recipes"}});
    choose("InventoryDetail");
    EXPECT_EQ(runs, QStringList({"inventorydetail=lower"}));
    EXPECT_EQ(parents, QList<QWidget*>({fmMain}));
    ASSERT_TRUE(fmMain->reports().loaded());
    EXPECT_EQ(fmMain->reports().loaded()->name, "inventorydetail");

    // Another window's print button reaches the same shared report.
    reports::PreviewReport("Recipie");
    // The free PreviewReport reaches the same reports object as fmMain, so this run replaces the
    // loaded layout.
    EXPECT_EQ(runs, QStringList({"inventorydetail=lower", "Recipie=recipes"}));
    EXPECT_EQ(fmMain->reports().loaded()->layout, "recipes");
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// A report run reads its details through readers that stay open for the next master row; once the
// run is over, no table is held, so the tables can be emptied (which takes them for exclusive use).
TEST_F(PreviewReportTest, AFinishedRunHoldsNoTable)
{
    packRepository({{"Recipie", "{}"}});
    addRecipe(1, "Soup", {{"", "water"}});
    whileRunning = [](report::ReportDataProvider& data) {
        report::DatasetSpec recipes;
        recipes.name = "recipes";
        recipes.table = "cbook.DB";
        // Copies the master spec, then renames it and points it at the ingredient table.
        report::DatasetSpec lines = recipes;
        lines.name = "lines";
        lines.table = "Cbooki.db";
        // master and links tie each ingredient row to the recipe whose RecID matches the master's
        // current row.
        lines.master = "recipes";
        lines.links = {{"RecID", "RecID"}};
        auto master = data.open(recipes, nullptr);
        // Opening the detail over the master finds Soup's one ingredient; both readers are left
        // open when the callback returns.
        EXPECT_FALSE(data.open(lines, master.get())->atEnd());
    };
    choose("Recipie");
    ASSERT_EQ(runs.size(), 1);
    // The data module's own handles are closed so that only the report run could still hold these
    // files.
    for (Table* table : {data().tbCbook, data().tbCbooki})
        table->close();
    for (const char* file : {"cbook.DB", "Cbooki.db"}) {
        Table alone(schema::table(file));
        alone.setDirectory(program->path());
        // An exclusive open needs no other holder of the file, so its success shows that the
        // finished run let go of both tables.
        alone.setExclusive(true);
        EXPECT_NO_THROW(alone.open()) << file;
    }
}

// Only folder 0 and item type 1 count; a name that is not stored does nothing at all.
TEST_F(PreviewReportTest, OtherFolderOrItemTypeOrUnknownNameShowsNothing)
{
    packRepository({{"Recipie", "recipes"}});
    reports::ReportRepository& repository = fmMain->reports().repository();
    // Stored in folder 7, which the lookup does not count.
    repository.storeLayout("InventoryDetail", "elsewhere", 7);
    const qint64 typed = repository.storeLayout("InventoryByRoom", "typed");
    Table* items = repository.tblItem();
    ASSERT_TRUE(items->findKey({double(typed)}));
    items->edit();
    // ItemType 2 hides this layout from lookup even though it sits in folder 0.
    items->fieldByName("ItemType")->setValue(2);
    items->post();

    // Medical is never stored, so its command has nothing to find either.
    for (const char* report : {"InventoryDetail", "InventoryByRoom", "Medical"})
        choose(report);
    fmMain->PreviewReport("Nothing by this name");
    EXPECT_TRUE(runs.isEmpty()) << runs.join(" ").toStdString();
    // A failed lookup leaves no loaded report and shows no message.
    EXPECT_FALSE(fmMain->reports().loaded());
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // The same name in folder 0 is found, beside the one in folder 7.
    repository.storeLayout("InventoryDetail", "here");
    choose("InventoryDetail");
    EXPECT_EQ(runs, QStringList({"InventoryDetail=here"}));
}

TEST_F(PreviewReportTest, MissingItemTableIsReportedInTheErrorBoxNamingTheFile)
{
    // No repository is packed, so the item table file is missing.
    choose("InventoryDetail");
    ASSERT_EQ(dialogs->messages().size(), 1);
    const MessageRequest& box = dialogs->messages().first();
    EXPECT_EQ(box.kind, MessageKind::Error);
    // The path uses native separators, so it shows backslashes on Windows.
    EXPECT_EQ(box.text, "Table does not exist: " + QDir::toNativeSeparators(program->filePath("rbItem.DB")));
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(PreviewReportTest, StoringALayoutReplacesItsTemplateSizeAndTime)
{
    packRepository({{"Coupons", "old"}});
    reports::ReportRepository& repository = fmMain->reports().repository();
    // The name differs from the packed "Coupons" only in case, so the existing row is updated
    // instead of a second one being added.
    const qint64 id = repository.storeLayout("COUPONS", "newer layout");
    const auto found = repository.findLayout("coupons");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->itemId, id);
    EXPECT_EQ(found->name, "Coupons"); // the stored name stays
    EXPECT_EQ(found->layout, "newer layout");
    EXPECT_EQ(found->modified.date(), today());
    Table* items = repository.tblItem();
    ASSERT_TRUE(items->findKey({double(id)}));
    // 12 is the byte length of "newer layout", so Size follows the new template.
    EXPECT_EQ(items->fieldByName("Size")->asInteger(), 12);
    EXPECT_EQ(items->recordCount(), 1);

    const qint64 folder = repository.addFolder("Mine");
    // The first folder gets number 1, with parent 0, the root that the layouts sit in.
    EXPECT_EQ(folder, 1);
    EXPECT_EQ(repository.folders().size(), 1);
    EXPECT_EQ(repository.folders().first().parentId, 0);
}

// Captions and order exactly as the catalogue has them; each command with its stored name.
TEST_F(PreviewReportTest, ReportsMenuListsTheCatalogue)
{
    QStringList menu;
    // Walks the menu one level deep: separators become "-", and each submenu's actions follow
    // their parent indented by two spaces.
    for (QAction* a : fmMain->Reports1->actions()) {
        menu << (a->isSeparator() ? "-" : a->text());
        if (QMenu* sub = a->menu())
            for (QAction* item : sub->actions())
                menu << "  " + item->text();
    }
    EXPECT_EQ(fmMain->Reports1->title(), "Reports");
    EXPECT_EQ(menu, QStringList({"&Inventory Reports",
                                 "  Inventory &Detail",
                                 "  Inventory Detail with &Photos",
                                 "  By &Category",
                                 "  By &Inventory ID",
                                 "  By Item NName",
                                 "  By &Room",
                                 "  By Total &Value",
                                 "&Books",
                                 "  Books &Summary",
                                 "  Book &Detail",
                                 "  Books By &Title",
                                 "Cou&pons",
                                 "&Vehicle Maintenance",
                                 "&Account Report",
                                 "&Cook Book",
                                 "  Cook Book &Index",
                                 "  Cook &Book",
                                 "&Name/Address",
                                 "  Address &Master",
                                 "  Address &Labels - 5160",
                                 "  Holiday Labels - 5160",
                                 "&Music/CD",
                                 "Medical &Records",
                                 "-",
                                 "&Report Explorer"}));

    QStringList names;
    for (const auto& [action, name] : fmMain->reportCommands())
        names << action->text() + " " + name;
    EXPECT_EQ(
        names,
        QStringList({"Inventory &Detail InventoryDetail",
                     "Inventory Detail with &Photos InventoryDetailPhoto", "By &Category InventoryByCategory",
                     "By &Inventory ID InventoryByInventoryID", "By Item NName InventoryByItemName",
                     "By &Room InventoryByRoom", "By Total &Value InventoryByTotalValue",
                     "Books &Summary BookSummary", "Book &Detail BookDetail", "Books By &Title BooksByTitle",
                     "Cou&pons Coupons", "&Vehicle Maintenance VehicleMaintenance",
                     "&Account Report Accounts", "Cook Book &Index RecipieIndex", "Cook &Book Recipie",
                     "Address &Master NameAddressMaster", "Address &Labels - 5160 Address Label - 5160",
                     "Holiday Labels - 5160 Holiday Label - 5160", "Medical &Records Medical"}));

    // "&Music/CD" does nothing, even with every layout stored.
    packRepository({{"Music", "m"}, {"MusicCD", "m"}});
    // The command has no stored name in reportCommands, so packing both candidate names still
    // gives no run.
    fmMain->MusicCD1->trigger();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // The Report Explorer command and the toolbar button stay enabled, and the separator keeps its
    // object name N4.
    EXPECT_TRUE(fmMain->ReportExplorer1->isEnabled());
    EXPECT_TRUE(fmMain->tbReports->isEnabled());
    EXPECT_EQ(fmMain->N4->objectName(), "N4");
}

} // namespace
