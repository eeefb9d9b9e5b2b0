#pragma once

#include <QLineEdit>

namespace dw {

class DataSource;
class Field;
class FieldLink;

// A single-line box on one field. Typing puts the table into edit once; the typed text stays pending
// until the table asks for it before a post (from wherever the post comes), or the box loses focus.
// Escape drops the pending text. The box is read-only while its field cannot be changed.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    Field* field() const;

    // The window's own read-only setting; the box is read-only as well while the field cannot change.
    void setReadOnly(bool readOnly);
    bool isReadOnlyByWindow() const { return readOnly_; }

    // Numbers shown with this many decimals; -1 (default) shows them as stored, money with two.
    void setDecimals(int decimals);

    // A user change that the field has not taken yet.
    bool hasPendingChange() const { return pending_; }
    // Writes the pending text into the field now; throws what the field throws for a bad value.
    void updateRecord();
    // Shows the field's value again, dropping a pending change.
    void showField();

protected:
    FieldLink* link() const { return link_; }
    // The text that shows a field's value.
    virtual QString textFromField(Field* field) const;
    // Stores a text into the field; throws dw::Error for a text the field cannot take.
    virtual void writeText(Field* field, const QString& text);
    // Starts a user change: the table goes into edit once. False when the table refused (reported).
    bool beginUserChange();
    // Replaces the text as a user change (a pick from a list or calendar) and writes it at once.
    void pickText(const QString& text);

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void userEdited();
    void updateReadOnly();

    FieldLink* link_;
    bool readOnly_ = false;
    bool pending_ = false;
    int decimals_ = -1;
};

} // namespace dw
