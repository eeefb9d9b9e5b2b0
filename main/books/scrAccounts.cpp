/*
 * Builds the accounts window: a navigator across the top, a grid of accounts that takes all spare
 * height, and an entry panel below it with a company column beside an address group. The entry
 * edits are made by two FormBuilders kept in forms_. linkDataModule later points the navigator,
 * the grid and both builders at the one account source, so every control shows the same current
 * record. Closing goes through FormCloseQuery, which hands the account table and its save question
 * to closeQuery.
 */
#include "scrAccounts.h"
#include "scrCsvImport.h"

#include "dmDwell.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/Glyphs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Global handle to the window; the destructor sets it back to null when the window it names goes
// away.
TfmAccounts* fmAccounts = nullptr;

using dw::NavButton;
using Kind = dw::ControlKind;

// Every control is built first and bound last. Without a data module the window still opens, with
// each control unbound until linkDataModule is called.
TfmAccounts::TfmAccounts(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmAccounts"));
    setWindowTitle(QStringLiteral("Accounts"));
    resize(620, 423);

    wwDBNavigator1 = new dw::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setToolTip(QStringLiteral("Account Navigator Buttons"));
    // The custom button added next leaves through wwDBNavigator1Button2Click, which calls close(),
    // so leaving by this button passes the same close handling as any other close.
    wwDBNavigator1->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Cancel,
                                NavButton::Post, NavButton::Refresh});
    // Image 1 of the window's own image list: the door that leaves a screen.
    wwDBNavigator1Button2 = wwDBNavigator1->addCustomButton(
        QStringLiteral("wwDBNavigator1Button2"), dw::glyphs::close(), QStringLiteral("Exit from this screen"),
        [this] { wwDBNavigator1Button2Click(); });
    wwDBNavigator1->setFixedHeight(35);

    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Gives the grid the CSV import action that TfmCsvImport supplies.
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setToolTip(QStringLiteral("Account Table Browse"));
    // Each column is field name, width in characters and title.
    wwDBGrid1->setColumns({
        {"POLICY", 20, "Policy"},
        {"NAME", 40, "Name"},
        {"ACCTTYPE", 10, "Account Type"},
        {"ADDRESS1", 40, "Address (1)"},
        {"ADDRESS2", 40, "Address (2)"},
        {"CITY", 30, "City"},
        {"STATE", 2, "State"},
        {"ZIP", 9, "Zip"},
        {"PHONE", 16, "Phone"},
        {"FAX", 16, "Fax"},
        {"EMAIL", 50, "Email"},
        {"NOTES", 10, "Notes"},
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wwDBNavigator1);
    // Only the grid has a stretch, so the navigator and the entry panel keep their fixed 35 and
    // 185 px heights and the grid takes the rest of the window.
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(buildEntryPanel());

    if (dataMod)
        linkDataModule();
}

TfmAccounts::~TfmAccounts()
{
    // Clears the handle only while it still names this window, so destroying some other instance
    // leaves a live handle alone.
    if (fmAccounts == this)
        fmAccounts = nullptr;
}

QWidget* TfmAccounts::buildEntryPanel()
{
    pnlEntry = new QWidget(this);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    pnlEntry->setFixedHeight(185);

    auto* companyForm = new QFormLayout;
    companyForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    companyForm->setVerticalSpacing(6);
    dw::FormBuilder& company = forms_.emplace_back(pnlEntry, companyForm);
    // Each entry is label, control kind, object name, bound field, lookup spec (none here) and
    // hint.
    company.add({
        {"Policy No:", Kind::Edit, "dbeActPolicy", "POLICY", nullptr, "Policy Number"},
        {"Name:", Kind::Edit, "dbeActName", "NAME", nullptr, "Company Name"},
        {"Acct Type::", Kind::Edit, "dbeActType", "ACCTTYPE", nullptr, "Type of Account"},
        {"Phone:", Kind::Edit, "dbeActPhone", "PHONE", nullptr, "Phone Number"},
        {"Fax:", Kind::Edit, "dbeActFax", "FAX", nullptr, "Fax Number"},
        {"Email:", Kind::Edit, "dbeActEmail", "EMAIL", nullptr, "Email Address"},
    });
    // The members are fetched back by the object names given above, so renaming an entry means
    // renaming the matching lookup as well.
    dbeActPolicy = company.control<dw::DBEdit>(QStringLiteral("dbeActPolicy"));
    dbeActName = company.control<dw::DBEdit>(QStringLiteral("dbeActName"));
    dbeActType = company.control<dw::DBEdit>(QStringLiteral("dbeActType"));
    dbeActPhone = company.control<dw::DBEdit>(QStringLiteral("dbeActPhone"));
    dbeActFax = company.control<dw::DBEdit>(QStringLiteral("dbeActFax"));
    dbeActEmail = company.control<dw::DBEdit>(QStringLiteral("dbeActEmail"));

    // The address lines carry no labels; their hints tell them apart.
    grpAddress = new QGroupBox(QStringLiteral(" Address Information "), pnlEntry);
    grpAddress->setObjectName(QStringLiteral("grpAddress"));
    dw::FormBuilder& address = forms_.emplace_back(grpAddress);
    address.add({
        {nullptr, Kind::Edit, "dbeActAddress1", "ADDRESS1", nullptr, "Address - First line"},
        {nullptr, Kind::Edit, "dbeActAddress2", "ADDRESS2", nullptr, "Address - Second Line"},
        {nullptr, Kind::Edit, "dbeActCity", "CITY", nullptr, "City"},
        {nullptr, Kind::Edit, "dbeActState", "STATE", nullptr, "State"},
        {nullptr, Kind::Edit, "dbeActZip", "ZIP", nullptr, "ZIP/Postal Code"},
    });
    dbeActAddress1 = address.control<dw::DBEdit>(QStringLiteral("dbeActAddress1"));
    dbeActAddress2 = address.control<dw::DBEdit>(QStringLiteral("dbeActAddress2"));
    dbeActCity = address.control<dw::DBEdit>(QStringLiteral("dbeActCity"));
    dbeActState = address.control<dw::DBEdit>(QStringLiteral("dbeActState"));
    dbeActZip = address.control<dw::DBEdit>(QStringLiteral("dbeActZip"));
    // Tab goes from the last company edit to the first address line, crossing from one builder's
    // controls to the other's.
    QWidget::setTabOrder(company.lastControl(), address.firstControl());

    // Widths come from the font, plus a fixed 16 px: at an average character width of 7 px, State
    // is 7*4+16 = 44 px and Zip is 7*11+16 = 93 px.
    const int charWidth = dbeActState->fontMetrics().averageCharWidth();
    dbeActState->setFixedWidth(charWidth * 4 + 16);
    dbeActZip->setFixedWidth(charWidth * 11 + 16);
    auto* addressLayout = new QGridLayout(grpAddress);
    addressLayout->setVerticalSpacing(6);
    // Both street lines span the two columns, city and state share row 2, Zip sits alone and
    // left-aligned in row 3, and the stretch on row 4 keeps the rows at the top.
    addressLayout->addWidget(dbeActAddress1, 0, 0, 1, 2);
    addressLayout->addWidget(dbeActAddress2, 1, 0, 1, 2);
    addressLayout->addWidget(dbeActCity, 2, 0);
    addressLayout->addWidget(dbeActState, 2, 1);
    addressLayout->addWidget(dbeActZip, 3, 0, Qt::AlignLeft);
    addressLayout->setRowStretch(4, 1);

    auto* layout = new QHBoxLayout(pnlEntry);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    layout->addLayout(companyForm, 1);
    layout->addWidget(grpAddress, 1);
    return pnlEntry;
}

void TfmAccounts::linkDataModule()
{
    // With no data module the source is null, so a call then unbinds every control instead of
    // failing.
    dw::DataSource* source = dataMod ? dataMod->dsAccounts : nullptr;
    wwDBNavigator1->setDataSource(source);
    wwDBGrid1->setDataSource(source);
    // Each builder binds only the controls it made; the data module is passed to it along with the
    // source.
    for (dw::FormBuilder& form : forms_)
        form.bind(source, dataMod);
}

void TfmAccounts::wwDBNavigator1Button2Click()
{
    close();
}

bool TfmAccounts::FormCloseQuery()
{
    // A null table is passed when there is no data module. The result of closeQuery decides
    // whether the window may close.
    return closeQuery({{dataMod ? dataMod->tbAccount : nullptr, QString::fromLatin1(SaveQuestion)}});
}
