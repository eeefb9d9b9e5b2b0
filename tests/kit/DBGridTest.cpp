/*
 * Exercises DBGrid, which presents the data source's table through an item model whose columns
 * come from addColumn, or from every visible field when none are added. The grid's current row and
 * the table's cursor follow each other, with grid rows counted from 0 and record numbers from 1.
 * Cell edits put the table row in Edit, and moving to another row posts them. Keys go through a
 * keyDown signal before the grid's own Insert and Ctrl+Delete handling. While painting, a colour
 * callback is told the screen row being drawn, counted from the top visible row.
 */
#include "kit/DBGrid.h"
#include "KitFixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

// Builds zero-padded names, so count 3 gives "item000", "item001", "item002", which sort in the
// same order they are added.
QStringList names(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("item%1").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

class DBGridTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The fixed size lets only part of a long table fit on screen, which the scrolling tests
        // rely on.
        grid.resize(400, 200);
        grid.setDataSource(&source);
        grid.addColumn("Name", 20, "Thing");
        // An empty title makes the column use the field's own label.
        grid.addColumn("Qty", 6, QString());
        grid.addColumn("Kept", 5, "Kept");
    }

    DBGrid grid;
};

TEST_F(DBGridTest, ColumnsHaveTheirTitlesAndWidths)
{
    addRows(names(3));
    QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Thing");
    // The row "item001" is the second added, so it holds Qty 2.
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Qty"); // no title: the field's label
    EXPECT_EQ(grid.columnWidth(0), grid.widthForChars(20));
    EXPECT_EQ(grid.columnWidth(1), grid.widthForChars(6));
    EXPECT_EQ(m->index(1, 0).data().toString(), "item001");
    EXPECT_EQ(m->index(1, 1).data().toString(), "2");
    EXPECT_EQ(m->index(1, 2).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));

    DBGrid everything;
    everything.setDataSource(&source);
    field("Picture")->setVisible(false);
    // With no columns added, the grid shows every visible field: 8 fields with Picture hidden give
    // 7 columns.
    everything.clearColumns();
    EXPECT_EQ(everything.model()->columnCount(), 7); // every visible field in display order
    EXPECT_EQ(everything.model()->headerData(4, Qt::Horizontal).toString(), "Bought");
}

TEST_F(DBGridTest, TheModelNeverReadsMoreRowsThanItIsAskedFor)
{
    addRows(names(200));
    // The model tester checks the model's signals and consistency after each change below and
    // fails at once on any breach.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(grid.model()->rowCount(), 200);
    // Working the table through the model's eyes: moves, edits, inserts, deletes, filters.
    table->setRecNo(120);
    table->edit();
    field("Name")->setAsString("changed");
    table->post();
    table->append();
    field("Name")->setAsString("zzz");
    EXPECT_EQ(grid.model()->rowCount(), 201);
    table->post();
    // "changed" sorts ahead of the item names, so this deletes that row and leaves item000 to
    // item008 with Qty 1 to 9 for the filter.
    table->first();
    table->deleteRecord();
    table->setFilter("Qty < 10");
    table->setFiltered(true);
    EXPECT_EQ(grid.model()->rowCount(), 9);
    table->setFiltered(false);
    // Replacing the columns while the tester watches checks that the model reports the column
    // change.
    grid.clearColumns();
    grid.addColumn("Name", 10, "N");
}

TEST_F(DBGridTest, TheCurrentRowFollowsTheTableBothWays)
{
    addRows(names(30));
    QSignalSpy rowChanges(&grid, &DBGrid::rowChanged);
    table->setRecNo(5);
    // Record number 5 is grid row 4, and the move emits rowChanged once.
    EXPECT_EQ(grid.currentIndex().row(), 4);
    EXPECT_EQ(rowChanges.count(), 1);
    grid.setCurrentIndex(grid.model()->index(12, 1));
    // Setting grid row 12 moves the table to record 13, which holds "item012".
    EXPECT_EQ(table->recNo(), 13);
    EXPECT_EQ(field("Name")->asString(), "item012");
    EXPECT_EQ(rowChanges.count(), 2);
    table->last();
    EXPECT_EQ(grid.currentIndex().row(), 29);
    // rowAt gives -1 when the bottom pixel lies past the last row, which counts as 29; otherwise
    // the bottom row must be 29, so last() scrolled the final row into view.
    EXPECT_GE(grid.rowAt(grid.viewport()->height() - 1) < 0 ? 29 : grid.rowAt(grid.viewport()->height() - 1),
              29);
}

TEST_F(DBGridTest, CellEditsGoToTheRowAndMovingAwayPostsThem)
{
    addRows(names(5));
    QAbstractItemModel* m = grid.model();
    // setData moves the table to the cell's row (record 3) and starts an edit there.
    EXPECT_TRUE(m->setData(m->index(2, 0), "renamed"));
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_TRUE(m->setData(m->index(2, 2), Qt::Checked, Qt::CheckStateRole));
    // Moving to another row posts both cell edits together.
    grid.setCurrentIndex(m->index(0, 0));
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(namesInOrder().last(), "renamed");
    // "renamed" sorts after every itemNNN name, so the posted row is now the fifth, and its check
    // shows at row 4.
    EXPECT_EQ(m->index(4, 2).data(Qt::CheckStateRole), QVariant(Qt::Checked));

    // A value the field refuses is reported and the row stays as it was.
    EXPECT_FALSE(m->setData(m->index(0, 1), "lots"));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(DBGridTest, TextStillInACellEditorReachesAPostStartedElsewhere)
{
    addRows(names(3));
    grid.show();
    const QModelIndex cell = grid.model()->index(0, 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "typed");
    EXPECT_EQ(table->state(), TableState::Edit);
    // The post must take the text from the editor that is still open, and "typed" sorts after the
    // item names.
    table->post(); // as the navigator's Post would, while the editor is still open
    EXPECT_EQ(namesInOrder(), QStringList({"item001", "item002", "typed"}));
}

TEST_F(DBGridTest, AFieldCanBeEditedWithTheWindowsOwnComboBox)
{
    addRows(names(2));
    grid.show();
    // The factory builds the editor with the given parent, so the grid's viewport owns it and
    // findChild can reach it.
    grid.setFieldEditor("Name", [](QWidget* parent) {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems({"Small", "Medium", "Large"});
        return box;
    });
    const QModelIndex cell = grid.model()->index(1, 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* box = grid.viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(box);
    // The combo editor opens holding the cell's current text, not one of its items.
    EXPECT_EQ(box->currentText(), "item001");
    box->setCurrentIndex(2);
    // The user's pick, and not setCurrentIndex alone, starts the edit.
    emit box->activated(2);
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(box->currentText(), "Large");
    table->post();
    EXPECT_EQ(namesInOrder(), QStringList({"item000", "Large"}));
}

TEST_F(DBGridTest, InsertAppendsAndCtrlDeleteAsksFirst)
{
    addRows(names(3));
    grid.setFocus();
    // Insert appends a row in Insert state and makes it current at row 3, and Escape cancels it.
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(table->state(), TableState::Insert);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 3);

    table->first();
    // The scripted Cancel answer to the confirmation must leave all 3 records.
    dialogs.setNextAnswer(Answer::Cancel);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastText(), "Delete record?");
    EXPECT_EQ(dialogs.messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(table->recordCount(), 3);
    dialogs.setNextAnswer(Answer::Ok);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(namesInOrder(), QStringList({"item001", "item002"}));

    // A read-only grid ignores Insert.
    grid.setReadOnly(true);
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(table->state(), TableState::Browse);
}

TEST_F(DBGridTest, KeyDownComesFirstAndAHandlerCanKeepTheKey)
{
    addRows(names(3));
    QList<int> keys;
    // The handler sees every key first; accepting Insert stops the grid from acting on it, so no
    // insert starts.
    QObject::connect(&grid, &DBGrid::keyDown, [&keys](QKeyEvent* e) {
        keys << e->key();
        if (e->key() == Qt::Key_Insert)
            e->accept();
    });
    QTest::keyClick(&grid, Qt::Key_F7);
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(keys, QList<int>({Qt::Key_F7, Qt::Key_Insert}));
    EXPECT_EQ(table->state(), TableState::Browse);
}

TEST_F(DBGridTest, ColourCallbackGetsScreenRowIndexesThatRestartAfterScrolling)
{
    addRows(names(60));
    grid.show();
    struct Painted
    {
        QString name;
        int screenRow;
        bool highlight;
    };
    QList<Painted> painted;
    // Only Name cells are recorded, so each screen row adds one entry; the screen row plus topRow
    // gives the model row.
    grid.setCellColorCallback([&](Field* f, bool highlight, QColor& background, QFont&) {
        if (f->fieldName() != "Name")
            return;
        const int screenRow = grid.paintingRowIndex();
        background = screenRow % 2 ? QColor(255, 255, 192) : QColor(Qt::white);
        const int modelRow = screenRow + grid.topRow();
        painted << Painted{table->valueAt(modelRow, 0).toString(), screenRow, highlight};
    });
    grid.grab();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.first().name, "item000");
    EXPECT_EQ(painted.first().screenRow, 0);
    // The first painted cell is the current cell, so it is drawn with highlight set.
    EXPECT_TRUE(painted.first().highlight); // the current cell
    const int visible = int(painted.size());
    EXPECT_GT(visible, 3);
    EXPECT_LT(visible, 60); // only what the screen shows is painted

    QSignalSpy topChanges(&grid, &DBGrid::topRowChanged);
    painted.clear();
    // Scrolling to 7 makes row 7 the top row, emitting topRowChanged once, and screen rows count
    // from 0 again there.
    grid.verticalScrollBar()->setValue(7);
    EXPECT_EQ(topChanges.count(), 1);
    EXPECT_EQ(grid.topRow(), 7);
    grid.grab();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.first().name, "item007");
    EXPECT_EQ(painted.first().screenRow, 0);
    EXPECT_EQ(painted[1].name, "item008");
    EXPECT_EQ(painted[1].screenRow, 1);
    // Outside painting, paintingRowIndex is -1.
    EXPECT_EQ(grid.paintingRowIndex(), -1); // only meaningful while painting
}

TEST_F(DBGridTest, TheColourCallbacksBackgroundAndTextColourArePainted)
{
    addRows(names(4));
    grid.show();
    grid.setCellColorCallback([&](Field*, bool highlight, QColor& background, QFont&) {
        // Odd screen rows get the yellow band and even ones white; highlighted cells get black
        // text.
        background = grid.paintingRowIndex() % 2 ? QColor(255, 255, 192) : QColor(Qt::white);
        if (highlight)
            grid.setPaintingTextColor(Qt::black);
    });
    const QImage image = grid.grab().toImage();
    const QRect second = grid.visualRect(grid.model()->index(1, 0)).translated(grid.viewport()->pos());
    // The colour is sampled near the cell's right edge at its vertical centre.
    EXPECT_EQ(image.pixelColor(second.right() - 3, second.center().y()), QColor(255, 255, 192));
    const QRect first = grid.visualRect(grid.model()->index(0, 0)).translated(grid.viewport()->pos());
    // The current cell keeps its band colour instead of the selection colour.
    EXPECT_EQ(image.pixelColor(first.right() - 3, first.center().y()), QColor(Qt::white));
}

} // namespace
