#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace dw {
class DBCheckBox;
class DBDatePicker;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBNavigator;
class DBRichEdit;
class DataSource;
class PictureView;
} // namespace dw

// The inventory editor: one household item at a time on five pages (basic data, description,
// purchase and value, custom fields, maintenance), with the item's pictures on the left. It works on
// the inventory table that the browse window shows, so both windows always stand on the same item;
// the maintenance entries and the pictures follow the current item through the data module's links.
class TfmInvenEdit : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmInvenEdit(QWidget* parent = nullptr);
    ~TfmInvenEdit() override;

    // Binds every control to the data module's inventory, maintenance and picture tables.
    void linkDataModule();

    static constexpr const char* SaveQuestion = "Save changes to Inventory?";

    dw::DBNavigator* invNav;
    QToolButton* invNavButton;
    dw::PictureView* DBImageAsp1;
    dw::DBGrid* wwDBGrid2;
    QPushButton *BitBtn2, *BitBtn3, *BitBtn4;
    QTabWidget* PageControl1;
    QWidget *tsBasic, *tsDescription, *tsPurchase, *tsCustom, *tsMaintenance;

    // " Basic Home Information "
    dw::DBEdit *dbeInvid, *dbeItem, *dbeModel, *dbeModelNum, *dbeSerialNum;
    dw::DBLookupCombo *fldCategory, *dbeRoom, *dbeStatus, *dbeCondition, *dbeManufact;
    QToolButton *btnCategory, *btnRoom, *btnStatus, *btnCondition, *btnMfgr;
    QPushButton* btnPrint;
    // "Description"
    dw::DBRichEdit* dbeDesc;
    // " Purchase/Replacement "
    dw::DBDatePicker *dbeDatePurch, *wwDBDateTimePicker1, *fldApprDate;
    dw::DBLookupCombo *dbePlace, *dbeIpolicy, *fldWarranty;
    QToolButton *btnPlace, *btnPolicy, *btnWarranty;
    dw::DBCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3;
    dw::DBEdit *dbeQuantity, *dbeCostea, *dbeTotcost, *dbeValueea, *dbeTotvalue, *fldApprBy, *fldApprValue;
    // " Custom Fields "
    QLabel* lblUser[6];
    dw::DBEdit* wwDBEdit[6];
    // "Maintenance"
    dw::DBNavigator* maintNav;
    dw::DBDatePicker* dbeMaintDate;
    dw::DBEdit *dbeMaintCost, *dbeMaintWhat;
    dw::DBLookupCombo* wwDBLookupComboDlg1;
    QToolButton* BitBtn1;
    dw::DBGrid* wwDBGrid1;

public slots:
    // The captions of the six custom-field labels: the Options record's Label01 to Label06.
    void setCustomFieldCaptions(const QStringList& captions);

    void invNavButtonClick();
    void btnCategoryClick();
    void btnRoomClick();
    void btnStatusClick();
    void btnConditionClick();
    void btnMfgrClick();
    void btnPlaceClick();
    void btnWarrantyClick();
    void btnPolicyClick();
    void btnPrintClick();
    void BitBtn2Click(); // add a picture
    void BitBtn3Click(); // edit the picture
    void BitBtn4Click(); // delete the picture
    bool FormCloseQuery() override;

signals:
    // "Print": the stored layout to preview (the main window's shared report shows it).
    void printRequested(const QString& reportName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBasicPage();
    QWidget* buildDescriptionPage();
    QWidget* buildPurchasePage();
    QWidget* buildCustomPage();
    QWidget* buildMaintenancePage();
    QWidget* buildPictureColumn();
    QToolButton* lookupButton(QWidget* parent, const char* name, void (TfmInvenEdit::*handler)());
    void openLookup(const char* caption, dw::DataSource* source);
    void ensureLinked();
    void showPictureWindow();

    // Per data source: the item's pages, and the maintenance entry.
    dw::FormBuilders itemForms_;
    dw::FormBuilders maintForms_;
    bool linked_ = false;
};

extern TfmInvenEdit* fmInvenEdit;
