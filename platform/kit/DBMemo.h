#pragma once

#include "DataControl.h"

#include <QPlainTextEdit>

namespace dw {

// A multi-line plain-text box on one memo (or alpha) field, with the edit box's rules: typing puts
// the table into edit once and the text reaches the field when the table asks for it or on leaving.
class DBMemo : public QPlainTextEdit, public DataControl
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    using DataControl::setReadOnly;

    void updateRecord() override;
    void showField() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void updateReadOnly() override;

private:
    void contentChanged();

    bool loading_ = false;
};

} // namespace dw
