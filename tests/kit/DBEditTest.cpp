/*
 * Exercises the data-aware editors (DBEdit, DBMemo, DBCheckBox, DBComboBox and DBDatePicker)
 * against the KitTest table and its data source. Text editors keep typed text as a pending change
 * that reaches the field only when the row is posted, whoever starts the post. Check boxes, mapped
 * combo picks and calendar clicks write to the field at once. Values set from code never start an
 * edit. A parameterised suite checks how DBDatePicker::parseDate expands two-digit years.
 */
#include "kit/DBEdit.h"
#include "KitFixture.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "kit/DBCheckBox.h"
#include "kit/DBComboBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBMemo.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

class DBEditTest : public KitTest
{
protected:
    // The rows are added before the edit is bound, so binding alone must show the first row,
    // "anvil".
    void SetUp() override
    {
        KitTest::SetUp();
        addRows({"anvil", "bucket"});
        edit.setDataSource(&source);
        edit.setDataField(QStringLiteral("Name"));
    }

    DBEdit edit;
};

TEST_F(DBEditTest, ShowsTheCurrentRowAndFollowsTheCursor)
{
    EXPECT_EQ(edit.text(), "anvil");
    table->next();
    EXPECT_EQ(edit.text(), "bucket");
    // The test expects a 20-character limit on a field-bound edit without setting one.
    EXPECT_EQ(edit.maxLength(), 20);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST_F(DBEditTest, TypingStartsEditingExactlyOnce)
{
    // Three key presses must produce exactly one state change: the first key moves Browse to Edit
    // and the later keys stay in Edit.
    QSignalSpy states(table.get(), &Table::stateChanged);
    QTest::keyClicks(&edit, "xyz");
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(states.count(), 1);
    EXPECT_EQ(edit.text(), "anvilxyz");
    EXPECT_TRUE(edit.hasPendingChange());
    // The field has not taken the text yet: it is pending until someone posts.
    EXPECT_EQ(field("Name")->asString(), "anvil");
}

TEST_F(DBEditTest, PendingTextReachesAPostStartedElsewhere)
{
    // Selecting all makes the typed text replace "anvil" rather than append to it.
    edit.selectAll();
    QTest::keyClicks(&edit, "chisel");
    table->post(); // as a navigator or a closing question would
    EXPECT_EQ(table->state(), TableState::Browse);
    // The renamed row now sorts after "bucket", so the result also shows that the table keeps rows
    // ordered by name.
    EXPECT_EQ(namesInOrder(), QStringList({"bucket", "chisel"}));
    EXPECT_FALSE(edit.hasPendingChange());
}

TEST_F(DBEditTest, PendingTextReachesAMoveThatPostsTheRow)
{
    edit.selectAll();
    QTest::keyClicks(&edit, "awl");
    // No explicit post: the edit's pending text must be taken when the move posts the changed row.
    table->next(); // moving away posts a changed row
    EXPECT_EQ(namesInOrder(), QStringList({"awl", "bucket"}));
}

TEST_F(DBEditTest, AValueSetFromCodeIsNoUserEdit)
{
    // setText from code leaves the table in Browse, with no pending change.
    edit.setText(QStringLiteral("from code"));
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_FALSE(edit.hasPendingChange());

    table->edit();
    // A change made through the field is shown by the edit but is not a user edit, so cancel can
    // restore the stored value.
    field("Name")->setAsString(QStringLiteral("hammer"));
    EXPECT_EQ(edit.text(), "hammer");
    EXPECT_FALSE(edit.hasPendingChange());
    table->cancel();
    EXPECT_EQ(edit.text(), "anvil");
}

TEST_F(DBEditTest, EscapeDropsThePendingTextAndCancelShowsTheStoredValue)
{
    QTest::keyClicks(&edit, "zz");
    // Escape restores the stored value and drops the pending text, but the row may still be in
    // Edit, which the later cancel ends.
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "anvil");
    EXPECT_FALSE(edit.hasPendingChange());
    QTest::keyClicks(&edit, "qq");
    table->cancel();
    EXPECT_EQ(edit.text(), "anvil");
    EXPECT_FALSE(edit.hasPendingChange());
}

TEST_F(DBEditTest, TypingIntoAnEmptyTableStartsItsFirstRow)
{
    // Deleting both rows from the first one empties the table, so the edit shows nothing.
    table->first();
    table->deleteRecord();
    table->deleteRecord();
    EXPECT_EQ(edit.text(), "");
    // With no current row, typing starts an insert rather than an edit.
    QTest::keyClicks(&edit, "first");
    EXPECT_EQ(table->state(), TableState::Insert);
    table->post();
    EXPECT_EQ(namesInOrder(), QStringList({"first"}));
}

TEST_F(DBEditTest, ATextTheFieldRefusesStopsThePostAndTheRowStaysInEdit)
{
    DBEdit qty;
    qty.setDataSource(&source);
    qty.setDataField(QStringLiteral("Qty"));
    qty.selectAll();
    // "many" cannot become a number for Qty, so the post throws, the row stays in Edit and the
    // text remains pending for the user to correct.
    QTest::keyClicks(&qty, "many");
    EXPECT_THROW(table->post(), Error);
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_TRUE(qty.hasPendingChange());
    qty.selectAll();
    QTest::keyClicks(&qty, "7");
    table->post();
    EXPECT_EQ(field("Qty")->asInteger(), 7);
}

// The edit stays read-only if it has no valid field, if setReadOnly(true) was called, or if the
// table is closed, whatever setReadOnly says.
TEST_F(DBEditTest, ReadOnlyWithoutAFieldAnOpenTableOrWhenTheWindowSaysSo)
{
    DBEdit other;
    EXPECT_TRUE(other.isReadOnly());
    other.setDataSource(&source);
    // An unknown field name throws and leaves the edit unbound and read-only.
    EXPECT_THROW(other.setDataField(QStringLiteral("NoSuchField")), Error);
    EXPECT_TRUE(other.isReadOnly());
    other.setDataField(QStringLiteral("Price"));
    EXPECT_FALSE(other.isReadOnly());
    other.setReadOnly(true);
    EXPECT_TRUE(other.isReadOnly());
    // Keys typed into a read-only edit must not start an edit.
    QTest::keyClicks(&other, "5");
    EXPECT_EQ(table->state(), TableState::Browse);
    table->close();
    // The closed table keeps the edit read-only even after setReadOnly(false), and the bound edit
    // shows empty text.
    other.setReadOnly(false);
    EXPECT_TRUE(other.isReadOnly());
    EXPECT_TRUE(edit.text().isEmpty());
    table->open();
    EXPECT_EQ(edit.text(), "anvil");
}

TEST_F(DBEditTest, MoneyShowsTwoDecimals)
{
    table->edit();
    field("Price")->setAsFloat(7.5);
    table->post();
    DBEdit price;
    price.setDataSource(&source);
    price.setDataField(QStringLiteral("Price"));
    EXPECT_EQ(price.text(), "7.50");
    // With 0 decimals, 7.5 is shown rounded to "8".
    price.setDecimals(0);
    EXPECT_EQ(price.text(), "8");
}

TEST_F(KitTest, MemoTypesIntoTheFieldOnPost)
{
    addRows({"anvil"});
    DBMemo memo;
    memo.setDataSource(&source);
    memo.setDataField(QStringLiteral("Notes"));
    EXPECT_EQ(memo.toPlainText(), "");
    QSignalSpy states(table.get(), &Table::stateChanged);
    // Return becomes a newline in the memo, so the stored text has two lines after the post.
    QTest::keyClicks(&memo, "line one");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "line two");
    EXPECT_EQ(states.count(), 1);
    table->post();
    EXPECT_EQ(field("Notes")->asString(), "line one\nline two");
    table->edit();
    // Clearing the field from code shows an empty memo and is not a pending change.
    field("Notes")->clear();
    EXPECT_EQ(memo.toPlainText(), "");
    EXPECT_FALSE(memo.hasPendingChange());
    table->cancel();
}

TEST_F(KitTest, CheckBoxStoresAClickAtOnceAndShowsEmptyAsUnchecked)
{
    addRows({"anvil"});
    DBCheckBox box(QStringLiteral("Kept"));
    box.setDataSource(&source);
    box.setDataField(QStringLiteral("Kept"));
    // A null field is shown unchecked.
    EXPECT_FALSE(box.isChecked());
    EXPECT_TRUE(field("Kept")->isNull());
    // A click stores true at once and puts the row in Edit, with nothing pending.
    box.click();
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(field("Kept")->value(), QVariant(true));
    table->post();
    EXPECT_TRUE(box.isChecked());
    table->edit();
    field("Kept")->setAsBoolean(false);
    EXPECT_FALSE(box.isChecked());
    table->cancel();
    // Cancel restores the posted true, so the box is checked again.
    EXPECT_TRUE(box.isChecked());
}

TEST_F(KitTest, ComboBoxMapsShownTextToStoredValue)
{
    addRows({"anvil"});
    DBComboBox combo;
    // Each pair maps a shown text to the stored value, as in "Heavy" shown for "H" stored.
    combo.setMapping({{"Light", "L"}, {"Heavy", "H"}});
    combo.setDataSource(&source);
    combo.setDataField(QStringLiteral("Name"));
    EXPECT_EQ(combo.currentIndex(), -1); // "anvil" is not in the list
    combo.setCurrentIndex(1);
    EXPECT_EQ(table->state(), TableState::Browse); // from code: no edit
    // Only the activated signal, as from a user's pick, writes the mapped value "H" to the field.
    emit combo.activated(1);                       // as a user's pick
    EXPECT_EQ(field("Name")->asString(), "H");
    table->post();
    EXPECT_EQ(combo.currentText(), "Heavy");
}

TEST_F(KitTest, EditableComboBoxKeepsFreeText)
{
    addRows({"anvil"});
    DBComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Prescription", "Non-Prescription", "Supplements"});
    combo.setDataSource(&source);
    combo.setDataField(QStringLiteral("Name"));
    // An editable combo shows a stored value even when it is not one of the list items.
    EXPECT_EQ(combo.currentText(), "anvil");
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), "Herbal");
    EXPECT_EQ(table->state(), TableState::Edit);
    table->post();
    EXPECT_EQ(field("Name")->asString(), "Herbal");
}

// One parseDate input, with the display format it is read against and the expected date, where an
// invalid QDate means it is refused.
struct PivotCase
{
    const char* text;
    const char* format;
    QDate expected;
};

class DatePivotTest : public ::testing::TestWithParam<PivotCase>
{
};

// Two-digit years 00 to 49 become 2000 to 2049, and 50 to 99 become 1950 to 1999; four-digit years
// are kept as typed.
TEST_P(DatePivotTest, TwoDigitYearsFallBetween1950And2049)
{
    const PivotCase& c = GetParam();
    EXPECT_EQ(DBDatePicker::parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format)), c.expected)
        << c.text;
}

// "6/5/24" against MM/dd/yyyy gives 2024-06-05, so single-digit month and day are accepted, while
// month 13 or empty text gives an invalid date.
INSTANTIATE_TEST_SUITE_P(Cases, DatePivotTest,
                         ::testing::Values(PivotCase{"01/02/49", "MM/dd/yyyy", QDate(2049, 1, 2)},
                                           PivotCase{"12/31/50", "MM/dd/yyyy", QDate(1950, 12, 31)},
                                           PivotCase{"06/15/00", "MM/dd/yyyy", QDate(2000, 6, 15)},
                                           PivotCase{"06/15/99", "MM/dd/yyyy", QDate(1999, 6, 15)},
                                           PivotCase{"06/15/1949", "MM/dd/yyyy", QDate(1949, 6, 15)},
                                           PivotCase{"6/5/2024", "MM/dd/yyyy", QDate(2024, 6, 5)},
                                           PivotCase{"6/5/24", "MM/dd/yyyy", QDate(2024, 6, 5)},
                                           PivotCase{"15.06.49", "dd.MM.yyyy", QDate(2049, 6, 15)},
                                           PivotCase{"13/45/2024", "MM/dd/yyyy", QDate()},
                                           PivotCase{"", "MM/dd/yyyy", QDate()}));

TEST_F(KitTest, DatePickerShowsItsFormatKeepsEmptyEmptyAndStoresPicks)
{
    addRows({"anvil", "bucket"});
    DBDatePicker picker;
    picker.setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    picker.setDataSource(&source);
    picker.setDataField(QStringLiteral("Bought"));
    EXPECT_EQ(picker.text(), "");
    // Posting with the date untouched must leave the null date null rather than storing a default.
    table->edit();
    table->post();
    EXPECT_TRUE(field("Bought")->isNull()); // an untouched empty date stays empty

    // "3/4/49" expands to 2049-03-04, and after the post the text is shown again in MM/dd/yyyy as
    // "03/04/2049".
    QTest::keyClicks(&picker, "3/4/49");
    table->post();
    EXPECT_EQ(field("Bought")->asDate(), QDate(2049, 3, 4));
    EXPECT_EQ(picker.text(), "03/04/2049");

    picker.selectAll();
    // Deleting all the text stores null on post.
    QTest::keyClick(&picker, Qt::Key_Delete);
    table->post();
    EXPECT_TRUE(field("Bought")->isNull());

    picker.showCalendar();
    ASSERT_TRUE(picker.calendar());
    // A calendar click acts at once: the row enters Edit and the field holds the date before any
    // post.
    emit picker.calendar()->clicked(QDate(2021, 12, 24));
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(field("Bought")->asDate(), QDate(2021, 12, 24));
    EXPECT_EQ(picker.text(), "12/24/2021");
    table->post();

    picker.selectAll();
    // Text that is not a date makes the post throw, and cancel is needed to leave the table in
    // Browse.
    QTest::keyClicks(&picker, "someday");
    EXPECT_THROW(table->post(), Error);
    table->cancel();
}

} // namespace
