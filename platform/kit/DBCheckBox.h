#pragma once

#include "DataControl.h"

#include <QCheckBox>

namespace dw {

// A check box on one field. A logical field stores true or false; any other field stores the
// checked or unchecked text. A click puts the table into edit and stores the value at once; an
// empty field shows unchecked.
class DBCheckBox : public QCheckBox, public DataControl
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    // Texts stored in a field that is not logical (default "True" and "False").
    void setValues(const QString& checked, const QString& unchecked);

    void showField() override;

protected:
    void nextCheckState() override;
    void updateReadOnly() override;

private:
    QString checkedValue_ = QStringLiteral("True");
    QString uncheckedValue_ = QStringLiteral("False");
};

} // namespace dw
