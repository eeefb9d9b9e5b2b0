/*
 * Formatting, printing and edit-menu commands for a QTextEdit, and builders that put one shared
 * list of formatting commands onto a menu or a tool bar. Each command acts on the box's current
 * cursor. The menu and tool-bar versions differ in labels, shortcuts and read-only handling.
 */
#include "RichTextTools.h"

#include "DialogService.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

namespace dw::richtext {

namespace {
void merge(QTextEdit* edit, const QTextCharFormat& format)
{
    // The cursor merge formats any selected text; the editor's own merge also sets the format for
    // what is typed next when nothing is selected.
    QTextCursor cursor = edit->textCursor();
    cursor.mergeCharFormat(format);
    edit->mergeCurrentCharFormat(format);
}

// One formatting command: its label, with an ampersand marking the mnemonic, the action run on the
// box, and a key sequence, empty for none.
struct Command
{
    const char* text;
    std::function<void(QTextEdit*)> run;
    const char* shortcut;
};

QList<Command> formatCommands()
{
    return {
        {"&Bold", toggleBold, "Ctrl+B"},
        {"&Italic", toggleItalic, "Ctrl+I"},
        {"&Underline", toggleUnderline, "Ctrl+U"},
        {"&Font...", chooseFont, ""},
        {"Co&lor...", chooseColor, ""},
        {"Align &Left", [](QTextEdit* e) { e->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); }, ""},
        {"&Center", [](QTextEdit* e) { e->setAlignment(Qt::AlignHCenter); }, ""},
        {"Align &Right", [](QTextEdit* e) { e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); }, ""},
        {"Bu&llets", toggleBullets, ""},
    };
}
} // namespace

void toggleBold(QTextEdit* edit)
{
    QTextCharFormat f;
    // Any weight above normal counts as bold, so a demi-bold selection turns normal rather than
    // bold.
    f.setFontWeight(edit->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    merge(edit, f);
}

void toggleItalic(QTextEdit* edit)
{
    QTextCharFormat f;
    f.setFontItalic(!edit->fontItalic());
    merge(edit, f);
}

void toggleUnderline(QTextEdit* edit)
{
    QTextCharFormat f;
    f.setFontUnderline(!edit->fontUnderline());
    merge(edit, f);
}

void toggleBullets(QTextEdit* edit)
{
    QTextCursor cursor = edit->textCursor();
    // The edit block makes the whole list change a single undo step.
    cursor.beginEditBlock();
    if (QTextList* list = cursor.currentList()) {
        // Taking the paragraph out of the list, with the indent the list gave it.
        QTextBlock block = cursor.block();
        list->remove(block);
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(0);
        cursor.setBlockFormat(format);
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        // Otherwise the cursor's paragraph starts a new disc-bulleted list.
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

void chooseFont(QTextEdit* edit)
{
    QFontDialog dialog(edit->currentFont(), edit);
    // Cancelling the dialog leaves the text untouched.
    if (DialogService::instance().runModal(dialog) != QDialog::Accepted)
        return;
    QTextCharFormat f;
    f.setFont(dialog.selectedFont());
    merge(edit, f);
}

void chooseColor(QTextEdit* edit)
{
    QColorDialog dialog(edit->textColor(), edit);
    if (DialogService::instance().runModal(dialog) != QDialog::Accepted)
        return;
    const QColor color = dialog.selectedColor();
    // An invalid colour from the dialog is ignored as well.
    if (!color.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(color);
    merge(edit, f);
}

void print(QTextEdit* edit, const QMarginsF& marginsInches, QPrinter* printer)
{
    QPrinter own(QPrinter::HighResolution);
    // Without a given printer, a local high-resolution one is used and the user picks it in the
    // print dialog.
    QPrinter* target = printer ? printer : &own;
    target->setPageMargins(marginsInches, QPageLayout::Inch);
    if (!printer) {
        QPrintDialog dialog(target, edit);
        if (DialogService::instance().runModal(dialog) != QDialog::Accepted)
            return;
        // The print dialog can change the page setup, so the margins are applied again once it is
        // accepted.
        target->setPageMargins(marginsInches, QPageLayout::Inch);
    }
    edit->document()->print(target);
}

void addEditCommands(QTextEdit* edit, QMenu* menu)
{
    QAction* undo = menu->addAction(QStringLiteral("&Undo"), edit, &QTextEdit::undo);
    // The enabled states are read once, while the menu is filled, and don't follow later changes:
    // undo and cut also need a writable box, while copy needs only a selection.
    undo->setEnabled(edit->document()->isUndoAvailable() && !edit->isReadOnly());
    menu->addSeparator();
    QAction* cut = menu->addAction(QStringLiteral("Cu&t"), edit, &QTextEdit::cut);
    cut->setEnabled(edit->textCursor().hasSelection() && !edit->isReadOnly());
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), edit, &QTextEdit::copy);
    copy->setEnabled(edit->textCursor().hasSelection());
    QAction* paste = menu->addAction(QStringLiteral("&Paste"), edit, &QTextEdit::paste);
    paste->setEnabled(edit->canPaste());
}

void addFormatCommands(QTextEdit* edit, QMenu* menu)
{
    for (const Command& c : formatCommands()) {
        // Separators split the commands into three groups: character styles, font and colour, then
        // alignment and bullets.
        if (QLatin1String(c.text) == QLatin1String("Align &Left") ||
            QLatin1String(c.text) == QLatin1String("&Font..."))
            menu->addSeparator();
        QAction* a = menu->addAction(QString::fromLatin1(c.text), edit, [edit, run = c.run] { run(edit); });
        // In a read-only box every formatting command in the menu is disabled.
        a->setEnabled(!edit->isReadOnly());
    }
}

void addFormatCommands(QTextEdit* edit, QToolBar* bar)
{
    for (const Command& c : formatCommands()) {
        QString text = QString::fromLatin1(c.text);
        // Tool-bar labels show no mnemonics, so the ampersands are removed; these actions stay
        // enabled whatever the box's read-only state.
        text.remove(QLatin1Char('&'));
        QAction* a = bar->addAction(text, edit, [edit, run = c.run] { run(edit); });
        // Only commands with a key sequence get a shortcut, here the three character styles.
        if (*c.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
    }
}

} // namespace dw::richtext
