// The inventory editor: bindings, numbering, totals, the closing question, the pages' details, the
// lookup buttons and the pictures and maintenance entries that follow the current item.
#include "InventoryFixture.h"

#include "ErrorText.h"
#include "scrAccounts.h"
#include "engine/DataSource.h"
#include "engine/Messages.h"
#include "kit/DBCheckBox.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/PictureView.h"
#include "scrLookupMaint.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace dw;
using namespace dw::test;

namespace {

using InventoryEditTest = InventoryTest;

// Looks up a navigator's button by kind, so tests can click it or read its tooltip and size.
QToolButton* navButton(DBNavigator* nav, NavButton kind)
{
    return nav->button(kind);
}

TEST_F(InventoryEditTest, WindowPagesAndNavigatorAreAsDocumented)
{
    EXPECT_EQ(fmInvenEdit->windowTitle(), "Home Inventory Edit");
    QStringList pages;
    for (int i = 0; i < fmInvenEdit->PageControl1->count(); ++i)
        pages << fmInvenEdit->PageControl1->tabText(i);
    // Some page captions include leading and trailing spaces, and the comparison depends on them.
    EXPECT_EQ(pages, QStringList({" Basic Home Information ", "Description", " Purchase/Replacement ",
                                  " Custom Fields ", "Maintenance"}));
    EXPECT_EQ(fmInvenEdit->PageControl1->currentIndex(), 0);

    const QList<NavButton> order{NavButton::First,   NavButton::Prior,  NavButton::PriorTen,
                                 NavButton::NextTen, NavButton::Next,   NavButton::Last,
                                 NavButton::Insert,  NavButton::Delete, NavButton::Edit,
                                 NavButton::Cancel,  NavButton::Post,   NavButton::Refresh};
    // The item navigator has twelve buttons, including the ten-record jumps; the maintenance
    // navigator below has nine and puts Post before Cancel.
    EXPECT_EQ(fmInvenEdit->invNav->buttons(), order);
    EXPECT_EQ(navButton(fmInvenEdit->invNav, NavButton::PriorTen)->toolTip(), "Move backward 10 records");
    EXPECT_EQ(navButton(fmInvenEdit->invNav, NavButton::NextTen)->toolTip(), "Move forward 10 records");
    EXPECT_EQ(navButton(fmInvenEdit->invNav, NavButton::First)->size(), QSize(31, 31));
    EXPECT_EQ(fmInvenEdit->invNavButton->toolTip(), "Close and return to browse screen");
    EXPECT_EQ(fmInvenEdit->invNav->dataSource(), data().dsHomeInv);
    EXPECT_EQ(fmInvenEdit->maintNav->buttons(),
              QList<NavButton>({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel}));
    EXPECT_EQ(fmInvenEdit->maintNav->dataSource(), data().dsHomeInvMaint);

    EXPECT_EQ(fmInvenEdit->dbeDesc->editorCaption(), "Edit Description");
    EXPECT_FALSE(fmInvenEdit->dbeDesc->detectsUrls());
    EXPECT_EQ(fmInvenEdit->dbeInvid->toolTip(), "Inventory ID (Unique)");
    EXPECT_TRUE(fmInvenEdit->btnPrint->isEnabled());
    EXPECT_EQ(fmInvenEdit->btnPrint->text(), "Print");
}

TEST_F(InventoryEditTest, LookupCombosPickFromTheirTablesWithTheirCaptionsAndColumns)
{
    struct Case
    {
        DBLookupCombo* combo;
        DataSource* source;
        const char* field;
        const char* caption;
        QString firstColumnTitle;
    };
    // An empty firstColumnTitle skips the header check for that combo; the other fields are
    // checked for every case.
    const Case cases[] = {
        {fmInvenEdit->fldCategory, data().dsCategory, "Category", "Lookup", {}},
        {fmInvenEdit->dbeRoom, data().dsRoom, "ROOM", "Room Lookup", "Room"},
        {fmInvenEdit->dbeStatus, data().dsStatus, "STATUS", "Status Lookup", "Status"},
        {fmInvenEdit->dbeCondition, data().dsCondition, "CONDITION", "Condition Lookup", "Condition"},
        {fmInvenEdit->dbeManufact, data().dsMfgr, "MANUFACT", "Mnufcturer Lookup", "Mfgr"},
        {fmInvenEdit->dbePlace, data().dsPlace, "PLACE", "Place of Purchase Lookup", "Place"},
        {fmInvenEdit->dbeIpolicy, data().dsAccounts, "POLICY", "Insurance Policy Lookup", "Policy"},
        {fmInvenEdit->fldWarranty, data().dsWarranty, "Warranty", "Lookup", "Warranty"},
        {fmInvenEdit->wwDBLookupComboDlg1, data().dsPlace, "PLACE", "Lookup", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo->objectName().toStdString());
        EXPECT_EQ(c.combo->lookupSource(), c.source);
        EXPECT_EQ(c.combo->lookupField(), c.field);
        EXPECT_EQ(c.combo->dialogCaption(), c.caption);
        // dropDownGrid is only checked after showDropDown, and each combo is hidden again before
        // the next case.
        c.combo->showDropDown(); // the pick list is built when it first drops down
        ASSERT_NE(c.combo->dropDownGrid(), nullptr);
        if (!c.firstColumnTitle.isEmpty()) {
            EXPECT_EQ(c.combo->dropDownGrid()->model()->headerData(0, Qt::Horizontal).toString(),
                      c.firstColumnTitle);
        }
        c.combo->hideDropDown();
    }
    // These two checks read the already-built pick lists of the manufacturer and policy combos.
    EXPECT_EQ(fmInvenEdit->dbeManufact->dropDownGrid()->model()->columnCount(), 10);
    EXPECT_EQ(fmInvenEdit->dbeIpolicy->dropDownGrid()->model()->headerData(1, Qt::Horizontal).toString(),
              "Name");
}

// With one item stored, Insert must fill the Inventory ID with 2 and leave 2 in the options'
// NextInvNo before anything is typed.
TEST_F(InventoryEditTest, InsertNumbersTheItemBeforeTheUserTypesAnything)
{
    addItem("Lamp");
    fmInvenEdit->show();
    navButton(fmInvenEdit->invNav, NavButton::Insert)->click();
    ASSERT_EQ(items()->state(), TableState::Insert);
    EXPECT_EQ(fmInvenEdit->dbeInvid->text(), "2");
    EXPECT_EQ(data().tbOptions->fieldByName("NextInvNo")->asInteger(), 2);
    EXPECT_FALSE(fmInvenEdit->DBCheckBox1->isChecked());
    // Cancel returns the table to Browse.
    items()->cancel();
}

TEST_F(InventoryEditTest, TotalsAreComputedOnPostAndCannotBeTypedInto)
{
    addItem("Chairs");
    fmInvenEdit->show();
    fmInvenEdit->PageControl1->setCurrentWidget(fmInvenEdit->tsPurchase);
    // Quantity 3, cost 2.50 and value 4 give TotCost 3 × 2.5 = 7.5 and TotValue 3 × 4 = 12 once
    // the record is posted.
    QTest::keyClicks(fmInvenEdit->dbeQuantity, "3");
    fmInvenEdit->dbeCostea->setFocus();
    QTest::keyClicks(fmInvenEdit->dbeCostea, "2.50");
    QTest::keyClicks(fmInvenEdit->dbeValueea, "4");
    ASSERT_EQ(items()->state(), TableState::Edit);
    navButton(fmInvenEdit->invNav, NavButton::Post)->click();
    // If posting fails, the assertion prints the texts of any message boxes.
    ASSERT_EQ(items()->state(), TableState::Browse) << dialogs->texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(items()->fieldByName("TotCost")->asFloat(), 7.5);
    EXPECT_DOUBLE_EQ(items()->fieldByName("TotValue")->asFloat(), 12.0);
    EXPECT_EQ(fmInvenEdit->dbeTotcost->text().toDouble(), 7.5);

    for (DBEdit* total : {fmInvenEdit->dbeTotcost, fmInvenEdit->dbeTotvalue}) {
        EXPECT_TRUE(total->isReadOnly());
        // Typing into a read-only total must not start an edit, so the state stays Browse.
        QTest::keyClicks(total, "99");
        EXPECT_EQ(items()->state(), TableState::Browse);
    }
}

// The closing question over the item's states and the user's answers.
struct CloseCase
{
    const char* name;
    TableState state;
    Answer answer;
    // Whether the save question must appear.
    bool asked;
    // Whether the editor must be hidden after the close button is clicked.
    bool closes;
    // The Item value that must be among the stored records once anything still pending is
    // cancelled.
    const char* storedItem;
    // The items table state expected right after the close button is clicked.
    TableState after;
};

// Parameterised form of the inventory fixture; each CloseCase row below runs the test once.
class ClosingQuestionTest : public InventoryTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(ClosingQuestionTest, AsksOnlyWhenTheItemIsBeingChangedAndFollowsTheAnswer)
{
    const CloseCase& c = GetParam();
    addItem("Old name");
    fmInvenEdit->show();
    // Browse cases change nothing; Edit changes the loaded item and Insert appends a new one, both
    // naming it "New name".
    if (c.state == TableState::Edit) {
        items()->edit();
        items()->fieldByName("Item")->setAsString("New name");
    } else if (c.state == TableState::Insert) {
        items()->append();
        items()->fieldByName("Item")->setAsString("New name");
    }
    // The answer is queued before the click so the question, if asked, is answered with it.
    dialogs->setNextAnswer(c.answer);
    fmInvenEdit->invNavButton->click();
    if (c.asked) {
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->lastText(), "Save changes to Inventory?");
        EXPECT_EQ(dialogs->messages().first().buttons, Button::Yes | Button::No | Button::Cancel);
    } else {
        EXPECT_TRUE(dialogs->messages().isEmpty());
    }
    EXPECT_EQ(fmInvenEdit->isVisible(), !c.closes);
    EXPECT_EQ(items()->state(), c.after);
    QStringList stored;
    // Anything still pending is dropped here, so only posted values are read from the records.
    items()->cancel();
    for (int r = 0; r < items()->recordCount(); ++r)
        stored << items()->valueAt(r, items()->fieldByName("Item")->index()).toString();
    EXPECT_TRUE(stored.contains(c.storedItem)) << stored.join(", ").toStdString();
}

// Yes posts "New name" and closes, No discards it and closes, and Cancel keeps the editor open
// with the change still pending; the name field gives each test its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingQuestionTest,
    ::testing::Values(
        CloseCase{"Browsing", TableState::Browse, Answer::Yes, false, true, "Old name", TableState::Browse},
        CloseCase{"EditYes", TableState::Edit, Answer::Yes, true, true, "New name", TableState::Browse},
        CloseCase{"EditNo", TableState::Edit, Answer::No, true, true, "Old name", TableState::Browse},
        CloseCase{"EditCancel", TableState::Edit, Answer::Cancel, true, false, "Old name", TableState::Edit},
        CloseCase{"InsertYes", TableState::Insert, Answer::Yes, true, true, "New name", TableState::Browse},
        CloseCase{"InsertCancel", TableState::Insert, Answer::Cancel, true, false, "Old name",
                  TableState::Insert}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Pending rows in the maintenance and picture tables must not raise the save question; they are
// cancelled afterwards so both tables return to Browse.
TEST_F(InventoryEditTest, ClosingDoesNotAskAboutAPendingMaintenanceEntryOrPicture)
{
    addItem("Mower");
    fmInvenEdit->show();
    maintenance()->append();
    pictures()->append();
    fmInvenEdit->close();
    EXPECT_FALSE(fmInvenEdit->isVisible());
    EXPECT_TRUE(dialogs->messages().isEmpty());
    maintenance()->cancel();
    pictures()->cancel();
}

TEST_F(InventoryEditTest, AYesThatFailsToPostKeepsTheEditorOpenWithTheItemInEdit)
{
    const int first = addItem("First");
    addItem("Second");
    fmInvenEdit->show();
    items()->edit();
    // Setting the key to the first item's number duplicates it, so the post that Yes starts fails.
    items()->fieldByName("InvID")->setAsInteger(first); // the number of another item
    dialogs->setNextAnswer(Answer::Yes);
    fmInvenEdit->close();
    EXPECT_TRUE(fmInvenEdit->isVisible());
    EXPECT_EQ(items()->state(), TableState::Edit);
    // The failed post shows the key-violation text, and the item stays in Edit with the editor
    // open.
    EXPECT_EQ(dialogs->lastText(), msg::KeyViolation);
    items()->cancel();
}

TEST_F(InventoryEditTest, BackAndForwardTenMoveByTenItems)
{
    for (int i = 1; i <= 25; ++i)
        addItem(QStringLiteral("Item %1").arg(i));
    items()->first();
    fmInvenEdit->show();
    // From Item 1, the first jump reaches Item 11; two more would pass the end, and the test
    // expects them to stop at Item 25, the last.
    navButton(fmInvenEdit->invNav, NavButton::NextTen)->click();
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "Item 11");
    navButton(fmInvenEdit->invNav, NavButton::NextTen)->click();
    navButton(fmInvenEdit->invNav, NavButton::NextTen)->click();
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "Item 25");
    // Back ten from Item 25 lands on Item 15.
    navButton(fmInvenEdit->invNav, NavButton::PriorTen)->click();
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "Item 15");
}

TEST_F(InventoryEditTest, CustomFieldCaptionsComeFromTheOptionsWhenTheMainWindowIsActivated)
{
    // Only labels 01, 02 and 06 are set, so captions 3 to 5 are expected to be empty.
    addRow(data().tbOptions, {{"Label01", "Color"}, {"Label02", "Fabric"}, {"Label06", "Box"}});
    fmMain->FormActivate();
    const char* expected[] = {"Color", "Fabric", "", "", "", "Box"};
    for (int i = 0; i < 6; ++i) {
        QLabel* label =
            fmInvenEdit->findChild<QLabel*>(QStringLiteral("lblUser%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), expected[i]);
        EXPECT_EQ(label->buddy(), fmInvenEdit->wwDBEdit[i]);
        EXPECT_EQ(fmInvenEdit->wwDBEdit[i]->dataField(),
                  QStringLiteral("User%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    data().tbOptions->edit();
    data().tbOptions->fieldByName("Label02")->setAsString("Material");
    data().tbOptions->post();
    // The renamed Label02 is expected on lblUser[1] only after the main window is activated again.
    fmMain->FormActivate();
    EXPECT_EQ(fmInvenEdit->lblUser[1]->text(), "Material");
}

TEST_F(InventoryEditTest, LookupButtonsOpenTheMaintenanceWindowOnTheirTable)
{
    struct Case
    {
        QToolButton* button;
        const char* caption;
        DataSource* source;
    };
    const Case cases[] = {
        {fmInvenEdit->btnCategory, "Category Lookup Table Maintenance", data().dsCategory},
        {fmInvenEdit->btnRoom, "Room Lookup Table Maintenance", data().dsRoom},
        {fmInvenEdit->btnStatus, "Status Lookup Table Maintenance", data().dsStatus},
        {fmInvenEdit->btnCondition, "Condition Lookup Table Maintenance", data().dsCondition},
        {fmInvenEdit->btnMfgr, "Manufacturer Lookup Table Maintenance", data().dsMfgr},
        {fmInvenEdit->btnPlace, "Place Lookup Table Maintenance", data().dsPlace},
        {fmInvenEdit->BitBtn1, "Place Lookup Table Maintenance", data().dsPlace},
        {fmInvenEdit->btnWarranty, "Warranty Lookup Table Maintenance", data().dsWarranty},
    };
    fmInvenEdit->show();
    for (const Case& c : cases) {
        // Each case first points the maintenance window at the Book Type table, so the caption and
        // data source seen afterwards must come from this button rather than from the case before.
        fmLookupMaint->ShowLookupTable("Book Type Lookup Table Maintenance", data().dsBookType);
        c.button->click();
        EXPECT_EQ(fmLookupMaint->windowTitle(), c.caption) << c.button->objectName().toStdString();
        EXPECT_EQ(fmLookupMaint->dbGrid->dataSource(), c.source) << c.button->objectName().toStdString();
        EXPECT_TRUE(fmLookupMaint->isVisible());
    }
    EXPECT_TRUE(fmInvenEdit->isVisible());
}

TEST_F(InventoryEditTest, PolicyButtonShowsTheAccountsWindow)
{
    fmInvenEdit->show();
    ASSERT_NE(fmAccounts, nullptr);
    ASSERT_FALSE(fmAccounts->isVisible());
    fmInvenEdit->btnPolicy->click();
    EXPECT_TRUE(fmAccounts->isVisible());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(InventoryEditTest, MaintenanceAndPicturesFollowTheCurrentItem)
{
    // Chair gets two entries and two pictures; Lamp gets one entry and no pictures.
    const int chair = addItem("Chair");
    addRow(maintenance(), {{"MaintDate", QDate(2023, 5, 2)}, {"What", "Glued leg"}});
    addRow(maintenance(), {{"MaintDate", QDate(2021, 1, 9)}, {"What", "Oiled"}});
    addPicture("Front", sampleImage({60, 40}, Qt::red));
    addPicture("Back", sampleImage({30, 50}, Qt::green));
    const int lamp = addItem("Lamp");
    addRow(maintenance(), {{"MaintDate", QDate(2022, 7, 1)}, {"What", "New bulb"}});

    fmInvenEdit->show();
    const QAbstractItemModel* entries = fmInvenEdit->wwDBGrid1->model();
    const QAbstractItemModel* pictureList = fmInvenEdit->wwDBGrid2->model();
    ASSERT_TRUE(gotoItem(chair));
    ASSERT_EQ(entries->rowCount(), 2);
    // Column 2 holds the entry text; the 2021 entry comes before the 2023 one.
    EXPECT_EQ(entries->index(0, 2).data().toString(), "Oiled"); // in date order
    EXPECT_EQ(entries->index(1, 2).data().toString(), "Glued leg");
    ASSERT_EQ(pictureList->rowCount(), 2);
    // Back sorts before Front, and the image shown is Back's 30 × 50 picture.
    EXPECT_EQ(pictureList->index(0, 0).data().toString(), "Back"); // in description order
    EXPECT_EQ(fmInvenEdit->DBImageAsp1->image().size(), QSize(30, 50));

    // Moving to Lamp must replace the entries and pictures with Lamp's: one entry and no picture.
    navButton(fmInvenEdit->invNav, NavButton::Next)->click();
    EXPECT_EQ(items()->fieldByName("InvID")->asInteger(), lamp);
    ASSERT_EQ(entries->rowCount(), 1);
    EXPECT_EQ(entries->index(0, 2).data().toString(), "New bulb");
    EXPECT_EQ(pictureList->rowCount(), 0);
    EXPECT_FALSE(fmInvenEdit->DBImageAsp1->hasPicture());

    // A new entry takes the item's number without the user typing it.
    fmInvenEdit->PageControl1->setCurrentWidget(fmInvenEdit->tsMaintenance);
    navButton(fmInvenEdit->maintNav, NavButton::Insert)->click();
    EXPECT_EQ(maintenance()->fieldByName("Invid")->asInteger(), lamp);
    maintenance()->cancel();
}

// A second entry with the same item and date is refused with the key-violation text, and the new
// row stays in Insert with its typed text kept.
TEST_F(InventoryEditTest, ASecondEntryForTheSameDateIsRefusedAndStaysBeingEdited)
{
    addItem("Furnace");
    addRow(maintenance(), {{"MaintDate", QDate(2024, 1, 10)}, {"What", "Filter"}});
    fmInvenEdit->show();
    fmInvenEdit->PageControl1->setCurrentWidget(fmInvenEdit->tsMaintenance);
    navButton(fmInvenEdit->maintNav, NavButton::Insert)->click();
    maintenance()->fieldByName("MaintDate")->setAsDate(QDate(2024, 1, 10));
    maintenance()->fieldByName("What")->setAsString("Again");
    navButton(fmInvenEdit->maintNav, NavButton::Post)->click();
    EXPECT_EQ(dialogs->lastText(), msg::KeyViolation);
    EXPECT_EQ(maintenance()->state(), TableState::Insert);
    EXPECT_EQ(maintenance()->fieldByName("What")->asString(), "Again");
    maintenance()->cancel();
}

// In this test, BitBtn2 starts a new picture, BitBtn3 edits one and BitBtn4 deletes one, each
// acting on the current item's pictures.
TEST_F(InventoryEditTest, PictureButtonsAddEditAndDelete)
{
    addItem("Vase");
    fmInvenEdit->show();

    // Edit with no picture starts a new one, as Add does.
    fmInvenEdit->BitBtn3->click();
    EXPECT_EQ(pictures()->state(), TableState::Insert);
    EXPECT_TRUE(fmInvPicture->isVisible());
    pictures()->cancel();
    fmInvPicture->hide();

    // Delete with none is refused with the engine's empty-table error.
    fmInvenEdit->BitBtn4->click();
    EXPECT_EQ(dialogs->lastText(), msg::EmptyDataset);

    addPicture("A side", sampleImage({20, 20}, Qt::red));
    addPicture("B side", sampleImage({21, 20}, Qt::green));
    addPicture("C side", sampleImage({22, 20}, Qt::blue));
    pictures()->first();
    fmInvenEdit->BitBtn3->click();
    EXPECT_EQ(pictures()->state(), TableState::Edit);
    EXPECT_TRUE(fmInvPicture->isVisible());
    pictures()->cancel();

    // Delete removes at once, without a question; the next picture is shown, the previous at the end.
    dialogs->clear();
    fmInvenEdit->BitBtn4->click();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(pictureDescs(), QStringList({"B side", "C side"}));
    EXPECT_EQ(pictures()->fieldByName("Desc")->asString(), "B side");
    EXPECT_EQ(fmInvenEdit->DBImageAsp1->image().width(), 21);
    pictures()->last();
    fmInvenEdit->BitBtn4->click();
    // Deleting C side, the last picture, leaves the cursor on the one before it, B side.
    EXPECT_EQ(pictures()->fieldByName("Desc")->asString(), "B side");

    // Add starts a new picture; Delete while it is being added discards it.
    fmInvenEdit->BitBtn2->click();
    EXPECT_EQ(pictures()->state(), TableState::Insert);
    // Delete during Insert only drops the new row, so B side is still stored.
    fmInvenEdit->BitBtn4->click();
    EXPECT_EQ(pictures()->state(), TableState::Browse);
    EXPECT_EQ(pictureDescs(), QStringList({"B side"}));
}

TEST_F(InventoryEditTest, ANewNumberForAnItemCarriesItsEntriesAndPictures)
{
    // Piano gets an entry and a picture, Bench only a picture, so renumbering and deletion can be
    // shown to touch only Piano's rows.
    const int item = addItem("Piano");
    addRow(maintenance(), {{"MaintDate", QDate(2023, 4, 1)}, {"What", "Tuned"}});
    addPicture("Keys", sampleImage({10, 10}, Qt::black));
    const int other = addItem("Bench");
    addPicture("Seat", sampleImage({10, 10}, Qt::white));

    ASSERT_TRUE(gotoItem(item));
    fmInvenEdit->show();
    items()->edit();
    items()->fieldByName("InvID")->setAsInteger(500);
    items()->post();
    // After renumbering to 500, the entry and picture are reached under 500 and the entry's Invid
    // reads 500.
    ASSERT_TRUE(gotoItem(500));
    EXPECT_EQ(maintenance()->recordCount(), 1);
    EXPECT_EQ(pictureDescs(), QStringList({"Keys"}));
    EXPECT_EQ(maintenance()->fieldByName("Invid")->asInteger(), 500);

    // Nothing is left under the old number for a later item that gets it.
    items()->append();
    // A new item given Piano's old number must find no entries or pictures still under it.
    items()->fieldByName("InvID")->setAsInteger(item);
    items()->post();
    EXPECT_EQ(maintenance()->recordCount(), 0);
    EXPECT_EQ(pictures()->recordCount(), 0);

    // Deleting an item deletes its entries and pictures, and only those.
    ASSERT_TRUE(gotoItem(500));
    dialogs->setNextAnswer(Answer::Yes);
    navButton(fmInvenEdit->invNav, NavButton::Delete)->click();
    ASSERT_FALSE(gotoItem(500));
    // Separate tables opened from the same definitions in the program's directory read the stored
    // rows; only Bench's picture and no entries remain.
    Table keptPictures(pictures()->definition());
    keptPictures.setDirectory(program->path());
    keptPictures.open();
    EXPECT_EQ(keptPictures.recordCount(), 1);
    EXPECT_EQ(keptPictures.fieldByName("InvID")->asInteger(), other);
    Table keptEntries(maintenance()->definition());
    keptEntries.setDirectory(program->path());
    keptEntries.open();
    EXPECT_EQ(keptEntries.recordCount(), 0);
}

} // namespace
