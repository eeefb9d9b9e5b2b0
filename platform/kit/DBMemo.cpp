#include "DBMemo.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QScopedValueRollback>

namespace dw {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new FieldLink(this))
{
    link_->onDataChange = [this] { showField(); };
    link_->onUpdateRecord = [this] { updateRecord(); };
    link_->onActiveChange = [this] { updateReadOnly(); };
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::contentChanged);
    updateReadOnly();
}

void DBMemo::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DBMemo::dataSource() const
{
    return link_->dataSource();
}

void DBMemo::setDataField(const QString& name)
{
    link_->setDataField(name);
}

QString DBMemo::dataField() const
{
    return link_->dataField();
}

Field* DBMemo::field() const
{
    return link_->field();
}

void DBMemo::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

void DBMemo::updateReadOnly()
{
    QPlainTextEdit::setReadOnly(readOnly_ || !link_->canModify());
}

void DBMemo::showField()
{
    pending_ = false;
    const QString text = link_->isActive() ? link_->field()->asString() : QString();
    if (text == toPlainText())
        return;
    const QScopedValueRollback<bool> guard(loading_, true);
    setPlainText(text);
}

void DBMemo::contentChanged()
{
    if (loading_ || pending_)
        return;
    if (!guarded([this] { link_->edit(); }, this)) {
        showField();
        return;
    }
    pending_ = true;
}

void DBMemo::updateRecord()
{
    if (!pending_ || !link_->isActive() || !link_->field()->table()->isEditing())
        return;
    link_->field()->setAsString(toPlainText());
    pending_ = false;
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (pending_)
        guarded([this] { updateRecord(); }, this);
}

} // namespace dw
