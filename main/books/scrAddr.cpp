/*
 * Builds the address-book window: a navigator, a person grid whose context menu carries CSV and
 * vCard actions, and a tab control with four pages. Person controls come from builders in
 * personForms_ and holiday-card controls from cardForms_. linkDataModule binds the first set, the
 * top navigator and the grid to the person source, and the second set, the card navigator and the
 * card grid to the card source. Export writes the people in the table's view to a chosen .vcf
 * file. Import reads a whole file, shows the resulting plan in a preview dialog and writes only
 * when that dialog is accepted.
 */
#include "scrAddr.h"
#include "scrCsvImport.h"

#include "VCardImporter.h"
#include "VCardReader.h"
#include "VCardWriter.h"
#include "dmDwell.h"
#include "scrVCardImport.h"

#include "kit/DBCheckBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/DialogService.h"
#include "kit/FormLines.h"
#include "kit/Glyphs.h"

#include "engine/DataSource.h"
#include "engine/Table.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Global handle to the window; the destructor clears it when the window it names goes away.
TfmAddr* fmAddr = nullptr;

using dw::NavButton;
using Kind = dw::ControlKind;

namespace {

// Display format handed to both date pickers on the additional page.
constexpr const char* DateFormat = "mm/dd/yyyy";

} // namespace

using dw::fitToCharacters;

TfmAddr::TfmAddr(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmAddr"));
    setWindowTitle(QStringLiteral("Name and Addresses"));
    resize(652, 499);

    wwDBNavigator1 = new dw::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    // The custom button added next calls close() through wwDBNavigator1ButtonClick, so it goes
    // through the same close handling as any other close.
    wwDBNavigator1->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Insert,
                                NavButton::Last, NavButton::Delete, NavButton::Edit, NavButton::Cancel,
                                NavButton::Post, NavButton::Refresh});
    // Image 1 of the window's own image list: the door that leaves a screen.
    wwDBNavigator1Button = wwDBNavigator1->addCustomButton(
        QStringLiteral("wwDBNavigator1Button"), dw::glyphs::close(), QStringLiteral("Close this screen"),
        [this] { wwDBNavigator1ButtonClick(); });
    wwDBNavigator1->setFixedHeight(30);

    wwDBGrid1 = new dw::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    TfmCsvImport::addImportAction(wwDBGrid1);
    wwDBGrid1->setToolTip(QStringLiteral("Name and Address Browse"));
    // Each column is field name, width in characters and title; the column names differ in case
    // from the fields the page controls bind to.
    wwDBGrid1->setColumns({
        {"Index", 10, "Index"},          {"FirstName", 50, "First Name"}, {"LastName", 50, "Last Name"},
        {"Category", 15, "Category"},    {"Spous", 50, "Spouse"},         {"Children", 254, "Children"},
        {"Address1", 50, "Address (1)"}, {"Address2", 50, "Address (2)"}, {"City", 50, "City"},
        {"State", 20, "State"},          {"Postal", 20, "Postal"},        {"Country", 50, "Country"},
        {"Email", 50, "Email"},          {"HomePh", 30, "Home Phone"},    {"WorkPh", 30, "Work Phone"},
        {"WorkExt", 20, "Work Ext"},     {"FaxNo", 30, "Fax No"},         {"BirthDate", 10, "Birth Date"},
        {"SendCard", 5, "Send Card"},    {"NickName", 30, "Nick Name"},   {"Anniv", 10, "Anniversary"},
        {"SendAnniv", 5, "Send Anniv"},  {"Notes", 10, "Notes"},          {"Hobbies", 254, "Hobbies"},
        {"Health", 254, "Health"},
    });
    // With this policy the grid's own actions form its right-click menu, which is how the two
    // vCard actions added below are reached.
    wwDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    actExportVCard = new QAction(QStringLiteral("Export to vCard…"), wwDBGrid1);
    actExportVCard->setObjectName(QStringLiteral("actExportVCard"));
    actImportVCard = new QAction(QStringLiteral("Import from vCard…"), wwDBGrid1);
    actImportVCard->setObjectName(QStringLiteral("actImportVCard"));
    wwDBGrid1->addAction(actExportVCard);
    wwDBGrid1->addAction(actImportVCard);
    // The triggered signals are wired through dw::connectGuarded to the export and import slots.
    dw::connectGuarded(actExportVCard, &QAction::triggered, this, &TfmAddr::ExportVCardClick);
    dw::connectGuarded(actImportVCard, &QAction::triggered, this, &TfmAddr::ImportVCardClick);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBasicPage(), QStringLiteral(" Basic Data "));
    PageControl1->addTab(buildAdditionalPage(), QStringLiteral(" Additional Data "));
    PageControl1->addTab(buildCardsPage(), QStringLiteral(" Holiday Cards "));
    PageControl1->addTab(buildNotesPage(), QStringLiteral(" Notes "));
    PageControl1->setCurrentIndex(0);
    // The pages keep a fixed 285 px; the grid, the only widget with a stretch, takes the rest of
    // the height.
    PageControl1->setFixedHeight(285);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wwDBNavigator1);
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(PageControl1);

    if (dataMod)
        linkDataModule();
}

TfmAddr::~TfmAddr()
{
    // Clears the handle only while it still names this window.
    if (fmAddr == this)
        fmAddr = nullptr;
}

QWidget* TfmAddr::buildBasicPage()
{
    tsBasicData = new QWidget(this);
    tsBasicData->setObjectName(QStringLiteral("tsBasicData"));

    auto* nameBox = new QWidget(tsBasicData);
    // Every person builder goes into personForms_, so the single loop in linkDataModule binds them
    // all to the person source.
    dw::FormBuilder& names = personForms_.emplace_back(nameBox);
    names.add({
        {"First Name:", Kind::Edit, "dbeFirstName", "FIRSTNAME", nullptr, "First Name"},
        {"Last Name:", Kind::Edit, "dbeLastName", "LASTNAME", nullptr, "Last Name"},
        {"Nick Name:", Kind::Edit, "dbeNickName", "NICKNAME", nullptr, "Nick Name"},
    });
    dbeFirstName = names.control<dw::DBEdit>(QStringLiteral("dbeFirstName"));
    dbeLastName = names.control<dw::DBEdit>(QStringLiteral("dbeLastName"));
    dbeNickName = names.control<dw::DBEdit>(QStringLiteral("dbeNickName"));
    // dw::fitToCharacters fixes each edit's width to roughly that many average characters of its
    // font.
    fitToCharacters(dbeFirstName, 22);
    fitToCharacters(dbeLastName, 22);
    fitToCharacters(dbeNickName, 16);
    // FormLines lays out one row per add call; its margins are zeroed here because the names sit
    // directly on the page, not inside a group box.
    dw::FormLines nameLines(nameBox);
    nameLines.layout()->setContentsMargins(0, 0, 0, 0);
    nameLines.add(names, {dbeFirstName});
    nameLines.add(names, {dbeLastName});
    nameLines.add(names, {dbeNickName});

    grpAddress = new QGroupBox(QStringLiteral(" Address Information "), tsBasicData);
    grpAddress->setObjectName(QStringLiteral("grpAddress"));
    dw::FormBuilder& address = personForms_.emplace_back(grpAddress);
    address.add({
        {"Address:", Kind::Edit, "dbeAddress1", "ADDRESS1", nullptr, "Address - First Line"},
        {nullptr, Kind::Edit, "dbeAddress2", "ADDRESS2", nullptr, "Address - Second Line"},
        {"City/ST/Zip:", Kind::Edit, "dbeCity", "CITY", nullptr, "City"},
        {nullptr, Kind::Edit, "dbeState", "STATE", nullptr, "State"},
        {nullptr, Kind::Edit, "dbePostal", "POSTAL", nullptr, "Zip/Postal Code"},
        {"Country:", Kind::Edit, "dbeCountry", "COUNTRY", nullptr, "Country"},
    });
    dbeAddress1 = address.control<dw::DBEdit>(QStringLiteral("dbeAddress1"));
    dbeAddress2 = address.control<dw::DBEdit>(QStringLiteral("dbeAddress2"));
    dbeCity = address.control<dw::DBEdit>(QStringLiteral("dbeCity"));
    dbeState = address.control<dw::DBEdit>(QStringLiteral("dbeState"));
    dbePostal = address.control<dw::DBEdit>(QStringLiteral("dbePostal"));
    dbeCountry = address.control<dw::DBEdit>(QStringLiteral("dbeCountry"));
    fitToCharacters(dbeAddress1, 36);
    fitToCharacters(dbeAddress2, 36);
    fitToCharacters(dbeCity, 18);
    fitToCharacters(dbeState, 4);
    fitToCharacters(dbePostal, 10);
    fitToCharacters(dbeCountry, 20);
    dw::FormLines addressLines(grpAddress);
    addressLines.add(address, {dbeAddress1});
    addressLines.add(address, {dbeAddress2});
    // City, state and postal code share one row; of the three entries, only the city carries a
    // label.
    addressLines.add(address, {dbeCity, dbeState, dbePostal});
    addressLines.add(address, {dbeCountry});

    grpPhone = new QGroupBox(QStringLiteral(" Phone Numbers "), tsBasicData);
    grpPhone->setObjectName(QStringLiteral("grpPhone"));
    dw::FormBuilder& phone = personForms_.emplace_back(grpPhone);
    phone.add({
        {"Home:", Kind::Edit, "dbeHomePh", "HOMEPH", nullptr, "Home Phone"},
        {"Work:", Kind::Edit, "dbeWorkPh", "WORKPH", nullptr, "Work Phone"},
        {"Work Ext:", Kind::Edit, "dbeWorkExt", "WORKEXT", nullptr, "Work Extension"},
        {"Fax Number:", Kind::Edit, "dbeFaxNo", "FAXNO", nullptr, "Fax Number"},
    });
    dbeHomePh = phone.control<dw::DBEdit>(QStringLiteral("dbeHomePh"));
    dbeWorkPh = phone.control<dw::DBEdit>(QStringLiteral("dbeWorkPh"));
    dbeWorkExt = phone.control<dw::DBEdit>(QStringLiteral("dbeWorkExt"));
    dbeFaxNo = phone.control<dw::DBEdit>(QStringLiteral("dbeFaxNo"));
    // The home, work and fax numbers get 15 characters; the extension gets 8.
    for (QWidget* box : {static_cast<QWidget*>(dbeHomePh), static_cast<QWidget*>(dbeWorkPh),
                         static_cast<QWidget*>(dbeFaxNo)})
        fitToCharacters(box, 15);
    fitToCharacters(dbeWorkExt, 8);
    dw::FormLines phoneLines(grpPhone);
    for (QWidget* box : {static_cast<QWidget*>(dbeHomePh), static_cast<QWidget*>(dbeWorkPh),
                         static_cast<QWidget*>(dbeWorkExt), static_cast<QWidget*>(dbeFaxNo)})
        phoneLines.add(phone, {box});
    // nextRow is the row after the last one added, so stretching it pushes the four phone rows to
    // the top of the group.
    phoneLines.layout()->setRowStretch(phoneLines.nextRow(), 1);

    // Tab runs from the names through the address to the phone numbers, across three separate
    // builders.
    QWidget::setTabOrder(names.lastControl(), address.firstControl());
    QWidget::setTabOrder(address.lastControl(), phone.firstControl());

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(nameBox);
    left->addWidget(grpAddress);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(grpPhone);
    right->addStretch();
    auto* layout = new QHBoxLayout(tsBasicData);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    // The left column, with the names and the address, gets three parts of the width and the phone
    // group gets two.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    return tsBasicData;
}

QWidget* TfmAddr::buildAdditionalPage()
{
    tsAdditionalData = new QWidget(this);
    tsAdditionalData->setObjectName(QStringLiteral("tsAdditionalData"));

    auto* textBox = new QWidget(tsAdditionalData);
    dw::FormBuilder& texts = personForms_.emplace_back(textBox);
    texts.add({
        {"Email:", Kind::Edit, "dbeEmail", "EMAIL", nullptr, "Email Address"},
        {"Children:", Kind::Edit, "dbeChildren", "CHILDREN", nullptr, "Childrens names"},
        {"Hobbies:", Kind::Edit, "dbeHobbies", "HOBBIES", nullptr, "Hobbies"},
        {"Health Issues:", Kind::Edit, "dbeHealth", "HEALTH", nullptr, "Health Issues"},
    });
    dbeEmail = texts.control<dw::DBEdit>(QStringLiteral("dbeEmail"));
    dbeChildren = texts.control<dw::DBEdit>(QStringLiteral("dbeChildren"));
    dbeHobbies = texts.control<dw::DBEdit>(QStringLiteral("dbeHobbies"));
    dbeHealth = texts.control<dw::DBEdit>(QStringLiteral("dbeHealth"));
    dw::FormLines textLines(textBox);
    textLines.layout()->setContentsMargins(0, 0, 0, 0);
    // One labelled row each for the email, children, hobbies and health fields.
    for (QWidget* box : {static_cast<QWidget*>(dbeEmail), static_cast<QWidget*>(dbeChildren),
                         static_cast<QWidget*>(dbeHobbies), static_cast<QWidget*>(dbeHealth)})
        textLines.add(texts, {box});
    // The email field is 40 characters wide; the three longer free-text fields are 70.
    fitToCharacters(dbeEmail, 40);
    for (QWidget* box : {static_cast<QWidget*>(dbeChildren), static_cast<QWidget*>(dbeHobbies),
                         static_cast<QWidget*>(dbeHealth)})
        fitToCharacters(box, 70);

    grpDates = new QGroupBox(QStringLiteral(" Important Dates "), tsAdditionalData);
    grpDates->setObjectName(QStringLiteral("grpDates"));
    dw::FormBuilder& dates = personForms_.emplace_back(grpDates);
    dates.add({
        {"Birth Date:", Kind::DatePicker, "dbeBirthDate", "BIRTHDATE", nullptr, nullptr},
        {"Anniversary:", Kind::DatePicker, "dbeAnniv", "ANNIV", nullptr, nullptr},
    });
    dbeBirthDate = dates.control<dw::DBDatePicker>(QStringLiteral("dbeBirthDate"));
    dbeAnniv = dates.control<dw::DBDatePicker>(QStringLiteral("dbeAnniv"));
    dw::FormLines dateLines(grpDates);
    // Both pickers get the same display format and a width of 14 characters.
    for (dw::DBDatePicker* picker : {dbeBirthDate, dbeAnniv}) {
        picker->setDisplayFormat(QString::fromLatin1(DateFormat));
        fitToCharacters(picker, 14);
        dateLines.add(dates, {picker});
    }
    // Tab moves from the health field to the birth date.
    QWidget::setTabOrder(texts.lastControl(), dates.firstControl());

    auto* layout = new QVBoxLayout(tsAdditionalData);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    layout->addWidget(textBox);
    auto* datesLine = new QHBoxLayout;
    datesLine->addWidget(grpDates);
    datesLine->addStretch();
    layout->addLayout(datesLine);
    layout->addStretch();
    return tsAdditionalData;
}

QWidget* TfmAddr::buildCardsPage()
{
    tsHolidayCards = new QWidget(this);
    tsHolidayCards->setObjectName(QStringLiteral("tsHolidayCards"));

    // The three flags belong to the person, not to a card year.
    auto* flagsBox = new QWidget(tsHolidayCards);
    // Kept in personForms_, not cardForms_, so the three boxes bind to the person source, not to
    // the card rows.
    dw::FormBuilder& flags = personForms_.emplace_back(flagsBox);
    flags.add({
        {"Anniv", Kind::CheckBox, "cbSendAnniv", "SendAnniv", nullptr, nullptr},
        {"Card", Kind::CheckBox, "cbSendCard", "SendCard", nullptr, nullptr},
        {"Holiday", Kind::CheckBox, "cbSendHoliday", "SendHoliday", nullptr, nullptr},
    });
    cbSendAnniv = flags.control<dw::DBCheckBox>(QStringLiteral("cbSendAnniv"));
    cbSendCard = flags.control<dw::DBCheckBox>(QStringLiteral("cbSendCard"));
    cbSendHoliday = flags.control<dw::DBCheckBox>(QStringLiteral("cbSendHoliday"));
    auto* flagsLayout = new QVBoxLayout(flagsBox);
    flagsLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* box : {cbSendAnniv, cbSendCard, cbSendHoliday})
        flagsLayout->addWidget(box);
    flagsLayout->addStretch();

    // This navigator moves through the current person's card years once linkDataModule gives it
    // the card source.
    wwDBNavigator2 = new dw::DBNavigator(tsHolidayCards);
    wwDBNavigator2->setObjectName(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh});
    wwDBNavigator2->setButtonSize(QSize(25, 25));

    wwDBGrid2 = new dw::DBGrid(tsHolidayCards);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setToolTip(QStringLiteral("Holiday card browse"));
    wwDBGrid2->setColumns({{"YEAR", 13, "Year"}, {"SENT", 9, "Sent"}, {"RECEIVED", 8, "Received"}});
    wwDBGrid2->setReadOnly(true);

    // A card year is edited through these controls, not in the grid.
    grpCardExchange = new QGroupBox(QStringLiteral(" Holiday Card Exchange "), tsHolidayCards);
    grpCardExchange->setObjectName(QStringLiteral("grpCardExchange"));
    // cardForms_ is bound to the card source, so these controls edit the card year selected in the
    // read-only grid.
    dw::FormBuilder& card = cardForms_.emplace_back(grpCardExchange);
    card.add({
        {"Year:", Kind::Edit, "dbeYear", "YEAR", nullptr, nullptr},
        {"Card Sent", Kind::CheckBox, "cbSent", "SENT", nullptr, nullptr},
        {"Card Received", Kind::CheckBox, "cbReceived", "RECEIVED", nullptr, nullptr},
    });
    dbeYear = card.control<dw::DBEdit>(QStringLiteral("dbeYear"));
    cbSent = card.control<dw::DBCheckBox>(QStringLiteral("cbSent"));
    cbReceived = card.control<dw::DBCheckBox>(QStringLiteral("cbReceived"));
    fitToCharacters(dbeYear, 6);
    dw::FormLines cardLines(grpCardExchange);
    cardLines.add(card, {dbeYear});
    // Added without a builder, so no label from a builder is placed beside the check boxes.
    cardLines.add(nullptr, {cbSent});
    cardLines.add(nullptr, {cbReceived});
    cardLines.layout()->setRowStretch(cardLines.nextRow(), 1);

    auto* cards = new QVBoxLayout;
    cards->setSpacing(2);
    cards->addWidget(wwDBNavigator2, 0, Qt::AlignLeft);
    cards->addWidget(wwDBGrid2, 1);
    auto* layout = new QHBoxLayout(tsHolidayCards);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(14);
    layout->addWidget(flagsBox);
    layout->addLayout(cards, 2);
    // The card list takes two parts of the width and the exchange group one, held to the top of
    // the page.
    layout->addWidget(grpCardExchange, 1, Qt::AlignTop);
    return tsHolidayCards;
}

QWidget* TfmAddr::buildNotesPage()
{
    tsNotes = new QWidget(this);
    tsNotes->setObjectName(QStringLiteral("tsNotes"));
    dw::FormBuilder& notes = personForms_.emplace_back(tsNotes);
    // A single unlabelled rich edit that fills the notes page.
    notes.add({nullptr, Kind::RichEdit, "dbeNotes", "NOTES", nullptr, "Other notes"});
    dbeNotes = notes.control<dw::DBRichEdit>(QStringLiteral("dbeNotes"));
    dbeNotes->setEditorCaption(QStringLiteral("Edit Rich Text"));
    auto* layout = new QVBoxLayout(tsNotes);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(dbeNotes);
    return tsNotes;
}

void TfmAddr::linkDataModule()
{
    // Both sources are null when there is no data module, which unbinds every control on both
    // sides.
    dw::DataSource* people = dataMod ? dataMod->dsAddr : nullptr;
    dw::DataSource* cards = dataMod ? dataMod->dsAddrCard : nullptr;
    wwDBNavigator1->setDataSource(people);
    wwDBGrid1->setDataSource(people);
    for (dw::FormBuilder& form : personForms_)
        form.bind(people, dataMod);
    wwDBNavigator2->setDataSource(cards);
    wwDBGrid2->setDataSource(cards);
    for (dw::FormBuilder& form : cardForms_)
        form.bind(cards, dataMod);
}

void TfmAddr::wwDBNavigator1ButtonClick()
{
    close();
}

bool TfmAddr::FormCloseQuery()
{
    // A pending card year is left as it is: only the person is asked about.
    return closeQuery({{dataMod ? dataMod->tbAddr : nullptr, QString::fromLatin1(SaveQuestion)}});
}

// Does nothing when there is no data module or the person table is closed. An empty view gets a
// message instead of a file dialog.
void TfmAddr::ExportVCardClick()
{
    dw::Table* people = dataMod ? dataMod->tbAddr : nullptr;
    if (!people || !people->isActive())
        return;
    if (people->recordCount() == 0) {
        dw::DialogService::information(QStringLiteral("The address book shows nobody to export."), this);
        return;
    }
    dw::FileRequest request;
    request.caption = actExportVCard->text();
    request.filter = QString::fromLatin1(VCardFilter);
    // An empty path means the dialog was cancelled.
    const QString path = dw::DialogService::saveFile(this, request, QStringLiteral(".vcf"));
    if (path.isEmpty())
        return;
    // Any dw::Error thrown by exportView leaves this method before the success message is shown.
    const int count = books::VCardWriter::exportView(*people, path);
    // The noun follows the count: 1 gives "1 person written to "x.vcf".", 3 gives "3 people
    // written to "x.vcf".". Only the file name is shown, not the full path.
    dw::DialogService::information(QStringLiteral("%1 %2 written to \"%3\".")
                                       .arg(count)
                                       .arg(count == 1 ? QStringLiteral("person") : QStringLiteral("people"),
                                            QFileInfo(path).fileName()),
                                   this);
}

void TfmAddr::ImportVCardClick()
{
    // Import needs the person table open, because the plan is worked out against its rows.
    if (!dataMod || !dataMod->tbAddr->isActive())
        return;
    dw::FileRequest request;
    request.mode = dw::FileRequest::Mode::Open;
    request.caption = actImportVCard->text();
    request.filter = QString::fromLatin1(VCardFilter);
    // Unlike export, which uses the saveFile helper, this asks the dialog service instance for a
    // file to open.
    const QString path = dw::DialogService::instance().file(this, request);
    if (path.isEmpty())
        return;
    // The whole file is read and every card mapped before anything is written.
    const QList<books::VCard> cards = books::VCardReader::readFile(path);
    // The preview dialog lives on the stack and is run modally, so it is gone once this method
    // returns.
    TfmVCardImport preview(this);
    preview.setPlan(books::VCardImporter::plan(cards, *dataMod->tbAddr), QFileInfo(path).fileName());
    // Anything but Accepted returns with the table untouched.
    if (dw::DialogService::instance().runModal(preview) != QDialog::Accepted)
        return;
    // The plan is read back from the dialog, not reused from before it ran. The options table is
    // passed along with the person table.
    books::VCardImporter::write(preview.plan().people, *dataMod->tbAddr, *dataMod->tbOptions);
}
