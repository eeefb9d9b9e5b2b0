/*
 * Checks how Layouter::layout turns a Report and a MemoryDataProvider into pages by comparing the
 * text lines PrimitiveDump lists for a page (position, size and quoted text, in micrometres) with
 * exact expected values. Several tests start from byCategory, a report grouped by category over an
 * in-memory inventory table, and change one setting each: group expression, keep-together,
 * repeated header, page footer or the heading that would be left alone. The expected positions
 * follow from band heights: each item sits at its band's top plus its own offset, and the next
 * band starts where the previous one ends.
 */
#include "ReportFixture.h"

#include "base/Error.h"

#include <QDate>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// Columns of the Inv table used by every inventory test; each row handed to inventory must give
// Category, Item and TotValue in this order.
const QList<FieldInfo> InventoryFields{
    {"Category", FieldKind::Text, 25}, {"Item", FieldKind::Text, 50}, {"TotValue", FieldKind::Money, 0}};

// Wraps the rows in a provider holding one table named Inv, the name that byCategory's dataset and
// body refer to.
MemoryDataProvider inventory(const QList<QVariantList>& rows)
{
    MemoryDataProvider data;
    data.addTable(QStringLiteral("Inv"), InventoryFields, rows);
    return data;
}

// Inventory grouped by category: header with the category, detail rows, footer with the group's sum,
// a grand total in the summary.
Report byCategory()
{
    // The expected dumps show this base report's body starting at x 10000, y 10000, so an item at
    // x 0 prints at 10000.
    Report r = smallReport();
    r.datasets = {table("Inv")};
    r.body.dataset = QStringLiteral("Inv");
    Group g;
    g.name = QStringLiteral("Category");
    g.field = QStringLiteral("Category");
    // Header 6000 high and footer 6000 high around detail rows 5000 high; these heights drive
    // every y in the first test's expected dump.
    g.header = band(6000, {field("Category", 0)});
    g.footer = band(6000, {text("Total", 0, 0), field("Category", 20000),
                           calc(CalcFunction::Sum, CalcScope::Group, "TotValue", 80000)});
    r.body.groups = {g};
    r.body.detail = band(5000, {field("Item", 5000), field("TotValue", 80000)});
    // Report-scope Sum adds TotValue over all rows; Count with an empty field name counts the rows
    // themselves.
    r.summary =
        band(6000, {text("Grand total", 0, 0), calc(CalcFunction::Sum, CalcScope::Report, "TotValue", 80000),
                    calc(CalcFunction::Count, CalcScope::Report, QString(), 120000)});
    return r;
}

TEST(Layouter, GroupBreaksAndSubtotals)
{
    auto data =
        inventory({{"Kitchen", "Toaster", 25.5}, {"Kitchen", "Kettle", 40.0}, {"Office", "Desk", 1234.5}});
    // Trace: Kitchen header at 10000, detail rows at 16000 and 21000, its footer at 26000 with
    // 25.50 + 40.00 = 65.50, Office header at 32000, Desk at 38000, footer at 43000, then the
    // summary at 49000 with 65.50 + 1,234.50 = 1,300.00 and a count of 3.
    const auto doc = Layouter::layout(byCategory(), data);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_EQ(PrimitiveDump::page(*doc, 0, true).toStdString(), "T 10000 10000 50000 5000 \"Kitchen\"\n"
                                                                "T 15000 16000 50000 5000 \"Toaster\"\n"
                                                                "T 90000 16000 50000 5000 \"$25.50\"\n"
                                                                "T 15000 21000 50000 5000 \"Kettle\"\n"
                                                                "T 90000 21000 50000 5000 \"$40.00\"\n"
                                                                "T 10000 26000 50000 5000 \"Total\"\n"
                                                                "T 30000 26000 50000 5000 \"Kitchen\"\n"
                                                                "T 90000 26000 50000 5000 \"$65.50\"\n"
                                                                "T 10000 32000 50000 5000 \"Office\"\n"
                                                                "T 15000 38000 50000 5000 \"Desk\"\n"
                                                                "T 90000 38000 50000 5000 \"$1,234.50\"\n"
                                                                "T 10000 43000 50000 5000 \"Total\"\n"
                                                                "T 30000 43000 50000 5000 \"Office\"\n"
                                                                "T 90000 43000 50000 5000 \"$1,234.50\"\n"
                                                                "T 10000 49000 50000 5000 \"Grand total\"\n"
                                                                "T 90000 49000 50000 5000 \"$1,300.00\"\n"
                                                                "T 130000 49000 50000 5000 \"3\"\n");
}

TEST(Layouter, GroupOnExpressionAndNewPage)
{
    Report r = byCategory();
    // Clearing the field leaves the expression to decide the group, and the header item prints the
    // same expression.
    r.body.groups[0].field.clear();
    r.body.groups[0].expression = QStringLiteral("upper(left(Item, 1))");
    r.body.groups[0].header = band(6000, {field("Item", 0)});
    r.body.groups[0].header->items[0].field.clear();
    r.body.groups[0].header->items[0].expression = QStringLiteral("upper(left(Item, 1))");
    r.body.groups[0].footer.reset();
    r.body.groups[0].newPage = true;
    // The Category column no longer matters: apple and avocado give A, bean gives B, so there are
    // two groups and newPage starts B on the second page.
    auto data = inventory({{"A", "apple", 1.0}, {"A", "avocado", 1.0}, {"B", "bean", 1.0}});
    const auto doc = Layouter::layout(r, data);
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_TRUE(PrimitiveDump::page(*doc, 0, true).startsWith("T 10000 10000 50000 5000 \"A\"\n"));
    EXPECT_TRUE(PrimitiveDump::page(*doc, 1, true).startsWith("T 10000 10000 50000 5000 \"B\"\n"));
    // The summary follows the last group on that group's page instead of opening a page of its
    // own.
    EXPECT_TRUE(PrimitiveDump::page(*doc, 1, true).contains("\"Grand total\""));
}

// Page body: 80000 high; rows of 10000 after a header of 10000.
struct KeepCase
{
    bool keepTogether;
    int firstGroupRows;
    int secondGroupRows;
    // The page on which the line for the "Second" header is expected.
    int secondGroupFirstPage; // 0-based page of the second group's header
    // The y at which that header is expected on that page.
    Micrometres secondGroupHeaderY;
};

class KeepTogether : public ::testing::TestWithParam<KeepCase>
{
};

TEST_P(KeepTogether, MovesAWholeGroupOnlyWhenAsked)
{
    const KeepCase c = GetParam();
    Report r = byCategory();
    // With no summary or footer, only 10000-high headers and rows remain, so the first group
    // (header plus 3 rows) fills 10000 to 50000 and leaves 40000 on the page.
    r.summary.reset();
    r.body.groups[0].footer.reset();
    r.body.groups[0].header = band(10000, {field("Category", 0)});
    r.body.groups[0].keepTogether = c.keepTogether;
    r.body.detail.height = 10000;
    QList<QVariantList> rows;
    for (int i = 0; i < c.firstGroupRows; ++i)
        rows.append({"First", QStringLiteral("a%1").arg(i), 1.0});
    for (int i = 0; i < c.secondGroupRows; ++i)
        rows.append({"Second", QStringLiteral("b%1").arg(i), 1.0});
    auto data = inventory(rows);
    const auto doc = Layouter::layout(r, data);
    const QString header = QStringLiteral("T 10000 %1 50000 5000 \"Second\"").arg(c.secondGroupHeaderY);
    // Only the second header's line is checked; its page and y show whether the group moved.
    EXPECT_TRUE(lines(PrimitiveDump::page(*doc, c.secondGroupFirstPage, true)).contains(header));
}

// Header plus 5 rows needs 60000 > 40000 left, so with keepTogether the group moves to the top of
// page 1; 2 rows need 30000 and fit; 9 rows need 100000, more than a whole 80000 page, so moving
// would not help and the group splits.
INSTANTIATE_TEST_SUITE_P(
    Groups, KeepTogether,
    ::testing::Values(KeepCase{false, 3, 5, 0, 50000},  // split: header at 50000 on page 1
                      KeepCase{true, 3, 5, 1, 10000},   // does not fit: moves whole
                      KeepCase{true, 3, 2, 0, 50000},   // fits: stays
                      KeepCase{true, 3, 9, 0, 50000})); // taller than a page: stays, splits

TEST(Layouter, MemoGrowsAndContinuesOnTheNextPage)
{
    Report r = smallReport();
    r.datasets = {table("Recipe")};
    r.body.dataset = QStringLiteral("Recipe");
    // The memo starts 5000 below the band's top, 100000 wide and only one line high; its height
    // grows with its text.
    Item memo = field("Directions", 0, 5000, 100000, 5000);
    memo.kind = ItemKind::Memo;
    // The second title sits below the memo and moves down as far as the memo grows.
    r.body.detail = band(15000, {field("Title", 0, 0), memo, field("Title", 0, 10000)});
    // Twenty newline-separated steps, each printed as its own text line in the dump.
    QStringList lines20;
    for (int i = 1; i <= 20; ++i)
        lines20.append(QStringLiteral("step %1").arg(i));
    MemoryDataProvider data;
    data.addTable("Recipe", {{"Title", FieldKind::Text, 40}, {"Directions", FieldKind::Memo, 0}},
                  {{"Soup", lines20.join('\n')}});
    const auto doc = Layouter::layout(r, data);

    TextMeasure measure;
    // Line height comes from the same measurement with the default font, so the expected positions
    // match whatever font metrics the platform gives.
    const Micrometres lh = measure.lineHeight(FontSpec());
    // The memo begins at 10000 + 5000 = 15000 and the body ends at 90000, leaving 75000; whole
    // lines only, so an lh of 4000 would give 18 lines.
    const int firstPageLines = (80000 - 5000) / lh;
    // Guards the premise: the memo must overflow page 1, otherwise the rest of the test checks
    // nothing.
    ASSERT_LT(firstPageLines, 20);
    ASSERT_EQ(doc->pageCount(), 2);
    const QStringList page1 = lines(PrimitiveDump::page(*doc, 0, true));
    const QStringList page2 = lines(PrimitiveDump::page(*doc, 1, true));
    // Page 1 holds the first title and the memo lines that fit; the second title has been pushed
    // to page 2.
    EXPECT_EQ(page1.size(), 1 + firstPageLines);
    EXPECT_EQ(page1.last(), QStringLiteral("T 10000 %1 100000 %2 \"step %3\"")
                                .arg(15000 + (firstPageLines - 1) * lh)
                                .arg(lh)
                                .arg(firstPageLines));
    // The rest of the memo from the top of the next page, then the item that sat below the memo.
    EXPECT_EQ(page2.first(),
              QStringLiteral("T 10000 10000 100000 %1 \"step %2\"").arg(lh).arg(firstPageLines + 1));
    EXPECT_EQ(page2.size(), 20 - firstPageLines + 1);
    // The title keeps its gap below the memo: its band offset 10000 minus the memo's 5000 offset
    // and 5000 height, which is 0 here.
    EXPECT_EQ(page2.last(), QStringLiteral("T 10000 %1 50000 5000 \"Soup\"")
                                .arg(10000 + (20 - firstPageLines) * lh + (10000 - 5000 - 5000)));
}

TEST(Layouter, PageNofMAndPageTotals)
{
    Report r = byCategory();
    r.body.groups.clear();
    r.summary.reset();
    Item n;
    n.kind = ItemKind::PageNofM;
    n.width = 50000;
    n.height = 5000;
    // The page footer is 10000 high at y 80000, so the body runs 10000 to 80000; the Page-scope
    // Sum covers only that page's rows.
    r.pageFooter = band(10000, {n, calc(CalcFunction::Sum, CalcScope::Page, "TotValue", 80000)});
    r.body.detail.height = 10000; // 7 rows a page: body from 10000 to 80000
    QList<QVariantList> rows;
    for (int i = 1; i <= 15; ++i)
        rows.append({"X", QStringLiteral("item %1").arg(i), 1.0});
    auto data = inventory(rows);
    const auto doc = Layouter::layout(r, data);
    // 15 rows at 7 a page give 7 + 7 + 1 = 3 pages; the page sum restarts each page, 7 × 1.00 on
    // the first and 1 × 1.00 on the last.
    ASSERT_EQ(doc->pageCount(), 3);
    EXPECT_TRUE(
        lines(PrimitiveDump::page(*doc, 1, true)).contains("T 10000 80000 50000 5000 \"Page 2 of 3\""));
    EXPECT_TRUE(lines(PrimitiveDump::page(*doc, 0, true)).contains("T 90000 80000 50000 5000 \"$7.00\""));
    EXPECT_TRUE(lines(PrimitiveDump::page(*doc, 2, true)).contains("T 90000 80000 50000 5000 \"$1.00\""));
}

TEST(Layouter, DetailDatasetsFollowTheirMaster)
{
    Report r = smallReport(200000);
    // Ingred is a detail of Recipe, its rows matched to the current recipe by RecipeID.
    r.datasets = {table("Recipe"), table("Ingred", "Recipe", {{"RecipeID", "RecipeID"}})};
    r.body.dataset = QStringLiteral("Recipe");
    r.body.detail = band(6000, {field("Title", 0)});
    // The subsection prints under each recipe row; its Group-scope Count counts only that recipe's
    // ingredients.
    Section sub;
    sub.dataset = QStringLiteral("Ingred");
    sub.header = band(5000, {text("Ingredients", 5000, 0)});
    sub.detail = band(5000, {field("Qty", 5000), field("Name", 20000)});
    sub.footer = band(5000, {calc(CalcFunction::Count, CalcScope::Group, QString(), 5000)});
    r.body.subsections.push_back(sub);
    MemoryDataProvider data;
    data.addTable("Recipe", {{"RecipeID", FieldKind::Integer}, {"Title", FieldKind::Text, 40}},
                  {{1, "Soup"}, {2, "Water"}, {3, "Bread"}});
    // Rows for recipes 1 and 3 are interleaved; the expected output keeps each recipe's rows in
    // table order (onion before stock).
    data.addTable("Ingred",
                  {{"RecipeID", FieldKind::Integer}, {"Qty", FieldKind::Text}, {"Name", FieldKind::Text}},
                  {{1, "1", "onion"},
                   {3, "500 g", "flour"},
                   {1, "2 l", "stock"},
                   {3, "1 t", "salt"},
                   {3, "", "water"}});
    const auto doc = Layouter::layout(r, data);
    // Trace: Soup at 10000, its subsection header at 16000, two rows at 21000 and 26000, count 2
    // at 31000; Water has no ingredients and prints neither header nor footer, so Bread follows at
    // 42000; its empty Qty prints as an empty string.
    EXPECT_EQ(PrimitiveDump::all(*doc, true).toStdString(), "page 1\n"
                                                            "T 10000 10000 50000 5000 \"Soup\"\n"
                                                            "T 15000 16000 50000 5000 \"Ingredients\"\n"
                                                            "T 15000 21000 50000 5000 \"1\"\n"
                                                            "T 30000 21000 50000 5000 \"onion\"\n"
                                                            "T 15000 26000 50000 5000 \"2 l\"\n"
                                                            "T 30000 26000 50000 5000 \"stock\"\n"
                                                            "T 15000 31000 50000 5000 \"2\"\n"
                                                            "T 10000 36000 50000 5000 \"Water\"\n"
                                                            "T 10000 42000 50000 5000 \"Bread\"\n"
                                                            "T 15000 48000 50000 5000 \"Ingredients\"\n"
                                                            "T 15000 53000 50000 5000 \"500 g\"\n"
                                                            "T 30000 53000 50000 5000 \"flour\"\n"
                                                            "T 15000 58000 50000 5000 \"1 t\"\n"
                                                            "T 30000 58000 50000 5000 \"salt\"\n"
                                                            "T 15000 63000 50000 5000 \"\"\n"
                                                            "T 30000 63000 50000 5000 \"water\"\n"
                                                            "T 15000 68000 50000 5000 \"3\"\n");
}

// The 5160 sheet: 3 × 10 labels of 2⅝ × 1 inch on Letter, top margin ½ inch, left 3⁄16 inch, 2¾ inch
// across, 1 inch down.
TEST(Layouter, LabelSheetPositionsAreComputedNotAccumulated)
{
    // Built from an empty Report, so only the margins and columns set here place the labels.
    Report r;
    r.name = QStringLiteral("Labels");
    r.page.marginLeft = inches(3, 16);
    r.page.marginTop = inches(1, 2);
    r.page.marginRight = 0;
    r.page.marginBottom = inches(1, 2);
    // Three columns 2⅝ inch wide with ⅛ inch between, so each column starts 2¾ inch (69850) after
    // the previous one.
    r.page.columns = Columns{3, inches(21, 8), inches(1, 8)};
    r.datasets = {table("Address")};
    r.body.dataset = QStringLiteral("Address");
    // One label is a 1 inch detail band; its text sits ⅛ inch in from the label's corner, 19⁄8
    // inch wide and 4000 high.
    r.body.detail = band(inches(1), {field("Name", inches(1, 8), inches(1, 8), inches(19, 8), 4000)});
    QList<QVariantList> rows;
    for (int i = 1; i <= 3000; ++i)
        rows.append({QStringLiteral("Label %1").arg(i)});
    MemoryDataProvider data;
    data.addTable("Address", {{"Name", FieldKind::Text, 40}}, rows);
    const auto doc = Layouter::layout(r, data);
    // 3000 labels at 3 × 10 per page fill exactly 100 pages.
    ASSERT_EQ(doc->pageCount(), 100);

    // The inch values in micrometres: 3⁄16 inch is 4762.5, rounded to 4763; ½ inch 12700; 2¾ inch
    // 69850; 1 inch 25400; ⅛ inch 3175.
    const Micrometres left = 4763, top = 12700, across = 69850, down = 25400, inset = 3175;
    // Returns a page's label-th line, counted from 1; value gives an empty string past the end, so
    // a short page fails the comparison instead of crashing.
    auto at = [&](int page, int label) {
        const QStringList page1 = lines(PrimitiveDump::page(*doc, page, true));
        return page1.value(label - 1);
    };
    // Each position is computed from column and row in one step, so any drift from adding rounded
    // steps would show up on the last label of page 100.
    auto expected = [&](int column, int row, int number) {
        return QStringLiteral("T %1 %2 60325 4000 \"Label %3\"")
            .arg(left + column * across + inset)
            .arg(top + row * down + inset)
            .arg(number);
    };
    EXPECT_EQ(at(0, 1), expected(0, 0, 1));
    // Label 3 is in column 2 of row 0: labels fill across a row before moving down.
    EXPECT_EQ(at(0, 3), expected(2, 0, 3));
    EXPECT_EQ(at(0, 30), expected(2, 9, 30));
    EXPECT_EQ(at(1, 1), expected(0, 0, 31));
    EXPECT_EQ(at(99, 30), expected(2, 9, 3000));
}

TEST(Layouter, VisibilityFollowsEmptyFields)
{
    Report r = smallReport();
    r.datasets = {table("Address")};
    r.body.dataset = QStringLiteral("Address");
    Item phone = field("Phone", 20000);
    // The phone prints only when its own value is not empty; the placeholder checks Phone through
    // visibilityField because it has no field of its own.
    phone.visibility = Visibility::WhenNotEmpty;
    Item none = text("(no phone)", 20000, 0);
    none.visibility = Visibility::WhenEmpty;
    none.visibilityField = QStringLiteral("Phone");
    r.body.detail = band(5000, {field("Name", 0, 0, 20000), phone, none});
    MemoryDataProvider data;
    data.addTable("Address", {{"Name", FieldKind::Text}, {"Phone", FieldKind::Text}},
                  {{"Ann", "555-1234"}, {"Bob", QVariant()}, {"Cy", "  "}});
    const auto doc = Layouter::layout(r, data);
    // Bob's null and Cy's blanks both count as empty and get the placeholder, while the Name
    // column prints for every row.
    EXPECT_EQ(PrimitiveDump::page(*doc, 0, true).toStdString(), "T 10000 10000 20000 5000 \"Ann\"\n"
                                                                "T 30000 10000 50000 5000 \"555-1234\"\n"
                                                                "T 10000 15000 20000 5000 \"Bob\"\n"
                                                                "T 30000 15000 50000 5000 \"(no phone)\"\n"
                                                                "T 10000 20000 20000 5000 \"Cy\"\n"
                                                                "T 30000 20000 50000 5000 \"(no phone)\"\n");
}

TEST(Layouter, FormatsValuesByKindAndFormat)
{
    Report r = smallReport();
    r.datasets = {table("T")};
    r.body.dataset = QStringLiteral("T");
    Item number = field("N", 0);
    number.format = ValueFormat::Number;
    number.decimals = 3;
    Item check = field("L", 0, 5000);
    check.format = ValueFormat::CheckMark;
    // A band 20000 high with four items 5000 apart, so two records give eight lines from 10000 to
    // 45000.
    r.body.detail = band(20000, {number, check, field("L", 0, 10000), field("D", 0, 15000)});
    MemoryDataProvider data;
    data.addTable("T", {{"N", FieldKind::Number}, {"L", FieldKind::Logical}, {"D", FieldKind::Date}},
                  {{2.5, true, QDate(2024, 3, 7)}, {-0.0001, false, QVariant()}});
    const auto doc = Layouter::layout(r, data);
    // 2.5 at three decimals gives 2.500; -0.0001 rounds to 0.000 with no minus sign; CheckMark
    // shows a tick for true and nothing for false; a plain logical shows Yes or No; the date
    // prints month/day/year, and a null date prints empty.
    EXPECT_EQ(PrimitiveDump::page(*doc, 0, true).toStdString(), "T 10000 10000 50000 5000 \"2.500\"\n"
                                                                "T 10000 15000 50000 5000 \"\u2713\"\n"
                                                                "T 10000 20000 50000 5000 \"Yes\"\n"
                                                                "T 10000 25000 50000 5000 \"03/07/2024\"\n"
                                                                "T 10000 30000 50000 5000 \"0.000\"\n"
                                                                "T 10000 35000 50000 5000 \"\"\n"
                                                                "T 10000 40000 50000 5000 \"No\"\n"
                                                                "T 10000 45000 50000 5000 \"\"\n");
}

TEST(Layouter, RefusesAFieldTheDatasetDoesNotHave)
{
    Report r = byCategory();
    // Colour is not in InventoryFields, so layout must throw dw::Error naming it instead of
    // printing an empty value.
    r.body.detail.items.append(field("Colour", 0));
    auto data = inventory({{"Kitchen", "Toaster", 1.0}});
    try {
        Layouter::layout(r, data);
        // Reached only if layout returned normally.
        FAIL() << "laid out a missing field";
    } catch (const dw::Error& e) {
        EXPECT_TRUE(e.message().contains("no field \"Colour\"")) << e.message().toStdString();
    }
}

} // namespace

namespace {

// Body from 10000 to 90000 (no footer): a heading of 10000 and rows of 10000.
TEST(Layouter, AHeadingIsNeverLeftAloneAtThePageFoot)
{
    // Same setup as KeepTogether: 10000-high headers and rows, no footer or summary.
    Report r = byCategory();
    r.summary.reset();
    r.body.groups[0].footer.reset();
    r.body.groups[0].header = band(10000, {field("Category", 0)});
    r.body.detail.height = 10000;
    QList<QVariantList> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({"First", QStringLiteral("a%1").arg(i), 1.0});
    rows.append({"Second", "b", 1.0});
    auto data = inventory(rows);
    const auto doc = Layouter::layout(r, data);
    // The second heading would fit at 80000, its row would not: both go to page 2.
    ASSERT_EQ(doc->pageCount(), 2);
    // On page 2 the heading opens the page at 10000 and its row follows 10000 lower.
    EXPECT_EQ(PrimitiveDump::page(*doc, 1, true).toStdString(), "T 10000 10000 50000 5000 \"Second\"\n"
                                                                "T 15000 20000 50000 5000 \"b\"\n"
                                                                "T 90000 20000 50000 5000 \"$1.00\"\n");
}

} // namespace

namespace {

TEST(Layouter, RepeatedGroupHeaderOpensEveryPageTheGroupContinuesOn)
{
    Report r = byCategory();
    r.summary.reset();
    // Header and footer are both 10000 high, as is the detail, so positions step by 10000.
    r.body.groups[0].header = band(10000, {field("Category", 0)});
    r.body.groups[0].footer = band(10000, {text("Total", 0, 0), field("Category", 20000)});
    r.body.groups[0].repeatHeader = true;
    r.body.detail.height = 10000;
    // Page body 80000: heading and 7 rows, then the footer on page 2 under the repeated heading; the
    // next group's heading prints once.
    QList<QVariantList> rows;
    // Header plus 7 rows fill page 1 from 10000 to 90000, leaving no room for First's footer.
    for (int i = 0; i < 7; ++i)
        rows.append({"First", QStringLiteral("a%1").arg(i), 1.0});
    rows.append({"Second", "b", 1.0});
    auto data = inventory(rows);
    const auto doc = Layouter::layout(r, data);
    ASSERT_EQ(doc->pageCount(), 2);
    const QStringList page2 = lines(PrimitiveDump::page(*doc, 1, true));
    // Page 2 opens with the repeated First header at 10000, then First's footer at 20000; Second's
    // header at 30000, its row at 40000 and its footer at 50000 follow, with Second's header
    // printed once.
    EXPECT_EQ(page2.join('\n').toStdString(), "T 10000 10000 50000 5000 \"First\"\n"
                                              "T 10000 20000 50000 5000 \"Total\"\n"
                                              "T 30000 20000 50000 5000 \"First\"\n"
                                              "T 10000 30000 50000 5000 \"Second\"\n"
                                              "T 15000 40000 50000 5000 \"b\"\n"
                                              "T 90000 40000 50000 5000 \"$1.00\"\n"
                                              "T 10000 50000 50000 5000 \"Total\"\n"
                                              "T 30000 50000 50000 5000 \"Second\"");
}

} // namespace
