#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace dw {
class DBComboBox;
class DBDatePicker;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
class DBNavigator;
class DBRichEdit;
} // namespace dw

// The medical records: a navigator and a grid of the household's members, and five pages on the
// current member: basic data with medical and dental insurance, doctors, medications, health
// history and emergency contacts. The four lists are details of the member through the data
// module's master links and follow the current member; a renamed member takes the lists along and
// a deleted one takes them away, in the same transaction. Doctors are people of the address book:
// they are picked from it by full name, and the current doctor's address and work phone are shown
// from it.
class TfmMedRecords : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmMedRecords(QWidget* parent = nullptr);
    ~TfmMedRecords() override;

    // Binds the navigators, grids and pages to the data module, at creation when the data module
    // exists already, otherwise once it has been created.
    void linkDataModule();

    dw::DBNavigator* wwDBNavigator1;
    QToolButton* wwDBNavigator1Close;
    dw::DBGrid* wwDBGrid1;
    QTabWidget* PageControl1;
    QWidget *tsBasicData, *tsDoctors, *tsMedications, *tsHistory, *tsContacts;

    // " Basic Data "
    dw::DBEdit *dbeName, *dbeAddress, *dbePhone, *dbeSSNO, *dbeMStatus, *dbeHeight, *dbeWeight, *dbeBloodType;
    dw::DBDatePicker* dbeDOB;
    QGroupBox *grpMedical, *grpDental;
    dw::DBEdit *dbeMIName, *dbeMIAddress, *dbeMIPhone, *dbeMIGroup, *dbeMIPolicy;
    dw::DBDatePicker* dbeMIEffDate;
    dw::DBEdit *dbeDIName, *dbeDIAddress, *dbeDIPhone, *dbeDIGroup, *dbeDIPolicy;
    dw::DBDatePicker* dbeDIEffDate;
    QPushButton* btnSame;

    // " Doctors "
    dw::DBNavigator* wwDBNavigator2;
    dw::DBGrid* wwDBGrid2;
    dw::DBLookupCombo* dbeDrName;
    QToolButton* btnCategory;
    dw::DBEdit* dbeKind;
    QLineEdit *edAddress1, *edAddress2, *edCity, *edState, *edPostal, *edPhone;
    dw::DBRichEdit* dbeDrNotes;

    // " Medications "
    dw::DBNavigator* wwDBNavigator3;
    dw::DBComboBox* dbeMedType;
    dw::DBEdit *dbeDrugName, *dbeDrugPurpose, *dbeDrugDosage, *dbeDrugCautions, *dbePharmacy;
    dw::DBDatePicker* dbePerDate;
    dw::DBComboBox* dbeStatus;
    dw::DBLookupCombo* dbeDoctor;
    dw::DBGrid* wwDBGrid3;

    // " Health History "
    dw::DBNavigator* wwDBNavigator4;
    dw::DBDatePicker* dbeHDate;
    dw::DBEdit* dbeReason;
    dw::DBMemo* dbeComments;
    QPushButton* btnImmunization;
    dw::DBGrid* wwDBGrid4;

    // " Emergency Contacts "
    dw::DBNavigator* wwDBNavigator5;
    dw::DBEdit *dbeContactName, *dbeContactAddress, *dbePriPhone, *dbeAltPhone;
    dw::DBGrid* wwDBGrid5;

    static constexpr const char* SaveRecordQuestion = "Save changes to Medical Records?";
    static constexpr const char* SaveDoctorsQuestion = "Save changes to Medical Doctors?";
    static constexpr const char* SaveContactQuestion = "Save changes to Emergency Contact?";
    static constexpr const char* SaveMedicationsQuestion = "Save changes to Medications?";
    static constexpr const char* SaveHistoryQuestion = "Save changes to Medical History?";

public slots:
    void wwDBNavigator1CloseClick();
    bool FormCloseQuery() override;
    void btnSameClick();
    void wwDBGrid2RowChanged();
    void btnCategoryClick();
    void btnImmunizationClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBasicPage();
    QWidget* buildDoctorsPage();
    QWidget* buildMedicationsPage();
    QWidget* buildHistoryPage();
    QWidget* buildContactsPage();
    void showDoctorAddress(const QStringList& lines); // address 1, 2, city, state, postal, phone

    dw::FormBuilders personForms_;
    dw::FormBuilders doctorForms_;
    dw::FormBuilders medicationForms_;
    dw::FormBuilders historyForms_;
    dw::FormBuilders contactForms_;
};

extern TfmMedRecords* fmMedRecords;
