#pragma once

#include "kit/RecordWindow.h"

class QPushButton;

namespace dw {
class RecordViewPanel;
}

// The small window in which a new lookup row is entered: one labelled control per field of the table
// the maintenance window shows, with OK and Cancel. It never touches the table itself: OK and Cancel
// press the maintenance window's Post and Cancel buttons.
class TfmLookupEdit : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmLookupEdit(QWidget* parent = nullptr);
    ~TfmLookupEdit() override;

    dw::RecordViewPanel* rvLookup;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();
    void btnCancelClick();

private:
    void orderKeyboard();
};

extern TfmLookupEdit* fmLookupEdit;
