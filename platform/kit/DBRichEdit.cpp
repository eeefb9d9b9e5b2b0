/*
 * Binds a QTextEdit to one field through DataControl. showField loads the stored text as HTML or
 * plain text under the loading_ flag. The first real edit calls beginUserChange, and updateRecord
 * writes the document back as HTML, or clears the field when the document is empty. One shared
 * pattern finds web addresses: UrlHighlighter uses it to colour them, and urlAt uses it to find
 * the one under a Ctrl+click. The context menu and the full editor window work on the same text,
 * and accepting the window counts as a user edit.
 */
#include "DBRichEdit.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "RichEditDialog.h"
#include "RichText.h"
#include "RichTextTools.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSyntaxHighlighter>
#include <QUrl>

namespace dw {

namespace {
const QRegularExpression& urlPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"]+[^\s<>".,;:!?)\]'])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
} // namespace

// Marks web addresses in the text as links without changing the stored text.
class UrlHighlighter : public QSyntaxHighlighter
{
public:
    explicit UrlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    void highlightBlock(const QString& text) override
    {
        QTextCharFormat link;
        link.setForeground(QColor(0, 0, 200));
        link.setFontUnderline(true);
        for (auto it = urlPattern().globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), link);
        }
    }
};

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent), DataControl(this)
{
    setAcceptRichText(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTextEdit::textChanged, this, &DBRichEdit::contentChanged);
    setDetectUrls(true);
    updateReadOnly();
}

DBRichEdit::~DBRichEdit() = default;

void DBRichEdit::updateReadOnly()
{
    // This is the QTextEdit setting, not DataControl's window setting that the using-declaration
    // exposes, so the box is read-only whenever canChange() is false.
    QTextEdit::setReadOnly(!canChange());
}

void DBRichEdit::setDetectUrls(bool on)
{
    if (on == detectsUrls())
        return;
    const QScopedValueRollback<bool> guard(loading_, true); // re-marking the text is no edit
    if (on) {
        highlighter_ = new UrlHighlighter(document());
    } else {
        delete highlighter_;
        highlighter_ = nullptr;
    }
}

QString DBRichEdit::urlAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    // Match offsets count from the start of the block's text: a block starting at 40 with position
    // 47 gives offset 7, which falls inside a match spanning 3 to 20.
    const int inBlock = position - block.position();
    for (auto it = urlPattern().globalMatch(block.text()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (inBlock >= m.capturedStart() && inBlock < m.capturedEnd())
            return m.captured();
    }
    return {};
}

void DBRichEdit::showField()
{
    // Pending is dropped first, and the load runs under loading_, so the change signals of setHtml
    // and setPlainText never start a user change.
    setPending(false);
    const QScopedValueRollback<bool> guard(loading_, true);
    const QString stored = link()->isActive() ? field()->asString() : QString();
    if (richtext::isRichText(stored))
        setHtml(stored);
    else
        setPlainText(stored);
    // contentChanged checks this flag, so only later typing counts as an edit.
    document()->setModified(false);
}

void DBRichEdit::contentChanged()
{
    // Marking web addresses changes only how the text looks: the document stays unmodified.
    if (loading_ || !document()->isModified())
        return;
    beginUserChange();
}

void DBRichEdit::updateRecord()
{
    if (!hasPendingChange() || !link()->isActive() || !field()->table()->isEditing())
        return;
    Field* f = field();
    // An empty document clears the field to null rather than storing the HTML of an empty
    // document.
    if (document()->isEmpty())
        f->clear();
    else
        f->setAsString(toHtml());
    setPending(false);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    writePendingOnLeave();
}

void DBRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (detectsUrls() && event->modifiers().testFlag(Qt::ControlModifier)) {
        const QString url = urlAt(cursorForPosition(event->position().toPoint()).position());
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(url));
    }
}

QMenu* DBRichEdit::createEditMenu()
{
    auto* menu = new QMenu(this);
    richtext::addEditCommands(this, menu);
    menu->addSeparator();
    richtext::addFormatCommands(this, menu);
    menu->addSeparator();
    QAction* full = menu->addAction(QStringLiteral("&Edit in Window..."), this, [this] { openFullEditor(); });
    full->setEnabled(!isReadOnly());
    menu->addAction(QStringLiteral("P&rint..."), this,
                    [this] { guarded([this] { richtext::print(this, printMargins_); }, this); });
    return menu;
}

void DBRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createEditMenu();
    // The menu deletes itself once closed; popup() does not wait for it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

RichEditDialog* DBRichEdit::openFullEditor()
{
    // The dialog is created once and reused on later calls, so accepted is connected only once;
    // the QPointer becomes null if the dialog is destroyed.
    if (!dialog_) {
        dialog_ = new RichEditDialog(this);
        connect(dialog_, &QDialog::accepted, this, &DBRichEdit::takeFromEditor);
    }
    dialog_->setWindowTitle(editorCaption_);
    dialog_->setHtml(toHtml());
    dialog_->editor()->setReadOnly(isReadOnly());
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->open();
    return dialog_;
}

void DBRichEdit::takeFromEditor()
{
    // Only an accepted window whose text changed counts, and only while the box can change. If the
    // table refuses, beginUserChange has already shown the field again.
    if (!dialog_ || isReadOnly() || !dialog_->editor()->document()->isModified())
        return;
    if (!beginUserChange())
        return;
    // The change is already pending from beginUserChange, so the text loads without running
    // contentChanged again, and updateRecord writes it later.
    const QScopedValueRollback<bool> guard(loading_, true);
    setHtml(dialog_->html());
}

} // namespace dw
