// The coupon organizer: coupons numbered from the Options record's counter, in the order entered.
#include "CollectionsFixture.h"

#include "kit/DBDatePicker.h"

#include <QAction>

using namespace dw;
using namespace dw::test;

namespace {

// Fixture for the coupon window, with shortcuts for the coupon table and its numbering counter.
class CouponTest : public CollectionsTest
{
protected:
    Table* coupons() { return data().tbCoupon; }
    // Reads NextCouponID from the Options record, the counter that numbers new coupons.
    int counter() { return int(data().tbOptions->fieldByName("NextCouponID")->asInteger()); }
};

// Checks the coupon window as designed. CouponID is neither a grid column nor a panel control.
TEST_F(CouponTest, NavigatorGridAndPanelShowTheCouponsWithoutTheirNumber)
{
    TfmCoupon* w = fmCoupon;
    EXPECT_EQ(w->windowTitle(), "Coupon Organizer");
    EXPECT_EQ(w->size(), QSize(696, 439));
    EXPECT_EQ(w->wwDBNavigator1->dataSource(), data().dsCoupon);
    EXPECT_EQ(w->wwDBNavigator1->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh}));
    // The navigator's close button is found by its object name and identified by its tool tip.
    EXPECT_EQ(w->wwDBNavigator1Close->toolTip(), "Close this screen");

    // Seven columns, each titled with its own field name. CouponID is absent.
    const QStringList columns{"CouponItem", "Manufacturer", "Store",   "Department",
                              "ExpireDate", "Value",        "Quantity"};
    EXPECT_EQ(w->wwDBGrid1->dataSource(), data().dsCoupon);
    EXPECT_EQ(fieldsOf(w->wwDBGrid1), columns);
    EXPECT_EQ(titles(w->wwDBGrid1), columns);
    EXPECT_EQ(widthsOf(w->wwDBGrid1), (QList<int>{30, 30, 30, 30, 10, 10, 10}));

    EXPECT_EQ(w->pnlEntry->height(), 165);
    struct Control
    {
        const char* name;
        const char* field;
        const char* label;
    };
    // Labels are compared exactly as the window shows them, text and punctuation included.
    const Control controls[] = {
        {"wwDBEdit1", "CouponItem", "Coupon:"},     {"wwDBEdit2", "Manufacturer", "Manufacturer:"},
        {"wwDBEdit3", "Quantity", "Quantity:"},     {"wwDBEdit5", "Store", "Store:"},
        {"wwDBEdit6", "Department", "Department:"}, {"wwDBDateTimePicker1", "ExpireDate", "Exspire Date:"},
        {"wwDBEdit4", "Value", "Value::"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = w->pnlEntry->findChild<QWidget*>(c.name);
        auto* control = dynamic_cast<DataControl*>(widget);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->dataSource(), data().dsCoupon);
        EXPECT_EQ(control->field(), coupons()->fieldByName(c.field));
        EXPECT_EQ(labelOf(w, widget), c.label);
    }
    EXPECT_TRUE(qobject_cast<DBDatePicker*>(w->wwDBDateTimePicker1));
    // The date and the value stand in the right-hand column.
    w->show();
    // mapTo gives each widget's top-left corner in window coordinates, and the window must be
    // shown so the layout is applied. The value box must start more than 200 pixels right of the
    // coupon box.
    EXPECT_GT(w->wwDBEdit4->mapTo(w, QPoint()).x(), w->wwDBEdit1->mapTo(w, QPoint()).x() + 200);
}

// Insert takes the next number at once. A cancelled insert does not give its number back, and
// Delete asks before removing a row.
TEST_F(CouponTest, InsertingNumbersTheCouponAtOnceAndACancelledOneUsesUpItsNumber)
{
    // The main window enables its commands as it becomes active.
    fmMain->FormActivate();
    fmMain->mnCouponOrganizer->trigger();
    ASSERT_TRUE(fmCoupon->isVisible());
    press(fmCoupon->wwDBNavigator1, NavButton::Insert);
    // The number is assigned and the counter advanced as soon as Insert is pressed, before
    // anything is typed or posted.
    EXPECT_EQ(coupons()->fieldByName("CouponID")->asInteger(), 1);
    EXPECT_EQ(counter(), 1);
    QTest::keyClicks(fmCoupon->wwDBEdit1, "Zucchini");
    press(fmCoupon->wwDBNavigator1, NavButton::Post);

    press(fmCoupon->wwDBNavigator1, NavButton::Insert);
    EXPECT_EQ(coupons()->fieldByName("CouponID")->asInteger(), 2);
    // Cancelling the second insert leaves the counter at 2, so the next coupon gets 3 and number 2
    // is never stored.
    press(fmCoupon->wwDBNavigator1, NavButton::Cancel);
    EXPECT_EQ(counter(), 2);

    press(fmCoupon->wwDBNavigator1, NavButton::Insert);
    EXPECT_EQ(coupons()->fieldByName("CouponID")->asInteger(), 3);
    QTest::keyClicks(fmCoupon->wwDBEdit1, "Apples");
    // "0.75" is parsed into the float field. Quantity takes free text such as "2 bags".
    QTest::keyClicks(fmCoupon->wwDBEdit4, "0.75");
    QTest::keyClicks(fmCoupon->wwDBEdit3, "2 bags");
    press(fmCoupon->wwDBNavigator1, NavButton::Post);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_DOUBLE_EQ(coupons()->fieldByName("Value")->asFloat(), 0.75);
    EXPECT_EQ(coupons()->fieldByName("Quantity")->asString(), "2 bags");
    // Listed in the order entered, whatever the item text; the other counters stay where they were.
    EXPECT_EQ(columnTexts(fmCoupon->wwDBGrid1, 0), (QStringList{"Zucchini", "Apples"}));
    // Taking coupon numbers leaves the inventory counter at its starting 0.
    EXPECT_EQ(data().tbOptions->fieldByName("NextInvNo")->asInteger(), 0);

    // Deleting asks first; No keeps the coupon.
    dialogs->setNextAnswer(Answer::No);
    // With No answered, the coupon stays, so there are still two records.
    press(fmCoupon->wwDBNavigator1, NavButton::Delete);
    EXPECT_EQ(coupons()->recordCount(), 2);
    dialogs->setNextAnswer(Answer::Yes);
    press(fmCoupon->wwDBNavigator1, NavButton::Delete);
    // Both presses asked the same question, one text per Delete.
    EXPECT_EQ(dialogs->texts(), (QStringList{"Delete record?", "Delete record?"}));
    EXPECT_EQ(columnTexts(fmCoupon->wwDBGrid1, 0), QStringList{"Zucchini"});
}

// A value that cannot be parsed as an amount refuses the post and keeps the row in Edit, whether
// posted directly or through the save question on closing.
TEST_F(CouponTest, AValueThatIsNoAmountIsRefusedAndTheCouponStaysBeingEdited)
{
    addRow(coupons(), {{"CouponItem", "Coffee"}});
    fmCoupon->show();
    // Typing into the loaded row's value box puts the table into Edit before Post is pressed.
    QTest::keyClicks(fmCoupon->wwDBEdit4, "half off");
    press(fmCoupon->wwDBNavigator1, NavButton::Post);
    // Exactly one message, from the refused post. Its wording is not checked.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(coupons()->state(), TableState::Edit);
    dialogs->clear();
    dialogs->setNextAnswer(Answer::Yes);
    // Yes makes close attempt the post again. It is refused, so close returns false and a second
    // message follows the question.
    EXPECT_FALSE(fmCoupon->close());
    EXPECT_EQ(dialogs->texts().value(0), TfmCoupon::SaveQuestion);
    EXPECT_EQ(dialogs->messages().size(), 2);
    EXPECT_TRUE(fmCoupon->isVisible());
    EXPECT_EQ(coupons()->state(), TableState::Edit);
}

// The shared closing cases typed into the Store box on a single coupon row, closed with the
// navigator's close button.
TEST_F(CouponTest, ClosingAsksToSaveAPendingCouponAndFollowsTheAnswer)
{
    addRow(coupons(), {{"CouponItem", "Coffee"}, {"Store", "Corner Market"}});
    checkClosing(fmCoupon, fmCoupon->wwDBNavigator1Close, coupons(), fmCoupon->wwDBEdit5, "Store",
                 TfmCoupon::SaveQuestion);
}

} // namespace
