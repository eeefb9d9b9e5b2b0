/*
 * Tests a DBRichEdit bound to the fixture's "Notes" field through its data source. Text stored
 * from outside that is not rich text shows verbatim. Formatted edits are stored as rich text and
 * read back, and an emptied box stores null. Marking web addresses never puts the table in Edit.
 * The tests also cover the full editor dialog, the context menu, paragraph formatting, printing
 * with set margins and binding to a blob field. Moving next and then prior reloads the box from
 * the stored field, and several tests use this round trip to check what was really saved.
 */
#include "KitFixture.h"
#include "kit/DBRichEdit.h"
#include "kit/RichEditDialog.h"
#include "kit/RichText.h"
#include "kit/RichTextTools.h"

#include <QApplication>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

using namespace dw;
using namespace dw::test;

namespace {

class RichEditTest : public KitTest
{
protected:
    // Two rows are added so that next() followed by prior() leaves the first row and reloads it
    // into the box.
    void SetUp() override
    {
        KitTest::SetUp();
        addRows({"anvil", "bucket"});
        box.setDataSource(&source);
        box.setDataField("Notes");
    }

    // Writes through the field rather than the box and posts, so the box must pick up the stored
    // text itself.
    void store(const QString& text)
    {
        table->edit();
        field("Notes")->setAsString(text);
        table->post();
    }

    DBRichEdit box;
};

// Markup characters in plain stored text are not treated as rich text. Loading such text neither
// marks the box as changed nor puts the table in Edit.
TEST_F(RichEditTest, PlainTextFromAnImportShowsAsPlainText)
{
    store("Mix the flour <b>slowly</b>.\n2 cups & more");
    EXPECT_EQ(box.toPlainText(), "Mix the flour <b>slowly</b>.\n2 cups & more");
    EXPECT_FALSE(box.hasPendingChange());
    EXPECT_EQ(table->state(), TableState::Browse);
}

// Many keystrokes cause only one state change, the move into Edit. "Handle " was bolded before
// "with care" was typed, so after a reload the character at position 2, inside "Handle", is still
// bold.
TEST_F(RichEditTest, FormattedTextIsStoredAsHtmlAndReadBack)
{
    QSignalSpy states(table.get(), &Table::stateChanged);
    QTest::keyClicks(&box, "Handle ");
    box.selectAll();
    richtext::toggleBold(&box);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "with care");
    EXPECT_EQ(states.count(), 1);
    table->post();
    const QString stored = field("Notes")->asString();
    EXPECT_TRUE(richtext::isRichText(stored));
    EXPECT_EQ(richtext::plainText(stored), "Handle with care");

    table->next();
    table->prior();
    EXPECT_EQ(box.toPlainText(), "Handle with care");
    QTextCursor cursor(box.document());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(table->state(), TableState::Browse);
}

// Deleting all text and posting leaves the field null, not an empty rich-text document.
TEST_F(RichEditTest, AnEmptiedBoxStoresAnEmptyField)
{
    store("something");
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    table->post();
    EXPECT_TRUE(field("Notes")->isNull());
}

TEST_F(RichEditTest, WebAddressesAreFoundAndMarkingThemIsNoEdit)
{
    EXPECT_TRUE(box.detectsUrls()); // on unless the window switches it off
    store("See www.example.org/recipes, or https://example.com/x?y=1.");
    QApplication::processEvents(); // the marking runs later
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(box.urlAt(6), "www.example.org/recipes");
    EXPECT_EQ(box.urlAt(40), "https://example.com/x?y=1");
    EXPECT_EQ(box.urlAt(1), "");
    box.setDetectUrls(false);
    EXPECT_FALSE(box.detectsUrls());
    box.setDetectUrls(true);
    table->next();
    table->prior();
    QApplication::processEvents();
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_FALSE(box.hasPendingChange());
}

// openFullEditor returns a dialog titled with the editor caption and loaded with the box's text.
// Rejecting changes nothing. Accepting copies the dialog's text into the box and puts the table in
// Edit, and posting then stores it.
TEST_F(RichEditTest, TheFullEditorIsCaptionedByTheWindowAndOkTakesItsText)
{
    store("short");
    box.setEditorCaption("Edit Description");
    RichEditDialog* editor = box.openFullEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), "Edit Description");
    EXPECT_EQ(editor->editor()->toPlainText(), "short");
    editor->reject();
    EXPECT_EQ(table->state(), TableState::Browse);

    editor = box.openFullEditor();
    editor->editor()->selectAll();
    QTest::keyClicks(editor->editor(), "a much longer description");
    editor->accept();
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(box.toPlainText(), "a much longer description");
    table->post();
    EXPECT_EQ(richtext::plainText(field("Notes")->asString()), "a much longer description");
}

TEST_F(RichEditTest, TheRightClickMenuOffersTheEditingCommands)
{
    // The caller owns the created menu. The '&' accelerator marks are removed before comparing the
    // texts.
    std::unique_ptr<QMenu> menu(box.createEditMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().remove('&');
    for (const char* wanted :
         {"Undo", "Cut", "Copy", "Paste", "Bold", "Italic", "Underline", "Font...", "Color...", "Align Left",
          "Center", "Align Right", "Bullets", "Edit in Window...", "Print..."})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(wanted))) << wanted;
}

// Toggling bullets twice removes the list again. Centred alignment survives posting and a reload.
TEST_F(RichEditTest, BulletsAndAlignmentFormatTheParagraph)
{
    QTest::keyClicks(&box, "eggs");
    richtext::toggleBullets(&box);
    EXPECT_TRUE(box.textCursor().currentList());
    richtext::toggleBullets(&box);
    EXPECT_FALSE(box.textCursor().currentList());
    box.setAlignment(Qt::AlignHCenter);
    table->post();
    table->next();
    table->prior();
    EXPECT_EQ(box.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

// The margins are given in inches, and the printer's page layout reports them back in inches. A
// non-empty PDF shows that the printing ran.
TEST_F(RichEditTest, PrintingUsesTheGivenMargins)
{
    store("Print me");
    box.setPrintMargins(QMarginsF(1, 1, 1, 1));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("out.pdf"));
    richtext::print(&box, box.printMargins(), &printer);
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Inch), QMarginsF(1, 1, 1, 1));
    EXPECT_GT(QFileInfo(dir.filePath("out.pdf")).size(), 0);
}

// Bound to the blob field "Picture", the box stores its text as UTF-8 bytes whose plain text is
// what was typed.
TEST_F(KitTest, RichEditOnABlobFieldReadsAndWritesText)
{
    addRows({"anvil"});
    DBRichEdit box;
    box.setDataSource(&source);
    box.setDataField("Picture");
    QTest::keyClicks(&box, "abstract");
    table->post();
    EXPECT_EQ(richtext::plainText(QString::fromUtf8(field("Picture")->asBytes())), "abstract");
}

} // namespace
