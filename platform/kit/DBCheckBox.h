#pragma once

#include <QCheckBox>

namespace dw {

class DataSource;
class Field;
class FieldLink;

// A check box on one field. A logical field stores true or false; any other field stores the
// checked or unchecked text. A click puts the table into edit and stores the value at once; an
// empty field shows unchecked.
class DBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    Field* field() const;

    void setReadOnly(bool readOnly);
    // Texts stored in a field that is not logical (default "True" and "False").
    void setValues(const QString& checked, const QString& unchecked);

protected:
    void nextCheckState() override;

private:
    void showField();
    void updateEnabled();

    FieldLink* link_;
    bool readOnly_ = false;
    QString checkedValue_ = QStringLiteral("True");
    QString uncheckedValue_ = QStringLiteral("False");
};

} // namespace dw
