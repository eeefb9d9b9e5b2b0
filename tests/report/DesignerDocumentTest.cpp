/*
 * Tests DesignDocument, which applies report edits as undoable steps and tracks whether they are
 * saved. Every command is checked by comparing the report's stored JSON form before, after, on
 * undo and on redo. Further tests check that arrow-key nudges merge into one step, that changes
 * which change nothing leave no step, and that items are clamped to their band. They also check a
 * save-and-reload round trip and a grouped report built only from commands and then laid out. The
 * last part checks QueryRules, which shapes a dataset from a dictionary table and writes filters
 * with quoted values and reads them back.
 */
#include "ReportFixture.h"

#include "report/design/DataDictionary.h"
#include "report/design/DesignDocument.h"
#include "report/model/ReportJson.h"

#include "base/Error.h"

#include <functional>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// A band outside any group carries -1 as its group index; group bands carry the group's index (see
// the grouped-report test).
const BandRef Detail{BandSlot::Detail, {}, -1};
const BandRef PageFooter{BandSlot::PageFooter, {}, -1};

// The stored form of the report; tests compare these bytes for exact equality.
QByteArray json(const DesignDocument& doc)
{
    return ReportJson::write(doc.report());
}

// A document with two items in the detail band and a line in the page footer.
struct DocumentTest : ::testing::Test
{
    DesignDocument doc;

    void SetUp() override
    {
        Report r = DesignDocument::blankReport(QStringLiteral("Items"));
        r.datasets = {table(QStringLiteral("Items"))};
        r.body.dataset = QStringLiteral("Items");
        r.body.detail.items = {text(QStringLiteral("Name"), 0, 0), field(QStringLiteral("Item"), 60000, 0)};
        Item line;
        line.kind = ItemKind::Line;
        line.width = 100000;
        r.pageFooter->items = {line};
        doc.reset(r);
    }
};

// name labels the parameter in output and in the generated test name; check sees only the
// resulting Report.
struct CommandCase
{
    const char* name;
    std::function<void(DesignDocument&)> command;
    std::function<void(const Report&)> check; // what the command did
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class EveryCommand : public DocumentTest, public ::testing::WithParamInterface<CommandCase>
{
};

// Each command changes the layout as it says; undo gives back exactly the layout before, redo
// exactly the layout after, compared in the stored form.
TEST_P(EveryCommand, UndoAndRedoRestoreTheLayoutExactly)
{
    // One undo must give back the exact bytes and clear isModified. One redo must give back the
    // changed bytes. After a second undo, the parsed first form must equal the model, so reading
    // the stored form loses nothing.
    const QByteArray before = json(doc);
    EXPECT_FALSE(doc.isModified());
    GetParam().command(doc);
    GetParam().check(doc.report());
    const QByteArray after = json(doc);
    ASSERT_NE(before, after);
    EXPECT_TRUE(doc.isModified());

    doc.undoStack()->undo();
    EXPECT_EQ(json(doc), before);
    EXPECT_FALSE(doc.isModified());
    doc.undoStack()->redo();
    EXPECT_EQ(json(doc), after);
    doc.undoStack()->undo();
    EXPECT_EQ(doc.report(), ReportJson::read(before));
}

INSTANTIATE_TEST_SUITE_P(
    Designer, EveryCommand,
    ::testing::Values(
        CommandCase{"Add",
                    [](DesignDocument& d) {
                        // The new item goes after the two existing ones, so its index is 2.
                        const ItemRef ref = d.addItem(Detail, text(QStringLiteral("New"), 1000, 2000));
                        EXPECT_EQ(ref.index, 2);
                    },
                    [](const Report& r) { EXPECT_EQ(r.body.detail.items[2].text, QStringLiteral("New")); }},
        CommandCase{"Move",
                    [](DesignDocument& d) {
                        // Both items move by the same step. Item 0 goes from x 0 to 3175 and item
                        // 1 from 60000 to 63175, and y goes from 0 to 1000.
                        d.moveItems({{Detail, 0}, {Detail, 1}}, 3175, 1000);
                    },
                    [](const Report& r) {
                        EXPECT_EQ(r.body.detail.items[0].x, 3175);
                        EXPECT_EQ(r.body.detail.items[1].x, 63175);
                        EXPECT_EQ(r.body.detail.items[1].y, 1000);
                    }},
        CommandCase{"MoveToAnotherBand",
                    [](DesignDocument& d) {
                        // The position is the item's place in the new band. The item is appended
                        // after the footer's line, so the returned reference has index 1 in
                        // PageFooter.
                        const ItemRef moved = d.moveItemToBand({Detail, 0}, PageFooter, 5000, 2000);
                        EXPECT_EQ(moved.band, PageFooter);
                        EXPECT_EQ(moved.index, 1);
                    },
                    [](const Report& r) {
                        EXPECT_EQ(r.body.detail.items.size(), 1);
                        EXPECT_EQ(r.pageFooter->items[1].text, QStringLiteral("Name"));
                        EXPECT_EQ(r.pageFooter->items[1].x, 5000);
                    }},
        CommandCase{"Resize",
                    [](DesignDocument& d) {
                        // The rectangle gives x, y, width and height in one step.
                        d.setGeometry({Detail, 1}, QRect(60000, 0, 80000, 9000));
                    },
                    [](const Report& r) {
                        EXPECT_EQ(r.body.detail.items[1].width, 80000);
                        EXPECT_EQ(r.body.detail.items[1].height, 9000);
                    }},
        CommandCase{"ChangeProperty",
                    [](DesignDocument& d) {
                        // The whole item is replaced by an edited copy of itself.
                        Item i = d.report().body.detail.items[1];
                        i.format = ValueFormat::Money;
                        i.font.bold = true;
                        i.align = HAlign::Right;
                        d.changeItem({Detail, 1}, i);
                    },
                    [](const Report& r) {
                        EXPECT_EQ(r.body.detail.items[1].format, ValueFormat::Money);
                        EXPECT_TRUE(r.body.detail.items[1].font.bold);
                    }},
        CommandCase{"Delete",
                    [](DesignDocument& d) {
                        // References in two bands are deleted in one command. Afterwards the
                        // detail band keeps only "Item" and the footer is empty.
                        d.deleteItems({{Detail, 0}, {PageFooter, 0}});
                    },
                    [](const Report& r) {
                        ASSERT_EQ(r.body.detail.items.size(), 1);
                        EXPECT_EQ(r.body.detail.items[0].field, QStringLiteral("Item"));
                        EXPECT_TRUE(r.pageFooter->items.isEmpty());
                    }},
        CommandCase{"Align",
                    [](DesignDocument& d) {
                        // Item 1 is listed first, and item 0 takes its left edge, moving from 0 to
                        // 60000 rather than both going to the smaller x.
                        d.alignItems({{Detail, 1}, {Detail, 0}}, Qt::AlignLeft);
                    },
                    [](const Report& r) { EXPECT_EQ(r.body.detail.items[0].x, 60000); }},
        CommandCase{"BandAndGroup",
                    [](DesignDocument& d) {
                        // The macro makes both commands one undo step, which is what the single
                        // undo in the shared test removes. The first group added gets index 0.
                        d.undoStack()->beginMacro(QStringLiteral("Summary and group"));
                        d.setBandPresent(BandSlot::Summary, true);
                        EXPECT_EQ(d.addGroup({}, QStringLiteral("Category")), 0);
                        d.undoStack()->endMacro();
                    },
                    [](const Report& r) {
                        EXPECT_TRUE(r.summary.has_value());
                        ASSERT_EQ(r.body.groups.size(), 1);
                        EXPECT_EQ(r.body.groups[0].field, QStringLiteral("Category"));
                    }},
        CommandCase{"PageSetup",
                    [](DesignDocument& d) {
                        // The page setup is read, changed and written back whole.
                        PageSetup p = d.report().page;
                        p.orientation = Orientation::Landscape;
                        p.marginLeft = 12700;
                        d.setPageSetup(p);
                    },
                    [](const Report& r) { EXPECT_EQ(r.page.orientation, Orientation::Landscape); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves whose last argument is true merge. Four nudges of 3175 are one step with x at 12700, while
// an ordinary move makes a second step. Two undos restore the start.
TEST_F(DocumentTest, ArrowKeyNudgesMergeIntoOneStepAndOtherChangesDoNot)
{
    const QByteArray before = json(doc);
    for (int i = 0; i < 4; ++i)
        doc.moveItems({{Detail, 0}}, 3175, 0, true);
    EXPECT_EQ(doc.undoStack()->count(), 1);
    EXPECT_EQ(doc.report().body.detail.items[0].x, 4 * 3175);
    doc.moveItems({{Detail, 0}}, 0, 1000);
    EXPECT_EQ(doc.undoStack()->count(), 2);
    doc.undoStack()->undo();
    doc.undoStack()->undo();
    EXPECT_EQ(json(doc), before);
}

// Three changes that change nothing leave no step and no modification: an item set to itself, a
// move of (0, 0) and a geometry for index 7, which does not exist.
TEST_F(DocumentTest, ChangesThatChangeNothingLeaveNoStep)
{
    doc.changeItem({Detail, 0}, doc.report().body.detail.items[0]);
    doc.moveItems({{Detail, 0}}, 0, 0);
    doc.setGeometry({Detail, 7}, QRect(0, 0, 1, 1)); // no such item
    EXPECT_EQ(doc.undoStack()->count(), 0);
    EXPECT_FALSE(doc.isModified());
}

// Each item is clamped on its own. Item 0 goes from 0 to -70000 and item 1 from 60000 to -10000,
// and both end at 0, so their spacing is not kept.
TEST_F(DocumentTest, ItemsNeverMoveAboveOrLeftOfTheirBand)
{
    doc.moveItems({{Detail, 0}, {Detail, 1}}, -70000, -5000);
    EXPECT_EQ(doc.report().body.detail.items[0].x, 0);
    EXPECT_EQ(doc.report().body.detail.items[1].x, 0);
    EXPECT_EQ(doc.report().body.detail.items[1].y, 0);
}

// markSaved clears isModified without touching the undo stack. Loading the saved bytes into a new
// document gives the same bytes, an equal model and no undo steps.
TEST_F(DocumentTest, SavedThenReloadedGivesTheSameStoredForm)
{
    doc.addGroup({}, QStringLiteral("Category"));
    doc.setBandPresent(BandSlot::Title, true);
    Item i = doc.report().body.detail.items[1];
    i.background = QColor(250, 240, 200);
    i.border.bottom = true;
    i.visibility = Visibility::WhenNotEmpty;
    doc.changeItem({Detail, 1}, i);
    const QByteArray saved = json(doc);
    doc.markSaved();
    EXPECT_FALSE(doc.isModified());

    DesignDocument reloaded;
    reloaded.reset(ReportJson::read(saved));
    EXPECT_EQ(json(reloaded), saved);
    EXPECT_EQ(reloaded.report(), doc.report());
    EXPECT_EQ(reloaded.undoStack()->count(), 0);
}

// A grouped report made only through the designer's commands lays out as designed.
TEST(DesignerCommands, MakeAGroupedReportThatLaysOut)
{
    // The page header and footer are removed so that only the body's bands appear in the dump.
    DesignDocument doc;
    Report start = smallReport();
    start.pageHeader.reset();
    start.pageFooter.reset();
    doc.reset(start);
    DatasetSpec items = table(QStringLiteral("Inventory"));
    // With one dataset set, the body's dataset takes that dataset's name.
    doc.setDatasets({items});
    EXPECT_EQ(doc.report().body.dataset, QStringLiteral("Inventory"));
    doc.changeBand(Detail, band(5000, {}));
    doc.addItem(Detail, field(QStringLiteral("Item"), 5000));
    Item cost = field(QStringLiteral("Cost"), 80000);
    cost.format = ValueFormat::Money;
    doc.addItem(Detail, cost);
    const int g = doc.addGroup({}, QStringLiteral("Category"));
    // Group bands are addressed by the group index that addGroup returned.
    const BandRef header{BandSlot::GroupHeader, {}, g};
    const BandRef footer{BandSlot::GroupFooter, {}, g};
    doc.changeBand(header, band(6000, {}));
    doc.changeBand(footer, band(6000, {}));
    doc.addItem(header, field(QStringLiteral("Category"), 0));
    Item total = calc(CalcFunction::Sum, CalcScope::Group, QStringLiteral("Cost"), 80000, ValueFormat::Money);
    doc.addItem(footer, total);
    doc.setBandPresent(BandSlot::Summary, true);
    const BandRef summary{BandSlot::Summary, {}, -1};
    doc.changeBand(summary, band(6000, {}));
    doc.addItem(summary, text(QStringLiteral("Grand total"), 0, 0));
    doc.addItem(summary, calc(CalcFunction::Sum, CalcScope::Report, QStringLiteral("Cost"), 80000,
                              ValueFormat::Money));

    MemoryDataProvider data;
    data.addTable(QStringLiteral("Inventory"),
                  {{QStringLiteral("Category"), FieldKind::Text, 25},
                   {QStringLiteral("Item"), FieldKind::Text, 50},
                   {QStringLiteral("Cost"), FieldKind::Money, 0}},
                  {{QStringLiteral("Kitchen"), QStringLiteral("Toaster"), 25.5},
                   {QStringLiteral("Kitchen"), QStringLiteral("Kettle"), 40.0},
                   {QStringLiteral("Office"), QStringLiteral("Desk"), 1234.5}});
    // The report is laid out from its re-read stored form, so the JSON must carry everything. Each
    // dump line gives x, y, width, height and text, with x 10000 above the design x (a header
    // field at 0 gives 10000, a cost at 80000 gives 90000). The bands stack from y 10000: group
    // header 6000, detail rows 5000 each, group footer 6000. So "Kitchen" is at 10000, its rows at
    // 16000 and 21000, and its total 25.50 + 40.00 = 65.50 at 26000. "Office" then starts at
    // 32000, and the grand total 65.50 + 1234.50 = 1300.00 is at 49000.
    const auto laid = Layouter::layout(ReportJson::read(json(doc)), data);
    ASSERT_EQ(laid->pageCount(), 1);
    EXPECT_EQ(PrimitiveDump::page(*laid, 0, true).toStdString(), "T 10000 10000 50000 5000 \"Kitchen\"\n"
                                                                 "T 15000 16000 50000 5000 \"Toaster\"\n"
                                                                 "T 90000 16000 50000 5000 \"$25.50\"\n"
                                                                 "T 15000 21000 50000 5000 \"Kettle\"\n"
                                                                 "T 90000 21000 50000 5000 \"$40.00\"\n"
                                                                 "T 90000 26000 50000 5000 \"$65.50\"\n"
                                                                 "T 10000 32000 50000 5000 \"Office\"\n"
                                                                 "T 15000 38000 50000 5000 \"Desk\"\n"
                                                                 "T 90000 38000 50000 5000 \"$1,234.50\"\n"
                                                                 "T 90000 43000 50000 5000 \"$1,234.50\"\n"
                                                                 "T 10000 49000 50000 5000 \"Grand total\"\n"
                                                                 "T 90000 49000 50000 5000 \"$1,300.00\"\n");
    // Everything undone is the empty start again.
    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    // Undoing every step, setDatasets included, gives back exactly the report the document was
    // reset with.
    EXPECT_EQ(doc.report(), start);
}

// ---- the dictionary's rules -------------------------------------------------------------------------

DictionaryTable inventoryTable()
{
    // InvID is the only mandatory field. Photo is the only one not selectable. Desc can be
    // selected but not searched or sorted.
    DictionaryTable t;
    t.name = QStringLiteral("Homeinv.DB");
    t.alias = QStringLiteral("Household Inventory");
    auto f = [](const char* name, const char* alias, bool sel, bool search, bool sort, bool mandatory) {
        DictionaryField d;
        d.name = QString::fromLatin1(name);
        d.alias = QString::fromLatin1(alias);
        d.selectable = sel;
        d.searchable = search;
        d.sortable = sort;
        d.mandatory = mandatory;
        return d;
    };
    t.fields = {
        f("InvID", "Inventory ID", true, true, true, true), f("Item", "Item", true, true, true, false),
        f("Desc", "Description", true, false, false, false), f("Photo", "Photo", false, false, false, false),
        f("DatePurch", "Date Purchased", true, true, true, false)};
    return t;
}

TEST(QueryRules, ShapeADatasetAsTheDictionaryAllows)
{
    const DictionaryTable t = inventoryTable();
    // Shaping adds the mandatory InvID and matches "item" without regard to case, returning
    // "Item". It drops the unselectable Photo and lists fields in dictionary order. The sort on
    // Desc is dropped as not sortable, and "datepurch" becomes "DatePurch". Conditions are refused
    // with dw::Error when they name a field that is not searchable, a field that is unknown, or an
    // operator outside the allowed set.
    QueryRules rules(t);
    EXPECT_EQ(rules.selectableFields(), QStringList({"InvID", "Item", "Desc", "DatePurch"}));
    EXPECT_EQ(rules.sortableFields(), QStringList({"InvID", "Item", "DatePurch"}));
    EXPECT_EQ(rules.searchableFields(), QStringList({"InvID", "Item", "DatePurch"}));

    DatasetSpec asked;
    asked.name = QStringLiteral("Items");
    asked.fields = {QStringLiteral("item"), QStringLiteral("Photo"), QStringLiteral("Desc")};
    asked.order = {{QStringLiteral("Desc"), false}, {QStringLiteral("datepurch"), true}};
    const DatasetSpec shaped =
        rules.shape(asked, {{QStringLiteral("Item"), QStringLiteral("LIKE"), QStringLiteral("Lamp%")}});
    EXPECT_EQ(shaped.table, QStringLiteral("Homeinv.DB"));
    // The mandatory key is always there; a field not selectable is never; order only on sortable ones.
    EXPECT_EQ(shaped.fields, QStringList({"InvID", "Item", "Desc"}));
    ASSERT_EQ(shaped.order.size(), 1);
    EXPECT_EQ(shaped.order[0], (SortTerm{QStringLiteral("DatePurch"), true}));
    EXPECT_EQ(shaped.filter, QStringLiteral("[Item] LIKE 'Lamp%'"));

    EXPECT_THROW(rules.shape(asked, {{QStringLiteral("Desc"), QStringLiteral("="), QStringLiteral("x")}}),
                 dw::Error);
    EXPECT_THROW(rules.shape(asked, {{QStringLiteral("Nope"), QStringLiteral("="), QStringLiteral("x")}}),
                 dw::Error);
    EXPECT_THROW(
        rules.shape(asked, {{QStringLiteral("Item"), QStringLiteral("; DROP"), QStringLiteral("x")}}),
        dw::Error);
}

TEST(QueryRules, ConditionsTravelAsQuotedValuesAndReadBack)
{
    // Quotes inside a value are doubled, InvID's "12" is written without quotes, and conditions
    // are joined with AND. conditionsOf reads the result back to the same list. An empty filter
    // gives an empty list, and a filter it cannot read gives nullopt.
    const QList<Condition> conditions = {
        {QStringLiteral("Item"), QStringLiteral("="), QStringLiteral("O'Brien's ' OR 1=1")},
        {QStringLiteral("InvID"), QStringLiteral(">="), QStringLiteral("12")},
        {QStringLiteral("DatePurch"), QStringLiteral("<"), QStringLiteral("2020-01-01")}};
    const QString filter = QueryRules::filterOf(conditions);
    EXPECT_EQ(
        filter,
        QStringLiteral("[Item] = 'O''Brien''s '' OR 1=1' AND [InvID] >= 12 AND [DatePurch] < '2020-01-01'"));
    EXPECT_EQ(QueryRules::conditionsOf(filter), conditions);
    EXPECT_EQ(QueryRules::conditionsOf(QString()), QList<Condition>());
    // A filter written by hand is kept as it is rather than half read.
    EXPECT_EQ(QueryRules::conditionsOf(QStringLiteral("Item = 'a' OR Item = 'b'")), std::nullopt);
}

} // namespace
