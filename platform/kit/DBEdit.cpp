#include "DBEdit.h"

#include "ActionGuard.h"
#include "FieldLink.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QKeyEvent>

namespace dw {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    link_->onDataChange = [this] { showField(); };
    link_->onUpdateRecord = [this] { updateRecord(); };
    link_->onActiveChange = [this] { updateReadOnly(); };
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    updateReadOnly();
}

void DBEdit::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DBEdit::dataSource() const
{
    return link_->dataSource();
}

void DBEdit::setDataField(const QString& name)
{
    link_->setDataField(name);
}

QString DBEdit::dataField() const
{
    return link_->dataField();
}

Field* DBEdit::field() const
{
    return link_->field();
}

void DBEdit::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

void DBEdit::setDecimals(int decimals)
{
    decimals_ = decimals;
    showField();
}

void DBEdit::updateReadOnly()
{
    QLineEdit::setReadOnly(readOnly_ || !link_->canModify());
    Field* f = link_->field();
    setMaxLength(f && f->type() == FieldType::Alpha ? f->size() : 32767);
}

QString DBEdit::textFromField(Field* f) const
{
    const QVariant v = f->value();
    if (v.isNull())
        return {};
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
    pending_ = false;
    QString text;
    if (link_->isActive())
        text = textFromField(link_->field());
    if (text != this->text())
        setText(text); // setText is never a user edit: textEdited does not fire
    else
        setModified(false);
}

bool DBEdit::beginUserChange()
{
    if (pending_)
        return true;
    if (!guarded([this] { link_->edit(); }, this)) {
        showField();
        return false;
    }
    pending_ = true;
    return true;
}

void DBEdit::userEdited()
{
    beginUserChange();
}

void DBEdit::pickText(const QString& text)
{
    if (isReadOnly() || !beginUserChange())
        return;
    setText(text);
    pending_ = true;
    guarded([this] { updateRecord(); }, this);
}

void DBEdit::updateRecord()
{
    if (!pending_ || !link_->isActive())
        return;
    Field* f = link_->field();
    if (!f->table()->isEditing())
        return;
    writeText(f, text());
    pending_ = false;
    // The field may show the value in its own form (a cut text, a formatted number).
    showField();
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && pending_) {
        showField();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (pending_)
        guarded([this] { updateRecord(); }, this);
}

} // namespace dw
