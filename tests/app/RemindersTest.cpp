/*
 * Tests the reminders at two levels: first the plain date rules (when an expiry falls due, and
 * when a birthday or anniversary next comes round), then the window built on them, using rows
 * added to the inventory, coupon and address tables of the fixture's program directory.
 * reminders::dueItems gathers what is due from those tables and reminders::describe words each
 * item. fmReminders lists those lines. fmMain->FormActivate shows the window once, after the
 * backup reminder. The window's check box writes the settings file, and its open button moves the
 * tables to the chosen record. Each window test runs on 15 March 2024, with dates written as
 * M/d/yyyy.
 */
#include "WindowFixture.h"

#include "DueReminders.h"
#include "IniFile.h"
#include "SettingsKeys.h"
#include "scrAddr.h"
#include "scrCoupon.h"
#include "scrInvEdit.h"
#include "scrReminders.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>

using namespace dw;
using namespace dw::test;
using reminders::DueItem;
using reminders::Kind;

namespace {

// An expiry is due when its date lies from today up to and including today plus the window, and
// the result is the day count itself: with a window of 30, offsets 0 and 30 are due, while 31 and
// yesterday (-1) are not.
TEST(DueRemindersTest, ExpiryFallsDueFromTodayToTheLastDayOfItsWindow)
{
    const QDate today(2024, 3, 15);
    const struct
    {
        int offset; // days from today, or none for an empty date
        int window;
        std::optional<int> due;
    } cases[] = {
        {0, 30, 0},
        {30, 30, 30},
        {31, 30, std::nullopt},
        {-1, 30, std::nullopt}, // expired yesterday: too late
        {7, 7, 7},
        {8, 7, std::nullopt},
        {1, 7, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reminders::daysToExpiry(today.addDays(c.offset), today, c.window), c.due)
            << c.offset << " days, window " << c.window;
    // A null date never falls due.
    EXPECT_EQ(reminders::daysToExpiry(QDate(), today, 30), std::nullopt);
}

// nextOccurrence returns today itself when the month and day match, otherwise the first later day
// with them; 29 February becomes 28 February in years without it, so from 1 March 2024 the next
// one is 28 February 2025.
TEST(DueRemindersTest, TheNextBirthdayWrapsIntoTheNewYearAndTakesFebruary28ForFebruary29)
{
    const struct
    {
        QDate date, today, next;
    } cases[] = {
        {QDate(1980, 3, 15), QDate(2024, 3, 15), QDate(2024, 3, 15)}, // today
        {QDate(1980, 3, 14), QDate(2024, 3, 15), QDate(2025, 3, 14)}, // yesterday: next year
        {QDate(1975, 1, 5), QDate(2023, 12, 28), QDate(2024, 1, 5)},  // over the year's end
        {QDate(1975, 12, 31), QDate(2023, 12, 31), QDate(2023, 12, 31)},
        {QDate(2000, 2, 29), QDate(2023, 2, 20), QDate(2023, 2, 28)}, // no 29th this year
        {QDate(2000, 2, 29), QDate(2024, 2, 20), QDate(2024, 2, 29)}, // a leap year has it
        {QDate(2000, 2, 29), QDate(2023, 3, 1), QDate(2024, 2, 29)},
        {QDate(2000, 2, 29), QDate(2024, 3, 1), QDate(2025, 2, 28)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reminders::nextOccurrence(c.date, c.today), c.next)
            << c.date.toString(Qt::ISODate).toStdString() << " from "
            << c.today.toString(Qt::ISODate).toStdString();
}

// Today is 15 March 2024 in the window fixture.
class RemindersTest : public WindowTest
{
protected:
    void addItem(const QString& item, const QVariant& warrantyEnds)
    {
        // The warranty end goes into the field spelled "WarrandyDate"; a null QVariant leaves the
        // item with no date at all.
        addRow(data().tbHomeInv, {{"Item", item}, {"WarrandyDate", warrantyEnds}});
    }
    void addCoupon(const QString& item, const QVariant& expires)
    {
        addRow(data().tbCoupon, {{"CouponItem", item}, {"ExpireDate", expires}});
    }
    void addPerson(const QString& first, const QString& last, const QVariant& birth, bool card,
                   const QVariant& anniversary = {}, bool anniversaryCard = false)
    {
        addRow(data().tbAddr, {{"FirstName", first},
                               {"LastName", last},
                               {"BirthDate", birth},
                               {"SendCard", card},
                               {"Anniv", anniversary},
                               {"SendAnniv", anniversaryCard}});
    }
    // Offsets count from the fixture's fixed today, so in(7) is 22 March 2024.
    QDate in(int days) const { return today().addDays(days); }

    QStringList shownLines() const
    {
        QStringList lines;
        for (int i = 0; i < fmReminders->lbReminders->count(); ++i)
            lines << fmReminders->lbReminders->item(i)->text();
        return lines;
    }

    // A fresh IniFile on each call, so every read sees what the window last wrote to disk.
    IniFile ini() const { return IniFile(settings::filePath(program->path())); }
};

// The rows on either side of each cut-off show the windows the expected list bears out: items at
// 30 days stay and at 31 drop, coupons at 7 stay and at 8 drop, birthdays at 14 stay and at 15
// drop; past dates, empty dates and people without the card flag drop out as well.
TEST_F(RemindersTest, WhatIsDueComesFromTheTablesSoonestFirst)
{
    addItem("Dishwasher", in(0));
    addItem("Television", in(30));
    addItem("Fridge", in(31));
    addItem("Old radio", in(-1));
    addItem("No warranty", QVariant());
    addCoupon("Coffee", in(7));
    addCoupon("Tea", in(8));
    addPerson("Ann", "Lee", QDate(1970, 3, 29), true);                // 14 days
    addPerson("Bob", "Ray", QDate(1970, 3, 30), true);                // 15 days
    addPerson("Cy", "Dunn", QDate(1970, 3, 20), false);               // no card to send
    addPerson("Di", "Fox", QDate(), false, QDate(1999, 3, 16), true); // anniversary tomorrow

    // A birthday counts from its next occurrence, so Ann's 29 March is 14 days away whatever the
    // birth year.
    const QList<DueItem> due = reminders::dueItems(program->path(), today());
    QStringList got;
    for (const DueItem& item : due)
        got << reminders::describe(item);
    // Items from all three tables merge into one list ordered by days left, and each line gives
    // the date in the fixture's short format followed by "today", "tomorrow" or "in N days".
    EXPECT_EQ(got, (QStringList{
                       "Warranty of Dishwasher expires on 3/15/2024 (today)",
                       "Anniversary of Di Fox on 3/16/2024 (tomorrow): send a card",
                       "Coupon for Coffee expires on 3/22/2024 (in 7 days)",
                       "Birthday of Ann Lee on 3/29/2024 (in 14 days): send a card",
                       "Warranty of Television expires on 4/14/2024 (in 30 days)",
                   }));
}

// Shows the reminders window's state whenever a message box is shown.
class WatchingDialogs : public ScriptedDialogs
{
public:
    // The visibility is recorded before handing on, so the scripted answer is still given and the
    // list holds one entry per message box, in the order they appeared.
    Answer message(QWidget* parent, const MessageRequest& request) override
    {
        remindersVisibleAtMessage << (fmReminders && fmReminders->isVisible());
        return ScriptedDialogs::message(parent, request);
    }
    QList<bool> remindersVisibleAtMessage;
};

TEST_F(RemindersTest, TheFirstActivationShowsThemAfterTheBackupReminder)
{
    dialogs.reset();
    // The raw pointer stays usable after ownership moves into dialogs, so the test can still read
    // what was recorded.
    auto watching = std::make_unique<WatchingDialogs>();
    WatchingDialogs* watch = watching.get();
    dialogs = std::move(watching);
    // A last backup eight days back makes activation raise exactly one message, the backup
    // reminder.
    ini().writeText("BackupSettings", "LastBackup", Clock::formatDate(in(-8)));
    addCoupon("Coffee", in(2));

    fmMain->FormActivate();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastText().startsWith("Backup Overdure"));
    // The reminders window was still hidden while the backup message was up, so it comes only
    // after that message.
    EXPECT_EQ(watch->remindersVisibleAtMessage, QList<bool>{false});
    ASSERT_TRUE(fmReminders->isVisible());
    EXPECT_EQ(fmReminders->windowTitle(), "Reminders");
    EXPECT_EQ(shownLines(), QStringList{"Coupon for Coffee expires on 3/17/2024 (in 2 days)"});

    // Later activations only refresh.
    fmReminders->hide();
    // A second activation must not show the hidden window again.
    fmMain->FormActivate();
    EXPECT_FALSE(fmReminders->isVisible());
}

TEST_F(RemindersTest, NothingDueShowsNothing)
{
    // Eight days is past the coupon window, so nothing is due and neither the window nor any
    // message appears.
    addCoupon("Tea", in(8));
    fmMain->FormActivate();
    EXPECT_TRUE(fmMain->cbStartup);
    EXPECT_FALSE(fmReminders->isVisible());
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

TEST_F(RemindersTest, DoNotShowAgainTodayIsKeptInDwellIniAndHoldsForThatDayOnly)
{
    // The rest of the file stays as it was, byte for byte.
    const QByteArray before =
        "; kept as written\r\n[Form Position]\r\nTop=0x64\r\nLeft=12\r\n\r\n[Other]\r\nx = 1\r\n";
    {
        // The content written mixes a leading comment, CRLF line ends, a hexadecimal value and
        // spaces around "=", so any rewrite of the existing lines would change the bytes.
        QFile file(settings::filePath(program->path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    addItem("Dishwasher", in(3));
    ASSERT_TRUE(fmReminders->showDue(program->path()));
    EXPECT_EQ(fmReminders->cbNotToday->text(), "Do not show again today");
    fmReminders->cbNotToday->click();
    // The day is stored in ISO form, whatever short date format the fixture sets.
    EXPECT_EQ(ini().readText("Reminders", "NotShownOn", "<missing>"), "2024-03-15");
    QFile file(settings::filePath(program->path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The new section only follows the existing text, which survives as an exact prefix.
    EXPECT_TRUE(file.readAll().startsWith(before));
    file.close();
    fmReminders->btnClose->click();
    EXPECT_FALSE(fmReminders->isVisible());

    // The next start the same day: not shown.
    EXPECT_FALSE(fmReminders->showDue(program->path()));
    // showDue returned false while the stored day equals today, and activation then shows nothing
    // either.
    fmMain->FormActivate();
    EXPECT_FALSE(fmReminders->isVisible());

    // The next day it shows again, the box cleared; unticking it forgets the day.
    Clock::setToday(in(1));
    ASSERT_TRUE(fmReminders->showDue(program->path()));
    EXPECT_FALSE(fmReminders->cbNotToday->isChecked());
    // Ticking and then unticking stores an empty value rather than keeping the day, so showDue on
    // the same day shows the window again.
    fmReminders->cbNotToday->click();
    fmReminders->cbNotToday->click();
    EXPECT_EQ(ini().readText("Reminders", "NotShownOn", "<missing>"), "");
    EXPECT_TRUE(fmReminders->showDue(program->path()));
}

TEST_F(RemindersTest, ALineOpensItsRecordInItsWindow)
{
    // The due order is Dishwasher in 3 days, Coffee in 5, Ann on 25 March in 10, and Television in
    // 20. Bread at 30 days is past the coupon window, and Zed's next birthday is months away,
    // which leaves four lines.
    addItem("Television", in(20));
    addItem("Dishwasher", in(3));
    addCoupon("Bread", in(30));
    addCoupon("Coffee", in(5));
    addPerson("Zed", "Young", QDate(1980, 1, 1), true);
    addPerson("Ann", "Lee", QDate(1970, 3, 25), true);
    // Each table starts at its first record, so reaching the right record is the open button's
    // work.
    for (Table* t : {data().tbHomeInv, data().tbCoupon, data().tbAddr})
        t->first();
    ASSERT_TRUE(fmReminders->showDue(program->path()));
    ASSERT_EQ(shownLines().size(), 4);

    const struct
    {
        int row;
        QWidget* window;
        Table* table;
        const char* field;
        const char* expected;
    } cases[] = {
        {0, fmInvenEdit, data().tbHomeInv, "Item", "Dishwasher"},
        {1, fmCoupon, data().tbCoupon, "CouponItem", "Coffee"},
        {2, fmAddr, data().tbAddr, "FirstName", "Ann"},
        {3, fmInvenEdit, data().tbHomeInv, "Item", "Television"},
    };
    for (const auto& c : cases) {
        // Hiding the window first makes the visibility check prove that this click opened it.
        c.window->hide();
        fmReminders->lbReminders->setCurrentRow(c.row);
        fmReminders->btnOpen->click();
        EXPECT_TRUE(c.window->isVisible()) << c.row;
        EXPECT_EQ(c.table->fieldByName(c.field)->asString(), c.expected) << c.row;
    }
    // Opening an address switches the address window to the page that holds the date fields.
    EXPECT_EQ(fmAddr->PageControl1->currentWidget(), fmAddr->tsAdditionalData); // where the dates are

    // A record deleted meanwhile is said to be gone.
    data().tbCoupon->deleteRecord();
    // The coupon table's current record is still Coffee from the second case, so the delete above
    // removed the very record that row 1 points at.
    fmReminders->lbReminders->setCurrentRow(1);
    fmReminders->btnOpen->click();
    // The message names the item and gives both deletion and a filter as possible reasons it
    // cannot be found.
    EXPECT_EQ(
        dialogs->lastText(),
        "Coffee is not in the coupon organizer as it is shown now: it was deleted, or a filter hides it.");
}

} // namespace
