#pragma once

#include <QString>

class QWidget;

namespace dw {

class DataSource;
class Field;
class FieldLink;

// What every data-aware control shares: the link to one field of a data source's current row, the
// window's own read-only setting, and a user change that the field has not taken yet.
//
// The contract the controls keep: a value shown from code is never a user change; the first user
// change puts the table into edit, once; an empty field (null) and an empty text are told apart; and
// a pending change reaches the field whenever the table asks for it before a post, from wherever the
// post comes.
class DataControl
{
public:
    virtual ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    // Binding. A field name that the data source's table does not have throws dw::Error naming the
    // window, the control and the field.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    Field* field() const;
    // Empty when the named field resolved (or nothing is bound); otherwise why it did not.
    QString bindingError() const;

    // The window's own read-only setting; the control is read-only as well while its field cannot
    // take a change (no table, a closed table, no such field, a disabled data source).
    void setReadOnly(bool readOnly);
    bool isReadOnlyByWindow() const { return readOnly_; }

    // A user change that the field has not taken yet.
    bool hasPendingChange() const { return pending_; }
    // Writes the pending change into the field now; throws what the field throws for a bad value.
    virtual void updateRecord() {}
    // Shows the field's value again, dropping a pending change.
    virtual void showField() = 0;

    // The control as a widget.
    QWidget* widget() const { return self_; }

protected:
    explicit DataControl(QWidget* self);

    FieldLink* link() const { return link_; }
    // The field can take a change from the user now.
    bool canChange() const;
    // Applies the read-only state after the window's setting or the field's state changed.
    virtual void updateReadOnly() = 0;

    // Starts a user change: the table goes into edit, once per change. False when the table refused
    // (the refusal is reported and the field shown again).
    bool beginUserChange();
    void setPending(bool pending) { pending_ = pending; }
    // Writes a pending change when the control loses the focus; a refusal is reported.
    void writePendingOnLeave();

private:
    QWidget* self_;
    FieldLink* link_;
    bool readOnly_ = false;
    bool pending_ = false;
};

} // namespace dw
