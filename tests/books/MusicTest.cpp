// The music book: the read-only browse window and the album editor on one album table.
#include "CollectionsFixture.h"

#include "kit/DBDatePicker.h"
#include "kit/DBLookupCombo.h"
#include "kit/IndexSelector.h"
#include "kit/PictureButton.h"

#include <QAction>

using namespace dw;
using namespace dw::test;

namespace {

// Fixture for the music tests. Every window, the `dialogs` recorder and `data()` are reached by
// name. Each test adds its own albums, so each one starts from the rows it creates.
class MusicTest : public CollectionsTest
{
protected:
    // The album table behind `dsMusic`. Assertions on stored values read its current record.
    Table* albums() { return data().tbMusic; }
    // Only `AlbumID` and `Title` are filled. `AlbumID` is the table's key, so each test gives
    // every album a different ID.
    void addAlbum(const QString& id, const QString& title)
    {
        addRow(albums(), {{"AlbumID", id}, {"Title", title}});
    }
};

// Besides the fixed layout values, this checks three things: the grid lists ten columns with no
// `Genre`, titles equal field names, and rows follow the `AlbumID` key.
TEST_F(MusicTest, TheBrowseWindowShowsEveryAlbumWithoutItsGenreInTheChosenOrder)
{
    TfmMusic* w = fmMusic;
    EXPECT_EQ(w->windowTitle(), "Music/CD/Tapes");
    EXPECT_EQ(w->size(), QSize(696, 480));
    EXPECT_EQ(w->LMDSpeedButton2->caption(), "Edit");
    EXPECT_EQ(w->LMDSpeedButton2->toolTip(), "Edit the currently selected record");
    EXPECT_EQ(w->LMDSpeedButton1->caption(), "Close");
    EXPECT_EQ(w->LMDSpeedButton2->size(), QSize(40, 40));
    EXPECT_EQ(w->lblOrder->text(), "Order");
    EXPECT_EQ(w->lblOrder->buddy(), w->wwKeyCombo1);
    EXPECT_EQ(w->wwKeyCombo1->width(), 121);
    EXPECT_EQ(w->wwKeyCombo1->dataSource(), data().dsMusic);
    // The music table has one index, its key on the album ID.
    EXPECT_EQ(w->wwKeyCombo1->count(), 1);
    EXPECT_EQ(w->wwKeyCombo1->currentText(), "AlbumID");

    const QStringList columns{"AlbumID", "Title",      "Artist",         "Media",        "DatePurch",
                              "Cost",    "AlbumLabel", "AlbumCatalogNo", "YearReleased", "Location"};
    EXPECT_EQ(w->wwDBGrid1->dataSource(), data().dsMusic);
    EXPECT_EQ(fieldsOf(w->wwDBGrid1), columns);
    EXPECT_EQ(titles(w->wwDBGrid1), columns);
    // Widths pair with `columns` by position: `AlbumID` 8, `Title` 40, `Artist` 40, and so on to
    // `Location` 15.
    EXPECT_EQ(widthsOf(w->wwDBGrid1), (QList<int>{8, 40, 40, 10, 10, 10, 20, 20, 10, 15}));

    addAlbum("B-2", "Kind of Blue");
    addAlbum("A-1", "At Folsom Prison");
    // "B-2" is added before "A-1", yet column 0 reads A-1 then B-2, because the grid follows the
    // `AlbumID` order rather than insertion order.
    EXPECT_EQ(columnTexts(w->wwDBGrid1, 0), (QStringList{"A-1", "B-2"}));
}

// The model already reports the cell as not editable. Typing, F2, Insert and Ctrl+Delete are still
// sent, to prove that no key starts an edit, an insert or a delete.
TEST_F(MusicTest, NothingCanBeTypedInsertedOrDeletedInTheBrowseGrid)
{
    addAlbum("A-1", "At Folsom Prison");
    // The grid is shown so the key events go through a visible widget.
    fmMusic->show();
    DBGrid* grid = fmMusic->wwDBGrid1;
    const QModelIndex title = grid->model()->index(0, 1);
    EXPECT_FALSE(grid->model()->flags(title).testFlag(Qt::ItemIsEditable));
    grid->setCurrentIndex(title);
    QTest::keyClicks(grid, "Live");
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(albums()->state(), TableState::Browse);
    EXPECT_EQ(albums()->recordCount(), 1);
    EXPECT_EQ(albums()->fieldByName("Title")->asString(), "At Folsom Prison");
    // An empty message list also shows that no delete confirmation was raised. On failure every
    // shown text is printed.
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

TEST_F(MusicTest, EditAndADoubleClickOpenTheEditorOnTheSameAlbum)
{
    addAlbum("A-1", "At Folsom Prison");
    addAlbum("B-2", "Kind of Blue");
    // The main window enables its commands as it becomes active.
    fmMain->FormActivate();
    fmMain->mnMusicCDTapes->trigger();
    ASSERT_TRUE(fmMusic->isVisible());
    // Both windows use `dsMusic`. Placing the table on B-2 here is what makes the editor open on
    // "Kind of Blue".
    albums()->findKey({"B-2"});
    fmMusic->LMDSpeedButton2->click();
    EXPECT_TRUE(fmMusicEdit->isVisible());
    // The editor is not modal, so the browse window stays usable while it is open.
    EXPECT_FALSE(fmMusicEdit->isModal());
    EXPECT_EQ(fmMusicEdit->fldTitle->text(), "Kind of Blue");
    fmMusicEdit->wwDBNavigator1Close->click();
    EXPECT_FALSE(fmMusicEdit->isVisible());

    // The double-click handler is called directly. It must reopen the editor just as the Edit
    // button does.
    fmMusic->wwDBGrid1DblClick();
    EXPECT_TRUE(fmMusicEdit->isVisible());
    // The editor moves the album the browse window stands on.
    press(fmMusicEdit->wwDBNavigator1, NavButton::First);
    // "A-1" sorts first, so First in the editor must bring the browse grid to row 0.
    EXPECT_EQ(fmMusic->wwDBGrid1->currentIndex().row(), 0);

    // Close only hides the browse window. The toolbar button `tbMusic` then reopens it, a second
    // route besides the menu item.
    fmMusic->LMDSpeedButton1->click();
    EXPECT_FALSE(fmMusic->isVisible());
    fmMain->tbMusic->click();
    EXPECT_TRUE(fmMusic->isVisible());
}

// For each control in `pnlEntry` this checks its data source, its field, its label and whether it
// sits left or right.
TEST_F(MusicTest, TheEditorShowsTheAlbumInTwoColumns)
{
    TfmMusicEdit* w = fmMusicEdit;
    EXPECT_EQ(w->windowTitle(), "Music/CD/Tape Edit");
    EXPECT_EQ(w->size(), QSize(696, 480));
    EXPECT_EQ(w->wwDBNavigator1->dataSource(), data().dsMusic);
    EXPECT_EQ(w->wwDBNavigator1->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh}));
    EXPECT_EQ(w->wwDBNavigator1Search->toolTip(), "Search for Music");
    EXPECT_EQ(w->wwDBNavigator1Close->toolTip(), "Close this Screen");
    EXPECT_EQ(w->pnlBottom->height(), 213);

    // One row per entry control: object name, bound field, label text and the column it belongs
    // in.
    struct Control
    {
        const char* name;
        const char* field;
        const char* label;
        int column; // 0 left, 1 right
    };
    // Names are found by exact `findChild` lookup, so they must match the form's object names
    // letter for letter.
    const Control controls[] = {
        {"fldAlbumID", "AlbumID", "Album ID:", 0},
        {"fldTitle", "Title", "Title:", 0},
        {"wwDBLookupComboDlg1", "Artist", "Artist:", 0},
        {"fldGenre", "Genre", "Genre:", 0},
        {"fldDataPurch", "DatePurch", "Date Purch:", 0},
        {"fldCost", "Cost", "Cost:", 0},
        {"fldLocation", "Location", "On Loan To:", 0},
        {"wfldYearreleased", "YearReleased", "Year Released:", 1},
        {"fldMedia", "Media", "Media:", 1},
        {"fldLabel", "AlbumLabel", "Label:", 1},
        {"fldAlbumcatalogNo", "AlbumCatalogNo", "Album Catalog:", 1},
    };
    // The editor is shown so `mapTo` returns laid-out positions.
    w->show();
    // A control counts as right-hand when its left edge lies more than 200 pixels right of Album
    // ID. If Album ID starts at x=100, anything starting beyond x=300 is right-hand.
    const int middle = w->fldAlbumID->mapTo(w, QPoint()).x() + 200;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = w->pnlEntry->findChild<QWidget*>(c.name);
        auto* control = dynamic_cast<DataControl*>(widget);
        // `ASSERT` leaves the whole test, so a missing or unbound control skips the checks for
        // every control after it.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->dataSource(), data().dsMusic);
        EXPECT_EQ(control->field(), albums()->fieldByName(c.field));
        EXPECT_EQ(labelOf(w, widget), c.label);
        EXPECT_EQ(widget->mapTo(w, QPoint()).x() > middle, c.column == 1);
    }
    EXPECT_TRUE(qobject_cast<DBDatePicker*>(w->fldDataPurch));
    // The three lookup combos each fill their list from their own lookup table and field, and all
    // share the caption "Lookup".
    const struct
    {
        DBLookupCombo* combo;
        DataSource* source;
        const char* field;
    } lookups[] = {{w->wwDBLookupComboDlg1, data().dsArtist, "Artist"},
                   {w->fldGenre, data().dsGenre, "Genre"},
                   {w->fldMedia, data().dsMedia, "Media"}};
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.combo->objectName().toStdString());
        EXPECT_EQ(l.combo->lookupSource(), l.source);
        EXPECT_EQ(l.combo->lookupField(), l.field);
        EXPECT_EQ(l.combo->dialogCaption(), "Lookup");
    }
    w->hide();
}

// Genre and Media are picked from their lookup lists and posted. Media is cut to its field's
// width: "Reel-to-reel 7" is stored as its first ten characters, "Reel-to-re".
TEST_F(MusicTest, PickedGenreAndMediaAreStoredTheMediaCutToItsField)
{
    addRow(data().tbGenre, {{"Genre", "Country"}});
    addRow(data().tbMedia, {{"Media", "Reel-to-reel 7"}});
    addAlbum("A-1", "At Folsom Prison");
    fmMusicEdit->show();
    // `chooseRow(0)` picks whatever row is first, so the test stops unless `locate` put the wanted
    // entry at row 0.
    ASSERT_EQ(fmMusicEdit->fldGenre->locate("Country", true), 0);
    fmMusicEdit->fldGenre->chooseRow(0);
    ASSERT_EQ(fmMusicEdit->fldMedia->locate("Reel-to-reel 7", true), 0);
    fmMusicEdit->fldMedia->chooseRow(0);
    press(fmMusicEdit->wwDBNavigator1, NavButton::Post);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(albums()->fieldByName("Genre")->asString(), "Country");
    EXPECT_EQ(albums()->fieldByName("Media")->asString(), "Reel-to-re");
    // Column 3 is Media in the browse grid's column order. Genre is stored but never shown there.
    EXPECT_EQ(columnTexts(fmMusic->wwDBGrid1, 3), QStringList{"Reel-to-re"});
    EXPECT_FALSE(fieldsOf(fmMusic->wwDBGrid1).contains("Genre"));
}

// The same maintenance window serves all three lookup tables. Each opening must switch its caption
// and grid source.
TEST_F(MusicTest, LookupButtonsOpenTheMaintenanceWindowTheMediaOneUnderItsOwnCaption)
{
    const struct
    {
        QToolButton* button;
        const char* caption;
        DataSource* source;
    } cases[] = {
        {fmMusicEdit->btnArtist, "Artist Lookup Table Maintenance", data().dsArtist},
        {fmMusicEdit->btnGenre, "Genre Lookup Table Maintenance", data().dsGenre},
        {fmMusicEdit->btnMedia, "Media Lookup Table Maintenance", data().dsMedia},
    };
    fmMusicEdit->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.button->click();
        EXPECT_TRUE(fmLookupMaint->isVisible());
        EXPECT_EQ(fmLookupMaint->windowTitle(), c.caption);
        EXPECT_EQ(fmLookupMaint->dbGrid->dataSource(), c.source);
    }
    // Reached from the main menu, the media table opens under a different caption than through the
    // editor's button.
    fmMain->mnMusicMedia->trigger();
    EXPECT_EQ(fmLookupMaint->windowTitle(), "Music Media Lookup Table Maintenance");
    EXPECT_EQ(fmLookupMaint->dbGrid->dataSource(), data().dsMedia);
}

// Search must leave the table browsing on its record with no message. Posting a duplicate
// `AlbumID` must then be refused while keeping what was typed.
TEST_F(MusicTest, SearchChangesNothingAndATakenAlbumIdIsRefusedKeepingTheAlbumInInsert)
{
    addAlbum("A-1", "At Folsom Prison");
    fmMusicEdit->show();
    fmMusicEdit->wwDBNavigator1Search->click();
    EXPECT_EQ(albums()->state(), TableState::Browse);
    EXPECT_EQ(albums()->fieldByName("AlbumID")->asString(), "A-1");
    EXPECT_TRUE(dialogs->messages().isEmpty());

    press(fmMusicEdit->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(fmMusicEdit->fldAlbumID, "A-1");
    QTest::keyClicks(fmMusicEdit->fldTitle, "Live at San Quentin");
    press(fmMusicEdit->wwDBNavigator1, NavButton::Post);
    EXPECT_EQ(dialogs->texts(), QStringList{msg::KeyViolation});
    // After the refusal the record stays in Insert with the typed title intact, so the user can
    // correct the ID.
    EXPECT_EQ(albums()->state(), TableState::Insert);
    EXPECT_EQ(fmMusicEdit->fldTitle->text(), "Live at San Quentin");
    dialogs->clear();
    // Yes is queued to answer the save question. The save then fails on the same key, so `close`
    // returns false and the editor stays open.
    dialogs->setNextAnswer(Answer::Yes);
    EXPECT_FALSE(fmMusicEdit->close());
    // The order is checked: the question comes first, then the key violation raised by the save it
    // triggered.
    EXPECT_EQ(dialogs->texts(), (QStringList{TfmMusicEdit::SaveQuestion, msg::KeyViolation}));
    EXPECT_TRUE(fmMusicEdit->isVisible());
    EXPECT_EQ(albums()->state(), TableState::Insert);
}

TEST_F(MusicTest, ClosingTheEditorAsksToSaveAPendingAlbumAndFollowsTheAnswer)
{
    addAlbum("A-1", "At Folsom Prison");
    // The arguments are the window, its close button, the table, an entry control with its field
    // name, and the question the editor must ask.
    checkClosing(fmMusicEdit, fmMusicEdit->wwDBNavigator1Close, albums(), fmMusicEdit->fldTitle, "Title",
                 TfmMusicEdit::SaveQuestion);
    // The browse window asks nothing: nothing is changed there.
    fmMusic->show();
    // The pending change is made straight on the table. The browse window still closes without a
    // question, so only the editor asks.
    albums()->edit();
    albums()->fieldByName("Title")->setAsString("Changed");
    dialogs->clear();
    EXPECT_TRUE(fmMusic->close());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

} // namespace
