/*
 * Binds a combo box to a field, with an optional list of shown and stored text pairs. Picking an
 * item writes its stored value at once. Typed text only becomes pending and is written by
 * updateRecord, and Escape drops it by showing the field again. loading_ keeps changes made by the
 * code itself from counting as typing.
 */
#include "DBComboBox.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace dw {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DataControl(this)
{
    connect(this, &QComboBox::activated, this, &DBComboBox::userPicked);
    connect(this, &QComboBox::editTextChanged, this, &DBComboBox::userTyped);
    updateReadOnly();
}

void DBComboBox::updateReadOnly()
{
    setEnabled(canChange());
}

void DBComboBox::setMapping(const QList<QPair<QString, QString>>& mapping)
{
    mapping_ = mapping;
    // loading_ stays set through clear() and addItem(), so the text changes they raise are not
    // taken as typing.
    const QScopedValueRollback<bool> guard(loading_, true);
    clear();
    for (const auto& [shown, stored] : mapping_)
        addItem(shown, stored);
    showField();
}

QString DBComboBox::storedValueOf(const QString& shown) const
{
    for (const auto& [text, stored] : mapping_)
        if (text.compare(shown, Qt::CaseInsensitive) == 0)
            return stored;
    // Text with no entry in the mapping is stored as typed; both lookups ignore case.
    return shown;
}

QString DBComboBox::shownTextOf(const QString& stored) const
{
    for (const auto& [text, value] : mapping_)
        if (value.compare(stored, Qt::CaseInsensitive) == 0)
            return text;
    return stored;
}

void DBComboBox::showField()
{
    setPending(false);
    const QScopedValueRollback<bool> guard(loading_, true);
    const QString stored = link()->isActive() ? field()->asString() : QString();
    const QString shown = shownTextOf(stored);
    // An empty field selects no item; findText with MatchFixedString also ignores case.
    const int at = stored.isEmpty() ? -1 : findText(shown, Qt::MatchFixedString);
    setCurrentIndex(at);
    if (isEditable())
        setEditText(at >= 0 ? itemText(at) : shown);
}

void DBComboBox::userPicked(int index)
{
    if (index < 0 || !canChange())
        return;
    const QString stored = storedValueOf(itemText(index));
    const bool ok = guarded(
        [this, &stored] {
            link()->edit();
            field()->setAsString(stored);
        },
        this);
    setPending(false);
    // A refused edit shows the field again, so the box does not keep the rejected pick.
    if (!ok)
        showField();
}

void DBComboBox::userTyped()
{
    if (loading_ || !isEditable() || !lineEdit() || !lineEdit()->isModified())
        return;
    beginUserChange();
}

void DBComboBox::updateRecord()
{
    // Writes only while the table is already in edit; it never starts an edit itself.
    if (!hasPendingChange() || !link()->isActive() || !field()->table()->isEditing())
        return;
    field()->setAsString(storedValueOf(currentText()));
    setPending(false);
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    writePendingOnLeave();
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && hasPendingChange()) {
        showField();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace dw
