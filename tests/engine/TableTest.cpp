/*
 * Exercises Table as a dataset: its states (Inactive, Browse, Edit, Insert), cursor moves, post
 * and cancel, key checks, field conversions and limits, blobs, index choice, findKey and locate,
 * master/detail links, event hooks, DataSource signals, file-name case, row-id reuse, emptying,
 * and files that are not tables. errorOf runs a call, and the result is compared with the message
 * the call throws. Most tests open People or Visits through the fixture and add rows with
 * addPerson or addVisit.
 */
#include "EngineFixture.h"
#include "ErrorText.h"
#include "engine/TransactionScope.h"

#include "base/Clock.h"
#include "engine/Messages.h"
#include "engine/TransactionScope.h"

#include <QFile>

using namespace dw;
using namespace dw::test;

namespace {

} // namespace

TEST_F(EngineTest, ClosedTableRefusesEveryOperation)
{
    Table t(peopleDef());
    t.setDirectory(dir.path());
    EXPECT_EQ(t.state(), TableState::Inactive);
    // Every listed operation on a table that is not open must throw ClosedDataset.
    for (auto op : std::initializer_list<std::function<void()>>{
             [&] { t.first(); }, [&] { t.next(); }, [&] { t.edit(); }, [&] { t.append(); }, [&] { t.post(); },
             [&] { t.deleteRecord(); }, [&] { t.recordCount(); }})
        EXPECT_EQ(errorOf(op), msg::ClosedDataset);
    // Field objects exist before open, and they read as null.
    EXPECT_TRUE(t.fieldByName("Name")->isNull());
}

TEST_F(EngineTest, StateTransitionsThroughEditInsertPostCancel)
{
    auto t = openTable(peopleDef());
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->bof() && t->eof());

    EXPECT_EQ(errorOf([&] { t->post(); }), msg::NotEditing);
    EXPECT_EQ(errorOf([&] { t->fieldByName("Name")->setAsString("x"); }), msg::NotEditing);
    // Deleting on an empty table reports EmptyDataset, not NotEditing.
    EXPECT_EQ(errorOf([&] { t->deleteRecord(); }), msg::EmptyDataset);

    t->edit(); // on an empty table, edit starts a new row
    EXPECT_EQ(t->state(), TableState::Insert);
    t->fieldByName("Id")->setAsInteger(1);
    t->fieldByName("Name")->setAsString("Ann");
    t->post();
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_EQ(t->recordCount(), 1);

    t->edit();
    EXPECT_EQ(t->state(), TableState::Edit);
    t->fieldByName("Name")->setAsString("Bea");
    // cancel throws away the typed "Bea" and restores the stored "Ann".
    t->cancel();
    EXPECT_EQ(t->fieldByName("Name")->asString(), "Ann");

    t->append();
    t->fieldByName("Id")->setAsInteger(2);
    // Cancelling an append discards the new row and returns the cursor to Ann's row.
    t->cancel();
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->fieldByName("Name")->asString(), "Ann");

    t->deleteRecord();
    EXPECT_TRUE(t->isEmpty());
}

TEST_F(EngineTest, CursorWalksTheOrderAndPriorAtFirstStays)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 3, "Cy");
    addPerson(*t, 1, "Al");
    addPerson(*t, 2, "Bo");
    // Rows are listed by the Id key, not in the order they were added.
    EXPECT_EQ(names(*t), QStringList({"Al", "Bo", "Cy"}));

    t->first();
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1);
    // prior at the first row keeps recNo at 1, and bof stays true.
    t->prior();
    EXPECT_EQ(t->recNo(), 1);
    EXPECT_TRUE(t->bof());
    t->next();
    EXPECT_FALSE(t->bof());
    EXPECT_EQ(t->fieldByName("Name")->asString(), "Bo");
    // last alone sets eof, and next from there keeps recNo at 3.
    t->last();
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recNo(), 3);
    t->next();
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_EQ(t->recordCount(), 3);
}

TEST_F(EngineTest, PostLeavesTheCursorOnThePostedRowAtItsPlace)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 10, "J");
    addPerson(*t, 30, "L");
    addPerson(*t, 20, "K");
    // After a post the cursor is on the new row: Id 20 ranks second among 10, 20 and 30.
    EXPECT_EQ(t->fieldByName("Id")->asInteger(), 20);
    EXPECT_EQ(t->recNo(), 2);

    t->first();
    t->edit();
    // Changing the key from 10 to 40 moves the row to third place, and the cursor moves with it.
    t->fieldByName("Id")->setAsInteger(40);
    t->post();
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_EQ(t->fieldByName("Name")->asString(), "J");
}

TEST_F(EngineTest, NavigationPostsAModifiedRowAndDropsAnUntouchedOne)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "A");
    t->edit();
    t->fieldByName("Name")->setAsString("B");
    t->first(); // moving posts the pending change
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_EQ(t->fieldByName("Name")->asString(), "B");

    t->append(); // nothing typed: moving away abandons it
    t->first();
    EXPECT_EQ(t->recordCount(), 1);
}

TEST_F(EngineTest, KeyViolationsKeepTheRowInEdit)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "A");

    t->append();
    t->fieldByName("Id")->setAsInteger(1);
    // A failed post leaves the row in Insert, so its key can be corrected and posted again.
    EXPECT_EQ(errorOf([&] { t->post(); }), msg::KeyViolation);
    EXPECT_EQ(t->state(), TableState::Insert);
    t->fieldByName("Id")->setAsInteger(2);
    t->post();

    // Empty key fields count as equal to each other.
    t->append();
    // This row and the next both lack an Id, so their null keys clash.
    t->fieldByName("Name")->setAsString("no id");
    t->post();
    t->append();
    t->fieldByName("Name")->setAsString("no id 2");
    EXPECT_EQ(errorOf([&] { t->post(); }), msg::KeyViolation);
    EXPECT_EQ(t->state(), TableState::Insert);
    t->cancel();
    // Three rows remain: Ids 1 and 2 and the row without an Id.
    EXPECT_EQ(t->recordCount(), 3);
}

TEST_F(EngineTest, CompoundKeyWithAnEmptyPartAndCaseInsensitiveDriver)
{
    auto v = openTable(visitsDef());
    auto add = [&](int person, const QVariant& day, const QString& what) {
        v->append();
        v->fieldByName("PersonId")->setAsInteger(person);
        v->fieldByName("Day")->setValue(day);
        v->fieldByName("What")->setAsString(what);
        v->post();
    };
    add(1, QVariant(), "a");
    // The failed post leaves v in Insert, and the cancel that follows is needed before the next
    // add.
    EXPECT_EQ(errorOf([&] { add(1, QVariant(), "b"); }), msg::KeyViolation);
    v->cancel();
    // (2, null) and (1, a date) each differ from (1, null) in some part, so both are accepted.
    add(2, QVariant(), "c");
    add(1, QDate(2024, 1, 1), "d");
    EXPECT_EQ(v->recordCount(), 3);
}

TEST_F(EngineTest, FieldsCutTextRangeCheckShortsAndRefuseRequiredEmpties)
{
    auto t = openTable(peopleDef());
    t->append();
    t->fieldByName("Id")->setAsInteger(1);
    t->fieldByName("Name")->setAsString("abcdefghijklmnop");
    // Name is cut to ten characters here. setSize(4) below lowers the limit to four.
    EXPECT_EQ(t->fieldByName("Name")->asString(), "abcdefghij");
    t->fieldByName("Name")->setSize(4);
    t->fieldByName("Name")->setAsString("abcdefghijklmnop");
    EXPECT_EQ(t->fieldByName("Name")->asString(), "abcd");

    // Count takes the 16-bit range. Out-of-range values are refused with the full message, and the
    // last valid value 32767 is kept.
    t->fieldByName("Count")->setAsInteger(32767);
    EXPECT_EQ(errorOf([&] { t->fieldByName("Count")->setAsInteger(32768); }),
              "32768 is not a valid value for field 'Count'. The allowed range is -32768 to 32767");
    EXPECT_EQ(errorOf([&] { t->fieldByName("Count")->setAsInteger(-32769); }),
              "-32769 is not a valid value for field 'Count'. The allowed range is -32768 to 32767");
    EXPECT_EQ(t->fieldByName("Count")->asInteger(), 32767);
    EXPECT_EQ(t->state(), TableState::Insert);

    t->fieldByName("Paid")->setRequired(true);
    // The required check happens at post time, and the row stays in Insert.
    EXPECT_EQ(errorOf([&] { t->post(); }), "Field 'Paid' must have a value");
    EXPECT_EQ(t->state(), TableState::Insert);
    t->fieldByName("Paid")->setAsFloat(2.5);
    t->post();
}

TEST_F(EngineTest, ValuesRoundTripThroughEveryType)
{
    Clock::setShortDateFormat("MM/dd/yyyy");
    auto t = openTable(peopleDef());
    t->append();
    t->fieldByName("Id")->setAsString("7");
    // Parsed with the month/day/year format set above. 2024 is a leap year, so Feb 29 is valid.
    t->fieldByName("Born")->setAsString("02/29/2024");
    t->fieldByName("Paid")->setAsFloat(12.25);
    t->fieldByName("Active")->setAsBoolean(true);
    t->fieldByName("Notes")->setAsString("line 1\nline 2");
    t->fieldByName("Name")->setAsString("");
    t->post();
    // refresh rereads the stored row, so each check below tests the round trip, not the edit
    // buffer.
    t->refresh();
    EXPECT_EQ(t->fieldByName("Id")->asInteger(), 7);
    EXPECT_EQ(t->fieldByName("Born")->asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(t->fieldByName("Born")->asString(), "02/29/2024");
    EXPECT_DOUBLE_EQ(t->fieldByName("Paid")->asFloat(), 12.25);
    EXPECT_TRUE(t->fieldByName("Active")->asBoolean());
    EXPECT_EQ(t->fieldByName("Notes")->asString(), "line 1\nline 2");
    EXPECT_TRUE(t->fieldByName("Name")->isNull()); // an empty text is stored as empty
    EXPECT_TRUE(t->fieldByName("Count")->isNull());
    // A null Count reads as 0 through asInteger.
    EXPECT_EQ(t->fieldByName("Count")->asInteger(), 0);
    Clock::setShortDateFormat({});
}

TEST_F(EngineTest, BlobLoadsFromAndSavesToFiles)
{
    QByteArray bytes;
    // 70,000 bytes, more than 65,535, with the values wrapping around through char.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    const QString in = dir.filePath("in.bin"), out = dir.filePath("out.bin");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    auto t = openTable(peopleDef());
    t->append();
    t->fieldByName("Id")->setAsInteger(1);
    t->fieldByName("Photo")->loadFromFile(in);
    t->post();
    t->refresh();
    t->fieldByName("Photo")->saveToFile(out);
    QFile g(out);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), bytes);
    // The comma operator puts the table into Edit first. Loading a file that does not exist must
    // then report an error.
    EXPECT_NE(errorOf([&] { t->edit(), t->fieldByName("Photo")->loadFromFile(dir.filePath("missing.bin")); }),
              "");
}

TEST_F(EngineTest, OrderPicksTheKeyOrIndexThatBeginsWithTheFields)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "Cy");
    addPerson(*t, 2, "Al");
    addPerson(*t, 3, "Bo");
    // Field names ignore case, and "NAME" picks the index byName.
    t->setIndexFieldNames("NAME");
    EXPECT_EQ(t->currentIndex().name, "byName");
    EXPECT_EQ(names(*t), QStringList({"Al", "Bo", "Cy"}));
    t->setIndexFieldNames("id");
    EXPECT_TRUE(t->currentIndex().isPrimary());
    EXPECT_EQ(names(*t), QStringList({"Cy", "Al", "Bo"}));
    // No key or index begins with Born, so the order is refused.
    EXPECT_NE(errorOf([&] { t->setIndexFieldNames("Born"); }), "");
}

TEST_F(EngineTest, FindKeyGoesToTheRow)
{
    auto t = openTable(peopleDef());
    for (int i = 1; i <= 5; ++i)
        addPerson(*t, i * 10, QString("P%1").arg(i));
    EXPECT_TRUE(t->findKey({30}));
    EXPECT_EQ(t->fieldByName("Name")->asString(), "P3");
    EXPECT_EQ(t->recNo(), 3);
    // A missed key leaves the cursor on P3.
    EXPECT_FALSE(t->findKey({31}));
    EXPECT_EQ(t->fieldByName("Name")->asString(), "P3");
}

TEST_F(EngineTest, MasterLinkLimitsFollowsAndFillsNewDetailRows)
{
    auto people = openTable(peopleDef());
    DataSource ds;
    ds.setDataSet(people.get());
    addPerson(*people, 1, "A");
    addPerson(*people, 2, "B");

    auto visits = std::make_unique<Table>(visitsDef());
    visits->setDirectory(dir.path());
    visits->setMasterSource(&ds, "Id");
    QVariant seenInHook;
    // When the hook runs, PersonId already holds the master's Id of 1.
    visits->onNewRecord = [&](Table& t) { seenInHook = t.fieldByName("PersonId")->value(); };
    visits->open();

    people->first(); // person 1
    for (int d = 1; d <= 3; ++d) {
        visits->append();
        visits->fieldByName("Day")->setAsDate(QDate(2024, 1, d));
        visits->post();
    }
    EXPECT_EQ(seenInHook.toInt(), 1);
    people->next(); // person 2
    // Moving the master to person 2 shows that person's visits, and there are none yet.
    EXPECT_EQ(visits->recordCount(), 0);
    visits->append();
    EXPECT_EQ(visits->fieldByName("PersonId")->asInteger(), 2);
    visits->fieldByName("Day")->setAsDate(QDate(2024, 5, 5));
    visits->post();
    EXPECT_EQ(visits->recordCount(), 1);
    people->first();
    EXPECT_EQ(visits->recordCount(), 3);
    // The first delete removes person 1 and lands on person 2. The second empties the master, so
    // the detail shows nothing.
    people->deleteRecord();
    people->deleteRecord();
    EXPECT_TRUE(people->isEmpty());
    EXPECT_EQ(visits->recordCount(), 0); // no master row, no detail rows
}

TEST_F(EngineTest, AfterPostHookMayEditAndPostAgain)
{
    auto t = openTable(peopleDef());
    int runs = 0;
    // Each nested post runs the hook again: Count 0→1→2→3 gives four runs, the first post plus
    // three nested ones.
    t->afterPost = [&](Table& table) {
        ++runs;
        if (table.fieldByName("Count")->asInteger() < 3) {
            table.edit();
            table.fieldByName("Count")->setAsInteger(table.fieldByName("Count")->asInteger() + 1);
            table.post();
        }
    };
    // beforePost runs on every post, the nested ones included.
    t->beforePost = [](Table& table) { table.fieldByName("Notes")->setAsString("set before post"); };
    addPerson(*t, 1, "A", 0);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(t->fieldByName("Count")->asInteger(), 3);
    EXPECT_EQ(t->fieldByName("Notes")->asString(), "set before post");
}

TEST_F(EngineTest, NewRecordHookErrorAbandonsTheNewRow)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "A");
    t->onNewRecord = [](Table&) { throw Error("no more numbers"); };
    // A throwing onNewRecord abandons the append and returns to Browse on row A.
    EXPECT_EQ(errorOf([&] { t->append(); }), "no more numbers");
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_EQ(t->fieldByName("Name")->asString(), "A");
}

TEST_F(EngineTest, DataSourceNotifiesBoundControls)
{
    auto t = openTable(peopleDef());
    DataSource ds;
    ds.setDataSet(t.get());
    int moved = 0, states = 0, fields = 0, writes = 0;
    QObject::connect(&ds, &DataSource::recordMoved, [&] { ++moved; });
    QObject::connect(&ds, &DataSource::stateChanged, [&] { ++states; });
    QObject::connect(&ds, &DataSource::fieldChanged, [&](Field*) { ++fields; });
    // A control with pending typing writes it when asked, before the post.
    QObject::connect(&ds, &DataSource::updateRecordRequested, [&] {
        ++writes;
        if (t->isEditing())
            t->fieldByName("Name")->setAsString("typed");
    });
    // post asks the DataSource's listeners for pending input before it writes, so "typed" is
    // stored.
    t->append();
    t->fieldByName("Id")->setAsInteger(1);
    t->post();
    EXPECT_EQ(t->fieldByName("Name")->asString(), "typed");
    EXPECT_GE(writes, 1);
    EXPECT_GE(states, 2);
    EXPECT_GE(fields, 1);
    EXPECT_GE(moved, 1);
}

TEST_F(EngineTest, TableFileNamesMatchWithoutRegardToCase)
{
    TableDef upper = peopleDef();
    upper.name = "PEOPLE.db";
    // The table is created under "PEOPLE.db". The check below finds it as "people.DB", and a
    // create under the same name is refused because the file exists.
    auto t = openTable(upper);
    addPerson(*t, 1, "A");
    EXPECT_TRUE(TableFile::exists(dir.path(), "people.DB"));
    EXPECT_NE(errorOf([&] { TableFile::create(dir.path(), upper); }), "");
    EXPECT_EQ(QDir(dir.path()).entryList({"*.db", "*.DB"}, QDir::Files).size(), 2);
}

// A row id that a view holds must never come to name another row, so ids freed by deleting the rows
// with the highest ids, or by emptying the table, are not handed out again, also after reopening.
TEST_F(EngineTest, RowIdsAreNeverHandedOutTwice)
{
    QList<qint64> handedOut;
    // Records each new row's id and fails if an id comes round again.
    auto add = [&](Table& t, int id) {
        addPerson(t, id, "x");
        EXPECT_FALSE(handedOut.contains(t.currentRowId())) << "row id " << t.currentRowId() << " again";
        handedOut << t.currentRowId();
    };
    {
        auto t = openTable(peopleDef());
        add(*t, 1);
        add(*t, 2);
        // Deleting the last row frees the highest id. The next add must not get it back.
        t->last();
        t->deleteRecord();
        add(*t, 3);
        t->last();
        t->deleteRecord();
    }
    {
        auto t = openTable(peopleDef());
        add(*t, 4);
        // Emptying the table must not reset the id counter either.
        t->emptyTable();
        add(*t, 5);
        t->last();
        t->deleteRecord();
    }
    auto t = openTable(peopleDef());
    add(*t, 6);
    // Delete and add inside a transaction scope, then one more add after the commit.
    TransactionScope scope({t.get()});
    add(*t, 7);
    t->last();
    t->deleteRecord();
    add(*t, 8);
    scope.commit();
    add(*t, 9);
}

TEST_F(EngineTest, EmptyTableRemovesEveryRow)
{
    auto t = openTable(peopleDef());
    for (int i = 1; i <= 4; ++i)
        addPerson(*t, i, "x");
    t->emptyTable();
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->recordCount(), 0);
}

TEST_F(EngineTest, OpeningAFileThatIsNotATableFailsClearly)
{
    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a table: opening must fail, and the table stays inactive.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    TableDef def = peopleDef();
    def.name = "junk.db";
    Table t(def);
    t.setDirectory(dir.path());
    EXPECT_NE(errorOf([&] { t.open(); }), "");
    EXPECT_FALSE(t.isActive());
    def.name = "absent.db";
    Table u(def);
    u.setDirectory(dir.path());
    // A missing file gives its own message, starting "Table does not exist".
    EXPECT_TRUE(errorOf([&] { u.open(); }).startsWith("Table does not exist"));
}

// A row found by any field, within the view and in its order; the cursor stays where it was when none
// is found.
TEST_F(EngineTest, ATableLocatesARowOfItsViewByAnyField)
{
    auto visits = openTable(visitsDef());
    const QList<std::tuple<int, QDate, QString>> rows = {
        {1, QDate(2024, 1, 2), "tea"}, {2, QDate(2024, 1, 1), "tea"}, {3, QDate(2024, 1, 5), "coffee"}};
    for (const auto& [id, day, what] : rows)
        addVisit(*visits, id, day, what);
    ASSERT_TRUE(visits->locate(QStringLiteral("What"), QStringLiteral("tea")));
    // Both "tea" rows match. The view is in key order, so person 1 comes before person 2.
    EXPECT_EQ(visits->fieldByName("PersonId")->asInteger(), 1); // the first in the view's order
    ASSERT_TRUE(visits->locate(QStringLiteral("Day"), QDate(2024, 1, 5)));
    EXPECT_EQ(visits->fieldByName("What")->asString(), "coffee");

    visits->setFilter(QStringLiteral("What = 'tea'"));
    visits->setFiltered(true);
    visits->first();
    // The filter hides the coffee row, so locate fails and the cursor stays on person 1.
    EXPECT_FALSE(visits->locate(QStringLiteral("What"), QStringLiteral("coffee")));
    EXPECT_EQ(visits->fieldByName("PersonId")->asInteger(), 1);
    EXPECT_FALSE(visits->locate(QStringLiteral("What"), QStringLiteral("milk")));
}
