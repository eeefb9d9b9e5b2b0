#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dw {
enum class MessageKind;
}
namespace dwbackup {
struct RestoreReport;
}

// The restore window: the archive to restore from and one check box per group of tables, restored
// into the program directory in the order of the boxes.
class TfmRestore : public QWidget
{
    Q_OBJECT
public:
    explicit TfmRestore(QWidget* parent = nullptr);

    QPushButton* BitBtn4;
    QLineEdit* edFilename;
    QLabel* Label1;
    QPushButton* btnSelectAll;
    QPushButton* btnRestore;
    QPushButton* btnClose;

    // The group boxes in the window's order (column by column, top to bottom).
    const QList<QCheckBox*>& groupBoxes() const { return boxes_; }
    QCheckBox* groupBox(const QString& objectName) const;

    // What the main window's "Restore" button does before showing the window: every box is unchecked
    // except "Options" and "Vehicle", which keep their state.
    void uncheckGroups();

public slots:
    void BitBtn4Click();
    void btnSelectAllClick();
    void btnRestoreClick();
    void btnCloseClick();

private:
    // What a restore came to, in the box of that kind, with its account as detail.
    void showReport(dw::MessageKind kind, const dwbackup::RestoreReport& report);
    QList<QCheckBox*> boxes_;
};

extern TfmRestore* fmRestore;
