/*
 * Tests BulkAppend, which adds rows to a table inside a TransactionScope without running the
 * per-row hooks and notifications of a regular append and post. Each test opens a people table,
 * and for the key cases a visits table, adds rows through the appender and then checks three
 * things: what the table shows, what a reopened table shows, and what a child process sees before
 * and after the scope commits. The appender is refused outside a scope. It tells the table's views
 * once, when it is destroyed.
 */
#include "ChildProcess.h"
#include "EngineFixture.h"

#include "base/Error.h"
#include "engine/BulkAppend.h"
#include "engine/Messages.h"
#include "engine/TransactionScope.h"

using namespace dw;
using namespace dw::test;

namespace {

// Runs action and returns the message of any Error it throws, or an empty string when it throws
// none.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// What another program sees of the people: their names in key order.
QString namesSeenByAnotherProgram(const QString& directory)
{
    // The child prints one line: the word names, then the names in key order, separated by commas.
    ChildProcess child(QStringLiteral(ENGINE_CHILD_PATH), {"names", directory});
    return child.readLine();
}

class EngineBulkAppendTest : public EngineTest
{
protected:
    // Sets Id and Name on the appender's pending row and appends it, returning the new row's id.
    static qint64 appendPerson(BulkAppend& rows, Table& t, const QVariant& id, const QString& name)
    {
        rows.setValue(t.fieldByName("Id"), id);
        rows.setValue(t.fieldByName("Name"), name);
        return rows.post();
    }
};

// The rows stay hidden from the child until commit. The table's own view shows them in key order
// once the appender is destroyed, with the long name cut to the field's ten characters.
TEST_F(EngineBulkAppendTest, RowsShowOnceAndOtherProgramsSeeThemWhenTheScopeCommits)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "First");
    int dataSetChanges = 0, rowChanges = 0, hooks = 0;
    QObject::connect(t.get(), &Table::dataSetChanged, [&] { ++dataSetChanges; });
    QObject::connect(t.get(), &Table::rowChanged, [&] { ++rowChanges; });
    // One counter for all three hooks, so any of them running would show.
    t->onNewRecord = t->beforePost = t->afterPost = [&](Table&) { ++hooks; };
    {
        TransactionScope scope({t.get()});
        {
            BulkAppend rows(*t);
            appendPerson(rows, *t, 3, "Third");
            appendPerson(rows, *t, 2, "A name longer than the field");
            EXPECT_EQ(dataSetChanges, 0) << "no view is told row by row";
            EXPECT_EQ(namesSeenByAnotherProgram(dir.path()), "names First") << "nothing before the commit";
        }
        EXPECT_EQ(dataSetChanges, 1) << "the views are told once, when the appender is done";
        EXPECT_EQ(names(*t), QStringList({"First", "A name lon", "Third"}));
        scope.commit();
    }
    EXPECT_EQ(rowChanges, 0);
    EXPECT_EQ(hooks, 0) << "no hook runs for a row appended in bulk";
    EXPECT_EQ(namesSeenByAnotherProgram(dir.path()), "names First,A name lon,Third");
    auto again = openTable(peopleDef());
    EXPECT_EQ(names(*again), QStringList({"First", "A name lon", "Third"}));
}

// The scope ends without a commit, so it rolls back. The appender, declared after it, is destroyed
// first.
TEST_F(EngineBulkAppendTest, RowsGoWhenTheScopeRollsBack)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "Kept");
    {
        TransactionScope scope({t.get()});
        BulkAppend rows(*t);
        appendPerson(rows, *t, 2, "Dropped");
    }
    EXPECT_EQ(names(*t), QStringList({"Kept"}));
    EXPECT_EQ(namesSeenByAnotherProgram(dir.path()), "names Kept");
}

// A refused row leaves nothing written, and the appends go on after it; empty key fields count as
// equal, as they do for a post.
TEST_F(EngineBulkAppendTest, ATakenKeyOrAMissingRequiredValueIsRefusedWithTheEnginesMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(Table& people, Table& visits)> before; // rows posted first
        std::function<void(BulkAppend& people, BulkAppend& visits, Table& p, Table& v)> append;
        // Empty when every append of the case should succeed.
        QString error;
        int rowsAfter = 2; // in both tables, once a row with a free key was appended after the refusal
    };
    const auto visit = [](BulkAppend& rows, Table& v, const QVariant& person, const QVariant& day) {
        rows.setValue(v.fieldByName("PersonId"), person);
        rows.setValue(v.fieldByName("Day"), day);
        rows.post();
    };
    const QDate day(2024, 3, 1);
    const QList<Case> cases = {
        {"key of a row posted before", [](Table& p, Table&) { addPerson(p, 1, "Posted"); },
         [](BulkAppend& rows, BulkAppend&, Table& p, Table&) { appendPerson(rows, p, 1, "Again"); },
         QString::fromLatin1(msg::KeyViolation)},
        {"key of a row appended before",
         {},
         [](BulkAppend& rows, BulkAppend&, Table& p, Table&) {
             appendPerson(rows, p, 1, "Bulk");
             appendPerson(rows, p, 1, "Again");
         },
         QString::fromLatin1(msg::KeyViolation)},
        {"empty key, posted before", [](Table& p, Table&) { addPerson(p, QVariant(), "Posted"); },
         [](BulkAppend& rows, BulkAppend&, Table& p, Table&) { appendPerson(rows, p, QVariant(), "Again"); },
         QString::fromLatin1(msg::KeyViolation)},
        {"compound key with an empty field, appended before",
         {},
         [&](BulkAppend&, BulkAppend& rows, Table&, Table& v) {
             visit(rows, v, QVariant(), day);
             visit(rows, v, QVariant(), day);
         },
         QString::fromLatin1(msg::KeyViolation)},
        {"compound key with an empty field, other value",
         {},
         [&](BulkAppend&, BulkAppend& rows, Table&, Table& v) {
             visit(rows, v, QVariant(), day);
             visit(rows, v, QVariant(), day.addDays(1));
         },
         QString()},
        {"key with an empty field appended before under a first value new to the file",
         {},
         [&](BulkAppend&, BulkAppend& rows, Table&, Table& v) {
             visit(rows, v, 5, QVariant());
             visit(rows, v, 5, QVariant());
         },
         QString::fromLatin1(msg::KeyViolation)},
        {"key with an empty field freed by a delete between appends",
         {},
         [&](BulkAppend&, BulkAppend& rows, Table&, Table& v) {
             visit(rows, v, 5, QVariant());
             v.first();
             v.deleteRecord();
             visit(rows, v, 5, QVariant());
         },
         QString()},
        {"key with an empty field taken by a post between appends",
         {},
         [&](BulkAppend&, BulkAppend& rows, Table&, Table& v) {
             visit(rows, v, 5, QVariant());
             v.append();
             v.fieldByName("PersonId")->setAsInteger(6);
             v.post();
             visit(rows, v, 6, QVariant());
         },
         QString::fromLatin1(msg::KeyViolation),
         3},
        {"required field without a value",
         {},
         [](BulkAppend& rows, BulkAppend&, Table& p, Table&) {
             p.fieldByName("Name")->setRequired(true);
             appendPerson(rows, p, 1, QString());
         },
         QString::fromLatin1(msg::RequiredField).arg("Name"),
         1},
    };
    // Each case gets its own directory with freshly created files, so no rows carry over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        const auto open = [&](const TableDef& def) {
            TableFile::create(caseDir.path(), def);
            auto table = std::make_unique<Table>(def);
            table->setDirectory(caseDir.path());
            table->open();
            return table;
        };
        auto people = open(peopleDef());
        auto visits = open(visitsDef());
        if (c.before)
            c.before(*people, *visits);
        TransactionScope scope({people.get(), visits.get()});
        {
            BulkAppend peopleRows(*people), visitRows(*visits);
            EXPECT_EQ(errorOf([&] { c.append(peopleRows, visitRows, *people, *visits); }), c.error);
            // A successful case ends here, and its scope rolls back as the loop body is left
            // without a commit.
            if (c.error.isEmpty())
                continue;
            // A row with a free key after the refusal shows that the appender keeps working.
            appendPerson(peopleRows, *people, 99, "After");
        }
        scope.commit();
        // For a refused key, the row holding it plus After make 2. In the post-between case, the
        // appended visit, the posted visit and After make 3. With the required field, only After
        // is stored.
        EXPECT_EQ(people->recordCount() + visits->recordCount(), c.rowsAfter);
        EXPECT_FALSE(names(*people).contains("Again")) << "the refused row left nothing behind";
    }
}

// Row ids go on from the highest the file ever handed out, also when regular posts and deletes come
// between bulk appends in the same scope.
TEST_F(EngineBulkAppendTest, RowIdsAreNeverHandedOutTwice)
{
    // note fails on any repeated id, whether it came from a regular post, a bulk append or a
    // reopened table.
    QList<qint64> handedOut;
    auto note = [&](qint64 id) {
        EXPECT_FALSE(handedOut.contains(id)) << "row id " << id << " again";
        handedOut << id;
    };
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "a");
    note(t->currentRowId());
    addPerson(*t, 2, "b");
    note(t->currentRowId());
    t->last();
    t->deleteRecord(); // the highest id is free now, but was handed out
    {
        TransactionScope scope({t.get()});
        {
            BulkAppend rows(*t);
            note(appendPerson(rows, *t, 3, "c"));
            addPerson(*t, 4, "d"); // a regular post between appends
            note(t->currentRowId());
            note(appendPerson(rows, *t, 5, "e"));
        }
        // The highest row is deleted inside the scope, and the next appender must still not hand
        // its id out again.
        t->last();
        t->deleteRecord();
        {
            BulkAppend rows(*t);
            note(appendPerson(rows, *t, 6, "f"));
        }
        scope.commit();
    }
    auto again = openTable(peopleDef());
    addPerson(*again, 7, "g");
    note(again->currentRowId());
}

// Constructing an appender without a scope throws, an appender whose scope has committed refuses
// appends, and a closed table gives the ClosedDataset message.
TEST_F(EngineBulkAppendTest, WorksOnlyInsideATransactionScope)
{
    auto t = openTable(peopleDef());
    EXPECT_NE(errorOf([&] { BulkAppend rows(*t); }), "");
    std::optional<BulkAppend> rows;
    {
        TransactionScope scope({t.get()});
        rows.emplace(*t);
        scope.commit();
    }
    EXPECT_NE(errorOf([&] { appendPerson(*rows, *t, 1, "late"); }), "");
    // The late append was refused, so once the appender is destroyed the table still has no rows.
    rows.reset();
    EXPECT_EQ(t->recordCount(), 0);
    t->close();
    EXPECT_EQ(errorOf([&] { BulkAppend closed(*t); }), QString::fromLatin1(msg::ClosedDataset));
}

} // namespace

// A text given as UTF-8 is stored exactly as the same text given as a string: cut where it is too long
// for its field (counted in the string's characters, not in bytes), read as a number or a date where
// the field is one, and empty where it is empty.
TEST_F(EngineBulkAppendTest, ATextGivenAsUtf8IsStoredAsTheSameTextGivenAsAString)
{
    const struct
    {
        const char* field;
        QString text;
    } cases[] = {
        {"Name", QStringLiteral("Ann")},
        {"Name", QString()},
        {"Name", QStringLiteral("A name longer than the field")},
        {"Name", QStringLiteral("ÉÉÉÉÉÉÉÉÉÉ")},  // ten characters in twenty bytes: it fits
        {"Name", QStringLiteral("ÉÉÉÉÉÉÉÉÉÉÉ")}, // eleven: cut
        {"Name", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600")},
        {"Notes", QStringLiteral("A memo longer than its size of ten")},
        {"Photo", QStringLiteral("bytes of a text")},
        {"Born", QStringLiteral("2024-02-29")},
        {"Count", QStringLiteral("7")},
    };
    // Opened in Id order, so ids 1 to 10 come first and 101 to 110 follow. valueAt(i) is case i
    // given as UTF-8, and valueAt(count + i) is the same case given as a string.
    auto t = openTable(peopleDef(), QStringLiteral("Id"));
    {
        TransactionScope scope({t.get()});
        BulkAppend rows(*t);
        int id = 0;
        for (const auto& c : cases) {
            rows.setValue(t->fieldByName("Id"), ++id);
            rows.setText(t->fieldByName(c.field), c.text.toUtf8());
            rows.post();
            rows.setValue(t->fieldByName("Id"), 100 + id);
            rows.setValue(t->fieldByName(c.field), c.text);
            rows.post();
        }
        scope.commit();
    }
    // Reread the committed rows before reading them by position.
    t->refresh();
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i) {
        const int field = t->fieldByName(cases[i].field)->index();
        const QVariant given = t->valueAt(i, field), asString = t->valueAt(count + i, field);
        EXPECT_EQ(given, asString) << cases[i].field << " " << qPrintable(cases[i].text);
        // The types must match as well, so a date or a number cannot come back as text.
        EXPECT_EQ(given.typeId(), asString.typeId()) << cases[i].field;
    }
}
