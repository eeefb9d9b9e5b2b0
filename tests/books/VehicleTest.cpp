/*
 * Tests the vehicle browse window, the vehicle editor and its history page against the data
 * module's vehicle, history, lookup and option tables. Each test builds its rows with the
 * fixture's helpers, drives the widgets with clicks, key clicks and navigator presses, then checks
 * both the widgets and the tables' state and stored rows. The fixture's dialogs object records
 * every message box and returns queued answers, so an empty message list means nothing was asked
 * or refused. The editor keeps the history table filtered to the current vehicle, and the tests
 * rely on that link throughout.
 */
#include "AccountsVehiclesFixture.h"

#include "engine/Messages.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBMemo.h"
#include "kit/PictureButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using VehicleTest = AccountsVehiclesTest;

// Covers the browse layout, the grid columns, moving the table cursor by selecting a grid row, the
// two ways into the editor, and the Close button.
TEST_F(VehicleTest, BrowseWindowListsTheVehiclesAndOpensTheEditorOnTheCurrentOne)
{
    EXPECT_EQ(browse->objectName(), "fmVehicle");
    EXPECT_EQ(browse->windowTitle(), "Vehicle Information/Maintenance");
    EXPECT_EQ(browse->LMDSpeedButton2->caption(), "Edit");
    EXPECT_EQ(browse->LMDSpeedButton2->toolTip(), "Edit the currently selected record");
    EXPECT_EQ(browse->LMDSpeedButton1->caption(), "Close");
    EXPECT_EQ(browse->wwDBGrid1->dataSource(), dm->dsVehicle);
    EXPECT_FALSE(browse->wwDBGrid1->isReadOnly());
    EXPECT_EQ(fieldsOf(browse->wwDBGrid1),
              (QStringList{"VIN", "DESC", "YEAR", "MAKE", "MODEL", "DTPURCH", "PLACE", "ORIGODE", "COST",
                           "CONDITION", "COLOR", "STYLE", "IPOLICY"}));
    // Titles are compared position by position with the field list above, so "VIN" pairs with the
    // first title and "IPOLICY" with the last.
    EXPECT_EQ(titles(browse->wwDBGrid1),
              (QStringList{"Vechicle ID", "Description of Vehicle", "Year", "Make", "Model", "Date Purch",
                           "Place of Purchase", "Original ODE", "Cost", "Condition", "Color", "Style",
                           "Insurance Policy"}));

    // With two vehicles, grid row 1 holds JH4KA, as the VIN check below confirms; selecting that
    // row must move tbVehicle's cursor, since the check reads the table and not the grid.
    addVehicle("1FTRX", "Pickup");
    addVehicle("JH4KA", "Sedan");
    browse->show();
    // Column 1 is used only to pick a cell; any column of row 1 selects the same record.
    const QModelIndex second = browse->wwDBGrid1->model()->index(1, 1);
    browse->wwDBGrid1->setCurrentIndex(second);
    EXPECT_EQ(dm->tbVehicle->fieldByName("VIN")->asString(), "JH4KA");

    // Double click opens the editor, modeless, on the vehicle the grid shows.
    emit browse->wwDBGrid1->doubleClicked(second);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(editor->dbeVehID->text(), "JH4KA");
    EXPECT_EQ(editor->dbeVehDesc->text(), "Sedan");
    // Closing the editor here lets the Edit button show that it opens the window again on its own.
    editor->close();
    EXPECT_FALSE(editor->isVisible());

    browse->LMDSpeedButton2->click();
    EXPECT_TRUE(editor->isVisible());
    // Because the editor is not modal, the browse window stays visible behind it.
    EXPECT_TRUE(browse->isVisible());
    browse->LMDSpeedButton1->click();
    EXPECT_FALSE(browse->isVisible());
    // Nothing in the whole flow may raise a message box.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// One expected binding: the widget's object name, the table field it edits, the text of the label
// buddied to it, and its tooltip.
struct Control
{
    const char* name;
    // Looked up by name in the data set of the page's data source.
    const char* field;
    const char* label;
    const char* hint;
};

TEST_F(VehicleTest, EditorPagesBindEveryControlToItsFieldWithLabelAndHint)
{
    EXPECT_EQ(editor->objectName(), "fmVehEdit");
    EXPECT_EQ(editor->windowTitle(), "Vehicle Edit");
    EXPECT_EQ(editor->wwDBNavigator2->dataSource(), dm->dsVehicle);
    // QList equality checks the button order as well as the set.
    EXPECT_EQ(editor->wwDBNavigator2->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::PriorTen, NavButton::Prior, NavButton::Next,
                                NavButton::NextTen, NavButton::Last, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh}));
    const QStringList topHints = hintsOf(editor->wwDBNavigator2);
    // Indices 1 and 4 are the positions of PriorTen and NextTen in the button list above.
    EXPECT_EQ(topHints.value(1), "Move backward 10 records");
    EXPECT_EQ(topHints.value(4), "Move forward 10 records");
    EXPECT_EQ(topHints.last(), "Close");
    EXPECT_EQ(editor->wwDBNavigator2Button->objectName(), "wwDBNavigator2Button");
    EXPECT_EQ(editor->wwDBNavigator2Button->size(), QSize(25, 25));

    // An ASSERT, because reading tabText(1) makes no sense with fewer than two pages.
    ASSERT_EQ(editor->PageControl1->count(), 2);
    EXPECT_EQ(editor->PageControl1->tabText(0), " Basic Data ");
    EXPECT_EQ(editor->PageControl1->tabText(1), " Vehicle History ");
    // A new editor opens on the first page; a later test shows it keeps whatever page it was
    // closed on.
    EXPECT_EQ(editor->PageControl1->currentIndex(), 0);
    EXPECT_EQ(editor->grpPurchase->title(), " Purchase Data ");

    EXPECT_EQ(editor->navHistory->dataSource(), dm->dsVehHist);
    EXPECT_EQ(editor->navHistory->buttons(),
              (QList<NavButton>{NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh}));
    EXPECT_EQ(hintsOf(editor->navHistory).last(), "Bookmark current record");
    EXPECT_EQ(editor->wwDBGrid1->dataSource(), dm->dsVehHist);
    EXPECT_EQ(fieldsOf(editor->wwDBGrid1), (QStringList{"Category", "Desc", "Date", "ODE", "Cost"}));
    EXPECT_EQ(titles(editor->wwDBGrid1),
              (QStringList{"Category", "Description of item", "Date occurred", "ODE", "Total Cost"}));

    // The twelve controls of the Basic Data page, all bound to the vehicle source.
    const Control vehicle[] = {
        {"dbeVehID", "VIN", "Vehicle ID:", "Vehicle ID Number"},
        {"dbeVehDesc", "DESC", "Description:", "Description"},
        {"dbeVehYear", "YEAR", "Model Year:", "Year"},
        {"dbeVehMake", "MAKE", "Make:", "Make"},
        {"dbeVehModel", "MODEL", "Model:", "Model"},
        {"dbeVehStyle", "STYLE", "Style:", "Style"},
        {"dbeVehColor", "COLOR", "Color:", "Color"},
        {"dbeVehIPolicy", "IPOLICY", "Ins Policy:", "Insurance Policy"},
        {"dbeVehDtPurch", "DTPURCH", "Date:", "Date Purchased"},
        {"dbeVehPlace", "PLACE", "Place:", "Vehicle purchased from"},
        {"dbeVehCost", "COST", "Cost:", "Original Cost"},
        {"dbeVehODE", "ORIGODE", "ODE:", "Original ODE"},
    };
    // The six controls of the Vehicle History page, all bound to the history source.
    const Control history[] = {
        {"dbeVHDate", "Date", "Date:", "Date of Service"},
        {"dbeVHODE", "ODE", "ODE:", "ODE"},
        {"dbeVHDesc", "Desc", "Description:", "Description of item"},
        {"dbeVHCost", "Cost", "Cost:", "Cost"},
        {"dbeVHCategory", "Category", "Category:", "Category"},
        {"dbeVHNotes", "Notes", "Additional notes or comments:", "Other additional notes"},
    };
    // Searches only the given page, so a control placed on the other page fails. An ASSERT inside
    // the lambda returns from the lambda alone, so the loop goes on with the next control.
    auto check = [this](const Control& c, QWidget* page, DataSource* source) {
        SCOPED_TRACE(c.name);
        auto* widget = page->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        auto* control = dynamic_cast<DataControl*>(widget);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->dataSource(), source);
        // Compares Field pointers, so the control must hold the very field object that the data
        // set returns for that name.
        EXPECT_EQ(control->field(), source->dataSet()->fieldByName(c.field));
        EXPECT_EQ(widget->toolTip(), c.hint);
        // Collects every label on the page whose buddy is this widget; expecting exactly one text
        // rules out both a missing label and a duplicate.
        QStringList labels;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->buddy() == widget)
                labels << label->text();
        EXPECT_EQ(labels, QStringList{c.label});
    };
    for (const Control& c : vehicle)
        check(c, editor->tsBasicData, dm->dsVehicle);
    for (const Control& c : history)
        check(c, editor->tsVehicleHistory, dm->dsVehHist);
    // The purchase date sits inside the Purchase Data group, the insurance policy outside it.
    EXPECT_TRUE(editor->grpPurchase->isAncestorOf(editor->dbeVehDtPurch));
    EXPECT_FALSE(editor->grpPurchase->isAncestorOf(editor->dbeVehIPolicy));
    // The condition is entered in the browse grid only.
    EXPECT_FALSE(editor->findChild<QWidget*>("dbeVehCondition"));
    EXPECT_EQ(editor->lblNotes->frameShadow(), QFrame::Sunken);

    // One lookup combo with the data source it looks up in, the key field there, and the caption
    // of its lookup dialog.
    struct Lookup
    {
        DBLookupCombo* combo;
        DataSource* source;
        const char* field;
        const char* caption;
    };
    for (const Lookup& l :
         {Lookup{editor->dbeVehIPolicy, dm->dsAccounts, "POLICY", "Insurance Policy Lookup"},
          Lookup{editor->dbeVehPlace, dm->dsPlace, "PLACE", "Place of Purchse Lookup"},
          Lookup{editor->dbeVHCategory, dm->dsCategory, "Category", "Category Lookup"}}) {
        SCOPED_TRACE(l.caption);
        EXPECT_EQ(l.combo->lookupSource(), l.source);
        EXPECT_EQ(l.combo->lookupField(), l.field);
        EXPECT_EQ(l.combo->dialogCaption(), l.caption);
    }
    // Both date pickers share the month/day/year format; the next test checks how stored dates
    // render.
    for (DBDatePicker* date : {editor->dbeVehDtPurch, editor->dbeVHDate})
        EXPECT_EQ(date->displayFormat(), "MM/dd/yyyy");
}

TEST_F(VehicleTest, DatesShowAsMonthDayYear)
{
    // addRow writes the vehicle straight to the table so that DTPURCH can be set.
    addRow(dm->tbVehicle, {{"VIN", "1FTRX"}, {"DTPURCH", QDate(2019, 4, 7)}});
    addHistory("Oil change");
    // The entry made by addHistory is edited and posted so the date picker shows a stored value.
    dm->tbVehHist->edit();
    dm->tbVehHist->fieldByName("Date")->setAsDate(QDate(2023, 11, 2));
    dm->tbVehHist->post();
    // The 7 April 2019 shows month first with a leading zero, as "04/07/2019"; likewise 2 November
    // 2023 becomes "11/02/2023".
    EXPECT_EQ(editor->dbeVehDtPurch->text(), "04/07/2019");
    EXPECT_EQ(editor->dbeVHDate->text(), "11/02/2023");
}

// Checks that both lookup buttons open the same lookup maintenance window, each time pointed at a
// different table.
TEST_F(VehicleTest, LookupButtonsOpenTheMaintenanceWindowOnPlacesAndCategories)
{
    editor->show();
    editor->btnPlaceLookup->click();
    EXPECT_TRUE(lookupMaint->isVisible());
    EXPECT_EQ(lookupMaint->windowTitle(), "Place Lookup Table Maintenance");
    EXPECT_EQ(lookupMaint->dbGrid->dataSource(), dm->dsPlace);
    EXPECT_EQ(lookupMaint->dbNav->dataSource(), dm->dsPlace);
    EXPECT_EQ(editor->btnPlaceLookup->size(), QSize(21, 21));

    // The window is not closed in between; the second click re-points its title, grid and
    // navigator to the category source.
    editor->btnCategoryLookup->click();
    EXPECT_EQ(lookupMaint->windowTitle(), "Category Lookup Table Maintenance");
    EXPECT_EQ(lookupMaint->dbGrid->dataSource(), dm->dsCategory);
    EXPECT_EQ(lookupMaint->dbNav->dataSource(), dm->dsCategory);
}

// Each history entry takes the current vehicle's ID from the link and the next number of the one
// counter that all vehicles share; the list follows the current vehicle.
TEST_F(VehicleTest, HistoryEntriesAreNumberedAcrossVehiclesAndFollowTheCurrentVehicle)
{
    // The third vehicle never gets an entry, so the last checks can see an empty history.
    addVehicle("1FTRX", "Pickup");
    addVehicle("JH4KA", "Sedan");
    addVehicle("WVWZZ", "Camper");
    editor->show();
    // Switches to the history page, where the entry controls receive the key clicks.
    editor->PageControl1->setCurrentIndex(1);
    // Insert, type the description, Post; the ASSERT reports the text of any message box that the
    // post raised.
    auto enter = [this](const char* desc) {
        press(editor->navHistory, NavButton::Insert);
        QTest::keyClicks(editor->dbeVHDesc, desc);
        press(editor->navHistory, NavButton::Post);
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastText().toStdString();
    };

    // Entries are numbered 1 and 2 for 1FTRX, 3 for JH4KA and 4 for 1FTRX again, because the
    // counter runs across vehicles.
    gotoVehicle("1FTRX");
    enter("Oil change");
    enter("New tires");
    gotoVehicle("JH4KA");
    enter("Inspection");
    gotoVehicle("1FTRX");
    enter("Brake pads");

    // Only 1FTRX's three entries are listed, in the order they were entered.
    EXPECT_EQ(columnTexts(editor->wwDBGrid1, 1), (QStringList{"Oil change", "New tires", "Brake pads"}));
    EXPECT_EQ(dm->tbVehHist->fieldByName("VIN")->asString(), "1FTRX");
    // After four entries, the current (last posted) entry carries RecNo 4 and the options counter
    // reads the same 4.
    EXPECT_EQ(dm->tbVehHist->fieldByName("RecNo")->asInteger(), 4);
    EXPECT_EQ(dm->tbOptions->fieldByName("NextVehMaint")->asInteger(), 4);

    // Moving the vehicle with the top navigator refilters the history to JH4KA's single entry,
    // number 3.
    press(editor->wwDBNavigator2, NavButton::Next);
    EXPECT_EQ(editor->dbeVehID->text(), "JH4KA");
    EXPECT_EQ(columnTexts(editor->wwDBGrid1, 1), QStringList{"Inspection"});
    EXPECT_EQ(dm->tbVehHist->fieldByName("RecNo")->asInteger(), 3);
    EXPECT_EQ(editor->dbeVHDesc->text(), "Inspection");

    // With no entries, the description control is blank and Delete is disabled because there is
    // nothing to delete.
    press(editor->wwDBNavigator2, NavButton::Next);
    EXPECT_EQ(editor->dbeVehID->text(), "WVWZZ");
    EXPECT_TRUE(columnTexts(editor->wwDBGrid1, 1).isEmpty());
    EXPECT_EQ(editor->dbeVHDesc->text(), "");
    EXPECT_FALSE(editor->navHistory->button(NavButton::Delete)->isEnabled());
}

// Checks that the bookmark button next to the history navigator posts a pending entry the same way
// Post does.
TEST_F(VehicleTest, TheBookmarkButtonStoresTheEntryAsPostDoes)
{
    addVehicle("1FTRX");
    editor->show();
    editor->PageControl1->setCurrentIndex(1);
    // Nothing is pending yet, so the button is disabled.
    EXPECT_FALSE(editor->navHistoryBookmark->isEnabled());
    press(editor->navHistory, NavButton::Insert);
    QTest::keyClicks(editor->dbeVHDesc, "Oil change");
    QTest::keyClicks(editor->dbeVHCost, "39.5");
    // An ASSERT, since a click on a disabled button would do nothing and the checks after it would
    // mislead.
    ASSERT_TRUE(editor->navHistoryBookmark->isEnabled());
    editor->navHistoryBookmark->click();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dm->tbVehHist->state(), TableState::Browse);
    EXPECT_EQ(historyStoredUnder("1FTRX"), 1);
    // The typed "39.5" is stored as the float 39.5.
    EXPECT_EQ(dm->tbVehHist->fieldByName("Cost")->asFloat(), 39.5);

    // Like the post button, it is available only while an entry is pending.
    EXPECT_FALSE(editor->navHistoryBookmark->isEnabled());
    // Edit makes an entry pending again, which enables the button.
    press(editor->navHistory, NavButton::Edit);
    EXPECT_TRUE(editor->navHistoryBookmark->isEnabled());
}

// Checks that renaming a vehicle to an existing ID is refused and that its history stays where it
// was.
TEST_F(VehicleTest, ATakenVehicleIdIsRefusedAndTheVehicleStaysInEditWithItsHistory)
{
    addVehicle("1FTRX", "Pickup");
    addHistory("Oil change");
    addVehicle("JH4KA", "Sedan");
    gotoVehicle("1FTRX");
    editor->show();
    // Selecting all makes the typed text replace the old ID instead of adding to it.
    editor->dbeVehID->selectAll();
    QTest::keyClicks(editor->dbeVehID, "JH4KA");
    press(editor->wwDBNavigator2, NavButton::Post);
    // Exactly one message box appears, with the key-violation text.
    EXPECT_EQ(dialogs.texts(), QStringList{msg::KeyViolation});
    // The post failed, so the table stays in Edit and the control still shows the rejected ID.
    EXPECT_EQ(dm->tbVehicle->state(), TableState::Edit);
    EXPECT_EQ(editor->dbeVehID->text(), "JH4KA");
    // The entry was not moved to the ID that was refused.
    EXPECT_EQ(historyStoredUnder("1FTRX"), 1);
    EXPECT_EQ(historyStoredUnder("JH4KA"), 0);

    // Cancelling brings back the stored ID, and the history grid follows it back to 1FTRX's entry.
    press(editor->wwDBNavigator2, NavButton::Cancel);
    EXPECT_EQ(editor->dbeVehID->text(), "1FTRX");
    EXPECT_EQ(columnTexts(editor->wwDBGrid1, 1), QStringList{"Oil change"});
}

// A vehicle's history hangs on its ID: a new ID takes the history along, and a vehicle deleted takes
// its history with it, so that a later vehicle under the same ID starts without one.
TEST_F(VehicleTest, HistoryFollowsARenamedVehicleAndGoesWithADeletedOne)
{
    // 1FTRX gets two entries and JH4KA one, so the counts below show which vehicle's entries
    // moved.
    addVehicle("1FTRX", "Pickup");
    addHistory("Oil change");
    addHistory("New tires");
    addVehicle("JH4KA", "Sedan");
    addHistory("Inspection");
    gotoVehicle("1FTRX");
    editor->show();
    editor->dbeVehID->selectAll();
    // After selectAll the typed ID replaces 1FTRX completely.
    QTest::keyClicks(editor->dbeVehID, "1FTRX-2019");
    press(editor->wwDBNavigator2, NavButton::Post);
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastText().toStdString();
    // Both stored entries moved from the old ID to the new one, and the grid still lists them.
    EXPECT_EQ(historyStoredUnder("1FTRX"), 0);
    EXPECT_EQ(historyStoredUnder("1FTRX-2019"), 2);
    EXPECT_EQ(columnTexts(editor->wwDBGrid1, 1), (QStringList{"Oil change", "New tires"}));

    // Renaming in the browse grid carries the history the same way.
    browse->show();
    QAbstractItemModel* grid = browse->wwDBGrid1->model();
    // The row is found by its text in column 0 rather than assumed from the insertion order.
    const int sedanRow = columnTexts(browse->wwDBGrid1, 0).indexOf("JH4KA");
    ASSERT_GE(sedanRow, 0);
    // Making JH4KA current first ensures the post below stores that record.
    browse->wwDBGrid1->setCurrentIndex(grid->index(sedanRow, 0));
    ASSERT_TRUE(grid->setData(grid->index(sedanRow, 0), "JH4KA-2021"));
    // Posted on the table itself, not through a navigator.
    dm->tbVehicle->post();
    EXPECT_EQ(historyStoredUnder("JH4KA"), 0);
    EXPECT_EQ(historyStoredUnder("JH4KA-2021"), 1);

    // Deleting asks first; No keeps vehicle and history.
    gotoVehicle("1FTRX-2019");
    // The queued No answers the delete question, so the vehicle and its two entries remain.
    dialogs.setNextAnswer(Answer::No);
    press(editor->wwDBNavigator2, NavButton::Delete);
    EXPECT_EQ(historyStoredUnder("1FTRX-2019"), 2);
    dialogs.setNextAnswer(Answer::Yes);
    press(editor->wwDBNavigator2, NavButton::Delete);
    // Each press asked the same question once.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Delete record?", "Delete record?"}));
    // Yes removes the vehicle's two entries; the other vehicle's entry is untouched.
    EXPECT_EQ(historyStoredUnder("1FTRX-2019"), 0);
    EXPECT_EQ(historyStoredUnder("JH4KA-2021"), 1);

    // A new vehicle under the deleted ID starts with an empty history grid.
    addVehicle("1FTRX-2019", "Another pickup");
    EXPECT_TRUE(columnTexts(editor->wwDBGrid1, 1).isEmpty());
}

// One closing scenario: what is pending before the close button is clicked, the answers queued for
// it, the questions expected in order, whether the editor hides, the states of both tables
// afterwards, and what stays stored once leftovers are cancelled.
struct CloseCase
{
    const char* what;
    // The vehicle description has been typed into but not posted.
    bool vehiclePending;
    // A history entry has been inserted and typed into but not posted.
    bool historyPending;
    // Queued in order; each question takes the next answer.
    QList<Answer> answers;
    QStringList questions;
    // True when the editor must no longer be visible.
    bool closes;
    TableState vehicleAfter;
    TableState historyAfter;
    const char* storedDesc; // the vehicle's stored description afterwards
    int storedEntries;      // its stored history entries afterwards
};

TEST_F(VehicleTest, ClosingAsksForTheVehicleThenItsHistoryAndTheLastAnswerDecides)
{
    // The expected texts come from the editor's own constants, so each case only has to name which
    // question is asked.
    const QString vehicleQ = TfmVehEdit::SaveVehicleQuestion;
    const QString historyQ = TfmVehEdit::SaveHistoryQuestion;
    const auto Browse = TableState::Browse, Edit = TableState::Edit, Insert = TableState::Insert;
    // Worked example "both, Cancel then Yes": Cancel leaves the vehicle in Edit, yet Yes to the
    // history posts Brake pads and the editor closes, because the last answer decides. The cleanup
    // then cancels the vehicle edit, so the stored description stays Pickup while the stored
    // entries rise to 2.
    const CloseCase cases[] = {
        {"nothing pending", false, false, {}, {}, true, Browse, Browse, "Pickup", 1},
        {"vehicle Yes", true, false, {Answer::Yes}, {vehicleQ}, true, Browse, Browse, "Pickup truck", 1},
        {"vehicle No", true, false, {Answer::No}, {vehicleQ}, true, Browse, Browse, "Pickup", 1},
        {"vehicle Cancel", true, false, {Answer::Cancel}, {vehicleQ}, false, Edit, Browse, "Pickup", 1},
        {"history Yes", false, true, {Answer::Yes}, {historyQ}, true, Browse, Browse, "Pickup", 2},
        {"history Cancel", false, true, {Answer::Cancel}, {historyQ}, false, Browse, Insert, "Pickup", 1},
        {"both, Cancel then Yes",
         true,
         true,
         {Answer::Cancel, Answer::Yes},
         {vehicleQ, historyQ},
         true,
         Edit,
         Browse,
         "Pickup",
         2},
        {"both, Yes then Cancel",
         true,
         true,
         {Answer::Yes, Answer::Cancel},
         {vehicleQ, historyQ},
         false,
         Browse,
         Insert,
         "Pickup truck",
         1},
        {"both, No then No",
         true,
         true,
         {Answer::No, Answer::No},
         {vehicleQ, historyQ},
         true,
         Browse,
         Browse,
         "Pickup",
         1},
    };
    // Each case starts from one vehicle, Pickup, with one stored entry.
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Deletes from the first record until the table is empty.
        dm->tbVehicle->first();
        while (!dm->tbVehicle->isEmpty())
            dm->tbVehicle->deleteRecord();
        addVehicle("1FTRX", "Pickup");
        addHistory("Oil change");
        // Clears the previous case's questions so texts() holds only this case's questions.
        dialogs.clear();
        editor->show();
        if (c.vehiclePending) {
            // end(false) puts the cursor after the text without selecting it, so " truck" is
            // appended to give "Pickup truck", and typing puts the table into Edit.
            editor->dbeVehDesc->end(false);
            QTest::keyClicks(editor->dbeVehDesc, " truck");
            ASSERT_EQ(dm->tbVehicle->state(), TableState::Edit);
        }
        if (c.historyPending) {
            press(editor->navHistory, NavButton::Insert);
            QTest::keyClicks(editor->dbeVHDesc, "Brake pads");
        }
        // The answers must be queued before the click, because the questions are asked during it.
        for (Answer a : c.answers)
            dialogs.setNextAnswer(a);
        editor->wwDBNavigator2Button->click();

        EXPECT_EQ(dialogs.texts(), c.questions);
        EXPECT_EQ(editor->isVisible(), !c.closes);
        EXPECT_EQ(dm->tbVehicle->state(), c.vehicleAfter);
        EXPECT_EQ(dm->tbVehHist->state(), c.historyAfter);
        // Leftover pending edits are cancelled so the refresh below reads only what was stored.
        if (dm->tbVehHist->isEditing())
            dm->tbVehHist->cancel();
        if (dm->tbVehicle->isEditing())
            dm->tbVehicle->cancel();
        // Re-reads the record so DESC shows the stored value, not the typed one.
        dm->tbVehicle->refresh();
        EXPECT_EQ(dm->tbVehicle->fieldByName("DESC")->asString(), c.storedDesc);
        EXPECT_EQ(historyStoredUnder("1FTRX"), c.storedEntries);
    }
}

// Checks that closing and reopening the editor keeps its current page and vehicle.
TEST_F(VehicleTest, TheEditorKeepsItsPageAndVehicleAcrossClosing)
{
    addVehicle("1FTRX");
    addVehicle("JH4KA");
    editor->show();
    editor->PageControl1->setCurrentIndex(1);
    // First moves to 1FTRX, so the reopened editor must not show JH4KA, the vehicle added last.
    press(editor->wwDBNavigator2, NavButton::First);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    browse->LMDSpeedButton2->click();
    EXPECT_EQ(editor->PageControl1->currentIndex(), 1);
    EXPECT_EQ(editor->dbeVehID->text(), "1FTRX");
}

} // namespace
