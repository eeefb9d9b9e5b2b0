/*
 * Drives a DBNavigator bound to Things, filled with 25 rows named row00 to row24, by clicking its
 * buttons as a user would. The tests cover hints and object names, auto-repeat on the moving
 * buttons, and movement and enabling that follow the table's state. They also cover the delete
 * confirmation answered through ScriptedDialogs, errors raised from btnClick, custom buttons with
 * the before-action hook, and fixed button size and columns.
 */
#include "KitFixture.h"
#include "engine/Messages.h"
#include "kit/DBNavigator.h"

#include <QToolButton>

using namespace dw;
using namespace dw::test;

namespace {

// Listed in the same order as the hints in the first test, which pairs them by position.
const QList<NavButton> AllKinds{NavButton::First,  NavButton::Prior,    NavButton::Next,
                                NavButton::Last,   NavButton::PriorTen, NavButton::NextTen,
                                NavButton::Insert, NavButton::Delete,   NavButton::Edit,
                                NavButton::Post,   NavButton::Cancel,   NavButton::Refresh};

class NavigatorTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        QStringList rows;
        // Zero-padded to two digits so the Name index sorts row00 through row24 in numeric order.
        for (int i = 0; i < 25; ++i)
            rows << QStringLiteral("row%1").arg(i, 2, 10, QLatin1Char('0'));
        addRows(rows);
        nav.setObjectName("wwDBNavigator1");
        nav.setButtons(AllKinds);
        nav.setDataSource(&source);
    }

    QString current() const { return table->fieldByName("Name")->asString(); }
    // press clicks the real tool button, the path a user takes.
    void press(NavButton kind) { nav.button(kind)->click(); }

    DBNavigator nav;
};

TEST_F(NavigatorTest, EveryKindHasItsHintAndIsNamedAfterTheNavigator)
{
    const QStringList hints{"Move to first record",
                            "Move to prior record",
                            "Move to next record",
                            "Move to last record",
                            "Move backward 10 records",
                            "Move forward 10 records",
                            "Insert new record",
                            "Delete current record",
                            "Edit current record",
                            "Post changes of current record",
                            "Cancel changes made to current record",
                            "Refresh the contents of the dataset"};
    for (int i = 0; i < AllKinds.size(); ++i) {
        QToolButton* b = nav.button(AllKinds[i]);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->toolTip(), hints[i]);
        // The button name is the navigator's name followed by kindName, and it follows a rename:
        // after setObjectName("invNav") the Post button is invNavPost.
        EXPECT_EQ(b->objectName(), "wwDBNavigator1" + DBNavigator::kindName(AllKinds[i]));
    }
    nav.setObjectName("invNav");
    EXPECT_TRUE(nav.findChild<QToolButton*>("invNavPost"));
}

TEST_F(NavigatorTest, MovingButtonsRepeatAfter500msThenEvery100ms)
{
    for (NavButton kind : AllKinds) {
        QToolButton* b = nav.button(kind);
        const bool moves = kind == NavButton::Prior || kind == NavButton::Next ||
                           kind == NavButton::PriorTen || kind == NavButton::NextTen;
        EXPECT_EQ(b->autoRepeat(), moves) << DBNavigator::kindName(kind).toStdString();
        if (moves) {
            // Delay and interval in milliseconds for the four moving buttons; every other kind
            // does not repeat.
            EXPECT_EQ(b->autoRepeatDelay(), 500);
            EXPECT_EQ(b->autoRepeatInterval(), 100);
        }
    }
}

TEST_F(NavigatorTest, ButtonsMoveChangeAndFollowTheTablesState)
{
    // On the first record, with nothing being edited, First, Prior and Post start disabled.
    EXPECT_FALSE(nav.button(NavButton::First)->isEnabled());
    EXPECT_FALSE(nav.button(NavButton::Prior)->isEnabled());
    EXPECT_FALSE(nav.button(NavButton::Post)->isEnabled());
    // From row00, NextTen reaches row10, Next row11, and PriorTen goes back ten to row01.
    press(NavButton::NextTen);
    EXPECT_EQ(current(), "row10");
    press(NavButton::Next);
    EXPECT_EQ(current(), "row11");
    press(NavButton::PriorTen);
    EXPECT_EQ(current(), "row01");
    press(NavButton::Last);
    EXPECT_EQ(current(), "row24");
    // At the last record the forward buttons turn off and First turns on.
    EXPECT_FALSE(nav.button(NavButton::Next)->isEnabled());
    EXPECT_FALSE(nav.button(NavButton::NextTen)->isEnabled());
    EXPECT_TRUE(nav.button(NavButton::First)->isEnabled());
    press(NavButton::First);
    EXPECT_EQ(current(), "row00");

    press(NavButton::Edit);
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_TRUE(nav.button(NavButton::Post)->isEnabled());
    EXPECT_TRUE(nav.button(NavButton::Cancel)->isEnabled());
    // While editing, Post and Cancel are on and Edit is off.
    EXPECT_FALSE(nav.button(NavButton::Edit)->isEnabled());
    table->fieldByName("Name")->setAsString("first");
    press(NavButton::Post);
    EXPECT_EQ(table->state(), TableState::Browse);
    press(NavButton::Insert);
    EXPECT_EQ(table->state(), TableState::Insert);
    press(NavButton::Cancel);
    EXPECT_EQ(table->state(), TableState::Browse);
    // Cancelling the insert leaves the count at 25.
    EXPECT_EQ(table->recordCount(), 25);
    press(NavButton::Refresh);
    // Refresh runs without showing any message.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(NavigatorTest, DeleteAsksDeleteRecordFirst)
{
    // Answering Cancel keeps all 25 rows; answering Ok deletes row00 and leaves the cursor on
    // row01.
    dialogs.setNextAnswer(Answer::Cancel);
    press(NavButton::Delete);
    EXPECT_EQ(dialogs.lastText(), "Delete record?");
    EXPECT_EQ(table->recordCount(), 25);
    dialogs.setNextAnswer(Answer::Ok);
    press(NavButton::Delete);
    EXPECT_EQ(table->recordCount(), 24);
    EXPECT_EQ(current(), "row01");
}

TEST_F(NavigatorTest, PressingInCodeReportsTheEnginesRefusal)
{
    try {
        // Called from code, btnClick raises the engine's Error; posting in Browse state gives the
        // NotEditing message.
        nav.btnClick(NavButton::Post);
        FAIL() << "posting a row that is not being edited must fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromLatin1(msg::NotEditing));
    }
    DBNavigator unbound;
    // A navigator with no data source throws too.
    EXPECT_THROW(unbound.btnClick(NavButton::Next), Error);
}

TEST_F(NavigatorTest, CustomButtonsAndTheBeforeActionHook)
{
    int closes = 0;
    // A custom button gets the object name and hint it is given.
    QToolButton* close =
        nav.addCustomButton("wwDBNavigator1Close", QIcon(), "Close this screen", [&] { ++closes; });
    EXPECT_EQ(close->toolTip(), "Close this screen");
    EXPECT_EQ(nav.findChild<QToolButton*>("wwDBNavigator1Close"), close);
    close->click();
    EXPECT_EQ(closes, 1);
    // A handler that throws has its message shown through the dialogs instead of escaping the
    // click.
    nav.addCustomButton("failing", QIcon(), "Fails", [] { throw Error("It did not work"); })->click();
    EXPECT_EQ(dialogs.lastText(), "It did not work");

    QList<NavButton> seen;
    // The hook sees every kind before the navigator acts, and throwing from it cancels that
    // action.
    nav.setBeforeAction([&](NavButton kind) {
        seen << kind;
        if (kind == NavButton::Insert) { // runs before the navigator's own action
            EXPECT_EQ(table->state(), TableState::Browse);
        }
        if (kind == NavButton::Delete)
            throw Error("Not now");
    });
    press(NavButton::Insert);
    EXPECT_EQ(table->state(), TableState::Insert);
    press(NavButton::Cancel);
    // The hook throws for Delete before any confirmation, so no answer needs scripting.
    press(NavButton::Delete);
    EXPECT_EQ(table->recordCount(), 25); // stopped before the question
    EXPECT_EQ(seen, QList<NavButton>({NavButton::Insert, NavButton::Cancel, NavButton::Delete}));
}

TEST_F(NavigatorTest, FixedSizesAndColumns)
{
    nav.setButtonSize(QSize(25, 25));
    // Each button takes the fixed size.
    EXPECT_EQ(nav.button(NavButton::First)->size(), QSize(25, 25));
    nav.setButtons({NavButton::First, NavButton::Last, NavButton::Insert, NavButton::Delete});
    // With four buttons in two columns, the third, Insert, wraps under First.
    nav.setColumnCount(2);
    nav.adjustSize();
    EXPECT_EQ(nav.button(NavButton::Insert)->x(), nav.button(NavButton::First)->x());
    EXPECT_GT(nav.button(NavButton::Insert)->y(), nav.button(NavButton::First)->y());
    EXPECT_EQ(nav.buttons().size(), 4);
}

} // namespace
