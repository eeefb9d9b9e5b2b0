/*
 * Tests TableReader, which opens a table file by directory and name and yields rows in runs. A run
 * begins with start, startAny or startRows and moves with next until atEnd. setFields, setOrder,
 * setFilter and setMatchFields shape the runs that follow. The tests check value types, ordering,
 * matching, rejection of unknown names, a missing table, and a long run that stays ordered while
 * another Table writes between batches.
 */
#include "engine/TableReader.h"
#include "EngineFixture.h"
#include "base/Error.h"

#include <algorithm>

using namespace dw;
using namespace dw::test;

namespace {

class TableReaderTest : public EngineTest
{
protected:
    // The names of a run, read from column `column`.
    static QStringList read(TableReader& reader, int column, const QVariantList& match = {})
    {
        // Starts a run with the given match values and collects one column as text until the run
        // ends.
        QStringList out;
        for (reader.start(match); !reader.atEnd(); reader.next())
            out << reader.value(column).toString();
        return out;
    }
};

TEST_F(TableReaderTest, ReadsEveryFieldInKeyOrderWithTheFieldTypesValues)
{
    auto people = openTable(peopleDef());
    addPerson(*people, 2, QStringLiteral("bob"), 7);
    people->append();
    people->fieldByName("Id")->setValue(1);
    people->fieldByName("Name")->setAsString(QStringLiteral("Ann"));
    people->fieldByName("Born")->setAsDate(QDate(1990, 5, 17));
    people->fieldByName("Paid")->setAsFloat(12.5);
    people->fieldByName("Active")->setAsBoolean(true);
    people->fieldByName("Notes")->setAsString(QStringLiteral("long text"));
    people->fieldByName("Photo")->setAsBytes(QByteArray("\x00\x01\x02", 3));
    people->post();

    // The name's case differs from the file's, and the reader still opens it.
    TableReader reader(dir.path(), QStringLiteral("PEOPLE.db"));
    ASSERT_EQ(reader.fields().size(), 8);
    reader.start();
    ASSERT_FALSE(reader.atEnd());
    // count is the number of rows in the current run.
    EXPECT_EQ(reader.count(), 2);
    // Id reads back as a double, so the expected value is 1.0, not an int.
    EXPECT_EQ(reader.value(0), QVariant(1.0));
    EXPECT_EQ(reader.value(1), QVariant(QStringLiteral("Ann")));
    EXPECT_EQ(reader.value(2), QVariant(QDate(1990, 5, 17)));
    // Column 3 is Count, which Ann never got, so it is null.
    EXPECT_TRUE(reader.value(3).isNull());
    EXPECT_EQ(reader.value(4), QVariant(12.5));
    EXPECT_EQ(reader.value(5), QVariant(true));
    EXPECT_EQ(reader.value(6), QVariant(QStringLiteral("long text")));
    EXPECT_EQ(reader.value(7), QVariant(QByteArray("\x00\x01\x02", 3)));
    reader.next();
    EXPECT_EQ(reader.value(1), QVariant(QStringLiteral("bob")));
    EXPECT_EQ(reader.value(3), QVariant(7));
    reader.next();
    EXPECT_TRUE(reader.atEnd());
    // Past the end, a value reads as null rather than failing.
    EXPECT_TRUE(reader.value(1).isNull());
}

TEST_F(TableReaderTest, ChosenFieldsOrderAndFilter)
{
    auto people = openTable(peopleDef());
    addPerson(*people, 1, QStringLiteral("Cid"), 2);
    addPerson(*people, 2, QStringLiteral("Ann"), 5);
    addPerson(*people, 3, QStringLiteral("Bob"), 2);
    addPerson(*people, 4, QStringLiteral("Dee"), 9);

    TableReader reader(dir.path(), QStringLiteral("People.DB"));
    reader.setFields({QStringLiteral("name"), QStringLiteral("COUNT")});
    // Field names match without regard to case, but the reader reports them as the table spells
    // them.
    EXPECT_EQ(reader.fields().at(0).name, QStringLiteral("Name")); // spelt as the table spells it
    EXPECT_EQ(reader.column(QStringLiteral("count")), 1);
    // A field that was not chosen has no column, which is reported as -1.
    EXPECT_EQ(reader.column(QStringLiteral("Id")), -1);

    reader.setOrder({{QStringLiteral("Name"), false}});
    EXPECT_EQ(read(reader, 0), QStringList({"Ann", "Bob", "Cid", "Dee"}));
    // Descending on one field; ties in the order the rows were added.
    reader.setOrder({{QStringLiteral("Count"), true}});
    // Descending by Count gives Dee 9, Ann 5, then Cid 2 before Bob 2, because Cid was added
    // first.
    EXPECT_EQ(read(reader, 0), QStringList({"Dee", "Ann", "Cid", "Bob"}));
    reader.setFilter(QStringLiteral("Count < 6 AND Name <> 'Ann'"));
    // Count < 6 drops Dee and the name test drops Ann, and the descending order set above still
    // applies.
    EXPECT_EQ(read(reader, 0), QStringList({"Cid", "Bob"}));
    // An empty filter clears the condition, so all four rows return.
    reader.setFilter(QString());
    EXPECT_EQ(read(reader, 0).size(), 4);
}

TEST_F(TableReaderTest, MatchFieldsLimitARunToTheGivenValues)
{
    auto visits = openTable(visitsDef());
    const QList<std::tuple<QVariant, QDate, QString>> rows = {{1, QDate(2024, 1, 2), "b"},
                                                              {2, QDate(2024, 1, 1), "x"},
                                                              {1, QDate(2024, 1, 1), "a"},
                                                              {QVariant(), QDate(2024, 1, 3), "none"}};
    for (const auto& [id, day, what] : rows)
        addVisit(*visits, id, day, what);
    TableReader reader(dir.path(), QStringLiteral("visits.db"));
    reader.setMatchFields({QStringLiteral("PersonId")});
    const int what = reader.column(QStringLiteral("What"));
    // Person 1's visits come in key order by day: "a" (Jan 1) before "b" (Jan 2).
    EXPECT_EQ(read(reader, what, {1}), QStringList({"a", "b"}));
    // 2.0 finds the row stored with the integer 2, and a null value finds only the row whose
    // PersonId is null.
    EXPECT_EQ(read(reader, what, {2.0}), QStringList({"x"}));
    EXPECT_EQ(read(reader, what, {3}), QStringList());
    EXPECT_EQ(read(reader, what, {QVariant()}), QStringList({"none"}));
    // With a match field set, a run without match values is refused.
    EXPECT_THROW(reader.start(), Error); // values must pair with the match fields
}

TEST_F(TableReaderTest, TheDetailsOfManyValuesAtOnceAndRowsByIdentity)
{
    auto visits = openTable(visitsDef());
    const QList<std::tuple<QVariant, QDate, QString>> rows = {{1, QDate(2024, 1, 2), "b"},
                                                              {2, QDate(2024, 1, 1), "x"},
                                                              {1, QDate(2024, 1, 1), "a"},
                                                              {3, QDate(2024, 1, 1), "c"},
                                                              {QVariant(), QDate(2024, 1, 3), "none"}};
    for (const auto& [id, day, what] : rows)
        addVisit(*visits, id, day, what);
    TableReader reader(dir.path(), QStringLiteral("visits.db"));
    reader.setMatchFields({QStringLiteral("PersonId")});
    const int what = reader.column(QStringLiteral("What"));
    auto any = [&](const QVariantList& values) {
        QStringList out;
        for (reader.startAny(values); !reader.atEnd(); reader.next())
            out << reader.value(what).toString();
        return out;
    };
    // In the run's order (the key: person, then day), whatever the order of the values; an empty value
    // matches nothing, and three values are padded to a statement of four places.
    EXPECT_EQ(any({3, 1, QVariant()}), QStringList({"a", "b", "c"}));
    EXPECT_EQ(any({2}), QStringList({"x"}));
    // An empty list of values gives an empty run, and count reports 0.
    EXPECT_EQ(any({}), QStringList());
    EXPECT_EQ(reader.count(), 0);

    // Rows by identity, in the order given; one deleted meanwhile is left out.
    QVector<qint64> ids;
    // Prepending reverses the key order. A null PersonId sorts first, so the order none, a, b, x,
    // c becomes c, x, b, a, none.
    for (visits->first(); !visits->eof(); visits->next())
        ids.prepend(visits->currentRowId());
    ASSERT_EQ(ids.size(), 5);
    ASSERT_TRUE(visits->locate(QStringLiteral("What"), QStringLiteral("a")));
    visits->deleteRecord();
    QStringList byId;
    // startRows yields rows in the order of the ids given and skips the id of "a", deleted above,
    // giving c, x, b, none.
    for (reader.startRows(ids); !reader.atEnd(); reader.next())
        byId << reader.value(what).toString();
    EXPECT_EQ(byId, QStringList({"c", "x", "b", "none"}));
}

TEST_F(TableReaderTest, NamesAreCheckedAgainstTheDefinitionNeverPastedIntoTheQuery)
{
    auto people = openTable(peopleDef());
    addPerson(*people, 1, QStringLiteral("Ann"));
    TableReader reader(dir.path(), QStringLiteral("People.DB"));
    // A name carrying query text must be refused like any unknown name, with the same message.
    const QString hostile = QStringLiteral("Name\" FROM dw_rows; DROP TABLE dw_rows; --");
    for (const QString& name : {QStringLiteral("Nope"), hostile}) {
        try {
            reader.setFields({name});
            FAIL() << "accepted " << name.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Field '%1' not found in table People.DB").arg(name));
        }
        EXPECT_THROW(reader.setOrder({{name, false}}), Error);
        EXPECT_THROW(reader.setMatchFields({name}), Error);
    }
    // A filter with a statement separator does not parse and is refused.
    EXPECT_THROW(reader.setFilter(QStringLiteral("Name = 'a'; DROP TABLE dw_rows")), Error);
    // After the refused calls, the reader still reads with its earlier fields, where column 1 is
    // Name.
    EXPECT_EQ(read(reader, 1), QStringList({"Ann"}));
}

TEST_F(TableReaderTest, MissingTableIsNamed)
{
    try {
        // The constructor itself throws when the file is absent, so the FAIL is never reached.
        TableReader reader(dir.path(), QStringLiteral("Absent.DB"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Table does not exist: "))) << e.what();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Absent.DB"))) << e.what();
    }
}

// Many batches: every row once, in order; a program may post and delete between two batches, and a
// row deleted before its batch is read is skipped.
TEST_F(TableReaderTest, LongRunsLetOthersWriteBetweenBatches)
{
    auto people = openTable(peopleDef());
    constexpr int Rows = 300; // two batches
    for (int i = 1; i <= Rows; ++i)
        addPerson(*people, i, QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0')));

    TableReader reader(dir.path(), QStringLiteral("People.DB"));
    reader.setFields({QStringLiteral("Id")});
    reader.start();
    EXPECT_EQ(reader.count(), Rows);
    QList<int> seen;
    for (; !reader.atEnd(); reader.next()) {
        seen << reader.value(0).toInt();
        if (seen.size() == 10) {
            // Row 280 goes before its batch is read; a new row comes after the run began.
            ASSERT_TRUE(people->findKey({280}));
            people->deleteRecord();
            addPerson(*people, 5000, QStringLiteral("late"));
        }
    }
    // 299 rows: all but 280. Row 5000 is not read, and is_sorted shows that the key order holds
    // across batches.
    ASSERT_EQ(seen.size(), Rows - 1);
    EXPECT_FALSE(seen.contains(280));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

} // namespace
