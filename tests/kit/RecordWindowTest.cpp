// The record window: the closing questions over several tables, closing that only hides, Escape, the
// placing on first show, and handlers run inside the action guard.
#include "kit/RecordWindow.h"
#include "KitFixture.h"
#include "base/Error.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using Decision = RecordWindow::CloseDecision;

// Two tables of one window, "Things" and "Others", each with one row.
class CloseQueryTest : public KitTest
{
protected:
    // Makes a second table file in the fixture directory, shaped like the fixture's table but
    // named "Others.DB", and opens it. It then gives the fixture's table the row "anvil" and this
    // one the row "spoon", so both tables start in Browse with one stored row each.
    void SetUp() override
    {
        KitTest::SetUp();
        TableDef def = thingsDef();
        def.name = QStringLiteral("Others.DB");
        TableFile::create(dir.path(), def);
        others = std::make_unique<Table>(def);
        others->setDirectory(dir.path());
        others->open();
        addRows({"anvil"});
        others->append();
        others->fieldByName("Name")->setAsString("spoon");
        others->post();
    }

    // The table this fixture opened is closed before the base fixture's own teardown runs.
    void TearDown() override
    {
        others->close();
        KitTest::TearDown();
    }

    // Leaves the table in Edit with an unposted Name, which is the pending change that closeQuery
    // looks for.
    void change(Table* t, const QString& name)
    {
        t->edit();
        t->fieldByName("Name")->setAsString(name);
    }

    // Things comes first in the list. closeQuery asks in list order, as
    // TheQuestionsComeInTheOrderGiven checks by reversing it.
    QList<RecordWindow::CloseQuestion> questions()
    {
        return {{table.get(), "Save changes to Things?"}, {others.get(), "Save changes to Others?"}};
    }

    std::unique_ptr<Table> others;
    // Used only through closeQuery and never shown.
    RecordWindow window;
};

// Each case sets which tables hold an unposted edit, the answers queued for the dialogs, the
// prompts expected, closeQuery's result, both tables' states afterwards and Things' stored name.
// For example, "last answer: cancel then yes closes" asks Things and gets Cancel, so Things stays
// in Edit. It then asks Others and gets Yes, so Others posts and returns to Browse. Under
// LastAnswer the final Yes decides, so the result is true. The same answers under AnyCancel return
// false.
TEST_F(CloseQueryTest, EachPendingTableIsAskedInOrderAndTheDecisionRuleDecides)
{
    const Answer Y = Answer::Yes, N = Answer::No, C = Answer::Cancel;
    const TableState Browse = TableState::Browse, Edit = TableState::Edit;
    const struct
    {
        const char* name;
        Decision decision;
        bool thingsPending, othersPending;
        QList<Answer> answers;
        QStringList asked;
        bool mayClose;
        TableState things, others;
        // Compared only when Things has left Edit (see below).
        const char* thingsName; // the stored name afterwards
    } cases[] = {
        {"nothing pending", Decision::LastAnswer, false, false, {}, {}, true, Browse, Browse, "anvil"},
        {"yes posts",
         Decision::LastAnswer,
         true,
         false,
         {Y},
         {"Save changes to Things?"},
         true,
         Browse,
         Browse,
         "changed"},
        {"no cancels",
         Decision::LastAnswer,
         true,
         false,
         {N},
         {"Save changes to Things?"},
         true,
         Browse,
         Browse,
         "anvil"},
        {"cancel keeps open",
         Decision::LastAnswer,
         true,
         false,
         {C},
         {"Save changes to Things?"},
         false,
         Edit,
         Browse,
         "anvil"},
        {"only the pending table is asked",
         Decision::AnyCancel,
         false,
         true,
         {Y},
         {"Save changes to Others?"},
         true,
         Browse,
         Browse,
         "anvil"},
        {"last answer: cancel then yes closes",
         Decision::LastAnswer,
         true,
         true,
         {C, Y},
         {"Save changes to Things?", "Save changes to Others?"},
         true,
         Edit,
         Browse,
         "anvil"},
        {"last answer: yes then cancel stays",
         Decision::LastAnswer,
         true,
         true,
         {Y, C},
         {"Save changes to Things?", "Save changes to Others?"},
         false,
         Browse,
         Edit,
         "changed"},
        {"any cancel: cancel then yes stays",
         Decision::AnyCancel,
         true,
         true,
         {C, Y},
         {"Save changes to Things?", "Save changes to Others?"},
         false,
         Edit,
         Browse,
         "anvil"},
        {"any cancel: no then yes closes",
         Decision::AnyCancel,
         true,
         true,
         {N, Y},
         {"Save changes to Things?", "Save changes to Others?"},
         true,
         Browse,
         Browse,
         "anvil"},
    };
    // Each case starts from the same place. Edits left over from the previous case are cancelled,
    // and "anvil" is stored again because a "yes" case posted "changed". The dialog record is
    // cleared so that only this case's prompts are compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Table* t : {table.get(), others.get()})
            if (t->isEditing())
                t->cancel();
        change(table.get(), "anvil");
        table->post();
        dialogs.clear();
        if (c.thingsPending)
            change(table.get(), "changed");
        if (c.othersPending)
            change(others.get(), "fork");
        // One queued answer is used per question, in the order queued.
        for (Answer a : c.answers)
            dialogs.setNextAnswer(a);

        EXPECT_EQ(window.closeQuery(questions(), c.decision), c.mayClose);
        EXPECT_EQ(dialogs.texts(), c.asked);
        // Every question offers Yes, No and Cancel.
        for (const MessageRequest& m : dialogs.messages())
            EXPECT_EQ(m.buttons, Button::Yes | Button::No | Button::Cancel);
        EXPECT_EQ(table->state(), c.things);
        EXPECT_EQ(others->state(), c.others);
        // While Things is still in Edit, its field holds the unposted text, so the stored name can
        // be checked only once it is out of Edit.
        if (!table->isEditing()) {
            EXPECT_EQ(field("Name")->asString(), c.thingsName);
        }
    }
}

// With the list reversed, Others is asked before Things. Two No answers drop both edits, and the
// window may close.
TEST_F(CloseQueryTest, TheQuestionsComeInTheOrderGiven)
{
    change(table.get(), "changed");
    change(others.get(), "fork");
    QList<RecordWindow::CloseQuestion> reversed = questions();
    std::reverse(reversed.begin(), reversed.end());
    dialogs.setNextAnswer(Answer::No);
    dialogs.setNextAnswer(Answer::No);
    EXPECT_TRUE(window.closeQuery(reversed));
    EXPECT_EQ(dialogs.texts(), (QStringList{"Save changes to Others?", "Save changes to Things?"}));
}

// The failing beforePost hook turns Yes on Things into a failed post. The error text is shown as a
// second message, of kind Error. closeQuery returns false and Others is never asked, so it stays
// in Edit. The hook is then removed and the edit cancelled, so that the fixture ends with nothing
// pending.
TEST_F(CloseQueryTest, APostThatFailsIsShownAndKeepsTheWindowOpenWithTheRowInEdit)
{
    table->beforePost = [](Table&) { throw Error("Field 'Name' must have a value"); };
    change(table.get(), "changed");
    change(others.get(), "fork");
    dialogs.setNextAnswer(Answer::Yes);
    EXPECT_FALSE(window.closeQuery(questions()));
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.lastText(), "Field 'Name' must have a value");
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(others->state(), TableState::Edit) << "no further question after the failure";
    table->beforePost = nullptr;
    table->cancel();
}

// A window whose closing question is answered by a table, as the record books' are.
class AskingWindow : public RecordWindow
{
public:
    // The table that FormCloseQuery asks about; set by each test before showing.
    Table* table = nullptr;
    // Counts FormCloseQuery calls, so a test can see that closing went through it.
    int asked = 0;
    bool FormCloseQuery() override
    {
        ++asked;
        // No decision is passed, so closeQuery's default decision applies.
        return closeQuery({{table, "Save changes?"}});
    }
    // Throws so that connectGuarded has an error to catch and show.
    void failingHandler() { throw Error("The handler went wrong"); }
};

// The window is 300 by 200. Its centre must lie within 8 pixels (Manhattan distance) of the centre
// of the screen's available area. Closing returns true but only hides the window; WA_DeleteOnClose
// stays unset. After it is moved to (10, 10), showing it again keeps that position, so centring
// happens on the first show only.
TEST_F(KitTest, ARecordWindowIsCentredOnFirstShowAndClosingOnlyHidesIt)
{
    AskingWindow window;
    window.table = table.get();
    window.resize(300, 200);
    window.show();
    const QPoint offCentre = window.geometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 8) << "centred but for the frame";
    window.move(10, 10);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.testAttribute(Qt::WA_DeleteOnClose));
    window.show();
    EXPECT_EQ(window.pos(), QPoint(10, 10)) << "placed once; later showings keep the position";
}

// Each Escape calls FormCloseQuery. The first answer, Cancel, keeps the window visible with asked
// at 1. The second, No, hides the window and cancels the edit, leaving the table in Browse.
TEST_F(KitTest, EscapeClosesThroughTheClosingQuestion)
{
    addRows({"anvil"});
    AskingWindow window;
    window.table = table.get();
    window.show();
    table->edit();
    dialogs.setNextAnswer(Answer::Cancel);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.asked, 1);
    EXPECT_TRUE(window.isVisible());
    dialogs.setNextAnswer(Answer::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(table->state(), TableState::Browse);
}

// The button is owned by the window through its parent. The exception thrown by the handler does
// not escape click(); its text becomes the only dialog shown.
TEST_F(KitTest, GuardedHandlersShowTheirErrorAndGoNoFurther)
{
    AskingWindow window;
    auto* button = new QPushButton(&window);
    connectGuarded(button, &QPushButton::clicked, &window, &AskingWindow::failingHandler);
    button->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"The handler went wrong"});
}

// Return in the line edit presses the default button, OK. Escape presses the cancel button. Keypad
// Enter on the focused Cancel presses Cancel rather than OK. Nothing closes the window, because
// the cancel button's own handler only records the press.
TEST_F(KitTest, EnterPressesTheDefaultButtonOrTheFocusedOneAndEscapeTheCancelButton)
{
    RecordWindow window;
    auto* ok = new QPushButton("OK", &window);
    auto* cancel = new QPushButton("Cancel", &window);
    auto* box = new QLineEdit(&window);
    window.setDefaultButton(ok);
    window.setCancelButton(cancel);
    QStringList pressed;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed << "OK"; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { pressed << "Cancel"; });
    window.show();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, (QStringList{"OK", "Cancel", "Cancel"}));
    EXPECT_TRUE(window.isVisible()) << "the cancel button decides what Escape does";
}

} // namespace
