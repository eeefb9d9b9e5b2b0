#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QTabWidget;
class QToolButton;

namespace dw {
class DBCheckBox;
class DBDatePicker;
class DBEdit;
class DBGrid;
class DBNavigator;
class DBRichEdit;
} // namespace dw

// The address book: a navigator and an editable grid of every person, and four pages on the current
// person, one of them the person's holiday cards, year by year. The card list is a detail of the
// person through the data module's master link, so it follows the current person; a person's number
// is carried to the cards when it changes, and deleting a person deletes the cards, in the same
// transaction. The medical records read the same person table to show a doctor's address, and may
// switch it to full-name order, which this window then shows.
class TfmAddr : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmAddr(QWidget* parent = nullptr);
    ~TfmAddr() override;

    // Binds the navigators, grids and pages to the data module, at creation when the data module
    // exists already, otherwise once it has been created.
    void linkDataModule();

    dw::DBNavigator* wwDBNavigator1;
    QToolButton* wwDBNavigator1Button;
    dw::DBGrid* wwDBGrid1;
    QTabWidget* PageControl1;
    QWidget *tsBasicData, *tsAdditionalData, *tsHolidayCards, *tsNotes;

    // " Basic Data "
    dw::DBEdit *dbeFirstName, *dbeLastName, *dbeNickName;
    QGroupBox* grpAddress;
    dw::DBEdit *dbeAddress1, *dbeAddress2, *dbeCity, *dbeState, *dbePostal, *dbeCountry;
    QGroupBox* grpPhone;
    dw::DBEdit *dbeHomePh, *dbeWorkPh, *dbeWorkExt, *dbeFaxNo;

    // " Additional Data "
    dw::DBEdit *dbeEmail, *dbeChildren, *dbeHobbies, *dbeHealth;
    QGroupBox* grpDates;
    dw::DBDatePicker *dbeBirthDate, *dbeAnniv;

    // " Holiday Cards "
    dw::DBCheckBox *cbSendAnniv, *cbSendCard, *cbSendHoliday;
    dw::DBNavigator* wwDBNavigator2;
    dw::DBGrid* wwDBGrid2;
    QGroupBox* grpCardExchange;
    dw::DBEdit* dbeYear;
    dw::DBCheckBox *cbSent, *cbReceived;

    // " Notes "
    dw::DBRichEdit* dbeNotes;

    static constexpr const char* SaveQuestion = "Save changes to Address?";

    // The person grid's context menu: the people in view to a vCard file, and people from one.
    QAction *actExportVCard, *actImportVCard;
    static constexpr const char* VCardFilter = "vCard files (*.vcf)";

public slots:
    void wwDBNavigator1ButtonClick();
    bool FormCloseQuery() override;
    void ExportVCardClick();
    void ImportVCardClick();

private:
    QWidget* buildBasicPage();
    QWidget* buildAdditionalPage();
    QWidget* buildCardsPage();
    QWidget* buildNotesPage();

    dw::FormBuilders personForms_;
    dw::FormBuilders cardForms_;
};

extern TfmAddr* fmAddr;
