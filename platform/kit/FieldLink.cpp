/*
 * Binds one named field of a data source's current table to a control through three callbacks.
 * setDataSource subscribes to the source's signals, and each table change funnels into
 * sourceAssigned(), which resolves the name to a Field and then runs refresh(). Both setters store
 * their input before checking it, so a bad name still leaves the binding in place with no field.
 */
#include "FieldLink.h"

#include "base/Error.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QWidget>

namespace dw {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::setDataSource(DataSource* source)
{
    // Returning early keeps the same source from being connected twice, which would run every
    // handler twice.
    if (source_ == source)
        return;
    // Drops every connection from the old source to this link, including the lambdas set up below.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        auto show = [this] { refresh(); };
        connect(source_, &DataSource::dataSetChanged, this, show);
        connect(source_, &DataSource::recordMoved, this, show);
        connect(source_, &DataSource::stateChanged, this, show);
        // Only a change to the bound field redraws the control; changes to other fields are
        // ignored.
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
    // Runs even for a null source, which clears field_; throwIfUnresolved stays quiet then because
    // there is no table.
    sourceAssigned();
    throwIfUnresolved();
}

void FieldLink::setDataField(const QString& name)
{
    fieldName_ = name;
    sourceAssigned();
    throwIfUnresolved();
}

QString FieldLink::controlPath(const QObject* control)
{
    QString where = control ? control->objectName() : QString();
    if (const auto* widget = qobject_cast<const QWidget*>(control)) {
        const QWidget* window = widget->window();
        if (window && window != widget && !window->objectName().isEmpty())
            where = window->objectName() + QLatin1Char('.') + where;
    }
    return where;
}

QString FieldLink::missingFieldText(const QObject* control, const QString& fieldName, const Table* table)
{
    const QString where = controlPath(control);
    QString tableName = table ? table->tableName() : QString();
    if (tableName.isEmpty() && table)
        tableName = table->definition().name;
    return QStringLiteral("%1: field '%2' not found in table %3").arg(where, fieldName, tableName);
}

QString FieldLink::bindingError() const
{
    const Table* t = table();
    if (!t || fieldName_.isEmpty() || field_)
        return {};
    return missingFieldText(parent(), fieldName_, t);
}

void FieldLink::throwIfUnresolved() const
{
    const QString problem = bindingError();
    if (!problem.isEmpty())
        throw Error(problem);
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
    // Comparing the field's table with the current one rejects a field still held from a table the
    // source no longer has.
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
    // Restoring the earlier value rather than false keeps an outer edit() call's suppression in
    // force; the catch restores it too before rethrowing.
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
    // Retries the lookup when a table is there but the field was not found, so the field resolves
    // once the table has it.
    if (!field_ && table())
        resolve();
    if (onDataChange)
        onDataChange();
    if (onActiveChange)
        onActiveChange();
}

} // namespace dw
