// The medical records and the immunization checklist, as the program creates them.
#include "AddressMedicalFixture.h"

#include "kit/DBComboBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBMemo.h"
#include "kit/DBRichEdit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using MedicalRecordsTest = AddressMedicalTest;

// The full navigator, in the order its buttons are laid out.
const QList<NavButton> AllButtons = {NavButton::First,  NavButton::Prior,  NavButton::Next, NavButton::Last,
                                     NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                     NavButton::Cancel, NavButton::Refresh};
// The same buttons without First and Last, as used by two of the detail pages.
const QList<NavButton> StepButtons = {NavButton::Prior,  NavButton::Next,   NavButton::Insert,
                                      NavButton::Delete, NavButton::Edit,   NavButton::Post,
                                      NavButton::Cancel, NavButton::Refresh};

// One bound control: its object name, the field it is bound to, and the text of the label whose
// buddy it is.
struct Control
{
    const char* name;
    const char* field;
    const char* label;
};

TEST_F(MedicalRecordsTest, WindowReadsLikeItsControlTables)
{
    TfmMedRecords* w = fmMedRecords;
    EXPECT_EQ(w->windowTitle(), "Medical Records");
    EXPECT_EQ(w->size(), QSize(696, 614));
    EXPECT_EQ(w->wwDBNavigator1->buttons(), AllButtons);
    EXPECT_FALSE(w->wwDBNavigator1Close->icon().isNull());
    EXPECT_EQ(fieldsOf(w->wwDBGrid1), (QStringList{"Name", "Address", "Phone", "SSNO", "MStatus", "DOB",
                                                   "Height", "Weight", "BloodType"}));
    // On the main grid each column title is the field name itself.
    EXPECT_EQ(titles(w->wwDBGrid1), fieldsOf(w->wwDBGrid1));
    EXPECT_EQ(widthsOf(w->wwDBGrid1), (QList<int>{40, 40, 20, 11, 10, 10, 6, 6, 6}));
    QStringList pages;
    for (int i = 0; i < w->PageControl1->count(); ++i)
        pages << w->PageControl1->tabText(i);
    // The page captions carry a leading and a trailing space.
    EXPECT_EQ(pages, (QStringList{" Basic Data ", " Doctors ", " Medications ", " Health History ",
                                  " Emergency Contacts "}));
    EXPECT_EQ(w->grpMedical->title(), " Medical Insurance ");
    EXPECT_EQ(w->grpDental->title(), " Dental Insurance ");
    EXPECT_EQ(w->btnSame->text(), "Same");
    EXPECT_EQ(w->btnImmunization->text(), "Immunization");

    // One detail page: its navigator and that navigator's buttons, its grid, the source that both
    // must share, and the grid's expected fields, titles and widths in characters.
    struct Detail
    {
        DBNavigator* nav;
        QList<NavButton> buttons;
        DBGrid* grid;
        DataSource* source;
        QStringList fields, titles;
        QList<int> widths;
    };
    // The Doctors and Emergency Contacts pages use the shorter button set, and the Medications and
    // Health History pages use the full one. Only the Doctors and Contacts grids give titles that
    // differ from their field names.
    const Detail details[] = {
        {w->wwDBNavigator2, StepButtons, w->wwDBGrid2, data().dsMRDoctors, {"DrName"}, {"Doctor Name"}, {40}},
        {w->wwDBNavigator3,
         AllButtons,
         w->wwDBGrid3,
         data().dsMRMeds,
         {"PerDate", "MedType", "DrugName", "DrugPurpose", "DrugDosage", "DrugCautions", "Pharmacy",
          "Doctor"},
         {"PerDate", "MedType", "DrugName", "DrugPurpose", "DrugDosage", "DrugCautions", "Pharmacy",
          "Doctor"},
         {10, 30, 40, 60, 40, 60, 50, 40}},
        {w->wwDBNavigator4,
         AllButtons,
         w->wwDBGrid4,
         data().dsMRHistory,
         {"HDate", "Reason"},
         {"HDate", "Reason"},
         {10, 95}},
        {w->wwDBNavigator5,
         StepButtons,
         w->wwDBGrid5,
         data().dsMREmerContact,
         {"ContactName", "Pri_phone", "Alt_Phone", "Address"},
         {"Contact Name", "Primary Phone", "Alt Phone", "Address"},
         {39, 20, 19, 50}},
    };
    for (const Detail& d : details) {
        // Names the failing page by its source's object name, because all four pages run through
        // the same checks.
        SCOPED_TRACE(d.source->objectName().toStdString());
        EXPECT_EQ(d.nav->dataSource(), d.source);
        EXPECT_EQ(d.nav->buttons(), d.buttons);
        EXPECT_EQ(d.grid->dataSource(), d.source);
        EXPECT_EQ(fieldsOf(d.grid), d.fields);
        EXPECT_EQ(titles(d.grid), d.titles);
        EXPECT_EQ(widthsOf(d.grid), d.widths);
    }

    // Several controls share a label text such as Name: or Address:. dbeAddress and
    // dbeContactAddress are both bound to a field named Address, but in different tables. Each
    // control is therefore matched through the label whose buddy it is, not by the label text
    // alone.
    const Control controls[] = {
        {"dbeName", "Name", "Name:"},
        {"dbeAddress", "Address", "Address:"},
        {"dbePhone", "Phone", "Phone:"},
        {"dbeSSNO", "SSNO", "SSN:"},
        {"dbeMStatus", "MStatus", "M/Status:"},
        {"dbeDOB", "DOB", "DOB:"},
        {"dbeHeight", "Height", "Height:"},
        {"dbeWeight", "Weight", "Weight:"},
        {"dbeBloodType", "BloodType", "Blood Type:"},
        {"dbeMIName", "MI_Name", "Name:"},
        {"dbeMIAddress", "MI_Address", "Address:"},
        {"dbeMIPhone", "MI_Phone", "Phone:"},
        {"dbeMIGroup", "MI_Group", "Group:"},
        {"dbeMIPolicy", "MI_Policy", "Policy:"},
        {"dbeMIEffDate", "MI_EffDate", "Eff Date:"},
        {"dbeDIName", "DI_Name", "Name:"},
        {"dbeDIAddress", "DI_Address", "Address:"},
        {"dbeDIPhone", "DI_Phone", "Phone:"},
        {"dbeDIGroup", "DI_Group", "Group:"},
        {"dbeDIPolicy", "DI_Policy", "Policy:"},
        {"dbeDIEffDate", "DI_EffDate", "Eff Date:"},
        {"dbeDrName", "DrName", "Name:"},
        {"dbeKind", "Kind", "Kind:"},
        {"dbeDrNotes", "Notes", "Notes:"},
        {"dbeMedType", "MedType", "Medication Type:"},
        {"dbeDrugName", "DrugName", "Medication Name:"},
        {"dbeDrugPurpose", "DrugPurpose", "Medication Purpose:"},
        {"dbeDrugDosage", "DrugDosage", "Dosage:"},
        {"dbeDrugCautions", "DrugCautions", "Cautions:"},
        {"dbePharmacy", "Pharmacy", "Pharmacy:"},
        {"dbePerDate", "PerDate", "Date:"},
        {"dbeStatus", "Status", "Status:"},
        {"dbeDoctor", "Doctor", "Doctor:"},
        {"dbeHDate", "HDate", "Date:"},
        {"dbeReason", "Reason", "Reason:"},
        {"dbeComments", "Comments", "Comments:"},
        {"dbeContactName", "ContactName", "Name:"},
        {"dbeContactAddress", "Address", "Address:"},
        {"dbePriPhone", "Pri_phone", "Primary Phone:"},
        {"dbeAltPhone", "Alt_Phone", "Alt Phone:"},
    };
    // The controls come from different widget classes, so each is reached as a QWidget by name and
    // then cast to DataControl to read its field. The label is found by scanning every label for
    // this buddy. If several match, the last one wins, and the text stays empty if none does.
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = w->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        auto* control = dynamic_cast<DataControl*>(widget);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->field(), nullptr);
        EXPECT_EQ(control->field()->fieldName(), c.field);
        QString label;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == widget)
                label = l->text();
        EXPECT_EQ(label, c.label);
    }
    // The doctor's name is picked from the address book's Fullname. The medication's Doctor is
    // picked from this person's own doctors list by DrName.
    EXPECT_EQ(w->dbeDrName->lookupSource(), data().dsAddr);
    EXPECT_EQ(w->dbeDrName->lookupField(), "Fullname");
    EXPECT_EQ(w->dbeDrName->dialogCaption(), "Lookup");
    EXPECT_EQ(w->dbeDoctor->lookupSource(), data().dsMRDoctors);
    EXPECT_EQ(w->dbeDoctor->lookupField(), "DrName");
    EXPECT_EQ(w->dbeDoctor->dialogCaption(), "Lookup");
    EXPECT_EQ(w->dbeDrNotes->editorCaption(), "Edit Rich Text");
    // Lists a combo box's item texts in order.
    auto items = [](const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    EXPECT_EQ(items(w->dbeMedType), (QStringList{"Prescription", "Non-Prescription", "Supplements"}));
    EXPECT_TRUE(w->dbeMedType->isEditable());
    EXPECT_EQ(items(w->dbeStatus), (QStringList{"Active", "Completed", "Not in use"}));
    // These boxes only display the doctor's address, which is filled in from the address book and
    // checked in a later test.
    for (QLineEdit* box : {w->edAddress1, w->edAddress2, w->edCity, w->edState, w->edPostal, w->edPhone})
        EXPECT_TRUE(box->isReadOnly());

    EXPECT_EQ(fmMedImmunizations->windowTitle(), "Immunization Checklist");
    EXPECT_EQ(fmMedImmunizations->size(), QSize(365, 459));
    EXPECT_TRUE(fmMedImmunizations->rgImm->title().isEmpty());
    EXPECT_EQ(fmMedImmunizations->BitBtn1->text(), "OK");
}

TEST_F(MedicalRecordsTest, ShownByTheMainWindowAndShowingTheAddressBookAndChecklist)
{
    // Activating the main window enables its menu. The menu action and the toolbar button both
    // show the same non-modal window, and the navigator's close button only hides it.
    fmMain->FormActivate();
    ASSERT_TRUE(fmMain->MedicalRecords1->isEnabled());
    fmMain->MedicalRecords1->trigger();
    EXPECT_TRUE(fmMedRecords->isVisible());
    EXPECT_FALSE(fmMedRecords->isModal());
    fmMedRecords->wwDBNavigator1Close->click();
    EXPECT_FALSE(fmMedRecords->isVisible());
    fmMain->tbMedical->click();
    EXPECT_TRUE(fmMedRecords->isVisible());

    // From the medical records, btnCategory shows the address book and btnImmunization shows the
    // checklist, both non-modal. Neither may raise a message.
    fmMedRecords->btnCategory->click();
    EXPECT_TRUE(fmAddr->isVisible());
    EXPECT_FALSE(fmAddr->isModal());
    fmMedRecords->btnImmunization->click();
    EXPECT_TRUE(fmMedImmunizations->isVisible());
    EXPECT_FALSE(fmMedImmunizations->isModal());
    EXPECT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
}

// The helpers add their rows under the current member. After Carl is added he is current, so the
// medications grid is empty and the doctors grid lists only his two doctors.
TEST_F(MedicalRecordsTest, TheFourListsFollowTheCurrentPerson)
{
    addMember("Ann");
    addDoctor("Smith, Ann");
    addMedication({2024, 1, 5}, "Aspirin");
    addHistory({2023, 6, 1}, "Checkup");
    addContact("Bob");
    addMember("Carl");
    addDoctor("Who, Dr");
    addDoctor("Zed, Dr");
    EXPECT_TRUE(columnTexts(fmMedRecords->wwDBGrid3, 2).isEmpty());
    EXPECT_EQ(columnTexts(fmMedRecords->wwDBGrid2, 0), (QStringList{"Who, Dr", "Zed, Dr"}));

    // Moving the master table to Ann filters all four detail grids to her rows. The drug-name box
    // shows her current medication.
    ASSERT_TRUE(data().tbMRBase->findKey({"Ann"}));
    EXPECT_EQ(columnTexts(fmMedRecords->wwDBGrid2, 0), (QStringList{"Smith, Ann"}));
    EXPECT_EQ(columnTexts(fmMedRecords->wwDBGrid3, 2), (QStringList{"Aspirin"}));
    EXPECT_EQ(columnTexts(fmMedRecords->wwDBGrid4, 1), (QStringList{"Checkup"}));
    EXPECT_EQ(columnTexts(fmMedRecords->wwDBGrid5, 0), (QStringList{"Bob"}));
    EXPECT_EQ(fmMedRecords->dbeDrugName->text(), "Aspirin");

    // A new detail row takes the person's name.
    press(fmMedRecords->wwDBNavigator5, NavButton::Insert);
    // The new contact row already carries the current person's name in its Name link field. The
    // row is cancelled so nothing is stored.
    EXPECT_EQ(data().tbMREmerContact->fieldByName("Name")->asString(), "Ann");
    data().tbMREmerContact->cancel();
}

TEST_F(MedicalRecordsTest, TheDoctorsAddressComesFromTheAddressBookInFullNameOrder)
{
    // Only Ann Smith has address data. Her WorkPh is expected later in the phone box, not her
    // HomePh.
    addPerson("Ann", "Smith",
              {{"Address1", "12 Elm St"},
               {"Address2", "Suite 4"},
               {"City", "Springfield"},
               {"State", "IL"},
               {"Postal", "62701"},
               {"WorkPh", "555-0100"},
               {"HomePh", "555-0199"}});
    addPerson("Zoe", "Adams");
    addPerson("Bea", "Miller");
    // Column 2 holds the last name. The address book first lists people in the order they were
    // numbered.
    EXPECT_EQ(columnTexts(fmAddr->wwDBGrid1, 2), (QStringList{"Smith", "Adams", "Miller"})) << "number order";

    addMember("Carl");
    addDoctor("Smith, Ann", "Family");
    addDoctor("Nobody, Dr");
    fmMedRecords->show();
    // Showing the medical records alone does not reorder the address book; that only happens once
    // the Doctors page has been visited.
    EXPECT_EQ(columnTexts(fmAddr->wwDBGrid1, 2), (QStringList{"Smith", "Adams", "Miller"})) << "not yet visited";
    fmMedRecords->PageControl1->setCurrentIndex(1);

    auto shown = [] {
        QStringList out;
        for (QLineEdit* box : {fmMedRecords->edAddress1, fmMedRecords->edAddress2, fmMedRecords->edCity,
                               fmMedRecords->edState, fmMedRecords->edPostal, fmMedRecords->edPhone})
            out << box->text();
        return out;
    };
    // The doctors grid is in name order (Nobody, Dr then Smith, Ann), so row 1 is Smith, Ann. That
    // name matches Ann Smith's full name, so her address fills the boxes and the address book
    // moves to her record.
    fmMedRecords->wwDBGrid2->setCurrentIndex(fmMedRecords->wwDBGrid2->model()->index(1, 0));
    ASSERT_EQ(data().tbMRDoctors->fieldByName("DrName")->asString(), "Smith, Ann");
    EXPECT_EQ(shown(), (QStringList{"12 Elm St", "Suite 4", "Springfield", "IL", "62701", "555-0100"}));
    EXPECT_EQ(data().tbAddr->fieldByName("FirstName")->asString(), "Ann") << "the address book moved to her";

    // A doctor who is not in the address book blanks every box but leaves the address book on the
    // record it was on.
    fmMedRecords->wwDBGrid2->setCurrentIndex(fmMedRecords->wwDBGrid2->model()->index(0, 0));
    ASSERT_EQ(data().tbMRDoctors->fieldByName("DrName")->asString(), "Nobody, Dr");
    EXPECT_EQ(shown(), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(data().tbAddr->fieldByName("FirstName")->asString(), "Ann") << "and stays where it was";

    // From now on the address book lists by full name.
    EXPECT_EQ(columnTexts(fmAddr->wwDBGrid1, 2), (QStringList{"Adams", "Miller", "Smith"}));
    // A person without doctors shows no address.
    addMember("Dora");
    // Dora has no doctors, so the boxes are blank.
    EXPECT_EQ(shown(), (QStringList{"", "", "", "", "", ""}));
    // Carl's doctors in name order are Nobody, Dr then Smith, Ann. The first one shows no address,
    // and stepping to the next shows Ann Smith's address.
    ASSERT_TRUE(data().tbMRBase->findKey({"Carl"}));
    EXPECT_EQ(shown()[0], "") << "the person's first doctor is not in the address book";
    data().tbMRDoctors->next();
    EXPECT_EQ(shown()[0], "12 Elm St");
    EXPECT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
}

TEST_F(MedicalRecordsTest, SameCopiesTheMedicalInsuranceToTheDentalWithoutPosting)
{
    // Ann has full medical insurance and an old dental name. Bo has only dental data.
    addRow(data().tbMRBase, {{"Name", "Ann"},
                             {"MI_Name", "Acme Health"},
                             {"MI_Address", "1 Plaza"},
                             {"MI_Phone", "555-1000"},
                             {"MI_Group", "G-7"},
                             {"MI_Policy", "P-99"},
                             {"MI_EffDate", QDate(2023, 1, 1)},
                             {"DI_Name", "Old Dental"}});
    addRow(data().tbMRBase, {{"Name", "Bo"}, {"DI_Name", "Tooth Co"}, {"DI_EffDate", QDate(2020, 2, 2)}});
    struct SameCase
    {
        const char* person;
        QVariantList dental;
    };
    // For Ann the six medical values are copied in order. For Bo, who has no medical insurance,
    // all six dental fields become null, wiping out Tooth Co and its date.
    const SameCase cases[] = {
        {"Ann", {"Acme Health", "1 Plaza", "555-1000", "G-7", "P-99", QDate(2023, 1, 1)}},
        {"Bo", {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.person);
        ASSERT_TRUE(data().tbMRBase->findKey({c.person}));
        fmMedRecords->btnSame->click();
        // The copy leaves the record in Edit without posting it. The dental name box already shows
        // the new value, and cancel restores what was stored.
        EXPECT_EQ(data().tbMRBase->state(), TableState::Edit) << "not posted";
        QVariantList dental;
        for (const char* f : {"DI_Name", "DI_Address", "DI_Phone", "DI_Group", "DI_Policy", "DI_EffDate"})
            dental << data().tbMRBase->fieldByName(f)->value();
        EXPECT_EQ(dental, c.dental);
        EXPECT_EQ(fmMedRecords->dbeDIName->text(), c.dental[0].toString());
        data().tbMRBase->cancel();
    }
    EXPECT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
}

// One close attempt: the detail kinds made pending, in the order they are made; the answers queued
// for the questions; the questions expected in order; and whether the window ends up hidden.
struct CloseCase
{
    const char* what;
    QList<int> pending; // 0 person, 1 doctor, 2 contact, 3 medication, 4 history
    QList<Answer> answers;
    QStringList questions;
    bool closes;
};

// The questions always come in the order person, doctors, contact, medications, history, whatever
// order the changes were made in. Only the last answer decides: Cancel then Yes closes, while Yes
// then Cancel keeps the window open.
TEST_F(MedicalRecordsTest, ClosingAsksPerTableInOrderAndTheLastAnswerDecides)
{
    const QString person = TfmMedRecords::SaveRecordQuestion, doctors = TfmMedRecords::SaveDoctorsQuestion,
                  contact = TfmMedRecords::SaveContactQuestion, meds = TfmMedRecords::SaveMedicationsQuestion,
                  history = TfmMedRecords::SaveHistoryQuestion;
    const CloseCase cases[] = {
        {"nothing pending", {}, {}, {}, true},
        {"person Cancel", {0}, {Answer::Cancel}, {person}, false},
        {"person and medication: Cancel then Yes",
         {0, 3},
         {Answer::Cancel, Answer::Yes},
         {person, meds},
         true},
        {"person and medication: Yes then Cancel",
         {0, 3},
         {Answer::Yes, Answer::Cancel},
         {person, meds},
         false},
        {"all five, in their order",
         {4, 3, 2, 1, 0},
         {Answer::No, Answer::No, Answer::No, Answer::No, Answer::Yes},
         {person, doctors, contact, meds, history},
         true},
        {"all five, last Cancel",
         {0, 1, 2, 3, 4},
         {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Cancel},
         {person, doctors, contact, meds, history},
         false},
    };
    addMember("Ann");
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that does not close leaves its changes pending, so each round first cancels
        // whatever is still being edited in any of the five tables. It then puts Ann back as the
        // current person.
        Table* tables[] = {data().tbMRBase, data().tbMRDoctors, data().tbMREmerContact, data().tbMRMeds,
                           data().tbMRHistory};
        for (Table* t : tables)
            if (t->isEditing())
                t->cancel();
        ASSERT_TRUE(data().tbMRBase->findKey({"Ann"}));
        dialogs->clear();
        fmMedRecords->show();
        // n numbers the changes within a case, so each case's phone edit and doctor name differ.
        int n = 0;
        for (int which : c.pending) {
            ++n;
            switch (which) {
            case 0:
                data().tbMRBase->edit();
                data().tbMRBase->fieldByName("Phone")->setAsString(QString("555-%1").arg(n));
                break;
            case 1:
                data().tbMRDoctors->append();
                data().tbMRDoctors->fieldByName("DrName")->setAsString(
                    QString("Dr %1 %2").arg(c.what).arg(n));
                break;
            case 2:
                data().tbMREmerContact->append();
                data().tbMREmerContact->fieldByName("ContactName")->setAsString(QString("C %1").arg(c.what));
                break;
            case 3:
                data().tbMRMeds->append();
                data().tbMRMeds->fieldByName("PerDate")->setAsDate({2024, 2, 1});
                break;
            case 4:
                data().tbMRHistory->append();
                data().tbMRHistory->fieldByName("Reason")->setAsString(QString("R %1").arg(c.what));
                break;
            }
        }
        // All answers are queued before close, and they are used in the order the questions are
        // asked.
        for (Answer a : c.answers)
            dialogs->setNextAnswer(a);
        fmMedRecords->close();
        EXPECT_EQ(dialogs->texts(), c.questions);
        EXPECT_EQ(fmMedRecords->isVisible(), !c.closes);
        // The window is hidden even when the close was refused, so every case starts from the same
        // hidden window and shows it again.
        fmMedRecords->hide();
    }
}

TEST_F(MedicalRecordsTest, MedicationsOfOneDateAreNumberedPerPersonAndDate)
{
    // Numbers restart for each person and date: Ann's two rows on 3/1 get 1 and 2, her row on 4/1
    // gets 1, and Bo's row on 3/1 gets 1.
    addMember("Ann");
    addMedication({2024, 3, 1}, "Aspirin");
    addMedication({2024, 3, 1}, "Ibuprofen");
    addMedication({2024, 4, 1}, "Vitamin D");
    addMember("Bo");
    addMedication({2024, 3, 1}, "Aspirin");
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();

    // Entered through the window: a third medication on the first date.
    ASSERT_TRUE(data().tbMRBase->findKey({"Ann"}));
    press(fmMedRecords->wwDBNavigator3, NavButton::Insert);
    QTest::keyClicks(fmMedRecords->dbePerDate, "03/01/2024");
    QTest::keyClicks(fmMedRecords->dbeDrugName, "Antacid");
    press(fmMedRecords->wwDBNavigator3, NavButton::Post);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();

    // Opens a second table on the same definition and directory, so it reads every stored
    // medication row instead of only the current person's filtered rows. Each row becomes "name
    // M/d drug number", and the list is sorted so the comparison does not depend on storage order.
    auto numbered = [this] {
        QStringList out;
        Table all(data().tbMRMeds->definition());
        all.setDirectory(program->path());
        all.open();
        for (all.first(); !all.eof(); all.next())
            out << QString("%1 %2 %3 %4")
                       .arg(all.fieldByName("Name")->asString(),
                            all.fieldByName("PerDate")->asDate().toString("M/d"),
                            all.fieldByName("DrugName")->asString())
                       .arg(all.fieldByName("PerscriptionID")->asInteger());
        out.sort();
        return out;
    };
    // Antacid, entered through the window on 3/1, follows Ann's 1 and 2 for that date and gets 3.
    EXPECT_EQ(numbered(), (QStringList{"Ann 3/1 Antacid 3", "Ann 3/1 Aspirin 1", "Ann 3/1 Ibuprofen 2",
                                       "Ann 4/1 Vitamin D 1", "Bo 3/1 Aspirin 1"}));

    // Moved to a date whose number it would share, a medication takes the next number of that date;
    // an edit that keeps the date keeps the number.
    data().tbMRMeds->last();
    ASSERT_EQ(data().tbMRMeds->fieldByName("DrugName")->asString(), "Vitamin D");
    press(fmMedRecords->wwDBNavigator3, NavButton::Edit);
    data().tbMRMeds->fieldByName("PerDate")->setAsDate({2024, 3, 1});
    press(fmMedRecords->wwDBNavigator3, NavButton::Post);
    data().tbMRMeds->first();
    press(fmMedRecords->wwDBNavigator3, NavButton::Edit);
    QTest::keyClicks(fmMedRecords->dbeDrugDosage, "81 mg");
    press(fmMedRecords->wwDBNavigator3, NavButton::Post);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
    EXPECT_EQ(numbered(), (QStringList{"Ann 3/1 Antacid 3", "Ann 3/1 Aspirin 1", "Ann 3/1 Ibuprofen 2",
                                       "Ann 3/1 Vitamin D 4", "Bo 3/1 Aspirin 1"}));
    EXPECT_FALSE(data().tbMRMeds->fieldByName("PerscriptionID")->isVisible()) << "the number stays hidden";
}

TEST_F(MedicalRecordsTest, ARenamedPersonTakesTheListsAlongAndADeletedOneTakesThemAway)
{
    addMember("Ann");
    addDoctor("Smith, Ann");
    addMedication({2024, 1, 5}, "Aspirin");
    addHistory({2023, 6, 1}, "Checkup");
    addContact("Bob");
    addMember("Carl");
    addDoctor("Who, Dr");
    Table* details[] = {data().tbMRDoctors, data().tbMRMeds, data().tbMRHistory, data().tbMREmerContact};

    // Ann's name is changed to Anna in the Name box and posted. Each of the four detail tables
    // must then hold her one row under the new name and none under the old one, and still list it.
    ASSERT_TRUE(data().tbMRBase->findKey({"Ann"}));
    fmMedRecords->show();
    fmMedRecords->dbeName->selectAll();
    QTest::keyClicks(fmMedRecords->dbeName, "Anna");
    press(fmMedRecords->wwDBNavigator1, NavButton::Post);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
    for (Table* t : details) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_EQ(storedUnder(t, "Name", QString("Ann")), 0);
        EXPECT_EQ(storedUnder(t, "Name", QString("Anna")), 1);
        EXPECT_EQ(t->recordCount(), 1) << "the lists still show her rows";
    }

    // Deleting Anna with a Yes answer removes all of her detail rows. Carl's doctor stays.
    dialogs->setNextAnswer(Answer::Yes);
    press(fmMedRecords->wwDBNavigator1, NavButton::Delete);
    EXPECT_EQ(dialogs->lastText(), "Delete record?");
    for (Table* t : details)
        EXPECT_EQ(storedUnder(t, "Name", QString("Anna")), 0) << t->objectName().toStdString();
    EXPECT_EQ(storedUnder(data().tbMRDoctors, "Name", QString("Carl")), 1);

    // A new person of the old name starts without anyone's medical data.
    addMember("Anna");
    for (Table* t : details)
        EXPECT_EQ(t->recordCount(), 0) << t->objectName().toStdString();
}

TEST_F(MedicalRecordsTest, TheChecklistRecordsThePickedImmunizationOncePerDay)
{
    // The choices come from the preferences' list each time the main window becomes active.
    data().tbOptions->edit();
    data().tbOptions->fieldByName("Immunizations")->setAsString("Measles\r\nTetanus\r\nPolio");
    data().tbOptions->post();
    fmMain->FormActivate();
    EXPECT_EQ(fmMedImmunizations->choices(), (QStringList{"Measles", "Tetanus", "Polio"}));
    EXPECT_EQ(fmMedImmunizations->itemIndex(), -1);

    // With no member in the medical records, OK records nothing.
    fmMedImmunizations->setItemIndex(0);
    fmMedImmunizations->show();
    fmMedImmunizations->BitBtn1->click();
    EXPECT_FALSE(fmMedImmunizations->isVisible());
    EXPECT_EQ(storedUnder(data().tbMRHistory, "HDate", today()), 0);
    fmMedImmunizations->setItemIndex(-1);

    // Ann gets one history row, so recordCount shows whether OK added another.
    addMember("Ann");
    addHistory({2024, 1, 1}, "Checkup");
    fmMedRecords->show();
    fmMedRecords->btnImmunization->click();

    // Nothing picked: the checklist closes and nothing is recorded.
    fmMedImmunizations->BitBtn1->click();
    EXPECT_FALSE(fmMedImmunizations->isVisible());
    EXPECT_EQ(data().tbMRHistory->recordCount(), 1);

    fmMedRecords->btnImmunization->click();
    // The radio button rgImmItem1 is the second choice, Tetanus. OK adds a history row for Ann
    // dated today, whose Reason is the prefix text followed by the choice.
    fmMedImmunizations->findChild<QRadioButton*>("rgImmItem1")->click();
    EXPECT_EQ(fmMedImmunizations->itemIndex(), 1);
    fmMedImmunizations->BitBtn1->click();
    EXPECT_FALSE(fmMedImmunizations->isVisible());
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
    EXPECT_EQ(data().tbMRHistory->recordCount(), 2);
    EXPECT_EQ(data().tbMRHistory->fieldByName("Name")->asString(), "Ann");
    EXPECT_EQ(data().tbMRHistory->fieldByName("HDate")->asDate(), today());
    EXPECT_EQ(data().tbMRHistory->fieldByName("Reason")->asString(), "Immunizaztion - Tetanus");

    // The pick is kept between showings; the same one again today is refused and the checklist stays.
    fmMedRecords->btnImmunization->click();
    EXPECT_EQ(fmMedImmunizations->itemIndex(), 1);
    fmMedImmunizations->BitBtn1->click();
    EXPECT_EQ(dialogs->lastText(), "Key violation.");
    EXPECT_TRUE(fmMedImmunizations->isVisible());
    EXPECT_EQ(data().tbMRHistory->state(), TableState::Insert);
    data().tbMRHistory->cancel();
    EXPECT_EQ(storedUnder(data().tbMRHistory, "Reason", QString("Immunizaztion - Tetanus")), 1);

    // A new activation refills the choices and drops the pick.
    fmMain->FormActivate();
    EXPECT_EQ(fmMedImmunizations->itemIndex(), -1);
}

} // namespace
