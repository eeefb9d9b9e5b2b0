/*
 * Builds the medical records window: a navigator and a grid over the people table, and below them
 * five pages that show the current person's record and insurance, doctors, medications, health
 * history and emergency contacts. Each page's controls are made through form builders kept in one
 * list per data source, so linkDataModule binds all builders of a list to their source in one
 * loop. The doctors page also fills six read-only boxes from the address book by the current
 * doctor's name, and only while that page is in view. Closing asks about unsaved rows in all five
 * tables.
 */
#include "scrMedRecords.h"

#include "dmDwell.h"
#include "scrAddr.h"
#include "scrMedImmunizations.h"

#include "kit/DBComboBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBMemo.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/FormLines.h"
#include "kit/Glyphs.h"

#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Reset by the destructor when it still points at this window.
TfmMedRecords* fmMedRecords = nullptr;

using dw::fitToCharacters;
using dw::NavButton;
using Kind = dw::ControlKind;

namespace {

// Every navigator made through navigator() gets this button size.
const QSize NavButtonSize(25, 25);

// The address book's index on the full name, by its field.
constexpr const char* FullNameOrder = "FullName";

// The close button shows an image of the main window's list; the kit's own stands in where there is
// no main window.
QIcon sharedOr(int index, const QIcon& fallback)
{
    const QIcon icon = dw::glyphs::sharedImage(index);
    return icon.isNull() ? fallback : icon;
}

// Makes a navigator with the given object name and buttons. Its data source is set later, in
// linkDataModule.
dw::DBNavigator* navigator(const char* name, const QList<NavButton>& buttons, QWidget* parent)
{
    auto* nav = new dw::DBNavigator(parent);
    nav->setObjectName(QString::fromLatin1(name));
    nav->setButtons(buttons);
    nav->setButtonSize(NavButtonSize);
    return nav;
}

// The full set of ten buttons, used by the people, medications and history navigators.
const QList<NavButton> AllButtons = {NavButton::First,  NavButton::Prior,  NavButton::Next, NavButton::Last,
                                     NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                     NavButton::Cancel, NavButton::Refresh};
// Eight buttons, without First and Last, used by the doctors and contacts navigators.
const QList<NavButton> StepButtons = {NavButton::Prior,  NavButton::Next,   NavButton::Insert,
                                      NavButton::Delete, NavButton::Edit,   NavButton::Post,
                                      NavButton::Cancel, NavButton::Refresh};

// Each column entry gives the field, a width and a title. The grid's data source is set later, in
// linkDataModule.
dw::DBGrid* grid(const char* name, const QList<dw::GridColumn>& columns, QWidget* parent)
{
    auto* g = new dw::DBGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumns(columns);
    return g;
}

// The doctor's address boxes are filled by showDoctorAddress and are not bound to any field. That
// is why they are read-only and kept out of the Tab order.
QLineEdit* readOnlyBox(const char* name, int characters, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    fitToCharacters(box, characters);
    return box;
}

// These labels belong to the address lines, which have no builder row and so get no label from a
// builder.
QLabel* rightLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// An insurance group: six lines, the last a date picker.
QGroupBox* insuranceGroup(const char* name, const char* title, std::initializer_list<dw::FormRow> rows,
                          dw::FormBuilders& forms, QWidget* parent)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    // Each call appends one builder to forms, so callers find each group's builder by the order of
    // the calls.
    dw::FormBuilder& form = forms.emplace_back(group);
    form.add(rows);
    dw::FormLines lines(group);
    // Widths follow each control's place. The last row is the date and gets 14 characters, the
    // third row is the phone and gets 18, and every other row gets 28. In the medical group, for
    // example, Eff Date gets 14, Phone gets 18, and Name, Address, Group and Policy get 28 each.
    for (dw::DataControl* control : form.controls()) {
        const bool date = control == form.controls().last();
        // at(2) needs at least three rows. Both callers pass six rows, and the third of them is
        // the phone.
        const bool phone = control == form.controls().at(2);
        fitToCharacters(control->widget(), date ? 14 : phone ? 18 : 28);
        lines.add(form, {control->widget()});
    }
    return group;
}

} // namespace

// Builds the people navigator and grid, then the five pages, and binds everything when the data
// module already exists.
TfmMedRecords::TfmMedRecords(QWidget* parent) : dw::RecordWindow(parent)
{
    setObjectName(QStringLiteral("fmMedRecords"));
    setWindowTitle(QStringLiteral("Medical Records"));
    resize(696, 614);

    // Besides its ten standard buttons, the people navigator gets a close button that shows a
    // shared image or the kit's own close glyph.
    wwDBNavigator1 = navigator("wwDBNavigator1", AllButtons, this);
    wwDBNavigator1Close = wwDBNavigator1->addCustomButton(
        QStringLiteral("wwDBNavigator1Close"), sharedOr(1, dw::glyphs::close()),
        QStringLiteral("Close this screen"), [this] { wwDBNavigator1CloseClick(); });

    // These nine columns are the same person fields that the Basic Data page edits.
    wwDBGrid1 = grid("wwDBGrid1",
                     {{"Name", 40, "Name"},
                      {"Address", 40, "Address"},
                      {"Phone", 20, "Phone"},
                      {"SSNO", 11, "SSNO"},
                      {"MStatus", 10, "MStatus"},
                      {"DOB", 10, "DOB"},
                      {"Height", 6, "Height"},
                      {"Weight", 6, "Weight"},
                      {"BloodType", 6, "BloodType"}},
                     this);

    // Pages are built in tab order. Each build method also sets its page member and the control
    // members on that page, so these members are valid only after this block.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBasicPage(), QStringLiteral(" Basic Data "));
    PageControl1->addTab(buildDoctorsPage(), QStringLiteral(" Doctors "));
    PageControl1->addTab(buildMedicationsPage(), QStringLiteral(" Medications "));
    PageControl1->addTab(buildHistoryPage(), QStringLiteral(" Health History "));
    PageControl1->addTab(buildContactsPage(), QStringLiteral(" Emergency Contacts "));
    PageControl1->setCurrentIndex(0);
    // The fixed height leaves all of the window's spare height to the people grid, which has
    // stretch 1.
    PageControl1->setFixedHeight(440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(wwDBNavigator1);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(PageControl1);

    // Without a data module at this point, the navigators, grids and builders are left unbound.
    if (dataMod)
        linkDataModule();
}

TfmMedRecords::~TfmMedRecords()
{
    if (fmMedRecords == this)
        fmMedRecords = nullptr;
}

// Lays out the person's fields in two columns and puts the two insurance groups side by side below
// them. All three builders bind to the people source.
QWidget* TfmMedRecords::buildBasicPage()
{
    tsBasicData = new QWidget(this);
    tsBasicData->setObjectName(QStringLiteral("tsBasicData"));

    auto* personBox = new QWidget(tsBasicData);
    // This builder is personForms_[0]. The two insurance groups below append [1] and [2], and the
    // member lookups after them rely on that order.
    dw::FormBuilder& person = personForms_.emplace_back(personBox);
    person.add({
        {"Name:", Kind::Edit, "dbeName", "Name", nullptr, nullptr},
        {"Address:", Kind::Edit, "dbeAddress", "Address", nullptr, nullptr},
        {"Phone:", Kind::Edit, "dbePhone", "Phone", nullptr, nullptr},
        {"SSN:", Kind::Edit, "dbeSSNO", "SSNO", nullptr, nullptr},
        {"M/Status:", Kind::Edit, "dbeMStatus", "MStatus", nullptr, nullptr},
        {"DOB:", Kind::DatePicker, "dbeDOB", "DOB", nullptr, nullptr},
        {"Height:", Kind::Edit, "dbeHeight", "Height", nullptr, nullptr},
        {"Weight:", Kind::Edit, "dbeWeight", "Weight", nullptr, nullptr},
        {"Blood Type:", Kind::Edit, "dbeBloodType", "BloodType", nullptr, nullptr},
    });
    dbeName = person.control<dw::DBEdit>(QStringLiteral("dbeName"));
    dbeAddress = person.control<dw::DBEdit>(QStringLiteral("dbeAddress"));
    dbePhone = person.control<dw::DBEdit>(QStringLiteral("dbePhone"));
    dbeSSNO = person.control<dw::DBEdit>(QStringLiteral("dbeSSNO"));
    dbeMStatus = person.control<dw::DBEdit>(QStringLiteral("dbeMStatus"));
    dbeDOB = person.control<dw::DBDatePicker>(QStringLiteral("dbeDOB"));
    dbeHeight = person.control<dw::DBEdit>(QStringLiteral("dbeHeight"));
    dbeWeight = person.control<dw::DBEdit>(QStringLiteral("dbeWeight"));
    dbeBloodType = person.control<dw::DBEdit>(QStringLiteral("dbeBloodType"));
    fitToCharacters(dbeName, 30);
    fitToCharacters(dbeAddress, 30);
    fitToCharacters(dbePhone, 16);
    fitToCharacters(dbeSSNO, 12);
    fitToCharacters(dbeMStatus, 10);
    fitToCharacters(dbeDOB, 14);
    // Height, weight and blood type share one short width of 7 characters.
    for (QWidget* box : {dbeHeight, dbeWeight, dbeBloodType})
        fitToCharacters(box, 7);
    // Two columns: who the person is on the left, the body's data on the right.
    auto* personLines = new QGridLayout(personBox);
    personLines->setContentsMargins(0, 0, 0, 0);
    personLines->setHorizontalSpacing(6);
    personLines->setVerticalSpacing(4);
    // Four rows on the left and five on the right, so the right column runs one row longer. Labels
    // go in grid columns 0 and 2, and controls in columns 1 and 3.
    const QList<QWidget*> left = {dbeName, dbeAddress, dbePhone, dbeSSNO};
    const QList<QWidget*> right = {dbeMStatus, dbeDOB, dbeHeight, dbeWeight, dbeBloodType};
    for (int i = 0; i < left.size(); ++i) {
        // A builder finds a control's label by the control's object name, which is the name given
        // in the control's row.
        QLabel* label = person.label(left[i]->objectName());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        personLines->addWidget(label, i, 0);
        personLines->addWidget(left[i], i, 1, Qt::AlignLeft);
    }
    for (int i = 0; i < right.size(); ++i) {
        QLabel* label = person.label(right[i]->objectName());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        personLines->addWidget(label, i, 2);
        personLines->addWidget(right[i], i, 3, Qt::AlignLeft);
    }
    // Only the control columns stretch, so the labels keep their width and any extra room goes to
    // the fields.
    personLines->setColumnStretch(1, 1);
    personLines->setColumnStretch(3, 1);

    grpMedical =
        insuranceGroup("grpMedical", " Medical Insurance ",
                       {
                           {"Name:", Kind::Edit, "dbeMIName", "MI_Name", nullptr, nullptr},
                           {"Address:", Kind::Edit, "dbeMIAddress", "MI_Address", nullptr, nullptr},
                           {"Phone:", Kind::Edit, "dbeMIPhone", "MI_Phone", nullptr, nullptr},
                           {"Group:", Kind::Edit, "dbeMIGroup", "MI_Group", nullptr, nullptr},
                           {"Policy:", Kind::Edit, "dbeMIPolicy", "MI_Policy", nullptr, nullptr},
                           {"Eff Date:", Kind::DatePicker, "dbeMIEffDate", "MI_EffDate", nullptr, nullptr},
                       },
                       personForms_, tsBasicData);
    grpDental =
        insuranceGroup("grpDental", " Dental Insurance ",
                       {
                           {"Name:", Kind::Edit, "dbeDIName", "DI_Name", nullptr, nullptr},
                           {"Address:", Kind::Edit, "dbeDIAddress", "DI_Address", nullptr, nullptr},
                           {"Phone:", Kind::Edit, "dbeDIPhone", "DI_Phone", nullptr, nullptr},
                           {"Group:", Kind::Edit, "dbeDIGroup", "DI_Group", nullptr, nullptr},
                           {"Policy:", Kind::Edit, "dbeDIPolicy", "DI_Policy", nullptr, nullptr},
                           {"Eff Date:", Kind::DatePicker, "dbeDIEffDate", "DI_EffDate", nullptr, nullptr},
                       },
                       personForms_, tsBasicData);
    // The indices follow the emplace_back order: 0 is the person, 1 is medical and 2 is dental.
    // Swapping the two insuranceGroup calls would swap these lookups.
    const dw::FormBuilder& medical = personForms_[1];
    const dw::FormBuilder& dental = personForms_[2];
    dbeMIName = medical.control<dw::DBEdit>(QStringLiteral("dbeMIName"));
    dbeMIAddress = medical.control<dw::DBEdit>(QStringLiteral("dbeMIAddress"));
    dbeMIPhone = medical.control<dw::DBEdit>(QStringLiteral("dbeMIPhone"));
    dbeMIGroup = medical.control<dw::DBEdit>(QStringLiteral("dbeMIGroup"));
    dbeMIPolicy = medical.control<dw::DBEdit>(QStringLiteral("dbeMIPolicy"));
    dbeMIEffDate = medical.control<dw::DBDatePicker>(QStringLiteral("dbeMIEffDate"));
    dbeDIName = dental.control<dw::DBEdit>(QStringLiteral("dbeDIName"));
    dbeDIAddress = dental.control<dw::DBEdit>(QStringLiteral("dbeDIAddress"));
    dbeDIPhone = dental.control<dw::DBEdit>(QStringLiteral("dbeDIPhone"));
    dbeDIGroup = dental.control<dw::DBEdit>(QStringLiteral("dbeDIGroup"));
    dbeDIPolicy = dental.control<dw::DBEdit>(QStringLiteral("dbeDIPolicy"));
    dbeDIEffDate = dental.control<dw::DBDatePicker>(QStringLiteral("dbeDIEffDate"));
    // The builders are separate, so Tab is chained by hand from the person's last control into the
    // medical group, and from there into the dental group.
    QWidget::setTabOrder(person.lastControl(), medical.firstControl());
    QWidget::setTabOrder(medical.lastControl(), dental.firstControl());

    btnSame = new QPushButton(QStringLiteral("Same"), grpDental);
    btnSame->setObjectName(QStringLiteral("btnSame"));
    dw::connectGuarded(btnSame, &QPushButton::clicked, this, &TfmMedRecords::btnSameClick);
    // The cast relies on FormLines having given the group a QGridLayout. Same goes in a new row
    // under the last line, in the control column.
    auto* dentalLines = static_cast<QGridLayout*>(grpDental->layout());
    dentalLines->addWidget(btnSame, dentalLines->rowCount(), 1, Qt::AlignRight);

    auto* insurance = new QHBoxLayout;
    insurance->setSpacing(8);
    // Both groups split the width equally and align to the top, so the dental group's extra Same
    // row does not stretch the medical group.
    insurance->addWidget(grpMedical, 1, Qt::AlignTop);
    insurance->addWidget(grpDental, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(tsBasicData);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    layout->addWidget(personBox);
    layout->addLayout(insurance);
    layout->addStretch();
    return tsBasicData;
}

// Lays out the doctors list on the left and the current doctor's entry on the right. The entry
// includes the address that is read from the address book.
QWidget* TfmMedRecords::buildDoctorsPage()
{
    tsDoctors = new QWidget(this);
    tsDoctors->setObjectName(QStringLiteral("tsDoctors"));

    wwDBNavigator2 = navigator("wwDBNavigator2", StepButtons, tsDoctors);
    wwDBGrid2 = grid("wwDBGrid2", {{"DrName", 40, "Doctor Name"}}, tsDoctors);
    // Each change of doctor row refreshes the address boxes.
    dw::connectGuarded(wwDBGrid2, &dw::DBGrid::rowChanged, this, &TfmMedRecords::wwDBGrid2RowChanged);
    // wwDBGrid2RowChanged does nothing while the page is hidden. The page's Show event, caught in
    // eventFilter, catches up on a doctor row that changed in the meantime.
    tsDoctors->installEventFilter(this);

    auto* entry = new QWidget(tsDoctors);
    entry->setObjectName(QStringLiteral("pnlDoctor"));
    dw::FormBuilder& doctor = doctorForms_.emplace_back(entry);
    // The name is picked from the address book's Fullname field, and linkDataModule narrows the
    // pick list to that one column.
    doctor.add({
        {"Name:", Kind::LookupCombo, "dbeDrName", "DrName", {"dsAddr", "Fullname", "Lookup"}, nullptr},
        {"Kind:", Kind::Edit, "dbeKind", "Kind", nullptr, nullptr},
    });
    dbeDrName = doctor.control<dw::DBLookupCombo>(QStringLiteral("dbeDrName"));
    dbeDrName->setAutoDropDown(true);
    dbeKind = doctor.control<dw::DBEdit>(QStringLiteral("dbeKind"));
    fitToCharacters(dbeDrName, 28);
    fitToCharacters(dbeKind, 24);

    btnCategory = new QToolButton(entry);
    btnCategory->setObjectName(QStringLiteral("btnCategory"));
    btnCategory->setIcon(dw::glyphs::lookup());
    btnCategory->setToolTip(QStringLiteral("Address Book"));
    btnCategory->setFixedSize(21, 21);
    // Kept out of the Tab order, so the keyboard moves from the name straight to Kind.
    btnCategory->setFocusPolicy(Qt::NoFocus);
    dw::connectGuarded(btnCategory, &QToolButton::clicked, this, &TfmMedRecords::btnCategoryClick);

    edAddress1 = readOnlyBox("edAddress1", 30, entry);
    edAddress2 = readOnlyBox("edAddress2", 30, entry);
    edCity = readOnlyBox("edCity", 16, entry);
    edState = readOnlyBox("edState", 4, entry);
    edPostal = readOnlyBox("edPostal", 9, entry);
    edPhone = readOnlyBox("edPhone", 16, entry);

    // Notes is added after the address boxes but to the same builder, so it binds to the doctors
    // source with the other doctor fields.
    doctor.add({"Notes:", Kind::RichEdit, "dbeDrNotes", "Notes", nullptr, nullptr});
    dbeDrNotes = doctor.control<dw::DBRichEdit>(QStringLiteral("dbeDrNotes"));
    dbeDrNotes->setEditorCaption(QStringLiteral("Edit Rich Text"));

    dw::FormLines lines(entry);
    lines.layout()->setContentsMargins(0, 0, 0, 0);
    // The lookup button shares the name's line. The address lines get their own labels because
    // those boxes have no builder row.
    lines.add(doctor, {dbeDrName, btnCategory});
    lines.add(doctor, {dbeKind});
    lines.add(rightLabel("Address:", entry), {edAddress1});
    // A line without a label, so the second address line sits under the first.
    lines.add(nullptr, {edAddress2});
    lines.add(rightLabel("City/ST/Zip:", entry), {edCity, edState, edPostal});
    lines.add(rightLabel("Phone:", entry), {edPhone});
    // The notes line takes the entry's remaining height.
    lines.addStretching(doctor.label(QStringLiteral("dbeDrNotes")), dbeDrNotes);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(wwDBNavigator2, 0, Qt::AlignLeft);
    left->addWidget(wwDBGrid2, 1);
    auto* layout = new QHBoxLayout(tsDoctors);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(10);
    // The list and the entry split the page width 2 to 3.
    layout->addLayout(left, 2);
    layout->addWidget(entry, 3);
    return tsDoctors;
}

// Lays out the medication entry between its navigator and the grid of all medications for the
// current person's source.
QWidget* TfmMedRecords::buildMedicationsPage()
{
    tsMedications = new QWidget(this);
    tsMedications->setObjectName(QStringLiteral("tsMedications"));

    wwDBNavigator3 = navigator("wwDBNavigator3", AllButtons, tsMedications);

    auto* entry = new QWidget(tsMedications);
    dw::FormBuilder& meds = medicationForms_.emplace_back(entry);
    // The doctor is picked from the DrName values of the same doctors source that the Doctors page
    // edits, so doctors entered there show up in this list.
    meds.add({
        {"Medication Type:", Kind::ComboBox, "dbeMedType", "MedType", nullptr, nullptr},
        {"Medication Name:", Kind::Edit, "dbeDrugName", "DrugName", nullptr, nullptr},
        {"Medication Purpose:", Kind::Edit, "dbeDrugPurpose", "DrugPurpose", nullptr, nullptr},
        {"Dosage:", Kind::Edit, "dbeDrugDosage", "DrugDosage", nullptr, nullptr},
        {"Cautions:", Kind::Edit, "dbeDrugCautions", "DrugCautions", nullptr, nullptr},
        {"Pharmacy:", Kind::Edit, "dbePharmacy", "Pharmacy", nullptr, nullptr},
        {"Date:", Kind::DatePicker, "dbePerDate", "PerDate", nullptr, nullptr},
        {"Status:", Kind::ComboBox, "dbeStatus", "Status", nullptr, nullptr},
        {"Doctor:", Kind::LookupCombo, "dbeDoctor", "Doctor", {"dsMRDoctors", "DrName", "Lookup"}, nullptr},
    });
    dbeMedType = meds.control<dw::DBComboBox>(QStringLiteral("dbeMedType"));
    dbeDrugName = meds.control<dw::DBEdit>(QStringLiteral("dbeDrugName"));
    dbeDrugPurpose = meds.control<dw::DBEdit>(QStringLiteral("dbeDrugPurpose"));
    dbeDrugDosage = meds.control<dw::DBEdit>(QStringLiteral("dbeDrugDosage"));
    dbeDrugCautions = meds.control<dw::DBEdit>(QStringLiteral("dbeDrugCautions"));
    dbePharmacy = meds.control<dw::DBEdit>(QStringLiteral("dbePharmacy"));
    dbePerDate = meds.control<dw::DBDatePicker>(QStringLiteral("dbePerDate"));
    dbeStatus = meds.control<dw::DBComboBox>(QStringLiteral("dbeStatus"));
    dbeDoctor = meds.control<dw::DBLookupCombo>(QStringLiteral("dbeDoctor"));
    // The type takes free text beside its list; the status is one of its list.
    dbeMedType->setEditable(true);
    dbeMedType->setMapping({{QStringLiteral("Prescription"), QStringLiteral("Prescription")},
                            {QStringLiteral("Non-Prescription"), QStringLiteral("Non-Prescription")},
                            {QStringLiteral("Supplements"), QStringLiteral("Supplements")}});
    dbeStatus->setMapping({{QStringLiteral("Active"), QStringLiteral("Active")},
                           {QStringLiteral("Completed"), QStringLiteral("Completed")},
                           {QStringLiteral("Not in use"), QStringLiteral("Not in use")}});
    fitToCharacters(dbeMedType, 20);
    fitToCharacters(dbeDrugName, 30);
    fitToCharacters(dbeDrugPurpose, 40);
    fitToCharacters(dbeDrugDosage, 30);
    fitToCharacters(dbeDrugCautions, 40);
    fitToCharacters(dbePharmacy, 30);
    fitToCharacters(dbePerDate, 14);
    fitToCharacters(dbeStatus, 14);
    fitToCharacters(dbeDoctor, 28);
    dw::FormLines lines(entry);
    lines.layout()->setContentsMargins(0, 0, 0, 0);
    lines.layout()->setVerticalSpacing(2);
    // Each control gets its own labelled line, in the order of the rows above.
    for (dw::DataControl* control : meds.controls())
        lines.add(meds, {control->widget()});

    wwDBGrid3 = grid("wwDBGrid3",
                     {{"PerDate", 10, "PerDate"},
                      {"MedType", 30, "MedType"},
                      {"DrugName", 40, "DrugName"},
                      {"DrugPurpose", 60, "DrugPurpose"},
                      {"DrugDosage", 40, "DrugDosage"},
                      {"DrugCautions", 60, "DrugCautions"},
                      {"Pharmacy", 50, "Pharmacy"},
                      {"Doctor", 40, "Doctor"}},
                     tsMedications);

    auto* layout = new QVBoxLayout(tsMedications);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(wwDBNavigator3, 0, Qt::AlignLeft);
    layout->addWidget(entry);
    layout->addWidget(wwDBGrid3, 1);
    return tsMedications;
}

// Lays out the health history entry and its grid. The Immunization button here is the way into the
// checklist window.
QWidget* TfmMedRecords::buildHistoryPage()
{
    tsHistory = new QWidget(this);
    tsHistory->setObjectName(QStringLiteral("tsHistory"));

    wwDBNavigator4 = navigator("wwDBNavigator4", AllButtons, tsHistory);

    auto* entry = new QWidget(tsHistory);
    dw::FormBuilder& history = historyForms_.emplace_back(entry);
    history.add({
        {"Date:", Kind::DatePicker, "dbeHDate", "HDate", nullptr, nullptr},
        {"Reason:", Kind::Edit, "dbeReason", "Reason", nullptr, nullptr},
        {"Comments:", Kind::Memo, "dbeComments", "Comments", nullptr, nullptr},
    });
    dbeHDate = history.control<dw::DBDatePicker>(QStringLiteral("dbeHDate"));
    dbeReason = history.control<dw::DBEdit>(QStringLiteral("dbeReason"));
    dbeComments = history.control<dw::DBMemo>(QStringLiteral("dbeComments"));
    fitToCharacters(dbeHDate, 14);
    fitToCharacters(dbeReason, 50);
    // The memo's height is fixed, so the history grid below, which has stretch 1, gets the page's
    // spare height.
    dbeComments->setFixedHeight(90);

    // Opens the checklist window. Its OK appends an entry to the same history table that this page
    // shows.
    btnImmunization = new QPushButton(QStringLiteral("Immunization"), entry);
    btnImmunization->setObjectName(QStringLiteral("btnImmunization"));
    dw::connectGuarded(btnImmunization, &QPushButton::clicked, this, &TfmMedRecords::btnImmunizationClick);

    dw::FormLines lines(entry);
    lines.layout()->setContentsMargins(0, 0, 0, 0);
    lines.add(history, {dbeHDate});
    lines.add(history, {dbeReason});
    lines.addStretching(history.label(QStringLiteral("dbeComments")), dbeComments);
    // A line without a label, which keeps the button in the control column under the memo.
    lines.add(nullptr, {btnImmunization});

    wwDBGrid4 = grid("wwDBGrid4", {{"HDate", 10, "HDate"}, {"Reason", 95, "Reason"}}, tsHistory);

    auto* layout = new QVBoxLayout(tsHistory);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(wwDBNavigator4, 0, Qt::AlignLeft);
    layout->addWidget(entry);
    layout->addWidget(wwDBGrid4, 1);
    return tsHistory;
}

// Lays out the emergency contact entry, one labelled line per field, above the grid of contacts.
QWidget* TfmMedRecords::buildContactsPage()
{
    tsContacts = new QWidget(this);
    tsContacts->setObjectName(QStringLiteral("tsContacts"));

    wwDBNavigator5 = navigator("wwDBNavigator5", StepButtons, tsContacts);

    auto* entry = new QWidget(tsContacts);
    dw::FormBuilder& contact = contactForms_.emplace_back(entry);
    contact.add({
        {"Name:", Kind::Edit, "dbeContactName", "ContactName", nullptr, nullptr},
        {"Address:", Kind::Edit, "dbeContactAddress", "Address", nullptr, nullptr},
        {"Primary Phone:", Kind::Edit, "dbePriPhone", "Pri_phone", nullptr, nullptr},
        {"Alt Phone:", Kind::Edit, "dbeAltPhone", "Alt_Phone", nullptr, nullptr},
    });
    dbeContactName = contact.control<dw::DBEdit>(QStringLiteral("dbeContactName"));
    dbeContactAddress = contact.control<dw::DBEdit>(QStringLiteral("dbeContactAddress"));
    dbePriPhone = contact.control<dw::DBEdit>(QStringLiteral("dbePriPhone"));
    dbeAltPhone = contact.control<dw::DBEdit>(QStringLiteral("dbeAltPhone"));
    fitToCharacters(dbeContactName, 36);
    fitToCharacters(dbeContactAddress, 40);
    fitToCharacters(dbePriPhone, 16);
    fitToCharacters(dbeAltPhone, 16);
    dw::FormLines lines(entry);
    lines.layout()->setContentsMargins(0, 0, 0, 0);
    for (dw::DataControl* control : contact.controls())
        lines.add(contact, {control->widget()});

    wwDBGrid5 = grid("wwDBGrid5",
                     {{"ContactName", 39, "Contact Name"},
                      {"Pri_phone", 20, "Primary Phone"},
                      {"Alt_Phone", 19, "Alt Phone"},
                      {"Address", 50, "Address"}},
                     tsContacts);

    auto* layout = new QVBoxLayout(tsContacts);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(wwDBNavigator5, 0, Qt::AlignLeft);
    layout->addWidget(entry);
    layout->addWidget(wwDBGrid5, 1);
    return tsContacts;
}

// Binds every navigator, grid and builder, page by page, to its data source, and sets the two
// lookup lists.
void TfmMedRecords::linkDataModule()
{
    // Every source comes through this helper. With no data module it yields null, so every control
    // is bound to null and dataMod is never dereferenced.
    auto source = [](dw::DataSource* TdataMod::*member) { return dataMod ? dataMod->*member : nullptr; };
    dw::DataSource* people = source(&TdataMod::dsMRBase);
    wwDBNavigator1->setDataSource(people);
    wwDBGrid1->setDataSource(people);
    // All three person builders (person, medical and dental) bind to the people source, because
    // their fields are columns of the same row.
    for (dw::FormBuilder& form : personForms_)
        form.bind(people, dataMod);

    dw::DataSource* doctors = source(&TdataMod::dsMRDoctors);
    wwDBNavigator2->setDataSource(doctors);
    wwDBGrid2->setDataSource(doctors);
    for (dw::FormBuilder& form : doctorForms_)
        form.bind(doctors, dataMod);
    // The pick list shows the full names only.
    if (dataMod)
        dbeDrName->setLookup(dataMod->dsAddr, QStringLiteral("Fullname"), {QStringLiteral("Fullname")});

    dw::DataSource* meds = source(&TdataMod::dsMRMeds);
    wwDBNavigator3->setDataSource(meds);
    wwDBGrid3->setDataSource(meds);
    for (dw::FormBuilder& form : medicationForms_)
        form.bind(meds, dataMod);
    // The medication's doctor list reads the doctors source that the Doctors page edits. The
    // lookup is set only when there is a data module.
    if (dataMod)
        dbeDoctor->setLookup(dataMod->dsMRDoctors, QStringLiteral("DrName"), {QStringLiteral("DrName")});

    dw::DataSource* history = source(&TdataMod::dsMRHistory);
    wwDBNavigator4->setDataSource(history);
    wwDBGrid4->setDataSource(history);
    for (dw::FormBuilder& form : historyForms_)
        form.bind(history, dataMod);

    dw::DataSource* contacts = source(&TdataMod::dsMREmerContact);
    wwDBNavigator5->setDataSource(contacts);
    wwDBGrid5->setDataSource(contacts);
    for (dw::FormBuilder& form : contactForms_)
        form.bind(contacts, dataMod);
}

void TfmMedRecords::wwDBNavigator1CloseClick()
{
    close();
}

// Passes one table and its own save question per data table to closeQuery: people, then doctors,
// contacts, medications and history.
bool TfmMedRecords::FormCloseQuery()
{
    // Yields a null table when there is no data module, in the same way as the source helper in
    // linkDataModule.
    auto table = [](dw::Table* TdataMod::*member) { return dataMod ? dataMod->*member : nullptr; };
    return closeQuery({
        {table(&TdataMod::tbMRBase), QString::fromLatin1(SaveRecordQuestion)},
        {table(&TdataMod::tbMRDoctors), QString::fromLatin1(SaveDoctorsQuestion)},
        {table(&TdataMod::tbMREmerContact), QString::fromLatin1(SaveContactQuestion)},
        {table(&TdataMod::tbMRMeds), QString::fromLatin1(SaveMedicationsQuestion)},
        {table(&TdataMod::tbMRHistory), QString::fromLatin1(SaveHistoryQuestion)},
    });
}

// Copies the medical insurance lines into the dental ones on the current person's row and leaves
// the change unposted.
void TfmMedRecords::btnSameClick()
{
    if (!dataMod)
        return;
    dw::Table* person = dataMod->tbMRBase;
    // edit is called only when the row is not already editing.
    if (!person->isEditing())
        person->edit();
    // Each part names a pair of fields: for example, Phone copies MI_Phone into DI_Phone. The six
    // parts cover every line of both groups, the effective date included, and nothing is posted
    // here.
    for (const char* part : {"Name", "Address", "Phone", "Group", "Policy", "EffDate"}) {
        const QString name = QString::fromLatin1(part);
        person->fieldByName(QStringLiteral("DI_") + name)
            ->setValue(person->fieldByName(QStringLiteral("MI_") + name)->value());
    }
}

bool TfmMedRecords::eventFilter(QObject* watched, QEvent* event)
{
    // The doctors page coming into view shows the current doctor's address.
    if (watched == tsDoctors && event->type() == QEvent::Show)
        dw::guarded([this] { wwDBGrid2RowChanged(); }, this);
    // Every event still goes on to the base filter, so the Show event is only looked at here and
    // never consumed.
    return dw::RecordWindow::eventFilter(watched, event);
}

// Finds the current doctor in the address book by full name and fills the six boxes from the entry
// it finds.
void TfmMedRecords::wwDBGrid2RowChanged()
{
    // The address is looked up for the doctors page in view only: the address book keeps its own
    // order until the user has seen a doctor here, and moving through people elsewhere costs nothing.
    if (!tsDoctors->isVisible())
        return;
    // When either table is not open there is nothing to look up, and the boxes keep their current
    // text.
    if (!dataMod || !dataMod->tbMRDoctors->isActive() || !dataMod->tbAddr->isActive())
        return;
    dw::Table* addresses = dataMod->tbAddr;
    // Once switched, the address book keeps its full-name order for the rest of the run; switching
    // again would only reread it.
    if (addresses->currentIndex().name.compare(QStringLiteral("Name"), Qt::CaseInsensitive) != 0)
        addresses->setIndexFieldNames(QString::fromLatin1(FullNameOrder));
    const QString doctor = dataMod->tbMRDoctors->fieldByName(QStringLiteral("DrName"))->asString();
    // An empty name, or a name missing from the address book, clears all six boxes. For example, a
    // doctor typed by hand who has no address entry shows blank boxes.
    if (doctor.isEmpty() || !addresses->findKey({doctor})) {
        showDoctorAddress({});
        return;
    }
    QStringList lines;
    // The six fields are read in the same order as the boxes in showDoctorAddress, so WorkPh fills
    // the phone box.
    for (const char* field : {"Address1", "Address2", "City", "State", "Postal", "WorkPh"})
        lines << addresses->fieldByName(QString::fromLatin1(field))->asString();
    showDoctorAddress(lines);
}

void TfmMedRecords::showDoctorAddress(const QStringList& lines)
{
    const QList<QLineEdit*> boxes = {edAddress1, edAddress2, edCity, edState, edPostal, edPhone};
    // value(i) gives an empty string past the end of the list, so an empty list clears every box.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(lines.value(i));
}

void TfmMedRecords::btnCategoryClick()
{
    // The address boxes are not refreshed here. They follow the next doctor row change or the next
    // showing of the page.
    if (fmAddr) {
        fmAddr->show();
        fmAddr->raise();
        fmAddr->activateWindow();
    }
}

void TfmMedRecords::btnImmunizationClick()
{
    // The checklist's OK records for whichever person is current in the people table when OK is
    // pressed, not when the window opens.
    if (fmMedImmunizations) {
        fmMedImmunizations->show();
        fmMedImmunizations->raise();
        fmMedImmunizations->activateWindow();
    }
}
