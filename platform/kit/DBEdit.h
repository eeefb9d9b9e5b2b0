#pragma once

#include "DataControl.h"

#include <QLineEdit>

namespace dw {

// A single-line box on one field. Typing puts the table into edit once; the typed text stays pending
// until the table asks for it before a post (from wherever the post comes), or the box loses focus.
// Escape drops the pending text. The box is read-only while its field cannot be changed.
class DBEdit : public QLineEdit, public DataControl
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    using DataControl::setReadOnly;

    // Numbers shown with this many decimals; -1 (default) shows them as stored, money with two.
    void setDecimals(int decimals);

    void updateRecord() override;
    void showField() override;

protected:
    // The text that shows a field's value.
    virtual QString textFromField(Field* field) const;
    // Stores a text into the field; throws dw::Error for a text the field cannot take.
    virtual void writeText(Field* field, const QString& text);
    // Replaces the text as a user change (a pick from a list or calendar) and writes it at once.
    void pickText(const QString& text);

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void updateReadOnly() override;

private:
    int decimals_ = -1;
};

} // namespace dw
