#include "DBCheckBox.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

namespace dw {

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(new FieldLink(this))
{
    link_->onDataChange = [this] { showField(); };
    link_->onActiveChange = [this] { updateEnabled(); };
    updateEnabled();
}

void DBCheckBox::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DBCheckBox::dataSource() const
{
    return link_->dataSource();
}

void DBCheckBox::setDataField(const QString& name)
{
    link_->setDataField(name);
}

QString DBCheckBox::dataField() const
{
    return link_->dataField();
}

Field* DBCheckBox::field() const
{
    return link_->field();
}

void DBCheckBox::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateEnabled();
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    checkedValue_ = checked;
    uncheckedValue_ = unchecked;
    showField();
}

void DBCheckBox::updateEnabled()
{
    setEnabled(!readOnly_ && link_->canModify());
}

void DBCheckBox::showField()
{
    bool on = false;
    if (link_->isActive()) {
        Field* f = link_->field();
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
    if (readOnly_ || !link_->canModify())
        return;
    const bool on = !isChecked();
    guarded(
        [this, on] {
            link_->edit();
            Field* f = link_->field();
            if (f->type() == FieldType::Logical)
                f->setAsBoolean(on);
            else
                f->setAsString(on ? checkedValue_ : uncheckedValue_);
        },
        this);
    showField();
}

} // namespace dw
