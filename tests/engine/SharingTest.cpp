#include "ChildProcess.h"
#include "EngineFixture.h"

#include "base/Error.h"
#include "engine/Messages.h"
#include "engine/TransactionScope.h"

using namespace dw;
using namespace dw::test;

namespace {

// The engine's helper program, working on the same directory as the test.
class Child : public ChildProcess
{
public:
    explicit Child(const QStringList& args) : ChildProcess(QStringLiteral(ENGINE_CHILD_PATH), args) {}
};

TEST_F(EngineTest, ExclusiveOpenIsRefusedWhileAnotherProcessHoldsTheTable)
{
    Child holder({"hold", dir.path()});
    ASSERT_EQ(holder.readLine(), "ready");
    Table t(peopleDef());
    t.setDirectory(dir.path());
    t.setExclusive(true);
    try {
        t.open();
        FAIL() << "exclusive open succeeded";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("People.DB")) << e.what();
    }
    EXPECT_FALSE(t.isActive());
    holder.process.write("\n");
    ASSERT_TRUE(holder.process.waitForFinished(10000));
    t.open(); // free again once the other program has let go
    EXPECT_TRUE(t.isActive());
}

TEST_F(EngineTest, SharedOpenIsRefusedWhileAnotherProcessHoldsItExclusively)
{
    Child holder({"hold", dir.path(), "exclusive"});
    ASSERT_EQ(holder.readLine(), "ready");
    Table t(peopleDef());
    t.setDirectory(dir.path());
    EXPECT_THROW(t.open(), Error);
}

TEST_F(EngineTest, RowsPostedByAnotherProcessShowAfterRefresh)
{
    auto t = openTable(peopleDef());
    addPerson(*t, 1, "mine");
    EXPECT_EQ(t->recordCount(), 1); // the view is read now and stays as it is until refreshed
    Child writer({"post", dir.path(), "100", "3"});
    ASSERT_TRUE(writer.process.waitForFinished(20000));
    EXPECT_EQ(t->recordCount(), 1);
    t->refresh();
    EXPECT_EQ(t->recordCount(), 4);
}

TEST_F(EngineTest, AKilledWriterLosesNoRowWhosePostReturned)
{
    QList<int> posted;
    {
        Child writer({"post", dir.path(), "1", "100000"});
        while (posted.size() < 40) {
            const QString line = writer.readLine();
            ASSERT_TRUE(line.startsWith("posted")) << line.toStdString();
            posted << line.section(' ', 1).toInt();
        }
        writer.process.kill(); // mid-write, without any chance to clean up
        writer.process.waitForFinished(5000);
    }
    EXPECT_EQ(integrity(dir.filePath("People.DB")), "ok");
    auto t = openTable(peopleDef());
    for (int id : posted)
        EXPECT_TRUE(t->findKey({id})) << id;
}

TEST_F(EngineTest, AKilledBulkWriterLeavesOnlyWholeCommittedBatches)
{
    int lastCommitted = 0;
    {
        Child writer({"bulk", dir.path(), "1", "1000000", "500"});
        for (int i = 0; i < 3; ++i) {
            const QString line = writer.readLine();
            ASSERT_TRUE(line.startsWith("committed")) << line.toStdString();
            lastCommitted = line.section(' ', 1).toInt();
        }
        writer.process.kill();
        writer.process.waitForFinished(5000);
    }
    EXPECT_EQ(integrity(dir.filePath("People.DB")), "ok");
    EXPECT_EQ(integrity(dir.filePath("visits.db")), "ok");
    auto people = openTable(peopleDef());
    auto visits = openTable(visitsDef());
    const int rows = people->recordCount();
    EXPECT_GE(rows, lastCommitted);
    EXPECT_EQ(rows % 500, 0) << "a batch was committed in part";
    EXPECT_EQ(visits->recordCount(), rows * 3) << "the two files disagree";
}

TEST_F(EngineTest, TransactionScopeCommitsAcrossFilesOrRollsEverythingBack)
{
    auto people = openTable(peopleDef());
    auto visits = openTable(visitsDef());
    {
        TransactionScope scope({people.get(), visits.get()});
        addPerson(*people, 1, "kept");
        visits->append();
        visits->fieldByName("PersonId")->setAsInteger(1);
        visits->post();
        scope.commit();
    }
    {
        TransactionScope scope({people.get(), visits.get()});
        addPerson(*people, 2, "dropped");
        visits->append();
        visits->fieldByName("PersonId")->setAsInteger(2);
        visits->post();
        EXPECT_EQ(people->recordCount(), 2);
    } // no commit: both files roll back
    EXPECT_EQ(people->recordCount(), 1);
    EXPECT_EQ(visits->recordCount(), 1);
    addPerson(*people, 3, "after"); // the tables work on their own again
    auto again = openTable(peopleDef());
    EXPECT_EQ(again->recordCount(), 2);
}

// ---- a change that meets another program's change -------------------------------------------------

struct MeetingCase
{
    const char* name;
    bool deleting;           // this program deletes the row it shows, else it posts its edit
    const char* otherAction; // what the other program does to that row meanwhile ...
    const char* otherId;     // ... with the person it renames or adds
    const char* refusal;
};

class MeetingTest : public EngineTest, public ::testing::WithParamInterface<MeetingCase>
{
};

// Person 5 is the last row; the other program either renames it or deletes it and adds person 6, whose
// row would take the freed row id. Either way this program's change must not land on what is stored now.
TEST_P(MeetingTest, IsRefusedAndTouchesNothing)
{
    const MeetingCase& c = GetParam();
    auto t = openTable(peopleDef());
    addPerson(*t, 4, "four");
    addPerson(*t, 5, "five");
    ASSERT_TRUE(t->findKey({5}));
    if (c.deleting) {
        EXPECT_EQ(t->fieldByName("Name")->asString(), "five"); // the row as this program shows it
    } else {
        t->edit();
        t->fieldByName("Name")->setAsString("mine");
    }
    Child other({c.otherAction, dir.path(), c.otherId, "theirs"});
    ASSERT_EQ(other.readLine(), "done");
    ASSERT_TRUE(other.process.waitForFinished(10000));

    try {
        if (c.deleting)
            t->deleteRecord();
        else
            t->post();
        FAIL() << "the change went through";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromLatin1(c.refusal));
    }
    if (!c.deleting) {
        EXPECT_EQ(t->state(), TableState::Edit);
        EXPECT_EQ(t->fieldByName("Name")->asString(), "mine");
    }
    auto stored = openTable(peopleDef());
    EXPECT_EQ(names(*stored), (QStringList{"four", "theirs"}));
}

INSTANTIATE_TEST_SUITE_P(
    Sharing, MeetingTest,
    ::testing::Values(MeetingCase{"post_of_a_deleted_row_whose_id_came_back", false, "replace-last", "6",
                                  msg::RecordDeleted},
                      MeetingCase{"delete_of_a_deleted_row_whose_id_came_back", true, "replace-last", "6",
                                  msg::RecordDeleted},
                      MeetingCase{"post_of_a_changed_row", false, "rename", "5", msg::RecordChanged},
                      MeetingCase{"delete_of_a_changed_row", true, "rename", "5", msg::RecordChanged}),
    [](const ::testing::TestParamInfo<MeetingCase>& info) { return std::string(info.param.name); });

// ---- taking turns ---------------------------------------------------------------------------------

// A program that writes without pause (an import, committing batch after batch) must not lock out
// another that opens the table and posts: that one would give up with "The table is in use by another
// program and could not be locked." after five seconds of waiting. Both go on.
TEST_F(EngineTest, BesideASteadyWriterAnotherProgramOpensAndPostsAndBothGoOn)
{
    Child writer({"steady", dir.path(), "1000", "100000000", "5000"});
    const QString first = writer.readLine();
    ASSERT_TRUE(first.startsWith("committed")) << first.toStdString();
    for (int round = 1; round <= 30; ++round) {
        Table t(peopleDef());
        t.setDirectory(dir.path());
        try {
            t.open();
            addPerson(t, round, "here");
        } catch (const Error& e) {
            FAIL() << "round " << round << ": " << e.what();
        }
    }
    ASSERT_EQ(writer.process.state(), QProcess::Running);
    ASSERT_TRUE(writer.process.waitForReadyRead(5000));
    QString last;
    for (const QString& line : QString::fromUtf8(writer.process.readAll()).split('\n', Qt::SkipEmptyParts)) {
        ASSERT_TRUE(line.startsWith("committed")) << line.toStdString();
        last = line;
    }
    EXPECT_GT(last.section(' ', 1).toInt(), first.section(' ', 1).toInt()) << "the writer stood still";
}

} // namespace
