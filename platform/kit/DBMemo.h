#pragma once

#include <QPlainTextEdit>

namespace dw {

class DataSource;
class Field;
class FieldLink;

// A multi-line plain-text box on one memo (or alpha) field, with the edit box's rules: typing puts
// the table into edit once and the text reaches the field when the table asks for it or on leaving.
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    Field* field() const;

    void setReadOnly(bool readOnly);
    bool hasPendingChange() const { return pending_; }
    void updateRecord();
    void showField();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void contentChanged();
    void updateReadOnly();

    FieldLink* link_;
    bool readOnly_ = false;
    bool pending_ = false;
    bool loading_ = false;
};

} // namespace dw
