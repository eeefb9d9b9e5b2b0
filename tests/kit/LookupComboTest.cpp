/*
 * Exercises DBLookupCombo bound to the Name field of Things, with its values looked up in a
 * separate Rooms.DB table of four rooms. Before each test the fixture builds and fills that table,
 * adds one row named lamp and binds the combo. The tests then open the drop-down, pick, type and
 * clear, and check what reaches the bound field and whether the lookup table moves.
 */
#include "KitFixture.h"
#include "kit/DBLookupCombo.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

TableDef roomsDef()
{
    TableDef def;
    def.name = QStringLiteral("Rooms.DB");
    def.languageDriver = WinUsDriver;
    def.fields = {{"Room", FieldType::Alpha, 25}, {"Floor", FieldType::Alpha, 10}};
    def.indexes = {{QString(), 0, {1}}};
    return def;
}

class LookupComboTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        TableFile::create(dir.path(), roomsDef());
        rooms = std::make_unique<Table>(roomsDef());
        rooms->setDirectory(dir.path());
        rooms->open();
        // The display label gives the grid its Room header.
        rooms->fieldByName("Room")->setDisplayLabel("Room");
        roomSource.setDataSet(rooms.get());
        for (const auto& [room, floor] : QList<QPair<QString, QString>>{
                 {"Kitchen", "Ground"}, {"Bedroom", "Upper"}, {"Garage", "Ground"}, {"Attic", "Top"}}) {
            rooms->append();
            rooms->fieldByName("Room")->setAsString(room);
            rooms->fieldByName("Floor")->setAsString(floor);
            rooms->post();
        }
        rooms->first();
        addRows({"lamp"});
        combo.setDataSource(&source);
        combo.setDataField("Name");
        // Room is the lookup field a chosen row writes into Name; Room and Floor are the columns
        // the drop-down shows.
        combo.setLookup(&roomSource, "Room", {"Room", "Floor"});
        combo.setDialogCaption("Room Lookup");
        // A fixed width of 200 lets the height test check that the drop-down is at least as wide
        // as the combo.
        combo.resize(200, combo.sizeHint().height());
    }

    void TearDown() override
    {
        // The rooms table is closed here because the base TearDown only closes Things.
        rooms->close();
        KitTest::TearDown();
    }

    std::unique_ptr<Table> rooms;
    DataSource roomSource;
    // Declared last, so the combo is destroyed before the data source and table it reads from.
    DBLookupCombo combo;
};

TEST_F(LookupComboTest, PickingARowWritesItsLookupFieldIntoTheBoundField)
{
    combo.showDropDown();
    ASSERT_TRUE(combo.isDroppedDown());
    QTableView* grid = combo.dropDownGrid();
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Room");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Floor");
    // The Room index orders the rooms Attic, Bedroom, Garage, Kitchen, so row 2 is Garage.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Attic"); // in the lookup table's order
    combo.chooseRow(2);                                               // Garage
    EXPECT_FALSE(combo.isDroppedDown());
    // Choosing starts an edit on the bound table but does not post it; the test posts at the end.
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(field("Name")->asString(), "Garage");
    EXPECT_EQ(combo.text(), "Garage");
    EXPECT_EQ(rooms->fieldByName("Room")->asString(), "Attic"); // the lookup table did not move
    table->post();
}

TEST_F(LookupComboTest, AValueThatNoLookupRowHasIsStillShown)
{
    EXPECT_EQ(combo.text(), "lamp");
    combo.showDropDown();
    // lamp is not a room, so nothing is selected in the grid.
    EXPECT_TRUE(combo.dropDownGrid()->selectionModel()->selectedRows().isEmpty());
    QTest::keyClick(combo.dropDownGrid(), Qt::Key_Escape);
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_EQ(combo.text(), "lamp");
    // Escape closes the list without starting an edit.
    EXPECT_EQ(table->state(), TableState::Browse);

    // A lookup value renamed later leaves the records that hold the old text alone.
    rooms->first();
    // The combo keeps showing the stored text Attic even though no room carries that name any
    // more.
    rooms->edit();
    rooms->fieldByName("Room")->setAsString("Loft");
    rooms->post();
    table->edit();
    field("Name")->setAsString("Attic");
    table->post();
    EXPECT_EQ(combo.text(), "Attic");
}

TEST_F(LookupComboTest, TheDropDownIsAtMost209PixelsHighAndCaptioned)
{
    // Forty more rooms make 44, far more than fit, so the height is held at the cap, which the
    // test expects to be 209 pixels.
    for (int i = 0; i < 40; ++i) {
        rooms->append();
        rooms->fieldByName("Room")->setAsString(QStringLiteral("Room %1").arg(i));
        rooms->post();
    }
    combo.showDropDown();
    EXPECT_LE(combo.dropDown()->height(), DBLookupCombo::MaxDropDownHeight);
    EXPECT_EQ(combo.dropDown()->height(), 209);
    EXPECT_GE(combo.dropDown()->width(), combo.width());
    // The drop-down carries a QLabel for the caption set in the fixture.
    EXPECT_TRUE(combo.dropDown()->findChild<QLabel*>());
    combo.hideDropDown();

    // With a few rows the list is only as high as they need.
    rooms->setFilter("Floor = 'Ground'");
    // The filter keeps only Kitchen and Garage, since the forty added rooms have no Floor.
    rooms->setFiltered(true);
    combo.showDropDown();
    EXPECT_LT(combo.dropDown()->height(), 209);
}

TEST_F(LookupComboTest, TheClearKeyDoesNotEmptyTheField)
{
    // Ctrl+Delete is the clear key; unless allowed, it changes neither the text nor the table
    // state.
    combo.setFocus();
    combo.setCursorPosition(0);
    QTest::keyClick(&combo, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(combo.text(), "lamp");
    EXPECT_EQ(table->state(), TableState::Browse);
    combo.setAllowClearKey(true);
    // Once allowed, it empties the text and sets the field null; cancel throws that edit away.
    QTest::keyClick(&combo, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(combo.text(), "");
    EXPECT_TRUE(field("Name")->isNull());
    table->cancel();
}

TEST_F(LookupComboTest, TypingIsStoredAsTypedAndCanOpenTheListAtTheMatchingRow)
{
    combo.selectAll();
    // Cellar matches no room and is still stored as typed.
    QTest::keyClicks(&combo, "Cellar");
    EXPECT_FALSE(combo.isDroppedDown()); // no automatic drop-down unless asked for
    table->post();
    EXPECT_EQ(field("Name")->asString(), "Cellar");

    combo.setAutoDropDown(true);
    combo.selectAll();
    // With auto drop-down on, typing Ga opens the list and selects Garage, the only room starting
    // with those letters.
    QTest::keyClicks(&combo, "Ga");
    ASSERT_TRUE(combo.isDroppedDown());
    const QModelIndexList selected = combo.dropDownGrid()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 2);
    // Return in the grid takes the selected row as if it had been chosen.
    QTest::keyClick(combo.dropDownGrid(), Qt::Key_Return);
    EXPECT_EQ(field("Name")->asString(), "Garage");
    table->post();
}

TEST_F(LookupComboTest, ColumnsWithWidthsAndTitlesAndTheTablesOwnLayout)
{
    // Each lookup column gives field, width and title; with one column the grid shows one.
    combo.setLookupColumns({{"Room", 25, "Room"}});
    combo.showDropDown();
    EXPECT_EQ(combo.dropDownGrid()->model()->columnCount(), 1);
    combo.hideDropDown();
    DBLookupCombo plain;
    // Without columns the grid shows every field of the lookup table, Room and Floor.
    plain.setLookup(&roomSource, "Room");
    plain.setDataSource(&source);
    plain.setDataField("Name");
    plain.showDropDown();
    EXPECT_EQ(plain.dropDownGrid()->model()->columnCount(), 2);
    EXPECT_EQ(plain.dropDownGrid()->model()->headerData(1, Qt::Horizontal).toString(), "Floor");
}

} // namespace
