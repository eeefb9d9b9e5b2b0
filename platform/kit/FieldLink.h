#pragma once

#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace dw {

class Table;

// Keeps one control in step with one field of a data source's current row. The control shows the
// field's value whenever the row, the rows or the table's state change, and writes its pending value
// when the table asks for it before a post. A value shown from code is never a user change; a user
// change puts the table into edit once, through edit().
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    // Both throw dw::Error when the table has no field of the name given (bindingError()); the
    // binding stays as given, without a field, so that the control shows nothing and takes no input.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return fieldName_; }

    // Why the link has no field although it names one and its data source has a table: the window,
    // the control, the field and the table. Empty when the field resolved, or nothing is bound yet.
    QString bindingError() const;
    // A control as errors name it: its window's name and its own, "fmPref.fldName".
    static QString controlPath(const QObject* control);
    // The text of bindingError() for a control bound to `fieldName` of `table`.
    static QString missingFieldText(const QObject* control, const QString& fieldName, const Table* table);

    Table* table() const;
    Field* field() const { return field_; }
    // The table is open and the field exists.
    bool isActive() const;
    // The field can take a user change: active, and the data source passes changes on.
    bool canModify() const;

    // Puts the table into edit (or starts its first row) for a user change, unless it is editing
    // already; the control is not refreshed meanwhile, so what the user typed stays. Throws what the
    // engine throws.
    void edit();
    bool isEditing() const;

    // Called to show the field's value (the control drops any pending change).
    std::function<void()> onDataChange;
    // Called when the table needs the pending value written into the field.
    std::function<void()> onUpdateRecord;
    // Called when the control may have become editable or read-only.
    std::function<void()> onActiveChange;

    // Shows the field's value again now.
    void refresh();

private:
    void resolve();
    void sourceAssigned();
    void throwIfUnresolved() const;

    QPointer<DataSource> source_;
    QString fieldName_;
    QPointer<Field> field_;
    bool inEdit_ = false;
};

} // namespace dw
