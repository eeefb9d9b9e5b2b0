#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace dw {
class DBEdit;
class DBMemo;
} // namespace dw

// Preferences: the single Options record (the user's name and address, the captions of the
// inventory's custom fields, the immunization list) and, on plain boxes, the main window's working
// copy of the backup settings, which the main window reads from and writes to dwell.ini.
class TfmPref : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmPref(QWidget* parent = nullptr);
    ~TfmPref() override;

    // Binds the boxes to the data module's Options source. Done at creation when the data module
    // exists already; otherwise once it has been created, or at the first use after that.
    void linkDataModule();

    // The lines of the immunization memo as they stand, saved or not; a final line break ends the
    // last line rather than starting another.
    QStringList immunizationLines();

    QTabWidget* PageControl1;
    QWidget *tsUserInfo, *tsSystemSettings, *tsCustomFields, *tsImmunizations;
    dw::DBEdit *fldName, *fldAddress, *fldCityStZip, *fldPhone;
    dw::DBEdit* fldLabel[8];
    dw::DBMemo* fldImm;
    QLineEdit *lvDateLastBackup, *lvBackupInterval, *lvPathBackup;
    QPushButton* btnOK;

    static constexpr const char* SaveQuestion = "Save changes to Options?";

public slots:
    void btnOKClick();
    // True when the window may close: nothing pending, or the user saved or dropped the changes.
    bool FormCloseQuery() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ensureLinked();
    QWidget* buildUserPage();
    QWidget* buildSystemPage();
    QWidget* buildCustomPage();
    QWidget* buildImmunizationPage();

    dw::FormBuilders forms_;
    bool linked_ = false;
};

extern TfmPref* fmPref;
