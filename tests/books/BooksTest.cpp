// The book collection: one window with a grid and three pages on the book table.
#include "CollectionsFixture.h"

#include "kit/DBDatePicker.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBRichEdit.h"
#include "kit/RichEditDialog.h"
#include "kit/RichText.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace dw;
using namespace dw::test;

namespace {

// Fixture for the book window. It adds two shortcuts for the book table to the shared collections
// fixture, whose TearDown cancels any edit left open on the books, music and coupon tables.
class BooksTest : public CollectionsTest
{
protected:
    Table* books() { return data().tbBooks; }
    // Stores one book through addRow. An empty author is passed as a null QVariant rather than an
    // empty string, so a book added without an author leaves Author unset.
    void addBook(const QString& title, const QString& isbn, const QString& author = {})
    {
        addRow(books(),
               {{"Title", title}, {"ISBN", isbn}, {"Author", author.isEmpty() ? QVariant() : author}});
    }
};

// Checks the window as designed: title and size, navigator buttons, grid columns and widths, the
// three tabs, and each data control's field, label and group box.
TEST_F(BooksTest, NavigatorGridAndThreePagesShowTheBooks)
{
    TfmBooks* w = fmBooks;
    EXPECT_EQ(w->windowTitle(), "Book Collection");
    EXPECT_EQ(w->size(), QSize(696, 480));
    EXPECT_EQ(w->wwDBNavigator1->dataSource(), data().dsBooks);
    // The whole list is compared, so adding, dropping or reordering a single navigator button
    // fails here.
    EXPECT_EQ(w->wwDBNavigator1->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh}));
    EXPECT_EQ(w->wwDBNavigator1Button->objectName(), "wwDBNavigator1Button");

    // The 25 fields in grid order. The grid must bind them in this order and show each field name
    // unchanged as its title.
    const QStringList columns{"Title",       "ISBN",    "Publisher",    "Pubdate",   "Type",
                              "Author",      "Subject", "Category",     "Copyright", "Issue",
                              "Volume",      "Edition", "Pages",        "Condition", "Rating",
                              "Editor",      "Cost",    "DateAcquired", "AcqFrom",   "CurrentValue",
                              "CurrValDate", "Rcost",   "Abstract",     "Location",  "OnLoanTo"};
    EXPECT_EQ(w->wwDBGrid1->dataSource(), data().dsBooks);
    EXPECT_EQ(fieldsOf(w->wwDBGrid1), columns);
    EXPECT_EQ(titles(w->wwDBGrid1), columns);
    // One width per column, in the same order as `columns`: 25 values for 25 fields.
    EXPECT_EQ(widthsOf(w->wwDBGrid1), (QList<int>{63, 20, 40, 10, 10, 30, 40, 25, 10, 10, 10, 20, 10,
                                                  15, 10, 30, 10, 10, 30, 10, 10, 10, 10, 25, 25}));
    EXPECT_FALSE(w->wwDBGrid1->isReadOnly());

    EXPECT_EQ(w->pnlPages->height(), 282);
    // ASSERT rather than EXPECT, so the tabText calls below never run on a control that has fewer
    // pages.
    ASSERT_EQ(w->PageControl1->count(), 3);
    EXPECT_EQ(w->PageControl1->tabText(0), " Basic ");
    EXPECT_EQ(w->PageControl1->tabText(1), " Value ");
    EXPECT_EQ(w->PageControl1->tabText(2), " Abstract ");
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);

    // One expected data control: the page it sits on, its object name, the book field it edits,
    // and the text of the label whose buddy it is. The group box that must contain it is null when
    // that is not checked.
    struct Control
    {
        QWidget* page;
        const char* name;
        const char* field;
        const char* label;
        QGroupBox* group;
    };
    const Control controls[] = {
        {w->tsBasic, "fldTitle", "Title", "Title:", nullptr},
        {w->tsBasic, "fldAuthor", "Author", "Author:", nullptr},
        {w->tsBasic, "fldSubject", "Subject", "Subject:", w->grpGeneral},
        {w->tsBasic, "fldCategory", "Category", "Category:", w->grpGeneral},
        {w->tsBasic, "fldType", "Type", "Book Type:", w->grpGeneral},
        {w->tsBasic, "fldPages", "Pages", "Pages:", w->grpGeneral},
        {w->tsBasic, "fldEditor", "Editor", "Editor:", w->grpPublication},
        {w->tsBasic, "fldPublisher", "Publisher", "Publisher:", w->grpPublication},
        {w->tsBasic, "fldISBN", "ISBN", "ISBN Number:", w->grpPublication},
        {w->tsBasic, "fldIssue", "Issue", "Issue:", w->grpPublication},
        {w->tsBasic, "fldedition", "Edition", "Edition:", w->grpPublication},
        {w->tsValue, "fldCost", "Cost", "Cost:", nullptr},
        {w->tsValue, "fldRCost", "Rcost", "Replace Cost:", nullptr},
        {w->tsValue, "fldCurrentvalue", "CurrentValue", "Current Value:", nullptr},
        {w->tsValue, "fldCurvaldate", "CurrValDate", "Value Date:", nullptr},
        {w->tsValue, "fldAcqFrom", "AcqFrom", "Acquired From:", nullptr},
        {w->tsValue, "fldDateAcquired", "DateAcquired", "Date Purchased:", nullptr},
        {w->tsValue, "fldCondition", "Condition", "Condition:", nullptr},
        {w->tsValue, "fldOnLoanTo", "OnLoanTo", "On Loan To:", nullptr},
        {w->tsAbstract, "fldAbstract", "Abstract", "", nullptr},
    };
    // findChild searches all descendants, so controls inside a group box are found too. The ASSERT
    // ends the whole test, not just this pass, when a name is missing or is not a DataControl.
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = c.page->findChild<QWidget*>(c.name);
        auto* control = dynamic_cast<DataControl*>(widget);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->dataSource(), data().dsBooks);
        // The bound field must be the very object fieldByName returns for the book table, not just
        // a field with the same name.
        EXPECT_EQ(control->field(), books()->fieldByName(c.field));
        // labelOf returns "" when no label has the widget as its buddy. That is what the
        // abstract's entry expects.
        EXPECT_EQ(labelOf(w, widget), c.label);
        if (c.group) {
            EXPECT_TRUE(c.group->isAncestorOf(widget));
        }
    }
    EXPECT_EQ(w->grpGeneral->title(), " General ");
    EXPECT_EQ(w->grpPublication->title(), " Publication Information ");
    // qobject_cast yields null unless fldCurvaldate really is a DBDatePicker. Only this date field
    // has its class checked.
    EXPECT_TRUE(qobject_cast<DBDatePicker*>(w->fldCurvaldate));
    // Publication date, copyright, volume, rating and location are entered in the grid only.
    QList<DataControl*> onPages;
    // findChildren is recursive, so this collects every data control on every page. Comparing the
    // count with the 20 entries above (11 Basic, 8 Value, 1 Abstract) catches any bound control
    // left out of the table.
    for (QWidget* widget : w->PageControl1->findChildren<QWidget*>())
        if (auto* control = dynamic_cast<DataControl*>(widget))
            onPages << control;
    EXPECT_EQ(onPages.size(), qsizetype(std::size(controls)));

    // Each lookup combo with the data source of its lookup table and the field whose values it
    // offers. Field names are compared with the case shown here.
    const struct
    {
        DBLookupCombo* combo;
        DataSource* source;
        const char* field;
    } lookups[] = {{w->fldCategory, data().dsCategory, "Category"},
                   {w->fldType, data().dsBookType, "BookType"},
                   {w->fldAcqFrom, data().dsPlace, "PLACE"},
                   {w->fldCondition, data().dsCondition, "CONDITION"}};
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.combo->objectName().toStdString());
        EXPECT_EQ(l.combo->lookupSource(), l.source);
        EXPECT_EQ(l.combo->lookupField(), l.field);
        EXPECT_EQ(l.combo->dialogCaption(), "Lookup");
        // Beyond pointing at the right source and field, each combo must report no binding error
        // of its own.
        EXPECT_TRUE(l.combo->lookupBindingError().isEmpty());
    }

    EXPECT_EQ(w->BitBtn1->text(), "Edit Abstract");
    EXPECT_FALSE(w->fldAbstract->detectsUrls());
    EXPECT_EQ(w->fldAbstract->editorCaption(), "Edit Book Abstract");
}

// Title and ISBN together must be unique. The same title with another ISBN is a second book, while
// repeating both is refused and the insert stays open.
TEST_F(BooksTest, OneTitleWithTwoIsbnsIsTwoBooksInIsbnOrderAndATakenPairIsRefused)
{
    addBook("Walden", "978-0-300");
    addBook("Moby-Dick", "978-0-142");
    fmBooks->show();
    // press asserts the button is enabled before clicking, so a disabled Insert fails here rather
    // than silently doing nothing.
    press(fmBooks->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(fmBooks->fldTitle, "Walden");
    QTest::keyClicks(fmBooks->fldISBN, "978-0-100");
    press(fmBooks->wwDBNavigator1, NavButton::Post);
    // Streaming lastText shows which message appeared if the post was refused unexpectedly.
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->lastText().toStdString();
    // Rows sort by title and then ISBN. The new Walden (978-0-100) lands between Moby-Dick and the
    // older Walden (978-0-300).
    EXPECT_EQ(columnTexts(fmBooks->wwDBGrid1, 0), (QStringList{"Moby-Dick", "Walden", "Walden"}));
    EXPECT_EQ(columnTexts(fmBooks->wwDBGrid1, 1), (QStringList{"978-0-142", "978-0-100", "978-0-300"}));

    // The same title and ISBN again: the engine refuses it and the book stays being inserted.
    press(fmBooks->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(fmBooks->fldTitle, "Walden");
    QTest::keyClicks(fmBooks->fldISBN, "978-0-300");
    QTest::keyClicks(fmBooks->fldAuthor, "Thoreau");
    press(fmBooks->wwDBNavigator1, NavButton::Post);
    // Exactly one message, and it is the key-violation text.
    EXPECT_EQ(dialogs->texts(), QStringList{msg::KeyViolation});
    EXPECT_EQ(books()->state(), TableState::Insert);
    // The typed author is still in the box, so nothing entered is lost by the refusal.
    EXPECT_EQ(fmBooks->fldAuthor->text(), "Thoreau");

    // Saving on closing fails the same way and keeps the window open.
    dialogs->clear();
    // Yes to the save question makes close try the post again. It fails the same way, so close
    // returns false.
    dialogs->setNextAnswer(Answer::Yes);
    EXPECT_FALSE(fmBooks->close());
    // The question comes first, then the refusal from the attempted post.
    EXPECT_EQ(dialogs->texts(), (QStringList{TfmBooks::SaveQuestion, msg::KeyViolation}));
    EXPECT_TRUE(fmBooks->isVisible());
    EXPECT_EQ(books()->state(), TableState::Insert);
    // Three books: the two added by addBook and the Walden posted earlier. The refused insert is
    // not counted.
    EXPECT_EQ(books()->recordCount(), 3);
}

TEST_F(BooksTest, ClosingAsksToSaveAPendingBookAndFollowsTheAnswer)
{
    addBook("Walden", "978-0-300", "Thoreau");
    // Runs the four shared closing cases on the single Walden row. " changed" is typed at the end
    // of Author, and the window is closed through wwDBNavigator1Button.
    checkClosing(fmBooks, fmBooks->wwDBNavigator1Button, books(), fmBooks->fldAuthor, "Author",
                 TfmBooks::SaveQuestion);

    // A new book with only its title typed asks too, and Yes stores it.
    dialogs->clear();
    // checkClosing leaves the window hidden, so it is shown again before inserting.
    fmBooks->show();
    press(fmBooks->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(fmBooks->fldTitle, "Cannery Row");
    dialogs->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(fmBooks->close());
    EXPECT_EQ(dialogs->texts(), QStringList{TfmBooks::SaveQuestion});
    // Walden plus Cannery Row, which posts even though its ISBN was never typed.
    EXPECT_EQ(books()->recordCount(), 2);
    EXPECT_TRUE(columnTexts(fmBooks->wwDBGrid1, 0).contains("Cannery Row"));
}

// Each lookup button opens the one shared lookup maintenance window, retitled and rebound to its
// own lookup table.
TEST_F(BooksTest, LookupButtonsRunTheMainWindowsCommandsWithTheMenusCaptions)
{
    const struct
    {
        QToolButton* button;
        const char* caption;
        DataSource* source;
    } cases[] = {
        {fmBooks->btnCategory, "Category Lookup Table Maintenance", data().dsCategory},
        {fmBooks->btnBookType, "Book Type Lookup Table Maintenance", data().dsBookType},
        {fmBooks->btnPlace, "Place Lookup Table Maintenance", data().dsPlace},
        {fmBooks->btnCondition, "Condition Lookup Table Maintenance", data().dsCondition},
    };
    fmBooks->show();
    // The lookup window is not closed between buttons. Each click must therefore retitle it and
    // move both its grid and its navigator to the new source.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->size(), QSize(21, 21));
        c.button->click();
        EXPECT_TRUE(fmLookupMaint->isVisible());
        EXPECT_EQ(fmLookupMaint->windowTitle(), c.caption);
        EXPECT_EQ(fmLookupMaint->dbGrid->dataSource(), c.source);
        EXPECT_EQ(fmLookupMaint->dbNav->dataSource(), c.source);
    }
    // Joining the texts shows every unexpected message if any click raised one.
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

TEST_F(BooksTest, TheAbstractPageAndTheFullEditorShowOneTextAndTheEditorsChangeReturnsToThePage)
{
    // The abstract is stored as HTML. The page shows it as rich text, so its plain text drops the
    // bold markup.
    addRow(books(), {{"Title", "Walden"},
                     {"ISBN", "978-0-300"},
                     {"Abstract", "<html><body><p>Life in the <b>woods</b>.</p></body></html>"}});
    fmBooks->show();
    fmBooks->PageControl1->setCurrentWidget(fmBooks->tsAbstract);
    EXPECT_EQ(fmBooks->fldAbstract->toPlainText(), "Life in the woods.");

    // The button opens the field's full editor. fullEditor returns that dialog, so the test can
    // type into it.
    fmBooks->BitBtn1->click();
    RichEditDialog* editor = fmBooks->fldAbstract->fullEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Edit Book Abstract");
    EXPECT_EQ(editor->editor()->toPlainText(), "Life in the woods.");
    // Moving to the end makes the typed words append rather than insert before the existing text.
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), " Two years.");
    // Accepting copies the text back to the page control and puts the table into Edit. The change
    // stays pending until Post.
    editor->accept();
    EXPECT_EQ(fmBooks->fldAbstract->toPlainText(), "Life in the woods. Two years.");
    EXPECT_EQ(books()->state(), TableState::Edit);
    press(fmBooks->wwDBNavigator1, NavButton::Post);
    // After posting, the stored string is still rich text, and its plain text carries the added
    // sentence.
    EXPECT_EQ(richtext::plainText(books()->fieldByName("Abstract")->asString()),
              "Life in the woods. Two years.");
    EXPECT_TRUE(richtext::isRichText(books()->fieldByName("Abstract")->asString()));
}

// Closing hides the book window without losing state. Reopening from the toolbar shows the same
// record and the same page.
TEST_F(BooksTest, TheCurrentBookAndThePageSurviveClosingAndReopening)
{
    addBook("Cannery Row", "1");
    addBook("Moby-Dick", "2");
    addBook("Walden", "3");
    // The main window enables its commands as it becomes active.
    fmMain->FormActivate();
    // The menu command shows the window modelessly, as the next line checks.
    fmMain->mnBooks->trigger();
    ASSERT_TRUE(fmBooks->isVisible());
    EXPECT_FALSE(fmBooks->isModal());
    // Moves the current record to the book keyed by title "Moby-Dick" and ISBN "2".
    books()->findKey({"Moby-Dick", "2"});
    fmBooks->PageControl1->setCurrentWidget(fmBooks->tsValue);
    // close only hides the window, so the same window keeps its record and page for the toolbar
    // button below.
    fmBooks->close();
    EXPECT_FALSE(fmBooks->isVisible());
    fmMain->tbBooks->click();
    EXPECT_TRUE(fmBooks->isVisible());
    EXPECT_EQ(fmBooks->PageControl1->currentWidget(), fmBooks->tsValue);
    EXPECT_EQ(fmBooks->fldTitle->text(), "Moby-Dick");
}

} // namespace
