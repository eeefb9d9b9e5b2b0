#include "FieldLink.h"

#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"

namespace dw {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        auto show = [this] { refresh(); };
        connect(source_, &DataSource::dataSetChanged, this, show);
        connect(source_, &DataSource::recordMoved, this, show);
        connect(source_, &DataSource::stateChanged, this, show);
        connect(source_, &DataSource::fieldChanged, this, [this](Field* f) {
            if (f && f == field_)
                refresh();
        });
        connect(source_, &DataSource::updateRecordRequested, this, [this] {
            if (field_ && onUpdateRecord)
                onUpdateRecord();
        });
        connect(source_, &DataSource::dataSetAssigned, this, &FieldLink::sourceAssigned);
        connect(source_, &QObject::destroyed, this, &FieldLink::sourceAssigned);
    }
    sourceAssigned();
}

void FieldLink::setDataField(const QString& name)
{
    fieldName_ = name;
    sourceAssigned();
}

void FieldLink::sourceAssigned()
{
    resolve();
    refresh();
}

void FieldLink::resolve()
{
    Table* t = table();
    field_ = t && !fieldName_.isEmpty() ? t->findField(fieldName_) : nullptr;
}

Table* FieldLink::table() const
{
    return source_ ? source_->dataSet() : nullptr;
}

bool FieldLink::isActive() const
{
    Table* t = table();
    return t && t->isActive() && field_ && field_->table() == t;
}

bool FieldLink::canModify() const
{
    return isActive() && source_->isEnabled();
}

bool FieldLink::isEditing() const
{
    Table* t = table();
    return t && t->isEditing();
}

void FieldLink::edit()
{
    Table* t = table();
    if (!t || !field_)
        return;
    if (t->isEditing())
        return;
    const bool before = inEdit_;
    inEdit_ = true;
    try {
        t->edit();
    } catch (...) {
        inEdit_ = before;
        throw;
    }
    inEdit_ = before;
}

void FieldLink::refresh()
{
    if (inEdit_)
        return;
    if (!field_ && table())
        resolve();
    if (onDataChange)
        onDataChange();
    if (onActiveChange)
        onActiveChange();
}

} // namespace dw
