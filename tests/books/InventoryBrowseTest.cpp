// The household inventory browse window: its grid, banding, order, filter and the way to the editor.
#include "InventoryFixture.h"

#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/FilterDialog.h"
#include "kit/IndexSelector.h"
#include "kit/PictureButton.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

// Fixture for the browse window tests, with helpers that seed items, read the grid's column titles
// and sample the colour painted behind a visible row.
class InventoryBrowseTest : public InventoryTest
{
protected:
    void fill(int count)
    {
        // Item i gets rooms[i % 4], so items 1 to 4 land in Garage, Kids room, Den and Kitchen,
        // and the cycle repeats from item 5.
        const char* rooms[] = {"Kitchen", "Garage", "Kids room", "Den"};
        for (int i = 1; i <= count; ++i)
            addItem(QStringLiteral("Item %1").arg(i), QString::fromLatin1(rooms[i % 4]));
        // The loop leaves the cursor on the last added item, so the helper returns it to the first
        // record before any test reads the grid.
        items()->first();
    }

    QStringList titles() const
    {
        QStringList out;
        const QAbstractItemModel* m = fmInv->wwDBGrid1->model();
        // Titles are read from the model's horizontal header in column order, which is the order
        // the test compares against.
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    // The background painted at the right end of the Item Description cell of a visible row.
    QColor paintedBackground(int screenRow)
    {
        DBGrid* grid = fmInv->wwDBGrid1;
        const QImage shot = grid->viewport()->grab().toImage();
        // The row is offset by topRow, so screen row 0 is always the record at the top of the
        // viewport, whatever the scroll position; column 2 is Item Description.
        const QModelIndex index = grid->model()->index(grid->topRow() + screenRow, 2);
        const QRect cell = grid->visualRect(index);
        // The pixel is sampled 4 pixels inside the cell's right edge, at its vertical centre.
        return shot.pixelColor(cell.right() - 4, cell.center().y());
    }
};

// Beyond checking the captions and the 22 column titles, this test opens the window by two routes:
// the main menu command and the toolbar button, with Close in between.
TEST_F(InventoryBrowseTest, ShowsTheItemsInTheDocumentedColumnsAndIsShownByTheMainWindow)
{
    EXPECT_EQ(fmInv->windowTitle(), "Household Inventory Browse");
    EXPECT_EQ(fmInv->wwDBGrid1->toolTip(), "Household Inventory");
    EXPECT_EQ(fmInv->btnEdit->caption(), "Edit");
    EXPECT_EQ(fmInv->btnEdit->toolTip(), "Edit the currently selected record");
    EXPECT_EQ(fmInv->btnFilter->caption(), "Filter");
    EXPECT_EQ(fmInv->btnClose->caption(), "Close");
    EXPECT_EQ(titles(),
              QStringList({"Inventory ID",     "Status",        "Item Description", "Condition",
                           "Category",         "Room",          "Manufacturer",     "Model",
                           "Model Number",     "Serial Number", "Date Purchased",   "Place Purchased",
                           "Quantity",         "Cost Each",     "Total Cost",       "Value Each",
                           "Total Value",      "Receipt",       "Appr Value",       "Insured",
                           "Insurance Policy", "Description"}));
    EXPECT_EQ(fmInv->wwKeyCombo1->count(), 1);
    EXPECT_EQ(fmInv->wwKeyCombo1->currentText(), "Inventory ID");

    fill(3);
    // The menu command is asserted enabled only after activation, so the trigger below would do
    // nothing without this call.
    fmMain->FormActivate(); // the commands of windows that exist are switched on
    ASSERT_TRUE(fmMain->HomeInventory1->isEnabled());
    fmMain->HomeInventory1->trigger();
    EXPECT_TRUE(fmInv->isVisible());
    EXPECT_EQ(fmInv->wwDBGrid1->model()->rowCount(), 3);
    fmInv->btnClose->click();
    EXPECT_FALSE(fmInv->isVisible());
    fmMain->tbInven->click();
    EXPECT_TRUE(fmInv->isVisible());
}

TEST_F(InventoryBrowseTest, RowsAreBandedByTheirPlaceOnTheScreenNotByTheItem)
{
    // Forty items are more than the grid shows at once, which is what lets the scroll bar move by
    // one record later.
    fill(40);
    fmInv->show();
    // Events are processed so the grid is laid out and painted before the viewport is grabbed.
    QCoreApplication::processEvents();
    const QColor white(255, 255, 255), yellow(255, 255, 192);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(paintedBackground(row), row % 2 == 0 ? white : yellow) << "screen row " << row;

    // One record further down: the item that was second on the screen is now on top, and white.
    fmInv->wwDBGrid1->verticalScrollBar()->setValue(1);
    QCoreApplication::processEvents();
    // With topRow at 1, screen row 0 now holds item 2, which was yellow before; it must now be
    // white.
    ASSERT_EQ(fmInv->wwDBGrid1->topRow(), 1);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(paintedBackground(row), row % 2 == 0 ? white : yellow) << "after scrolling, row " << row;
}

TEST_F(InventoryBrowseTest, TheCurrentCellKeepsTheBandColourOfItsRow)
{
    fill(5);
    fmInv->show();
    DBGrid* grid = fmInv->wwDBGrid1;
    for (int row : {1, 2}) {
        grid->setCurrentIndex(grid->model()->index(row, 2));
        QCoreApplication::processEvents();
        // recNo is one-based, so grid row 1 is record 2 and grid row 2 is record 3.
        ASSERT_EQ(items()->recNo(), row + 1);
        EXPECT_EQ(paintedBackground(row), TfmInv::bandColor(row)) << "current row " << row;
    }
    EXPECT_EQ(TfmInv::bandColor(0), QColor(255, 255, 255));
    EXPECT_EQ(TfmInv::bandColor(1), QColor(255, 255, 192));
}

TEST_F(InventoryBrowseTest, DoubleClickOrEditOpensTheEditorOnThatItem)
{
    fill(6);
    fmInv->show();
    QCoreApplication::processEvents();
    DBGrid* grid = fmInv->wwDBGrid1;
    // Grid row 3 is the fourth item, "Item 4"; column 2 is Item Description.
    const QModelIndex fourth = grid->model()->index(3, 2);
    grid->setCurrentIndex(fourth);
    emit grid->doubleClicked(fourth);
    ASSERT_TRUE(fmInvenEdit->isVisible());
    EXPECT_TRUE(fmInv->isVisible()) << "the browse window stays";
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "Item 4");

    // With the editor open, another row moves it too.
    const QModelIndex second = grid->model()->index(1, 0);
    grid->setCurrentIndex(second);
    emit grid->doubleClicked(second);
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "Item 2");

    fmInvenEdit->hide();
    fmInv->btnEdit->click();
    EXPECT_TRUE(fmInvenEdit->isVisible());
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "Item 2");
}

TEST_F(InventoryBrowseTest, FilterDialogHasTheInventorySettings)
{
    // The checks below cover the dialog's data source, its settings, its field order and the match
    // mode it picks for a chosen field.
    FilterDialog* dialog = fmInv->filHomeInv;
    EXPECT_EQ(dialog->windowTitle(), "Household Inventory Filter");
    EXPECT_EQ(dialog->dataSource(), data().dsHomeInv);
    EXPECT_EQ(dialog->fieldOrder(), FilterDialog::FieldOrder::Logical);
    EXPECT_TRUE(dialog->settings().smartFilter);
    EXPECT_EQ(dialog->settings().dateFormat, "MM/dd/yyyy");
    ASSERT_GT(dialog->fieldList()->count(), 5);
    EXPECT_EQ(dialog->fieldList()->item(0)->text(), "Inventory ID"); // by field number, not alphabetic
    dialog->selectField("Room");
    EXPECT_TRUE(dialog->matchButton(FilterCriterion::Match::Beginning)->isChecked());
}

TEST_F(InventoryBrowseTest, FilterOnRoomKeepsItemsWhoseRoomStartsWithTheTextAndSurvivesReopening)
{
    // With the Ki filter, Kitchen matches items 4 and 8 and Kids room matches items 2 and 6,
    // giving 4 rows.
    fill(8); // rooms cycle Garage, Kids room, Den, Kitchen
    fmInv->show();
    // The script runs when the filter button opens the modal dialog, stands in for the user's
    // typing and accepts the dialog.
    dialogs->setNextModal([](QDialog& d) {
        auto& dialog = static_cast<FilterDialog&>(d);
        dialog.selectField("Room");
        dialog.valueEdit()->setText("Ki");
        dialog.accept();
    });
    fmInv->btnFilter->click();
    ASSERT_EQ(dialogs->modals().size(), 1);
    EXPECT_EQ(dialogs->modals().first().title, "Household Inventory Filter");
    EXPECT_TRUE(items()->isFiltered());
    const int rows = fmInv->wwDBGrid1->model()->rowCount();
    EXPECT_EQ(rows, 4); // Kitchen and Kids room, twice each
    for (int r = 0; r < rows; ++r)
        EXPECT_TRUE(fmInv->wwDBGrid1->model()->index(r, 5).data().toString().startsWith("Ki"));

    // After closing and reopening, the filter must still be applied and the cursor must still be
    // on the same row id.
    items()->setRecNo(3);
    const qint64 current = items()->currentRowId();
    fmInv->close();
    fmInv->show();
    EXPECT_TRUE(items()->isFiltered());
    EXPECT_EQ(fmInv->wwDBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(items()->currentRowId(), current);
}

// No item is in the Attic, so the filter empties the grid; opening the editor then must show a
// blank item without raising any message box.
TEST_F(InventoryBrowseTest, AFilterThatMatchesNothingLeavesTheEditorWithoutAnItem)
{
    fill(3);
    dialogs->setNextModal([](QDialog& d) {
        auto& dialog = static_cast<FilterDialog&>(d);
        FilterCriterion attic;
        attic.field = "Room";
        attic.value = "Attic";
        dialog.setCriterion(attic);
        dialog.accept();
    });
    fmInv->btnFilterClick();
    EXPECT_EQ(fmInv->wwDBGrid1->model()->rowCount(), 0);
    fmInv->btnEditClick();
    EXPECT_EQ(fmInvenEdit->dbeItem->text(), "");
    // On failure, the texts of any boxes that did appear are joined into the message.
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

// Posting through the table alone, without the editor window, still fills TotCost as Quantity
// times CostEA: 4 × 2.5 gives 10.
TEST_F(InventoryBrowseTest, AnItemEditedInTheGridIsPostedWithTheDataModuleRules)
{
    fill(1);
    items()->edit();
    items()->fieldByName("Quantity")->setAsInteger(4);
    items()->fieldByName("CostEA")->setAsFloat(2.5);
    items()->post();
    EXPECT_DOUBLE_EQ(items()->fieldByName("TotCost")->asFloat(), 10.0);
}

} // namespace
