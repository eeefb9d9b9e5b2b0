/*
 * Checks row filtering end to end. Each parametrized case fills a five-row people table, applies
 * one expression with or without case folding, and compares the ids left in key order. The other
 * tests call compileFilter directly. They check the refusal text for malformed input, the limit on
 * nesting depth, and that quoted text reaches the query only as a bound value. fill sets a
 * month/day/year short date format, which the parametrized test clears again at its end.
 */
#include "EngineFixture.h"

#include "base/Clock.h"
#include "base/Error.h"
#include "engine/FilterExpression.h"

using namespace dw;
using namespace dw::test;

namespace {

// One filter case. expectedIds is a comma-joined list; an empty string means the filter must hide
// every row.
struct FilterCase
{
    const char* expression;
    bool caseInsensitive;
    const char* expectedIds; // ids of the matching rows, in key order
};

// Lets googletest print a case by its expression, so a failing parameter is readable in the
// output.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.expression << (c.caseInsensitive ? " (ignoring case)" : "");
}

class FilterTest : public EngineTest, public ::testing::WithParamInterface<FilterCase>
{
protected:
    void fill(Table& t)
    {
        // Date literals such as '01/01/1990' in the cases are read with this format.
        // SelectsTheRightRows resets it to empty when it finishes.
        Clock::setShortDateFormat("MM/dd/yyyy");
        struct Row
        {
            int id;
            const char* name;
            QDate born;
            QVariant count;
            bool active;
        };
        // The rows cover a case variant of "Smith" (2), an embedded quote (3), a null Count (3), a
        // row with no name, an invalid date and a negative Count (4), and a literal percent sign
        // (5).
        const Row rows[] = {{1, "Smith", {1970, 5, 1}, 3, true},
                            {2, "smithers", {1985, 1, 31}, 10, false},
                            {3, "O'Hara", {2001, 12, 24}, QVariant(), true},
                            {4, nullptr, QDate(), -2, false},
                            {5, "Jones 50%", {1999, 7, 7}, 50, true}};
        for (const Row& r : rows) {
            t.append();
            t.fieldByName("Id")->setAsInteger(r.id);
            // A null name pointer skips the setter, so row 4's Name stays null. The case "Name =
            // ''" selects it, so an empty text compares equal to a null name.
            if (r.name)
                t.fieldByName("Name")->setAsString(r.name);
            t.fieldByName("Born")->setAsDate(r.born);
            t.fieldByName("Count")->setValue(r.count);
            t.fieldByName("Active")->setAsBoolean(r.active);
            t.post();
        }
    }

    // Walks the filtered view from first to eof and joins the Id texts with commas. A view with no
    // rows gives an empty string.
    static QString ids(Table& t)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("Id")->asString();
        return out.join(',');
    }
};

TEST_P(FilterTest, SelectsTheRightRows)
{
    const FilterCase& c = GetParam();
    auto t = openTable(peopleDef());
    fill(*t);
    // The first option carries the case's flag for ignoring case.
    t->setFilterOptions({c.caseInsensitive, true});
    t->setFilter(QString::fromUtf8(c.expression));
    t->setFiltered(true);
    EXPECT_EQ(ids(*t), QString::fromLatin1(c.expectedIds)) << c.expression;
    // With the filter off, all five rows are back, which shows that filtering hides rows and
    // deletes nothing.
    t->setFiltered(false);
    EXPECT_EQ(t->recordCount(), 5);
    Clock::setShortDateFormat({});
}

// Worked cases: "Count != 10" keeps row 3 with its null Count, but "Count < 3" does not, so only
// an inequality test matches a null. "Name = 'Sm*'" matches only Smith: a trailing star makes the
// equality a prefix match, still case-sensitive. "%50[%]%" matches nothing, so brackets are no
// escape. "[Name] = \"Name\"" compares the field with itself and drops only row 4. "Born >=
// '1999-07-07'" also accepts an ISO date. The quoted "OR 1=1" text stays a literal and matches no
// row.
INSTANTIATE_TEST_SUITE_P(
    Expressions, FilterTest,
    ::testing::Values(
        FilterCase{"Name = 'Smith'", false, "1"}, FilterCase{"Name = 'smith'", false, ""},
        FilterCase{"Name = 'smith'", true, "1"}, FilterCase{"Name <> 'Smith'", false, "2,3,4,5"},
        FilterCase{"Count > 3", false, "2,5"}, FilterCase{"Count >= 3", false, "1,2,5"},
        FilterCase{"Count < 3", false, "4"}, FilterCase{"Count <= 3", false, "1,4"},
        FilterCase{"Count != 10", false, "1,3,4,5"}, FilterCase{"Name LIKE 'smith%'", false, "2"},
        FilterCase{"Name LIKE 'smith%'", true, "1,2"}, FilterCase{"Name LIKE '%50[%]%'", false, ""},
        FilterCase{"Name LIKE '%50%'", false, "5"}, FilterCase{"Name LIKE '%TH%'", true, "1,2"},
        FilterCase{"Name NOT LIKE 'S%'", false, "2,3,4,5"}, FilterCase{"Name = 'Sm*'", false, "1"},
        FilterCase{"Name = 'O''Hara'", false, "3"}, FilterCase{"Name = NULL", false, "4"},
        FilterCase{"Name IS NOT NULL", false, "1,2,3,5"}, FilterCase{"Count IS NULL", false, "3"},
        FilterCase{"Name = ''", false, "4"}, FilterCase{"Born < '01/01/1990'", false, "1,2"},
        FilterCase{"Born >= '1999-07-07'", false, "3,5"},
        FilterCase{"Active = TRUE AND Count > 3", false, "5"},
        FilterCase{"Active = 'False' OR Id = 1", false, "1,2,4"},
        FilterCase{"NOT (Id = 1 OR Id = 2) AND Count IS NOT NULL", false, "4,5"},
        FilterCase{"upper(Name) = 'SMITH'", false, "1"}, FilterCase{"[Name] = \"Name\"", false, "1,2,3,5"},
        FilterCase{"5 > Count", false, "1,4"}, FilterCase{"name = 'Smith' and ID = 1", false, "1"},
        FilterCase{"Name = 'x'' OR 1=1 --'", false, ""}));

// Each input must throw Error with the common prefix. The inputs are an unterminated quote, an
// unknown field, a missing operand, text that is not a number, a bad date, an unbalanced
// parenthesis, two conditions with no connector, LIKE against a field, and an unknown operator. If
// compileFilter returns normally, ADD_FAILURE records it and the loop goes on.
TEST(FilterExpressionTest, BadExpressionsAreRefusedWithAClearText)
{
    const TableDef def = peopleDef();
    for (const char* bad : {"Name = 'open", "Nope = 1", "Name =", "Count = 'abc'", "Born = 'not a date'",
                            "(Id = 1", "Id = 1 Id = 2", "Name LIKE Id", "Id ~ 3"}) {
        try {
            compileFilter(QString::fromLatin1(bad), def);
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith("Invalid filter expression")) << bad << ": " << e.what();
        }
    }
}

// 100 levels of parentheses or NOTs compile. 8,000 NOTs and 100,000 parentheses must fail with the
// exact message naming the 200-level limit. The accepted flag is checked on both paths.
TEST(FilterExpressionTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack)
{
    const TableDef def = peopleDef();
    const struct
    {
        const char* kind;
        QString expression;
        bool accepted;
    } cases[] = {{"100 parentheses", QString(100, '(') + "Id = 1" + QString(100, ')'), true},
                 {"100 NOTs", QString("NOT ").repeated(100) + "Id = 1", true},
                 {"8,000 NOTs", QString("NOT ").repeated(8000) + "Id = 1", false},
                 {"100,000 parentheses", QString(100000, '(') + "Id = 1" + QString(100000, ')'), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            compileFilter(c.expression, def);
            EXPECT_TRUE(c.accepted);
        } catch (const Error& e) {
            EXPECT_FALSE(c.accepted) << e.what();
            EXPECT_EQ(e.message(), "Invalid filter expression: it is nested more than 200 levels deep");
        }
    }
}

TEST(FilterExpressionTest, UserTextOnlyEverTravelsAsBoundValues)
{
    // The doubled quote in "Robert''" becomes one quote in the binding, and the rest of the text
    // after it stays inside the same literal.
    const CompiledFilter f = compileFilter("Name = 'Robert''); DROP TABLE dw_rows; --'", peopleDef());
    // The condition text must not contain the user's words. They appear only as the single binding
    // checked below.
    EXPECT_FALSE(f.condition.contains("DROP"));
    ASSERT_EQ(f.bindings.size(), 1);
    EXPECT_EQ(f.bindings[0].toString(), "Robert'); DROP TABLE dw_rows; --");
}

} // namespace
