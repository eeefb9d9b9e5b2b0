#pragma once

#include "kit/FormBuilder.h"
#include "kit/RecordWindow.h"

class QGroupBox;
class QToolButton;

namespace dw {
class DBEdit;
class DBGrid;
class DBNavigator;
} // namespace dw

// The household's accounts and insurance policies: a navigator, a grid of every account and an entry
// panel for the current one. The account table is also the pick list of insurance policies in the
// inventory and vehicle editors, which read the same table object, so a policy posted here is offered
// there at once.
class TfmAccounts : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmAccounts(QWidget* parent = nullptr);
    ~TfmAccounts() override;

    // Binds the navigator, the grid and the entry panel to the data module's accounts, at creation
    // when the data module exists already, otherwise once it has been created.
    void linkDataModule();

    dw::DBNavigator* wwDBNavigator1;
    QToolButton* wwDBNavigator1Button2;
    dw::DBGrid* wwDBGrid1;
    QWidget* pnlEntry;
    dw::DBEdit *dbeActPolicy, *dbeActName, *dbeActType, *dbeActPhone, *dbeActFax, *dbeActEmail;
    QGroupBox* grpAddress;
    dw::DBEdit *dbeActAddress1, *dbeActAddress2, *dbeActCity, *dbeActState, *dbeActZip;

    static constexpr const char* SaveQuestion = "Save changes to Accounts?";

public slots:
    void wwDBNavigator1Button2Click();
    bool FormCloseQuery() override;

private:
    QWidget* buildEntryPanel();

    dw::FormBuilders forms_; // the company's column and the address group
};

extern TfmAccounts* fmAccounts;
