#pragma once

#include "tblscn/ScanProtocol.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The progress window of the table structure check: which table of how many, what is being done to
// it, a bar, and a Cancel button that asks the check to stop.
class TFormStatus : public QDialog
{
    Q_OBJECT
public:
    explicit TFormStatus(QWidget* parent = nullptr);

    // -1 once the user wants the run stopped; it stays so for the rest of the run.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    QFrame* BevelMain;
    QLabel *LabelTitle, *LabelTablesT, *LabelCurrentT, *LabelOperationT, *LabelActionT;
    QLabel *LabelTables, *LabelCurrent, *LabelOperation, *LabelAction;
    QFrame* ShapeProgress;
    QLabel* ImageIcon;
    QPushButton* BitBtnCancel;

    static constexpr int BevelWidth = 345;
    static constexpr int BarHeight = 16;

public slots:
    void BitBtnCancelClick();

private:
    int tag_ = 0;
};

// The progress window while a check runs; null otherwise.
extern TFormStatus* FormStatus;

// The progress callback that the start-up hands to the structure check: shows the progress window at
// the opening record, keeps it up to date, asks before a damaged table is repaired and frees the
// window at the closing record. False once the user wants the run stopped.
extern "C" bool TableCheckCallback(dw::scan::TableCheckProgress* progress);

// The question asked before a damaged table is repaired; `table` is the table's file name.
QString repairQuestion(const QString& table);
