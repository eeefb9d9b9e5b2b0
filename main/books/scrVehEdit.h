#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QLabel;
class QGroupBox;
class QTabWidget;
class QToolButton;

namespace dw {
class DBDatePicker;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
class DBNavigator;
} // namespace dw

// The vehicle editor: one vehicle on a basic-data page and its history of services and other events
// on a second page. It shares the data module's vehicle and history tables with the browse window, so
// it always shows the browse window's current vehicle, and the history follows that vehicle through
// the tables' master link. A vehicle's history hangs on its vehicle ID: a changed ID is carried to the
// history and deleting a vehicle deletes its history, in the same transaction.
class TfmVehEdit : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmVehEdit(QWidget* parent = nullptr);
    ~TfmVehEdit() override;

    // Binds the navigators, the history grid and the entry controls to the data module, at creation
    // when the data module exists already, otherwise once it has been created.
    void linkDataModule();

    dw::DBNavigator* wwDBNavigator2;
    QToolButton* wwDBNavigator2Button;
    QTabWidget* PageControl1;
    QWidget *tsBasicData, *tsVehicleHistory;
    QWidget* pnlBottom;

    // " Basic Data "
    dw::DBEdit *dbeVehID, *dbeVehDesc, *dbeVehYear, *dbeVehMake, *dbeVehModel, *dbeVehStyle, *dbeVehColor;
    dw::DBLookupCombo* dbeVehIPolicy;
    QGroupBox* grpPurchase;
    dw::DBDatePicker* dbeVehDtPurch;
    dw::DBLookupCombo* dbeVehPlace;
    QToolButton* btnPlaceLookup;
    dw::DBEdit *dbeVehCost, *dbeVehODE;

    // " Vehicle History "
    dw::DBNavigator* navHistory;
    QToolButton* navHistoryBookmark;
    dw::DBGrid* wwDBGrid1;
    dw::DBDatePicker* dbeVHDate;
    dw::DBEdit *dbeVHODE, *dbeVHDesc, *dbeVHCost;
    dw::DBLookupCombo* dbeVHCategory;
    QToolButton* btnCategoryLookup;
    QLabel* lblNotes;
    dw::DBMemo* dbeVHNotes;

    static constexpr const char* SaveVehicleQuestion = "Save changes to Vehicle?";
    static constexpr const char* SaveHistoryQuestion = "Save changes to Vehicle History?";

public slots:
    void wwDBNavigator2ButtonClick();
    void btnPlaceLookupClick();
    void btnCategoryLookupClick();
    bool FormCloseQuery() override;

private:
    QWidget* buildBasicPage();
    QWidget* buildHistoryPage();

    dw::FormBuilders vehicleForms_; // the vehicle's own rows and its purchase data
    dw::FormBuilders historyForms_;
};

extern TfmVehEdit* fmVehEdit;
