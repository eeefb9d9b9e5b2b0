/*
 * Shows a field as a check box and writes a click back into it. showField reads the field, and
 * nextCheckState puts the table into edit, stores the new state and then shows the field again.
 */
#include "DBCheckBox.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

namespace dw {

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), DataControl(this)
{
    updateReadOnly();
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    checkedValue_ = checked;
    uncheckedValue_ = unchecked;
    showField();
}

void DBCheckBox::updateReadOnly()
{
    setEnabled(canChange());
}

void DBCheckBox::showField()
{
    bool on = false;
    if (link()->isActive()) {
        Field* f = field();
        // A null field stays unchecked; a field that is not logical counts as checked only when
        // its text matches the checked text, ignoring case.
        if (!f->isNull())
            on = f->type() == FieldType::Logical
                     ? f->asBoolean()
                     : f->asString().compare(checkedValue_, Qt::CaseInsensitive) == 0;
    }
    setChecked(on);
}

void DBCheckBox::nextCheckState()
{
    // Only a user's click comes here; setChecked from code does not.
    if (!canChange())
        return;
    const bool on = !isChecked();
    guarded(
        [this, on] {
            link()->edit();
            Field* f = field();
            if (f->type() == FieldType::Logical)
                f->setAsBoolean(on);
            else
                f->setAsString(on ? checkedValue_ : uncheckedValue_);
        },
        this);
    // Shown again even when the edit failed, so the box always matches the field.
    showField();
}

} // namespace dw
