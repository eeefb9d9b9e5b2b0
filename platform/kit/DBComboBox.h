#pragma once

#include "DataControl.h"

#include <QComboBox>
#include <QList>
#include <QPair>

namespace dw {

// A combo box on one field with a fixed list. Without a mapping the shown text is stored; with one
// (shown text, stored value) the field stores the value and the box shows its text. An editable box
// also takes free text, which is stored as typed. A stored value that is not in the list shows as
// itself in an editable box and as an empty choice otherwise.
class DBComboBox : public QComboBox, public DataControl
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    // Replaces the list by these (shown text, stored value) pairs.
    void setMapping(const QList<QPair<QString, QString>>& mapping);
    const QList<QPair<QString, QString>>& mapping() const { return mapping_; }

    void updateRecord() override;
    void showField() override;

    QString storedValueOf(const QString& shown) const;
    QString shownTextOf(const QString& stored) const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateReadOnly() override;

private:
    void userPicked(int index);
    void userTyped();

    QList<QPair<QString, QString>> mapping_;
    bool loading_ = false;
};

} // namespace dw
