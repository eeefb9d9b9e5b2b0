/*
 * Links a line edit to one field. showField copies the field's value into the text, typing begins
 * a user change, and updateRecord writes the text back through writeText once the table is
 * editing. Subclasses change the conversion by overriding textFromField and writeText. The pending
 * flag from DataControl ties these together: pickText sets it, and showField and a successful
 * write clear it.
 */
#include "DBEdit.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QKeyEvent>

namespace dw {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataControl(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { beginUserChange(); });
    updateReadOnly();
}

void DBEdit::setDecimals(int decimals)
{
    decimals_ = decimals;
    showField();
}

void DBEdit::updateReadOnly()
{
    // Alpha fields limit the text to the field's size. Other fields use 32767, QLineEdit's own
    // default.
    QLineEdit::setReadOnly(!canChange());
    Field* f = field();
    setMaxLength(f && f->type() == FieldType::Alpha ? f->size() : 32767);
}

QString DBEdit::textFromField(Field* f) const
{
    const QVariant v = f->value();
    if (v.isNull())
        return {};
    // Short fields fall through to the field's own text, as do numeric fields with no decimals set
    // other than money. Money defaults to two decimals, so 3.5 shows as 3.50.
    if (f->isNumeric() && f->type() != FieldType::Short) {
        const int decimals = decimals_ >= 0 ? decimals_ : (f->type() == FieldType::Money ? 2 : -1);
        if (decimals >= 0)
            return QString::number(v.toDouble(), 'f', decimals);
    }
    return f->textOf(v);
}

void DBEdit::writeText(Field* f, const QString& text)
{
    f->setAsString(text);
}

void DBEdit::showField()
{
    setPending(false);
    QString text;
    if (link()->isActive())
        text = textFromField(field());
    if (text != this->text())
        setText(text); // setText is never a user edit: textEdited does not fire
    else
        setModified(false);
}

void DBEdit::pickText(const QString& text)
{
    if (isReadOnly() || !beginUserChange())
        return;
    setText(text);
    setPending(true);
    guarded([this] { updateRecord(); }, this);
}

// Nothing is written unless a change is pending, the link is active and the table is already
// editing. If writeText throws, setPending(false) is skipped and the change stays pending.
void DBEdit::updateRecord()
{
    if (!hasPendingChange() || !link()->isActive())
        return;
    Field* f = field();
    if (!f->table()->isEditing())
        return;
    writeText(f, text());
    setPending(false);
    // The field may show the value in its own form (a cut text, a formatted number).
    showField();
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && hasPendingChange()) {
        showField();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    writePendingOnLeave();
}

} // namespace dw
