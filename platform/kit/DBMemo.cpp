/*
 * Keeps a plain-text box in step with one field. showField loads the field's text, and user edits
 * mark a pending change through beginUserChange. updateRecord, or leaving the box, writes the text
 * back while the table is editing.
 */
#include "DBMemo.h"

#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QScopedValueRollback>

namespace dw {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataControl(this)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::contentChanged);
    updateReadOnly();
}

void DBMemo::updateReadOnly()
{
    QPlainTextEdit::setReadOnly(!canChange());
}

void DBMemo::showField()
{
    setPending(false);
    const QString text = link()->isActive() ? field()->asString() : QString();
    if (text == toPlainText())
        return;
    // setPlainText fires textChanged, and this flag keeps the load from counting as a user change.
    const QScopedValueRollback<bool> guard(loading_, true);
    setPlainText(text);
}

void DBMemo::contentChanged()
{
    if (!loading_)
        beginUserChange();
}

void DBMemo::updateRecord()
{
    if (!hasPendingChange() || !link()->isActive() || !field()->table()->isEditing())
        return;
    field()->setAsString(toPlainText());
    setPending(false);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    writePendingOnLeave();
}

} // namespace dw
