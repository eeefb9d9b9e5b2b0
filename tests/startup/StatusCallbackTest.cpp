// The progress callback of the structure check and its window.
#include "ScriptedDialogs.h"
#include "Status.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace dw;
using namespace dw::scan;

namespace {

// Builds a raw record the way the checker hands it over: the kind as one byte, the table number
// and count, and the name and action copied in shortString's layout into fixed buffers. It is
// zero-initialised, so bytes past the copied text stay zero.
TableCheckProgress record(ProgressKind kind, int number = 0, int count = 30, const char* table = "",
                          const char* action = "")
{
    TableCheckProgress p{};
    p.kind = std::uint8_t(kind);
    p.tableNumber = number;
    p.tableCount = count;
    const ShortString name = shortString(table);
    const ShortString text = shortString(action);
    std::memcpy(p.tableName, name.data(), name.size());
    std::memcpy(p.action, text.data(), text.size());
    return p;
}

bool send(TableCheckProgress p)
{
    // Passes a pointer to the local copy. The result says whether the run may go on.
    return TableCheckCallback(&p);
}

class StatusCallbackTest : public ::testing::Test
{
protected:
    // Every test starts with a Start record, which creates and shows FormStatus.
    void SetUp() override { ASSERT_TRUE(send(record(ProgressKind::Start))); }
    void TearDown() override
    {
        // A Finish record closes the window, so one is sent here only if a test left the window
        // open.
        if (FormStatus)
            send(record(ProgressKind::Finish));
    }

    test::ScriptedDialogs dialogs;
};

TEST_F(StatusCallbackTest, TheOpeningRecordShowsTheWindow)
{
    ASSERT_NE(FormStatus, nullptr);
    EXPECT_TRUE(FormStatus->isVisible());
    EXPECT_EQ(FormStatus->windowTitle(), "Dwellkeeper");
    EXPECT_EQ(FormStatus->LabelOperation->text(), "Start");
    EXPECT_EQ(FormStatus->ShapeProgress->width(), 0);
    EXPECT_EQ(FormStatus->LabelTitle->text(), " Checking System Database ");
    EXPECT_TRUE(FormStatus->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(FormStatus->BevelMain->width(), 345);
}

TEST_F(StatusCallbackTest, ATableRecordFillsTheLabelsAndTheBar)
{
    EXPECT_TRUE(send(record(ProgressKind::Verify, 15, 30, "Homeinv.DB", "Checking the table")));
    // At 15 of 30 the bar is 162 wide and at 30 of 30 it is 325, so half of the full 325 is
    // rounded down from 162.5.
    EXPECT_EQ(FormStatus->ShapeProgress->width(), 162);
    EXPECT_EQ(FormStatus->LabelTables->text(), "15/30");
    EXPECT_EQ(FormStatus->LabelCurrent->text(), "Homeinv.DB");
    EXPECT_EQ(FormStatus->LabelOperation->text(), "Verify");
    EXPECT_EQ(FormStatus->LabelAction->text(), "Checking the table");

    EXPECT_TRUE(send(record(ProgressKind::Verify, 30, 30, "Warranty.DB")));
    EXPECT_EQ(FormStatus->ShapeProgress->width(), 325);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(StatusCallbackTest, EachKindShowsItsLabelAndAnUnknownKindLeavesIt)
{
    const struct
    {
        int kind;
        const char* label;
    } rows[] = {{2, "Verify"}, {3, "Create"}, {4, "Modify"}, {5, "Redo"}, {9, "Redo"}, {2, "Verify"}};
    for (const auto& row : rows) {
        EXPECT_TRUE(send(record(ProgressKind(row.kind), 1, 30, "cbook.DB")));
        EXPECT_EQ(FormStatus->LabelOperation->text(), row.label) << row.kind;
    }
}

TEST_F(StatusCallbackTest, NoToTheRepairQuestionStopsTheRun)
{
    dialogs.setNextAnswer(Answer::No);
    // A Fix record asks the repair question, a Yes/No warning whose default is No, and a No answer
    // makes the callback return false.
    EXPECT_FALSE(send(record(ProgressKind::Fix, 13, 30, "Homeinv.DB", "Repairing the table")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageRequest& question = dialogs.messages().first();
    EXPECT_EQ(question.caption, "Warning");
    EXPECT_EQ(question.kind, MessageKind::Warning);
    EXPECT_EQ(question.buttons, Button::Yes | Button::No);
    EXPECT_EQ(question.defaultAnswer, Answer::No);
    EXPECT_EQ(question.text,
              "Table Homeinv seems to be corrupted. Dwellkeeper is now going to try to fix it. "
              "CAUTION: it's strongly advisable to back the table up before procceeding.\n\n"
              "Do you wish to procceed?");
    EXPECT_EQ(FormStatus->LabelOperation->text(), "Fix");
    // The window is taken off the top while the box is shown; this checks that the flag is set
    // again afterwards.
    EXPECT_TRUE(FormStatus->windowFlags().testFlag(Qt::WindowStaysOnTopHint)); // restored after the box

    // The window stays until the closing record, and every record until then says stop.
    EXPECT_FALSE(send(record(ProgressKind::Verify, 14, 30, "HomeInvMaint.db")));
    ASSERT_NE(FormStatus, nullptr);
    EXPECT_FALSE(send(record(ProgressKind::Finish, 14, 30)));
    EXPECT_EQ(FormStatus, nullptr);
    EXPECT_EQ(dialogs.lastText(), "Operation terminated by user");
}

TEST_F(StatusCallbackTest, YesToTheRepairQuestionLetsTheRunGoOn)
{
    dialogs.setNextAnswer(Answer::Yes);
    EXPECT_TRUE(send(record(ProgressKind::Fix, 8, 30, "cbook.DB")));
    EXPECT_TRUE(dialogs.lastText().startsWith("Table cbook seems"));
    EXPECT_TRUE(send(record(ProgressKind::Finish, 30, 30)));
    // Yes lets the run finish normally, and the question remains the only box.
    EXPECT_EQ(dialogs.messages().size(), 1); // no word about a stop
}

TEST_F(StatusCallbackTest, CancelStopsTheRunAtTheNextRecord)
{
    // Cancel only marks the window with tag -1; the callback refuses the next record and every one
    // after it.
    FormStatus->BitBtnCancel->click();
    EXPECT_EQ(FormStatus->tag(), -1);
    EXPECT_FALSE(send(record(ProgressKind::Create, 2, 30, "Addr.DB")));
    EXPECT_FALSE(send(record(ProgressKind::Finish, 2, 30)));
    EXPECT_EQ(dialogs.lastText(), "Operation terminated by user");
}

TEST(RepairQuestionTest, NamesTheTableWithoutItsExtension)
{
    // The table is named by its file name less the extension, whatever the case of ".DB" or ".db".
    for (const auto& [file, shown] :
         {std::pair{"Homeinv.DB", "Homeinv"}, std::pair{"Addrcard.db", "Addrcard"},
          std::pair{"MREmerContact.DB", "MREmerContact"}})
        EXPECT_TRUE(repairQuestion(file).startsWith(QStringLiteral("Table %1 seems").arg(shown))) << file;
}

} // namespace
