/*
 * Tests how filter criteria become the table engine's filter expression and how FilterDialog
 * gathers them. filterExpression turns each non-empty criterion into a bracketed clause and joins
 * the clauses with AND; text comparisons are upper-cased unless case-sensitive, quotes are
 * doubled, and number and date values are checked against the field's type. The parameterised
 * suite applies each expression with exact engine options and compares the surviving names. The
 * dialog tests keep one criterion per field, apply the filter on accept and run modally through
 * the scripted dialog service.
 */
#include "KitFixture.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "kit/FilterDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using Match = FilterCriterion::Match;

// Builds a criterion on Name for a single value.
FilterCriterion text(const char* value, Match match, bool caseSensitive = false, bool nonMatching = false)
{
    FilterCriterion c;
    c.field = QStringLiteral("Name");
    c.match = match;
    c.value = QString::fromUtf8(value);
    c.caseSensitive = caseSensitive;
    c.nonMatching = nonMatching;
    return c;
}

// Builds a Range criterion; an empty bound leaves that end open.
FilterCriterion range(const char* field, const char* from, const char* to, bool nonMatching = false)
{
    FilterCriterion c;
    c.field = QString::fromLatin1(field);
    c.match = Match::Range;
    c.from = QString::fromUtf8(from);
    c.to = QString::fromUtf8(to);
    c.nonMatching = nonMatching;
    return c;
}

// One case: a label for failure messages, the criteria, the expected expression text and the names
// that must survive it.
struct FilterCase
{
    const char* what;
    QList<FilterCriterion> criteria;
    const char* expression;
    QStringList kept;
};

class FilterCriteriaTest : public KitTest, public ::testing::WithParamInterface<FilterCase>
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Names, with Qty 1.. in this order; the fifth row has no name.
        addRows({"Oak table", "oak chair", "Pine shelf", "Rocking chair", "O'Brien's lamp"});
        table->append();
        field("Qty")->setAsInteger(6);
        table->post();
        const QList<QPair<QString, QDate>> dates{{"Oak table", QDate(2020, 1, 15)},
                                                 {"oak chair", QDate(2021, 6, 1)},
                                                 {"Pine shelf", QDate(1999, 12, 31)},
                                                 {"O'Brien's lamp", QDate(2049, 3, 3)}};
        // Only four rows get a date, so "Rocking chair" and the nameless row keep a null Bought.
        for (const auto& [name, date] : dates) {
            ASSERT_TRUE(table->findKey({name}));
            table->edit();
            field("Bought")->setAsDate(date);
            table->post();
        }
    }

    // Walks the filtered table, listing a null name as "<empty>", then sorts so only membership is
    // compared, not row order.
    QStringList kept()
    {
        QStringList out;
        for (table->first(); !table->eof(); table->next())
            out << (field("Name")->isNull() ? QStringLiteral("<empty>") : field("Name")->asString());
        out.sort();
        return out;
    }
};

TEST_P(FilterCriteriaTest, CriteriaBecomeTheEnginesFilter)
{
    const FilterCase& c = GetParam();
    const QString expression = filterExpression(c.criteria, table->definition());
    EXPECT_EQ(expression, QString::fromUtf8(c.expression)) << c.what;
    FilterOptions exact;
    // Case folding and partial matching are turned off so that the expression alone decides which
    // rows survive.
    exact.caseInsensitive = false;
    exact.partialCompare = false;
    table->setFilterOptions(exact);
    table->setFilter(expression);
    table->setFiltered(true);
    QStringList expected = c.kept;
    expected.sort();
    EXPECT_EQ(kept(), expected) << c.what;
}

// Inverted clauses add IS NOT NULL inside the NOT, so nulls end up among the kept rows.
INSTANTIATE_TEST_SUITE_P(
    Matches, FilterCriteriaTest,
    ::testing::Values(
        FilterCase{"exact, any case",
                   {text("oak TABLE", Match::Exact)},
                   "(UPPER([Name]) = 'OAK TABLE')",
                   {"Oak table"}},
        FilterCase{
            "exact, case-sensitive", {text("oak table", Match::Exact, true)}, "([Name] = 'oak table')", {}},
        FilterCase{"at the beginning, any case",
                   {text("oak", Match::Beginning)},
                   "(UPPER([Name]) LIKE 'OAK%')",
                   {"Oak table", "oak chair"}},
        FilterCase{"at the beginning, case-sensitive",
                   {text("oak", Match::Beginning, true)},
                   "([Name] LIKE 'oak%')",
                   {"oak chair"}},
        FilterCase{"anywhere",
                   {text("chair", Match::Anywhere)},
                   "(UPPER([Name]) LIKE '%CHAIR%')",
                   {"Rocking chair", "oak chair"}},
        FilterCase{"anywhere, inverted: the empty name is kept too",
                   {text("chair", Match::Anywhere, false, true)},
                   "(NOT ([Name] IS NOT NULL AND UPPER([Name]) LIKE '%CHAIR%'))",
                   {"O'Brien's lamp", "Oak table", "Pine shelf", "<empty>"}},
        FilterCase{"a quote in the value",
                   {text("o'b", Match::Beginning)},
                   "(UPPER([Name]) LIKE 'O''B%')",
                   {"O'Brien's lamp"}},
        FilterCase{"the words or and null",
                   {text("pine or null", Match::Beginning)},
                   "((UPPER([Name]) LIKE 'PINE%') OR ([Name] IS NULL))",
                   {"Pine shelf", "<empty>"}},
        FilterCase{"null inverted",
                   {text("null", Match::Exact, false, true)},
                   "(NOT ([Name] IS NULL))",
                   {"O'Brien's lamp", "Oak table", "Pine shelf", "Rocking chair", "oak chair"}},
        FilterCase{"a range of texts",
                   {range("Name", "o", "q")},
                   "(UPPER([Name]) >= 'O' AND UPPER([Name]) <= 'Q')",
                   {"O'Brien's lamp", "Oak table", "Pine shelf", "oak chair"}},
        FilterCase{"a number",
                   {FilterCriterion{"Qty", Match::Beginning, "3", {}, {}, false, false}},
                   "([Qty] = 3)",
                   {"Pine shelf"}},
        FilterCase{"a range of numbers, open at the top",
                   {range("Qty", "4", "")},
                   "([Qty] >= 4)",
                   {"Rocking chair", "O'Brien's lamp", "<empty>"}},
        FilterCase{"a range of dates typed month first with two-digit years",
                   {range("Bought", "1/1/00", "12/31/49")},
                   "([Bought] >= '2000-01-01' AND [Bought] <= '2049-12-31')",
                   {"O'Brien's lamp", "Oak table", "oak chair"}},
        FilterCase{"a date range inverted keeps the empty date",
                   {range("Bought", "01/01/2000", "", true)},
                   "(NOT ([Bought] IS NOT NULL AND [Bought] >= '2000-01-01'))",
                   {"Pine shelf", "Rocking chair", "<empty>"}},
        FilterCase{"two fields must both match",
                   {text("oak", Match::Beginning), range("Qty", "2", "")},
                   "(UPPER([Name]) LIKE 'OAK%') AND ([Qty] >= 2)",
                   {"oak chair"}},
        FilterCase{"empty criteria are left out",
                   {text("", Match::Exact), range("Qty", "", "")},
                   "",
                   {"O'Brien's lamp", "Oak table", "Pine shelf", "Rocking chair", "oak chair", "<empty>"}}));

TEST_F(KitTest, AValueAFieldCannotHoldIsRefusedWithTheFieldsName)
{
    FilterCriterion c{"Qty", Match::Exact, "three", {}, {}, false, false};
    try {
        filterExpression({c}, table->definition());
        FAIL();
    } catch (const Error& e) {
        // The message quotes both the refused value and the field name.
        EXPECT_EQ(e.message(), "'three' is not a valid value for field 'Qty'");
    }
    c.field = "Bought";
    // Month 31 cannot make a date, so the date field refuses the value too.
    c.value = "31/31/2020";
    EXPECT_THROW(filterExpression({c}, table->definition()), Error);
}

TEST_F(KitTest, TheDialogCollectsCriteriaFieldByFieldAndFiltersTheTable)
{
    addRows({"Oak table", "oak chair", "Pine shelf"});
    FilterDialog dialog;
    dialog.setCaption("Household Inventory Filter");
    dialog.setDataSource(&source);
    EXPECT_EQ(dialog.windowTitle(), "Household Inventory Filter");
    // 8 fields are listed, starting in the table's logical order.
    ASSERT_EQ(dialog.fieldList()->count(), 8);
    EXPECT_EQ(dialog.fieldList()->item(0)->text(), "Name");         // logical order
    EXPECT_TRUE(dialog.matchButton(Match::Beginning)->isChecked()); // the default match

    dialog.selectField("Name");
    QTest::keyClicks(dialog.valueEdit(), "OAK");
    dialog.matchButton(Match::Anywhere)->click();
    // Switching fields stores the current value and match for the field being left and shows the
    // new field's own, here empty.
    dialog.selectField("Qty");
    EXPECT_EQ(dialog.valueEdit()->text(), "");
    dialog.matchButton(Match::Range)->click();
    QTest::keyClicks(dialog.fromEdit(), "2");
    dialog.selectField("Name");
    EXPECT_EQ(dialog.valueEdit()->text(), "OAK");
    EXPECT_TRUE(dialog.matchButton(Match::Anywhere)->isChecked());
    // A field that holds a criterion is listed in bold.
    EXPECT_TRUE(dialog.fieldList()->item(1)->font().bold()); // Qty has a criterion

    dialog.summaryButton()->click();
    EXPECT_EQ(dialog.summaryText(), "Name: \"OAK\" (partial match anywhere)\nQty: from \"2\" to \"\"");
    // The summary is also shown through the dialog service.
    EXPECT_EQ(dialogs.lastText(), dialog.summaryText());

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Name anywhere "OAK" and Qty from 2 leave only "oak chair".
    EXPECT_TRUE(table->isFiltered());
    EXPECT_EQ(namesInOrder(), QStringList({"oak chair"}));

    // Alphabetic order puts "Bought" first; reordering keeps both criteria.
    dialog.setFieldOrder(FilterDialog::FieldOrder::Alphabetic);
    EXPECT_EQ(dialog.fieldList()->item(0)->text(), "Bought");
    EXPECT_EQ(dialog.criteria().size(), 2); // the criteria stay with the dialog

    dialog.newSearchButton()->click();
    EXPECT_TRUE(dialog.criteria().isEmpty());
    EXPECT_EQ(dialog.valueEdit()->text(), "");
    // Accepting with no criteria turns the table's filter off, so all 3 rows show again.
    dialog.accept();
    EXPECT_FALSE(table->isFiltered());
    EXPECT_EQ(namesInOrder().size(), 3);
}

TEST_F(KitTest, TheDialogStaysOpenOnAValueItCannotUse)
{
    addRows({"a"});
    FilterDialog dialog;
    dialog.setDataSource(&source);
    dialog.show();
    dialog.selectField("Bought");
    QTest::keyClicks(dialog.valueEdit(), "soon");
    // An unusable value keeps the dialog open, reports the message and leaves the table
    // unfiltered.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogs.lastText(), "'soon' is not a valid value for field 'Bought'");
    EXPECT_FALSE(table->isFiltered());
}

TEST_F(KitTest, TheDialogRunsModallyThroughTheDialogService)
{
    addRows({"Oak table", "Pine shelf"});
    FilterDialog dialog;
    dialog.setObjectName("wwFilterDialog1");
    dialog.setCaption("Household Inventory Filter");
    dialog.setDataSource(&source);
    // The scripted modal handler plays the user: it picks Name, types "Pine" and accepts.
    dialogs.setNextModal([](QDialog& shown) {
        auto& filter = static_cast<FilterDialog&>(shown);
        filter.selectField("Name");
        QTest::keyClicks(filter.valueEdit(), "Pine");
        filter.accept();
    });
    EXPECT_TRUE(dialog.execute());
    ASSERT_EQ(dialogs.modals().size(), 1);
    EXPECT_EQ(dialogs.modals()[0].objectName, "wwFilterDialog1");
    EXPECT_EQ(dialogs.modals()[0].title, "Household Inventory Filter");
    EXPECT_EQ(namesInOrder(), QStringList{"Pine shelf"});

    // With no scripted handler the modal run is cancelled, execute returns false and the earlier
    // filter stays.
    EXPECT_FALSE(dialog.execute()) << "a window nobody answers is cancelled";
    EXPECT_EQ(namesInOrder(), QStringList{"Pine shelf"});
}

} // namespace
