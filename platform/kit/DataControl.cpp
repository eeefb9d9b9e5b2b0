#include "DataControl.h"

#include "ActionGuard.h"
#include "FieldLink.h"

#include <QWidget>

namespace dw {

DataControl::DataControl(QWidget* self) : self_(self), link_(new FieldLink(self))
{
    // The link calls back only once the control is bound, when the control is complete.
    link_->onDataChange = [this] { showField(); };
    link_->onUpdateRecord = [this] { updateRecord(); };
    link_->onActiveChange = [this] { updateReadOnly(); };
}

DataControl::~DataControl()
{
    // Gone before the widget's own destruction, so that no notification reaches a half-destroyed
    // control.
    delete link_;
}

void DataControl::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DataControl::dataSource() const
{
    return link_->dataSource();
}

void DataControl::setDataField(const QString& name)
{
    link_->setDataField(name);
}

QString DataControl::dataField() const
{
    return link_->dataField();
}

Field* DataControl::field() const
{
    return link_->field();
}

QString DataControl::bindingError() const
{
    return link_->bindingError();
}

void DataControl::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

bool DataControl::canChange() const
{
    return !readOnly_ && link_->canModify();
}

bool DataControl::beginUserChange()
{
    if (pending_)
        return true;
    if (!guarded([this] { link_->edit(); }, self_)) {
        showField();
        return false;
    }
    pending_ = true;
    return true;
}

void DataControl::writePendingOnLeave()
{
    if (pending_)
        guarded([this] { updateRecord(); }, self_);
}

} // namespace dw
