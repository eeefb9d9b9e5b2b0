/*
 * Checks that a Table view stays in step with the stored rows under every kind of narrowing: index
 * or key order, filter, master source and contains condition. It also covers how findKey,
 * valueBefore and distinctValues pick their rows, how a master's key changes and deletes cascade
 * to detail rows, and how setFieldInView changes many rows at once. Most tests change one table
 * through append, edit, post and delete, then compare it with a second table opened with the same
 * settings. Mirror keeps its row list only from the change signals, so comparing it with the view
 * tests the indices those signals carry.
 */
#include "EngineFixture.h"
#include "ErrorText.h"

#include "engine/Messages.h"
#include "engine/TransactionScope.h"

using namespace dw;
using namespace dw::test;

namespace {

// The row identities of a view in its order.
QList<qint64> rowIds(Table& t)
{
    QList<qint64> out;
    // Positions run from 0 to recordCount() - 1 in view order, so an empty view gives an empty
    // list.
    for (int i = 0; i < t.recordCount(); ++i)
        out << t.rowIdAt(i);
    return out;
}

// A copy of a view's rows kept only from the table's row-change signals, as a grid keeps its rows.
class Mirror
{
public:
    // The copy starts from the view as it is at construction, so the filter must be set before a
    // Mirror is built and the changes must come after.
    explicit Mirror(Table& t) : rows_(rowIds(t))
    {
        // Removal comes before insertion so that a Moved change first frees its old index and then
        // fills its new one. For example, a row moved from 4 to 1 is taken out at 4 and put in at
        // 1.
        QObject::connect(&t, &Table::rowChanged, [this, &t](const RowChange& c) {
            // A new row that the view leaves out is removed from nowhere: it never had a place.
            if ((c.kind == RowChange::Removed || c.kind == RowChange::Moved) && c.from >= 0)
                rows_.removeAt(c.from);
            // The row id is read from the table at c.to, so the table must already hold its new
            // order when the signal arrives.
            if (c.kind == RowChange::Inserted || c.kind == RowChange::Moved)
                rows_.insert(c.to, t.rowIdAt(c.to));
        });
        // A whole-set change carries no indices, so the copy is rebuilt from the view.
        QObject::connect(&t, &Table::dataSetChanged, [this, &t] { rows_ = rowIds(t); });
    }
    const QList<qint64>& rows() const { return rows_; }

private:
    QList<qint64> rows_;
};

// One parameter set of ViewInStepTest. An empty order means key order, and an empty filter leaves
// the view unfiltered, as the *c.filter tests show.
struct ViewCase
{
    const char* name;
    bool visits; // the case-insensitive table with a compound key, else People
    const char* order;
    const char* filter;
};

// Lets GoogleTest name a failing case by its name instead of dumping its bytes.
void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewInStepTest : public EngineTest, public ::testing::WithParamInterface<ViewCase>
{
};

// Posts, inserts and deletes, with empty values and texts that differ only in case, must leave the
// view exactly as a fresh read of the same order and filter would show it.
TEST_P(ViewInStepTest, AfterEveryChangeTheViewEqualsAFreshRead)
{
    const ViewCase& c = GetParam();
    const TableDef def = c.visits ? visitsDef() : peopleDef();
    auto t = openTable(def, c.order);
    // Each call opens a separate table with the same order and filter, which reads the stored rows
    // anew. This is the reference that every check compares with.
    auto openFresh = [&] {
        auto fresh = openTable(def, c.order);
        if (*c.filter) {
            fresh->setFilter(c.filter);
            fresh->setFiltered(true);
        }
        return fresh;
    };
    // The filter is set before the Mirror is built so that the mirror starts from the filtered
    // view.
    if (*c.filter) {
        t->setFilter(c.filter);
        t->setFiltered(true);
    }
    Mirror mirror(*t);
    // The empty texts and the spellings that differ only in case test how the index places empty
    // values and case-only differences. Entries are taken with i % 10.
    const char* texts[] = {"bob", nullptr, "Ann", "ann", "BOB", "cy", nullptr, "Al", "b", "Cy"};
    int step = 0;
    // Comparing the view with the fresh read checks the order and the filter. Comparing the mirror
    // with the view checks the positions reported in the signals.
    auto check = [&](const char* what) {
        auto fresh = openFresh();
        ASSERT_EQ(rowIds(*t), rowIds(*fresh)) << what << " at step " << step;
        ASSERT_EQ(mirror.rows(), rowIds(*t)) << what << " at step " << step;
    };
    auto setText = [&](int i) {
        const char* text = texts[i % 10];
        t->fieldByName(c.visits ? "What" : "Name")->setValue(text ? QVariant(QString(text)) : QVariant());
    };
    // Visits rows get PersonId i % 3 and an empty Day when i % 4 == 0, so i = 0 gives (0, empty)
    // and i = 5 gives (2, 1 Jan). People Ids are 100 - i * 7 % 50, so i = 8 gives 100 - 6 = 94,
    // and all ten Ids differ.
    for (int i = 0; i < 10; ++i, ++step) {
        t->append();
        if (c.visits) {
            t->fieldByName("PersonId")->setAsInteger(i % 3);
            t->fieldByName("Day")->setValue(i % 4 == 0 ? QVariant() : QVariant(QDate(2024, 1, 1 + i % 5)));
        } else {
            t->fieldByName("Id")->setAsInteger(100 - i * 7 % 50);
        }
        setText(i);
        t->post();
        check("insert");
    }
    // The position is i * 3 modulo the row count, so with ten rows i = 4 edits position 2.
    // std::max keeps the modulus at least 1 when a filter leaves the view empty.
    for (int i = 0; i < 10; ++i, ++step) {
        t->first();
        t->moveBy(i * 3 % std::max(1, t->recordCount()));
        if (t->isEmpty())
            break;
        t->edit();
        // The text offset of 3 gives most edited rows a new text, which can move them within a
        // Name index.
        setText(i + 3);
        // The December days 1, 4, 7 and 10 and the People Ids 200, 204 and 208 move the edited row
        // to the start or the end of the key order.
        if (c.visits && i % 3 == 0)
            t->fieldByName("Day")->setAsDate(QDate(2023, 12, 1 + i)); // before the others, and the empty
        else if (!c.visits && i % 4 == 0)
            t->fieldByName("Id")->setAsInteger(200 + i);
        t->post();
        check("edit");
    }
    // Up to four rows are deleted, at positions 0 to 3 from the first. The loop stops early once
    // the view is empty.
    for (int i = 0; i < 4 && !t->isEmpty(); ++i, ++step) {
        t->first();
        t->moveBy(i);
        t->deleteRecord();
        check("delete");
    }
}

// The five cases cover key order, a Name index with empty names, that index under a filter that
// keeps empty names, the compound visits key with empty days, and a case-insensitive filter.
INSTANTIATE_TEST_SUITE_P(
    Orders, ViewInStepTest,
    ::testing::Values(ViewCase{"ascii key order", false, "", ""},
                      ViewCase{"ascii index with empty names", false, "Name", ""},
                      ViewCase{"ascii index filtered", false, "Name", "Name > 'B' OR Name IS NULL"},
                      ViewCase{"case-insensitive compound key with empty days", true, "", ""},
                      ViewCase{"case-insensitive filtered", true, "", "What = 'bob'"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "ascii key
        // order" becomes "ascii_key_order". The cast to unsigned char keeps std::isalnum away from
        // negative values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(EngineTest, APostedRowThatTheFilterLeavesOutStaysCurrentUntilTheCursorMoves)
{
    // People get Ids 65, 67 and 69 from the first letter of each name, so the later Ids 68, 70 and
    // 71 do not collide with them.
    auto t = openTable(peopleDef(), "Name");
    for (const char* name : {"A", "C", "E"})
        addPerson(*t, int(name[0]), name);
    t->setFilter("Name <> 'D'");
    t->setFiltered(true);
    addPerson(*t, 68, "D");
    EXPECT_EQ(t->fieldByName("Name")->asString(), "D");
    EXPECT_TRUE(t->isOutsideView());
    // A current row outside the view has no position, so recNo() gives 0, while positions in the
    // view start at 1, as the later recNo() of 2 shows.
    EXPECT_EQ(t->recNo(), 0);
    EXPECT_EQ(t->recordCount(), 3);

    // Editing edits that row; it does not start a new one.
    t->edit();
    EXPECT_EQ(t->state(), TableState::Edit);
    t->fieldByName("Count")->setAsInteger(5);
    t->post();
    EXPECT_EQ(t->fieldByName("Name")->asString(), "D");
    EXPECT_EQ(t->fieldByName("Count")->asInteger(), 5);
    EXPECT_EQ(t->recordCount(), 3);

    t->next(); // from where D would stand: between C and E
    EXPECT_EQ(t->fieldByName("Name")->asString(), "E");
    EXPECT_FALSE(t->isOutsideView());

    t->first();
    // The second "D" has Id 70. Moving back from the place where D would stand lands on C.
    addPerson(*t, 70, "D");
    t->prior();
    EXPECT_EQ(t->fieldByName("Name")->asString(), "C");

    // Even when the filter leaves nothing in view, edit works on the posted row.
    t->setFilter("Name = 'nobody'");
    // Filtering is still switched on, so the new filter leaves no row in view.
    addPerson(*t, 71, "F");
    t->edit();
    EXPECT_EQ(t->state(), TableState::Edit);
    EXPECT_EQ(t->fieldByName("Id")->asInteger(), 71);
    t->cancel();
}

TEST_F(EngineTest, FindKeyLooksOnlyAmongTheRowsOfTheMasterAndTheFilter)
{
    // Person 1 is made current, and the filter keeps only the doctor visits on days 1 and 3.
    auto people = openTable(peopleDef());
    DataSource ds;
    ds.setDataSet(people.get());
    addPerson(*people, 1, "A");
    addPerson(*people, 2, "B");
    auto visits = openTable(visitsDef());
    for (int person : {1, 2})
        for (int day : {1, 2, 3}) {
            visits->append();
            visits->fieldByName("PersonId")->setAsInteger(person);
            visits->fieldByName("Day")->setAsDate(QDate(2024, 1, day));
            visits->fieldByName("What")->setAsString(day == 2 ? "dentist" : "doctor");
            visits->post();
        }
    visits->setMasterSource(&ds, "Id");
    visits->setFilter("What = 'doctor'");
    visits->setFiltered(true);
    people->first();

    const struct
    {
        int person;
        int day;
        bool found;
    } cases[] = {{1, 3, true}, {1, 2, false}, {2, 3, false}};
    // Each search starts from the first row. Person 1 on day 3 is found at position 2. Day 2 is
    // hidden by the filter, and person 2's rows lie outside the master.
    for (const auto& c : cases) {
        visits->first();
        EXPECT_EQ(visits->findKey({c.person, QDate(2024, 1, c.day)}), c.found) << c.person << "/" << c.day;
        if (c.found) {
            EXPECT_EQ(visits->fieldByName("Day")->asDate(), QDate(2024, 1, c.day));
            EXPECT_EQ(visits->recNo(), 2);
        }
    }
    people->next();
    // A key with only the person part finds that person's first row in view. For person 2 this is
    // day 1, because day 2 is filtered out.
    EXPECT_TRUE(visits->findKey({2}));
    EXPECT_EQ(visits->fieldByName("Day")->asDate(), QDate(2024, 1, 1));
}

TEST_F(EngineTest, ValueBeforeIgnoresTheFilterKeepsToTheMasterAndPutsEmptyValuesFirst)
{
    auto people = openTable(peopleDef());
    DataSource ds;
    ds.setDataSet(people.get());
    addPerson(*people, 1, "A");
    addPerson(*people, 2, "B");
    auto visits = openTable(visitsDef());
    visits->setMasterSource(&ds, "Id");
    people->first();
    auto visit = [&](const QVariant& day, const char* what) {
        visits->append();
        visits->fieldByName("Day")->setValue(day);
        visits->fieldByName("What")->setAsString(what);
        visits->post();
    };
    // Each visit takes the PersonId of the current person. Under person 1 the key order is
    // undated, january, march, because an empty Day sorts first.
    visit(QDate(2024, 3, 1), "march");
    visit(QVariant(), "undated");
    visit(QDate(2024, 1, 1), "january");
    people->next();
    visit(QDate(2024, 2, 1), "other person");
    people->first();
    visits->setFilter("What = 'march'");
    visits->setFiltered(true);
    Field* what = visits->fieldByName("What");

    visits->first(); // march: january comes before it, although the filter hides january
    EXPECT_EQ(visits->valueBefore(what).toString(), "january");
    visits->setFiltered(false);
    // The first row has no row before it, so the value is empty.
    visits->first(); // the undated visit comes first
    EXPECT_TRUE(visits->valueBefore(what).isNull());
    visits->next();
    EXPECT_EQ(visits->valueBefore(what).toString(), "undated");
}

TEST_F(EngineTest, DistinctValuesComeInTheOrderOfTheirFirstRowWithTheFirstSpelling)
{
    auto visits = openTable(visitsDef());
    const char* whats[] = {"doctor", "Dentist", "DOCTOR", "dentist", "eye", nullptr, "eye"};
    for (int i = 0; i < 7; ++i) {
        visits->append();
        // Key order runs from i = 6 back to i = 0, giving eye, empty, eye, dentist, DOCTOR,
        // Dentist, doctor. Keeping the first spelling of each value in that order yields the
        // expected list. The field name is also matched regardless of case.
        visits->fieldByName("PersonId")->setAsInteger(10 - i); // key order runs backwards
        visits->fieldByName("What")->setValue(whats[i] ? QVariant(QString(whats[i])) : QVariant());
        visits->post();
    }
    EXPECT_EQ(visits->distinctValues("what"), (QVariantList{"eye", QVariant(), "dentist", "DOCTOR"}));
    // PersonId > 5 keeps i = 0 to 4. Read in key order these give eye, dentist, DOCTOR, Dentist,
    // doctor, so the empty value drops out.
    visits->setFilter("PersonId > 5");
    visits->setFiltered(true);
    EXPECT_EQ(visits->distinctValues("What"), (QVariantList{"eye", "dentist", "DOCTOR"}));
}

// ---- cascades ---------------------------------------------------------------------------------------

class CascadeTest : public EngineTest
{
protected:
    // The cascade is added before any rows exist. Each findKey makes that person the master, so
    // the two visits appended next (days 1 and 2) take the person's Id. The setup ends on person
    // 1.
    void SetUp() override
    {
        EngineTest::SetUp();
        people = openTable(peopleDef());
        source.setDataSet(people.get());
        visits = openTable(visitsDef());
        visits->setMasterSource(&source, "Id");
        people->addCascade(visits.get(), "Id", "PersonId");
        addPerson(*people, 1, "A");
        addPerson(*people, 2, "B");
        for (int person : {1, 2}) {
            people->findKey({person});
            for (int day : {1, 2}) {
                visits->append();
                visits->fieldByName("Day")->setAsDate(QDate(2024, 1, day));
                visits->post();
            }
        }
        people->findKey({1});
    }

    // Visits per person as stored, read by a table of its own.
    QMap<int, int> storedVisits()
    {
        // This table has no master or filter, so it counts every stored visit per PersonId.
        auto all = openTable(visitsDef());
        QMap<int, int> out;
        for (all->first(); !all->eof(); all->next())
            ++out[int(all->fieldByName("PersonId")->asInteger())];
        return out;
    }

    // Changes the key of the current person, which is person 1 unless a test has moved the cursor.
    void changeId(int to)
    {
        people->edit();
        people->fieldByName("Id")->setAsInteger(to);
        people->post();
    }

    DataSource source;
    std::unique_ptr<Table> people, visits;
};

// Rows this program changed itself, through a cascade, a transaction scope or a hook, are never taken
// for rows another program changed.
TEST_F(CascadeTest, OwnChangesNeverCountAsAnotherProgramsChange)
{
    // The cascade rewrites the two visits to PersonId 7. Editing one of them afterwards must not
    // be refused as if another program had changed it.
    changeId(7); // the visits follow to person 7
    visits->edit();
    visits->fieldByName("What")->setAsString("check-up");
    EXPECT_NO_THROW(visits->post());
    {
        TransactionScope scope({people.get(), visits.get()});
        visits->edit();
        visits->fieldByName("What")->setAsString("again");
        visits->post();
        visits->edit();
        visits->fieldByName("What")->setAsString("and again");
        visits->post();
        EXPECT_NO_THROW(visits->deleteRecord());
        people->edit();
        people->fieldByName("Name")->setAsString("renamed");
        EXPECT_NO_THROW(people->post());
        scope.commit();
    }
    // Of person 7's two visits one was deleted inside the scope, and deleting the person removes
    // the other, leaving only person 2's.
    EXPECT_NO_THROW(people->deleteRecord());
    EXPECT_EQ(storedVisits(), (QMap<int, int>{{2, 2}}));
}

// Detail rows deleted with their master free the highest row ids; a new detail row must not take one.
TEST_F(CascadeTest, RowIdsFreedByACascadeAreNotHandedOutAgain)
{
    people->findKey({2});
    // The view shows person 2's two visits. These were appended last, so they hold the highest
    // ids.
    const qint64 highest = std::max(visits->rowIdAt(0), visits->rowIdAt(1));
    people->deleteRecord();
    people->findKey({1});
    visits->append();
    visits->fieldByName("Day")->setAsDate(QDate(2024, 1, 3));
    visits->post();
    EXPECT_GT(visits->currentRowId(), highest);
}

TEST_F(CascadeTest, AChangedMasterKeyIsCarriedToItsDetailRows)
{
    changeId(7);
    EXPECT_EQ(storedVisits(), (QMap<int, int>{{2, 2}, {7, 2}}));
    // The detail view follows the master's new key, so it still shows the two visits, now under 7.
    EXPECT_EQ(visits->recordCount(), 2);
    EXPECT_EQ(visits->fieldByName("PersonId")->asInteger(), 7);

    // Changing another field carries nothing.
    people->edit();
    people->fieldByName("Name")->setAsString("Z");
    people->post();
    EXPECT_EQ(storedVisits(), (QMap<int, int>{{2, 2}, {7, 2}}));
}

TEST_F(CascadeTest, DeletingAMasterDeletesItsDetailRows)
{
    people->deleteRecord();
    EXPECT_EQ(storedVisits(), (QMap<int, int>{{2, 2}}));
    // After the delete the current person is 2, and the detail view shows that person's two
    // visits.
    EXPECT_EQ(people->fieldByName("Id")->asInteger(), 2);
    EXPECT_EQ(visits->recordCount(), 2);
    addPerson(*people, 1, "A again"); // takes the freed key and finds no rows of the old one
    EXPECT_EQ(visits->recordCount(), 0);
}

TEST_F(CascadeTest, AFailingDetailWriteLeavesTheMasterUnchanged)
{
    auto other = openTable(visitsDef());
    // The stored visit (9, 1 Jan) has the same key that person 1's day-1 visit would get, so
    // carrying Id 9 must violate the key.
    other->append(); // an orphan visit of person 9 on day 1
    other->fieldByName("PersonId")->setAsInteger(9);
    other->fieldByName("Day")->setAsDate(QDate(2024, 1, 1));
    other->post();
    people->edit();
    people->fieldByName("Id")->setAsInteger(9);
    EXPECT_EQ(errorOf([&] { people->post(); }), msg::KeyViolation);
    EXPECT_EQ(people->state(), TableState::Edit); // the row stays in edit, as after any refusal
    people->cancel();
    EXPECT_EQ(people->fieldByName("Id")->asInteger(), 1);
    // Neither the people table nor any visit was changed by the refused post.
    EXPECT_EQ(storedVisits(), (QMap<int, int>{{1, 2}, {2, 2}, {9, 1}}));
    auto stored = openTable(peopleDef());
    EXPECT_TRUE(stored->findKey({1}));
}

TEST_F(CascadeTest, InsideATransactionScopeTheDetailMustTakePart)
{
    {
        TransactionScope scope({people.get(), visits.get()});
        changeId(5);
        scope.commit();
    }
    EXPECT_EQ(storedVisits(), (QMap<int, int>{{2, 2}, {5, 2}}));
    // A scope without the visits table cannot carry the key change to the detail rows, so the post
    // is expected to fail with an error.
    TransactionScope alone({people.get()});
    people->edit();
    people->fieldByName("Id")->setAsInteger(6);
    EXPECT_NE(errorOf([&] { people->post(); }), "");
}

TEST_F(EngineTest, ANewDetailRowGoesWithTheNewMasterRowThatIsCancelled)
{
    auto people = openTable(peopleDef());
    DataSource ds;
    ds.setDataSet(people.get());
    addPerson(*people, 1, "A");
    auto visits = openTable(visitsDef());
    visits->setMasterSource(&ds, "Id");

    people->append();
    people->fieldByName("Id")->setAsInteger(2);
    people->fieldByName("Name")->setAsString("B");
    // The detail row is still unposted when its master is cancelled.
    visits->append(); // carries the new person's Id
    visits->fieldByName("Day")->setAsDate(QDate(2024, 1, 1));
    visits->fieldByName("What")->setAsString("doctor");
    people->cancel();

    EXPECT_EQ(visits->state(), TableState::Browse);
    // Without a master the view holds every stored visit, so a count of 0 shows that nothing was
    // written.
    visits->setMasterSource(nullptr, QString());
    EXPECT_EQ(visits->recordCount(), 0) << "no visit is stored under a person who does not exist";

    // A detail row that is only being changed is kept: its master row stays.
    visits->setMasterSource(&ds, "Id");
    people->first();
    visits->append();
    visits->fieldByName("Day")->setAsDate(QDate(2024, 1, 2));
    visits->post();
    people->edit();
    people->fieldByName("Name")->setAsString("Ann");
    visits->edit();
    visits->fieldByName("What")->setAsString("dentist");
    // Cancelling an edit that left the master's key alone does not cancel the detail edit.
    people->cancel();
    EXPECT_EQ(visits->state(), TableState::Edit) << "the master's key did not change";
}

// ---- the contains condition and bulk changes of the view --------------------------------------------

TEST_F(EngineTest, TheContainsConditionMatchesTheTextAsTypedAnywhereWithoutRegardToCase)
{
    // The Name index orders by code point: the empty name, digits and capitals come before
    // lower-case letters, as the last case shows.
    auto people = openTable(peopleDef(), "Name");
    const char* all[] = {"Desserts", "desserts", "Side dish", "50% off",    "5_0 rule",
                         "CRÈME",    "crème",    "",          "back\\slash"};
    for (int i = 0; i < 9; ++i)
        addPerson(*people, i + 1, QString::fromUtf8(all[i]));
    const struct
    {
        const char* typed;
        QStringList shown;
    } cases[] = {
        {"des", {"Desserts", "desserts"}},
        {"DES", {"Desserts", "desserts"}},
        {"ish", {"Side dish"}},
        {"%", {"50% off"}}, // no wildcard: only a text that holds a percent sign
        {"_", {"5_0 rule"}},
        {"\\", {"back\\slash"}},
        {"Crè", {"CRÈME", "crème"}},
        {"ÈM", {"CRÈME", "crème"}},
        {"zz", {}},
        {"",
         {"", "50% off", "5_0 rule", "CRÈME", "Desserts", "Side dish", "back\\slash", "crème", "desserts"}},
    };
    for (const auto& c : cases) {
        people->setContainsFilter("Name", QString::fromUtf8(c.typed));
        EXPECT_EQ(names(*people), c.shown) << c.typed;
    }
}

TEST_F(EngineTest, TypingOnAndBackAgainGivesTheSameRowsAsAFreshView)
{
    auto people = openTable(peopleDef(), "Name");
    const char* all[] = {"Dessert", "desk", "Des Moines", "dew", "Ed", "DESSERTS", "Crème", "crêpe"};
    for (int i = 0; i < 8; ++i)
        addPerson(*people, i + 1, QString::fromUtf8(all[i]));
    // The text is typed letter by letter, then removed again, then replaced, so that both
    // narrowing and widening are compared with a fresh view at each step.
    for (const char* typed :
         {"d", "de", "des", "dess", "des", "de", "e", "ed", "", "c", "cr", "crè", "crèm", "cr"}) {
        const QString text = QString::fromUtf8(typed);
        people->setContainsFilter("Name", text);
        auto fresh = openTable(peopleDef(), "Name");
        fresh->setContainsFilter("Name", text);
        EXPECT_EQ(names(*people), names(*fresh)) << typed;
    }
    // A row posted into a narrowed view is kept by the next keystroke when it holds the text.
    people->setContainsFilter("Name", "d");
    addPerson(*people, 9, "Odd");
    people->setContainsFilter("Name", "dd");
    EXPECT_EQ(names(*people), QStringList{"Odd"});
}

TEST_F(EngineTest, TheContainsConditionNarrowsTogetherWithTheFilterAndRejectsNonTextFields)
{
    auto people = openTable(peopleDef(), "Name");
    addPerson(*people, 1, "Ann", 1);
    addPerson(*people, 2, "Anna", 2);
    addPerson(*people, 3, "Hannah", 3);
    people->setFilter("Count >= 2");
    people->setFiltered(true);
    people->setContainsFilter("Name", "ann");
    // Ann passes the contains condition but has Count 1, so the filter leaves it out.
    EXPECT_EQ(names(*people), (QStringList{"Anna", "Hannah"}));
    people->setFiltered(false);
    EXPECT_EQ(names(*people), (QStringList{"Ann", "Anna", "Hannah"}));
    EXPECT_EQ(people->distinctValues("Name", RowScope::View).size(), 3);
    // Anna does not contain "hanna", so only Hannah remains. By default distinctValues reads the
    // view, while AllRows ignores both the filter and the contains condition.
    people->setContainsFilter("Name", "HANNA");
    EXPECT_EQ(people->distinctValues("Name"), (QVariantList{"Hannah"}));
    EXPECT_EQ(people->distinctValues("Name", RowScope::AllRows), (QVariantList{"Ann", "Anna", "Hannah"}));
    EXPECT_THROW(people->setContainsFilter("Count", "1"), Error);
}

TEST_F(EngineTest, SettingAFieldInTheViewTouchesOnlyTheViewsRowsAndKeepsTheCurrentRow)
{
    auto people = openTable(peopleDef(), "Name");
    // Count is i % 2, so P1, P3 and P5 have 1. Their Active mark is left empty.
    for (int i = 1; i <= 6; ++i)
        addPerson(*people, i, QStringLiteral("P%1").arg(i), i % 2);
    people->first();
    people->setFilter("Count = 1");
    people->setFiltered(true);
    // Position 2 of the filtered view is P3.
    people->setRecNo(2);
    const qint64 current = people->currentRowId();
    EXPECT_EQ(people->setFieldInView("Active", true), 3);
    EXPECT_EQ(people->currentRowId(), current);
    EXPECT_EQ(people->setFieldInView("Active", true), 0) << "rows that hold the value are left alone";

    // Clearing only the marked rows leaves an empty mark empty, as clearing one by one would.
    people->setFiltered(false);
    // The condition limits the change to the three rows marked true, so the three empty marks stay
    // empty. The order P1 to P6 gives the alternating list.
    EXPECT_EQ(people->setFieldInView("Active", false, "Active = true"), 3);
    QStringList marks;
    for (people->first(); !people->eof(); people->next()) {
        const QVariant v = people->fieldByName("Active")->value();
        marks << (v.isNull() ? "empty" : v.toBool() ? "yes" : "no");
    }
    EXPECT_EQ(marks, (QStringList{"no", "empty", "no", "empty", "no", "empty"}));
}

TEST_F(EngineTest, SettingAFieldInTheViewPostsAnEditFirstRefusesKeysAndRollsBackWithItsScope)
{
    auto people = openTable(peopleDef(), "Name");
    addPerson(*people, 1, "Ann");
    addPerson(*people, 2, "Bob");
    people->first();
    people->edit();
    people->fieldByName("Name")->setAsString("Amy");
    // The pending edit is posted first, so the name Amy is kept and both rows get Count 7.
    EXPECT_EQ(people->setFieldInView("Count", 7), 2);
    EXPECT_EQ(names(*people), (QStringList{"Amy", "Bob"}));
    // Id is the key, and setting it across the view is refused.
    EXPECT_THROW(people->setFieldInView("Id", 3), Error);
    {
        TransactionScope scope({people.get()});
        people->setFieldInView("Count", 9);
    } // not committed
    // Leaving the scope without commit undoes the change to 9.
    for (people->first(); !people->eof(); people->next())
        EXPECT_EQ(people->fieldByName("Count")->asInteger(), 7);
}

} // namespace
