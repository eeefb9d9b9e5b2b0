/*
 * Tests the one lookup-maintenance window and its edit window against the data module's lookup
 * tables. The fixture opens a data module in a temporary program directory, builds both windows
 * and assigns them to the globals fmLookupMaint and fmLookupEdit. Each test binds a table with
 * ShowLookupTable and then drives the navigator buttons, the edit window's OK and Cancel, or keys.
 * It then checks the table state, the grid read through its model, and the messages that the
 * scripted dialogs recorded.
 */
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "dmDwell.h"
#include "scrLookupEdit.h"
#include "scrLookupMaint.h"

#include "engine/Field.h"
#include "engine/Messages.h"
#include "engine/Table.h"
#include "kit/DBCheckBox.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBNavigator.h"
#include "kit/RecordViewPanel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace dw;
using namespace dw::test;

namespace {

class LookupMaintTest : public ::testing::Test
{
protected:
    // The data module is opened before either window is built. Each global is set right after its
    // window is made, so both globals point at live windows for the whole test.
    void SetUp() override
    {
        dm = &program.openDataModule();
        maint = std::make_unique<TfmLookupMaint>();
        fmLookupMaint = maint.get();
        edit = std::make_unique<TfmLookupEdit>();
        fmLookupEdit = edit.get();
    }

    // Writes each value into the first field of a new row and posts it. The table is left on its
    // first row, so later checks start from the top. The grid shows the rows in key order, not in
    // the order they were added.
    void addRows(Table* t, const QStringList& values)
    {
        for (const QString& v : values) {
            t->append();
            t->field(0)->setAsString(v);
            t->post();
        }
        t->first();
    }

    // Reads the cells through the grid's model rather than the table, so the result is what the
    // grid shows, in the grid's row order.
    QStringList gridColumn(int column = 0) const
    {
        QStringList out;
        const QAbstractItemModel* m = maint->dbGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }

    // Collects the horizontal header text of each model column. These are the titles the grid
    // shows, which tests compare with field names.
    QStringList gridTitles() const
    {
        QStringList out;
        const QAbstractItemModel* m = maint->dbGrid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    // Clicks the navigator's Insert button, found by its object name, so the window's own insert
    // handling runs just as it does for a user. The tests expect this to open the edit window on a
    // new row.
    void pressInsert() { maint->dbNav->findChild<QToolButton*>("dbNavInsert")->click(); }

    // The edit window's record panel holds one control per field of the bound table, found here by
    // field name. The qobject_cast yields null when that control is not a DBEdit, for example a
    // flag's check box.
    DBEdit* editBox(const char* field) const
    {
        return qobject_cast<DBEdit*>(edit->rvLookup->controlFor(QString::fromLatin1(field)));
    }

    // Declared first, so it is built before and destroyed after the data module and both windows.
    // It records every message shown and hands out the answers a test queues.
    ScriptedDialogs dialogs;
    TempProgramDir program;
    // Points into the data module that program owns; it stays valid only while program lives.
    TdataMod* dm = nullptr;
    std::unique_ptr<TfmLookupMaint> maint;
    std::unique_ptr<TfmLookupEdit> edit;
};

// One menu command: the caption it passes, which of the data module's sources it binds, and the
// title the grid's first column should then show.
struct Command
{
    const char* caption;
    // A pointer to member, so the table of commands can name a source before any data module
    // exists; it is resolved against dm with ->*.
    DataSource* TdataMod::*source;
    const char* firstTitle;
};

TEST_F(LookupMaintTest, EachCommandRebindsTheSameWindowInPlaceWithItsCaption)
{
    // Music Media and Media both bind dsMedia, so the same source is bound twice in a row under
    // different captions.
    const Command commands[] = {
        {"Category Lookup Table Maintenance", &TdataMod::dsCategory, "Category"},
        {"Condition Lookup Table Maintenance", &TdataMod::dsCondition, "Condition"},
        {"Book Type Lookup Table Maintenance", &TdataMod::dsBookType, "BookType"},
        {"Room Lookup Table Maintenance", &TdataMod::dsRoom, "Room"},
        {"Status Lookup Table Maintenance", &TdataMod::dsStatus, "Status"},
        {"Manufacturer Lookup Table Maintenance", &TdataMod::dsMfgr, "Mfgr"},
        {"Place Lookup Table Maintenance", &TdataMod::dsPlace, "Place"},
        {"Music Media Lookup Table Maintenance", &TdataMod::dsMedia, "Media"},
        {"Media Lookup Table Maintenance", &TdataMod::dsMedia, "Media"},
        {"Warranty Lookup Table Maintenance", &TdataMod::dsWarranty, "Warranty"},
        {"Genre Lookup Table Maintenance", &TdataMod::dsGenre, "Genre"},
        {"Artist Lookup Table Maintenance", &TdataMod::dsArtist, "Artist"},
    };
    // Before any command the window keeps its default title and has nothing bound.
    EXPECT_EQ(maint->windowTitle(), "Lookup Maintenance");
    EXPECT_EQ(maint->dbGrid->dataSource(), nullptr);
    // The same window object is reused for every command. Each call must replace the title and
    // rebind both the grid and the navigator; the window also stays shown and enabled.
    for (const Command& c : commands) {
        DataSource* source = dm->*c.source;
        maint->ShowLookupTable(QString::fromLatin1(c.caption), source);
        EXPECT_EQ(maint->windowTitle(), c.caption);
        EXPECT_TRUE(maint->isVisible());
        EXPECT_TRUE(maint->dbGrid->isEnabled());
        EXPECT_EQ(maint->dbGrid->dataSource(), source) << c.caption;
        EXPECT_EQ(maint->dbNav->dataSource(), source) << c.caption;
        EXPECT_EQ(gridTitles().value(0), c.firstTitle) << c.caption;
    }
}

// Rebinding does not post or cancel the row pending in the previous table, so the Place table is
// still inserting after the switch to Room. It is cancelled by hand at the end.
TEST_F(LookupMaintTest, SwitchingTablesLeavesTheOtherTablesPendingRowAsItIs)
{
    maint->ShowLookupTable("Place Lookup Table Maintenance", dm->dsPlace);
    EXPECT_EQ(maint->windowTitle(), "Place Lookup Table Maintenance");
    pressInsert();
    ASSERT_EQ(dm->tbPlace->state(), TableState::Insert);
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);
    EXPECT_EQ(maint->windowTitle(), "Room Lookup Table Maintenance");
    EXPECT_EQ(maint->dbGrid->dataSource(), dm->dsRoom);
    EXPECT_EQ(dm->tbPlace->state(), TableState::Insert);
    dm->tbPlace->cancel();
}

TEST_F(LookupMaintTest, InsertAndOkAddARowThatShowsInKeyOrderAndInTheCombos)
{
    addRows(dm->tbRoom, {"Attic", "Kitchen"});
    // This combo is not part of either window. It reads the Room source directly, so the row
    // posted through the edit window must appear in it with no reload.
    DBLookupCombo combo; // an entry window's room combo reads the same table object
    combo.setLookup(dm->dsRoom, "ROOM", {"ROOM"});
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);
    pressInsert();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->rvLookup->dataSource(), dm->dsRoom);
    EXPECT_EQ(dm->tbRoom->state(), TableState::Insert);
    ASSERT_TRUE(editBox("ROOM"));
    EXPECT_EQ(editBox("ROOM")->text(), "");
    QTest::keyClicks(editBox("ROOM"), "Garage");
    edit->btnOK->click();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dm->tbRoom->state(), TableState::Browse);
    EXPECT_FALSE(edit->isVisible());
    // Garage sorts between the other two keys, and the grid's current row follows the posted row
    // to index 1. The combo finds it at that same index.
    EXPECT_EQ(gridColumn(), QStringList({"Attic", "Garage", "Kitchen"}));
    EXPECT_EQ(maint->dbGrid->currentIndex().row(), 1);
    EXPECT_EQ(combo.locate("Garage", true), 1);
}

TEST_F(LookupMaintTest, CancelDiscardsTheNewRow)
{
    addRows(dm->tbRoom, {"Attic"});
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);
    pressInsert();
    QTest::keyClicks(editBox("ROOM"), "Garage");
    edit->btnCancel->click();
    EXPECT_EQ(dm->tbRoom->state(), TableState::Browse);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(gridColumn(), QStringList({"Attic"}));
}

// A duplicate key makes OK show one error holding the engine's KeyViolation text. The row stays in
// Insert and the edit window stays open, so the user can fix the value. selectAll makes the new
// typing replace Attic instead of adding to it.
TEST_F(LookupMaintTest, ADuplicateRoomIsRefusedAndTheRowIsStillBeingInserted)
{
    addRows(dm->tbRoom, {"Attic", "Kitchen"});
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);
    pressInsert();
    QTest::keyClicks(editBox("ROOM"), "Attic");
    edit->btnOK->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.lastText(), QString::fromLatin1(msg::KeyViolation));
    EXPECT_EQ(dm->tbRoom->state(), TableState::Insert);
    EXPECT_TRUE(edit->isVisible());
    // The user corrects the value and tries again.
    editBox("ROOM")->selectAll();
    QTest::keyClicks(editBox("ROOM"), "Cellar");
    edit->btnOK->click();
    EXPECT_EQ(dm->tbRoom->state(), TableState::Browse);
    EXPECT_EQ(gridColumn(), QStringList({"Attic", "Cellar", "Kitchen"}));
}

// The edit window is bound and shown by hand without pressing Insert, so the table is still in
// Browse. OK then has nothing to post and shows the engine's NotEditing text.
TEST_F(LookupMaintTest, OkWithoutAPendingRowReportsTheEnginesErrorAndStaysOpen)
{
    addRows(dm->tbStatus, {"Active"});
    maint->ShowLookupTable("Status Lookup Table Maintenance", dm->dsStatus);
    edit->rvLookup->setDataSource(dm->dsStatus);
    edit->show();
    edit->btnOK->click();
    EXPECT_EQ(dialogs.lastText(), QString::fromLatin1(msg::NotEditing));
    EXPECT_TRUE(edit->isVisible());
}

// Pressing OK with the required Genre field left empty is refused with a message that names the
// field. The row stays pending and the window stays open.
TEST_F(LookupMaintTest, AnEmptyGenreIsRefusedAsARequiredField)
{
    maint->ShowLookupTable("Genre Lookup Table Maintenance", dm->dsGenre);
    pressInsert();
    edit->btnOK->click();
    EXPECT_EQ(dialogs.lastText(), "Field 'Genre' must have a value");
    EXPECT_EQ(dm->tbGenre->state(), TableState::Insert);
    EXPECT_TRUE(edit->isVisible());
}

// The grid titles are the fields' display labels. The edit controls come in the same order as the
// columns; their object names are compared upper-cased, so case differences do not count.
TEST_F(LookupMaintTest, TheManufacturerTableShowsTenColumnsInTheirOrder)
{
    maint->ShowLookupTable("Manufacturer Lookup Table Maintenance", dm->dsMfgr);
    EXPECT_EQ(gridTitles(), QStringList({"Mfgr", "Address", "CITY", "STATE", "COUNTRY", "PHONE", "FAX",
                                         "EMAIL", "HTTP", "POSTAL"}));
    pressInsert();
    QStringList order;
    for (QWidget* w : edit->rvLookup->controls())
        order << w->objectName().toUpper();
    EXPECT_EQ(order, QStringList({"MANUFACT", "ADDRESS", "CITY", "STATE", "COUNTRY", "PHONE", "FAX", "EMAIL",
                                  "HTTP", "POSTAL"}));
    dm->tbMfgr->cancel();
}

// Widths are kept in characters. The pixel width of the column is widthForChars of that count: 27
// for Condition and 25 for Room.
TEST_F(LookupMaintTest, ColumnsTakeTheFieldsDisplayWidths)
{
    maint->ShowLookupTable("Condition Lookup Table Maintenance", dm->dsCondition);
    EXPECT_EQ(maint->dbGrid->gridModel()->widthCharsAt(0), 27);
    EXPECT_EQ(maint->dbGrid->columnWidth(0), maint->dbGrid->widthForChars(27));
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);
    EXPECT_EQ(maint->dbGrid->gridModel()->widthCharsAt(0), 25);
}

// A new category row has its Dwell, Vehicle and Books flags set to false, and this shows three
// ways: in the field, in the edit window's check box, and in the grid cell of the pending row,
// which insertRow locates.
TEST_F(LookupMaintTest, ANewCategoryShowsItsThreeFlagsUnchecked)
{
    maint->ShowLookupTable("Category Lookup Table Maintenance", dm->dsCategory);
    pressInsert();
    for (const char* flag : {"Dwell", "Vehicle", "Books"}) {
        auto* box = qobject_cast<DBCheckBox*>(edit->rvLookup->controlFor(QString::fromLatin1(flag)));
        ASSERT_TRUE(box) << flag;
        EXPECT_EQ(box->checkState(), Qt::Unchecked) << flag;
        EXPECT_EQ(dm->tbCategory->fieldByName(flag)->value(), QVariant(false)) << flag;
        const int column = maint->dbGrid->gridModel()->columnOf(dm->tbCategory->fieldByName(flag));
        const QModelIndex cell =
            maint->dbGrid->model()->index(maint->dbGrid->gridModel()->insertRow(), column);
        EXPECT_EQ(cell.data(Qt::CheckStateRole), QVariant(Qt::Unchecked)) << flag;
    }
    QTest::keyClicks(editBox("Category"), "Tools");
    qobject_cast<DBCheckBox*>(edit->rvLookup->controlFor("Vehicle"))->click();
    edit->btnOK->click();
    EXPECT_EQ(dm->tbCategory->fieldByName("Category")->asString(), "Tools");
    EXPECT_TRUE(dm->tbCategory->fieldByName("Vehicle")->asBoolean());
    EXPECT_FALSE(dm->tbCategory->fieldByName("Dwell")->asBoolean());
}

// Delete asks first. A Cancel answer leaves both rows, and an Ok answer removes the current row,
// the first one (Bach). The close button then only hides the window, and the Artist source stays
// bound to the grid.
TEST_F(LookupMaintTest, DeleteAsksFirstAndCloseOnlyHidesTheWindow)
{
    addRows(dm->tbArtist, {"Bach", "Coltrane"});
    maint->ShowLookupTable("Artist Lookup Table Maintenance", dm->dsArtist);
    auto* del = maint->dbNav->findChild<QToolButton*>("dbNavDelete");
    ASSERT_TRUE(del);
    dialogs.setNextAnswer(Answer::Cancel);
    del->click();
    EXPECT_EQ(dialogs.lastText(), "Delete record?");
    EXPECT_EQ(gridColumn(), QStringList({"Bach", "Coltrane"}));
    dialogs.setNextAnswer(Answer::Ok);
    del->click();
    EXPECT_EQ(gridColumn(), QStringList({"Coltrane"}));

    maint->findChild<QToolButton*>("dbNavButton")->click();
    EXPECT_FALSE(maint->isVisible());
    EXPECT_EQ(maint->dbGrid->dataSource(), dm->dsArtist);
}

// There are six button names but only five hints, so the close button's tooltip is not checked.
// Every button must sit strictly to the right of the one before it.
TEST_F(LookupMaintTest, TheNavigatorHasItsButtonsInOrderWithTheirHints)
{
    const QStringList names{"dbNavInsert", "dbNavDelete", "dbNavEdit",
                            "dbNavPost",   "dbNavCancel", "dbNavButton"};
    const QStringList hints{"Insert new record", "Delete current record", "Edit current record",
                            "Post changes of current record", "Cancel changes made to current record"};
    int lastX = -1;
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);
    for (int i = 0; i < names.size(); ++i) {
        auto* b = maint->dbNav->findChild<QToolButton*>(names[i]);
        ASSERT_TRUE(b) << names[i].toStdString();
        if (i < hints.size()) {
            EXPECT_EQ(b->toolTip(), hints[i]);
        }
        EXPECT_GT(b->x(), lastX);
        lastX = b->x();
    }
}

// Edit puts the table into Edit mode. Writing through the grid's model changes the field, and Post
// saves it. The edit window never opens for this path.
TEST_F(LookupMaintTest, EditChangesTheRowInTheGridItself)
{
    addRows(dm->tbBookType, {"Novel", "Poetry"});
    maint->ShowLookupTable("Book Type Lookup Table Maintenance", dm->dsBookType);
    maint->dbNav->findChild<QToolButton*>("dbNavEdit")->click();
    EXPECT_EQ(dm->tbBookType->state(), TableState::Edit);
    QAbstractItemModel* m = maint->dbGrid->model();
    EXPECT_TRUE(m->setData(m->index(0, 0), "Drama"));
    maint->dbNav->findChild<QToolButton*>("dbNavPost")->click();
    EXPECT_EQ(gridColumn(), QStringList({"Drama", "Poetry"}));
    EXPECT_FALSE(edit->isVisible());
}

// Return in a field acts as OK and posts Garage. Escape acts as Cancel and throws away the second
// new row, so the grid still holds two rows.
TEST_F(LookupMaintTest, EnterAcceptsAndEscapeCancelsTheLookupEditWindow)
{
    addRows(dm->tbRoom, {"Attic"});
    maint->ShowLookupTable("Room Lookup Table Maintenance", dm->dsRoom);

    pressInsert();
    QTest::keyClicks(editBox("ROOM"), "Garage");
    QTest::keyClick(editBox("ROOM"), Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dm->tbRoom->state(), TableState::Browse);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(gridColumn(), QStringList({"Attic", "Garage"}));

    pressInsert();
    ASSERT_TRUE(edit->isVisible());
    QTest::keyClick(editBox("ROOM"), Qt::Key_Escape);
    EXPECT_EQ(dm->tbRoom->state(), TableState::Browse);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(gridColumn(), QStringList({"Attic", "Garage"}));
}

TEST_F(LookupMaintTest, TheKeyboardGoesThroughTheFieldsThenToOkAndCancel)
{
    // The fields are made when a table is bound, after the buttons.
    maint->ShowLookupTable("Manufacturer Lookup Table Maintenance", dm->dsMfgr);
    // The ten field controls of the Manufacturer table are checked as the start of the focus
    // cycle.
    pressInsert();
    const QList<QWidget*> fields = edit->rvLookup->controls();
    ASSERT_EQ(fields.size(), 10);
    // Walks the focus chain from a widget and skips any widget that cannot take Tab focus, is
    // hidden within the edit window, or is disabled. It returns the widget itself if no other stop
    // exists.
    auto nextTabStop = [this](QWidget* from) {
        QWidget* w = from->nextInFocusChain();
        while (w != from &&
               !((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(edit.get()) && w->isEnabled()))
            w = w->nextInFocusChain();
        return w;
    };
    QList<QWidget*> cycle{fields.first()};
    // Collects the tab stops until the chain comes back to the first field. The limit of 20 ends
    // the loop even if the chain never returns there.
    for (QWidget* w = nextTabStop(fields.first()); w != fields.first() && cycle.size() < 20;
         w = nextTabStop(w))
        cycle << w;
    // The expected cycle is the ten fields in order, then OK, then Cancel, and then back to the
    // first field.
    const QList<QWidget*> expected = fields + QList<QWidget*>{edit->btnOK, edit->btnCancel};
    EXPECT_EQ(cycle, expected);
    dm->tbMfgr->cancel();
}

} // namespace
