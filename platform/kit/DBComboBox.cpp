#include "DBComboBox.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace dw {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(new FieldLink(this))
{
    link_->onDataChange = [this] { showField(); };
    link_->onUpdateRecord = [this] { updateRecord(); };
    link_->onActiveChange = [this] { updateEnabled(); };
    connect(this, &QComboBox::activated, this, &DBComboBox::userPicked);
    connect(this, &QComboBox::editTextChanged, this, &DBComboBox::userTyped);
    updateEnabled();
}

void DBComboBox::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DBComboBox::dataSource() const
{
    return link_->dataSource();
}

void DBComboBox::setDataField(const QString& name)
{
    link_->setDataField(name);
}

QString DBComboBox::dataField() const
{
    return link_->dataField();
}

Field* DBComboBox::field() const
{
    return link_->field();
}

void DBComboBox::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateEnabled();
}

void DBComboBox::updateEnabled()
{
    setEnabled(!readOnly_ && link_->canModify());
}

void DBComboBox::setMapping(const QList<QPair<QString, QString>>& mapping)
{
    mapping_ = mapping;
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
    pending_ = false;
    const QScopedValueRollback<bool> guard(loading_, true);
    const QString stored = link_->isActive() ? link_->field()->asString() : QString();
    const QString shown = shownTextOf(stored);
    const int at = stored.isEmpty() ? -1 : findText(shown, Qt::MatchFixedString);
    setCurrentIndex(at);
    if (isEditable())
        setEditText(at >= 0 ? itemText(at) : shown);
}

void DBComboBox::userPicked(int index)
{
    if (index < 0 || readOnly_ || !link_->canModify())
        return;
    const QString stored = storedValueOf(itemText(index));
    const bool ok = guarded(
        [this, &stored] {
            link_->edit();
            link_->field()->setAsString(stored);
        },
        this);
    pending_ = false;
    if (!ok)
        showField();
}

void DBComboBox::userTyped()
{
    if (loading_ || pending_ || !isEditable() || !lineEdit() || !lineEdit()->isModified())
        return;
    if (!guarded([this] { link_->edit(); }, this)) {
        showField();
        return;
    }
    pending_ = true;
}

void DBComboBox::updateRecord()
{
    if (!pending_ || !link_->isActive() || !link_->field()->table()->isEditing())
        return;
    link_->field()->setAsString(storedValueOf(currentText()));
    pending_ = false;
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (pending_)
        guarded([this] { updateRecord(); }, this);
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && pending_) {
        showField();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace dw
