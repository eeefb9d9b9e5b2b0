// The address book with its holiday-card list, as the program creates it.
#include "AddressMedicalFixture.h"

#include "kit/DBCheckBox.h"
#include "kit/DBDatePicker.h"
#include "kit/DBEdit.h"
#include "kit/DBRichEdit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using AddressBookTest = AddressMedicalTest;

// One expected control: object name, bound field, the text of its buddy label or check box
// caption, its tooltip, and the object name of the tab page that must contain it.
struct Control
{
    const char* name;
    const char* field;
    const char* label; // the label's text, or a check box's own caption
    const char* hint;
    const char* page;
};

TEST_F(AddressBookTest, WindowReadsLikeItsControlTables)
{
    TfmAddr* w = fmAddr;
    EXPECT_EQ(w->windowTitle(), "Name and Addresses");
    // The window keeps its designed size of 652 by 499.
    EXPECT_EQ(w->size(), QSize(652, 499));
    EXPECT_EQ(w->wwDBNavigator1->dataSource(), data().dsAddr);
    EXPECT_EQ(w->wwDBNavigator1->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Insert,
                                NavButton::Last, NavButton::Delete, NavButton::Edit, NavButton::Cancel,
                                NavButton::Post, NavButton::Refresh}));
    EXPECT_EQ(w->wwDBNavigator1Button->toolTip(), "Close this screen");
    EXPECT_EQ(w->wwDBGrid1->dataSource(), data().dsAddr);
    EXPECT_EQ(w->wwDBGrid1->toolTip(), "Name and Address Browse");
    EXPECT_FALSE(w->wwDBGrid1->isReadOnly());
    EXPECT_EQ(
        fieldsOf(w->wwDBGrid1),
        (QStringList{"Index",     "FirstName", "LastName", "Category",  "Spous",    "Children", "Address1",
                     "Address2",  "City",      "State",    "Postal",    "Country",  "Email",    "HomePh",
                     "WorkPh",    "WorkExt",   "FaxNo",    "BirthDate", "SendCard", "NickName", "Anniv",
                     "SendAnniv", "Notes",     "Hobbies",  "Health"}));
    EXPECT_EQ(titles(w->wwDBGrid1),
              (QStringList{"Index",       "First Name",  "Last Name",   "Category",   "Spouse",
                           "Children",    "Address (1)", "Address (2)", "City",       "State",
                           "Postal",      "Country",     "Email",       "Home Phone", "Work Phone",
                           "Work Ext",    "Fax No",      "Birth Date",  "Send Card",  "Nick Name",
                           "Anniversary", "Send Anniv",  "Notes",       "Hobbies",    "Health"}));
    // Widths are compared in the grid's own column order, one per field listed above.
    EXPECT_EQ(widthsOf(w->wwDBGrid1), (QList<int>{10, 50, 50, 15, 50, 254, 50, 50, 50, 20, 20,  50, 50,
                                                  30, 30, 20, 30, 10, 5,   30, 10, 5,  10, 254, 254}));

    // The tab captions keep their surrounding blanks, as the group box titles below do.
    QStringList pages;
    for (int i = 0; i < w->PageControl1->count(); ++i)
        pages << w->PageControl1->tabText(i);
    EXPECT_EQ(pages, (QStringList{" Basic Data ", " Additional Data ", " Holiday Cards ", " Notes "}));
    EXPECT_EQ(w->grpAddress->title(), " Address Information ");
    EXPECT_EQ(w->grpPhone->title(), " Phone Numbers ");
    EXPECT_EQ(w->grpDates->title(), " Important Dates ");
    EXPECT_EQ(w->grpCardExchange->title(), " Holiday Card Exchange ");

    // Empty hints mean no tooltip is expected. An empty label means the control has neither a
    // buddy label nor a caption, as for the second address line and the state and zip boxes that
    // share the city's label.
    const Control person[] = {
        {"dbeFirstName", "FIRSTNAME", "First Name:", "First Name", "tsBasicData"},
        {"dbeLastName", "LASTNAME", "Last Name:", "Last Name", "tsBasicData"},
        {"dbeNickName", "NICKNAME", "Nick Name:", "Nick Name", "tsBasicData"},
        {"dbeAddress1", "ADDRESS1", "Address:", "Address - First Line", "tsBasicData"},
        {"dbeAddress2", "ADDRESS2", "", "Address - Second Line", "tsBasicData"},
        {"dbeCity", "CITY", "City/ST/Zip:", "City", "tsBasicData"},
        {"dbeState", "STATE", "", "State", "tsBasicData"},
        {"dbePostal", "POSTAL", "", "Zip/Postal Code", "tsBasicData"},
        {"dbeCountry", "COUNTRY", "Country:", "Country", "tsBasicData"},
        {"dbeHomePh", "HOMEPH", "Home:", "Home Phone", "tsBasicData"},
        {"dbeWorkPh", "WORKPH", "Work:", "Work Phone", "tsBasicData"},
        {"dbeWorkExt", "WORKEXT", "Work Ext:", "Work Extension", "tsBasicData"},
        {"dbeFaxNo", "FAXNO", "Fax Number:", "Fax Number", "tsBasicData"},
        {"dbeEmail", "EMAIL", "Email:", "Email Address", "tsAdditionalData"},
        {"dbeChildren", "CHILDREN", "Children:", "Childrens names", "tsAdditionalData"},
        {"dbeHobbies", "HOBBIES", "Hobbies:", "Hobbies", "tsAdditionalData"},
        {"dbeHealth", "HEALTH", "Health Issues:", "Health Issues", "tsAdditionalData"},
        {"dbeBirthDate", "BIRTHDATE", "Birth Date:", "", "tsAdditionalData"},
        {"dbeAnniv", "ANNIV", "Anniversary:", "", "tsAdditionalData"},
        {"cbSendAnniv", "SendAnniv", "Anniv", "", "tsHolidayCards"},
        {"cbSendCard", "SendCard", "Card", "", "tsHolidayCards"},
        {"cbSendHoliday", "SendHoliday", "Holiday", "", "tsHolidayCards"},
        {"dbeNotes", "NOTES", "", "Other notes", "tsNotes"},
        {"dbeYear", "YEAR", "Year:", "", "tsHolidayCards"},
        {"cbSent", "SENT", "Card Sent", "", "tsHolidayCards"},
        {"cbReceived", "RECEIVED", "Card Received", "", "tsHolidayCards"},
    };
    for (const Control& c : person) {
        SCOPED_TRACE(c.name);
        QWidget* widget = w->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        auto* control = dynamic_cast<DataControl*>(widget);
        ASSERT_NE(control, nullptr);
        // Only the year and the two card flags belong to the card source; every other control is
        // bound to the person source.
        const bool card = QByteArray(c.name) == "dbeYear" || QByteArray(c.name) == "cbSent" ||
                          QByteArray(c.name) == "cbReceived";
        EXPECT_EQ(control->dataSource(), card ? data().dsAddrCard : data().dsAddr);
        // Names are compared in upper case because the table mixes "SendAnniv" with "FIRSTNAME"
        // while the stored field names may differ in case.
        EXPECT_EQ(control->field()->fieldName().toUpper(), QString(c.field).toUpper());
        EXPECT_EQ(widget->toolTip(), c.hint);
        // The page is looked up by its object name, so a control must sit on the named tab, not
        // just somewhere in the window.
        EXPECT_TRUE(w->findChild<QWidget*>(c.page)->isAncestorOf(widget));
        QString label;
        // A check box's caption is taken first, and a label whose buddy is the control replaces
        // it. Without either the text stays empty and must match an empty expectation.
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            label = box->text();
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == widget)
                label = l->text();
        EXPECT_EQ(label, c.label);
    }
    for (DBDatePicker* picker : {w->dbeBirthDate, w->dbeAnniv})
        EXPECT_EQ(picker->displayFormat(), "MM/dd/yyyy"); // "mm/dd/yyyy" in Qt's terms
    EXPECT_EQ(w->dbeNotes->editorCaption(), "Edit Rich Text");

    // The card navigator lists Post before Cancel, unlike the person navigator, and the expected
    // order follows that.
    EXPECT_EQ(w->wwDBNavigator2->dataSource(), data().dsAddrCard);
    EXPECT_EQ(w->wwDBNavigator2->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh}));
    EXPECT_EQ(w->wwDBGrid2->toolTip(), "Holiday card browse");
    // Cards can only be changed through the card controls, not typed in the grid.
    EXPECT_TRUE(w->wwDBGrid2->isReadOnly());
    EXPECT_EQ(fieldsOf(w->wwDBGrid2), (QStringList{"YEAR", "SENT", "RECEIVED"}));
    EXPECT_EQ(titles(w->wwDBGrid2), (QStringList{"Year", "Sent", "Received"}));
    EXPECT_EQ(widthsOf(w->wwDBGrid2), (QList<int>{13, 9, 8}));
}

TEST_F(AddressBookTest, MainWindowCommandsShowItModelessAndItsCloseButtonHidesIt)
{
    // FormActivate runs first, so the command's enabled state is read as the program sets it on
    // activation.
    fmMain->FormActivate();
    ASSERT_TRUE(fmMain->mnAddressBook->isEnabled());
    fmMain->mnAddressBook->trigger();
    EXPECT_TRUE(fmAddr->isVisible());
    EXPECT_FALSE(fmAddr->isModal());
    // The navigator's close button only hides the window, so the toolbar can show the same window
    // again.
    fmAddr->wwDBNavigator1Button->click();
    EXPECT_FALSE(fmAddr->isVisible());
    fmMain->tbAddress->click();
    EXPECT_TRUE(fmAddr->isVisible());
    EXPECT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
}

TEST_F(AddressBookTest, NewPeopleAreNumberedWithTheirFlagsUncheckedAndCardsFollowThePerson)
{
    fmAddr->show();
    press(fmAddr->wwDBNavigator1, NavButton::Insert);
    // The number is assigned on insert, before anything is typed or posted; the first person gets
    // 1.
    EXPECT_EQ(data().tbAddr->fieldByName("Index")->asInteger(), 1);
    for (DBCheckBox* box : {fmAddr->cbSendAnniv, fmAddr->cbSendCard, fmAddr->cbSendHoliday}) {
        EXPECT_FALSE(box->isChecked());
        // An unchecked flag must not be in the partial third state, which isChecked alone would
        // not show.
        EXPECT_FALSE(box->isTristate() && box->checkState() == Qt::PartiallyChecked);
    }
    QTest::keyClicks(fmAddr->dbeFirstName, "Ann");
    QTest::keyClicks(fmAddr->dbeLastName, "Smith");
    press(fmAddr->wwDBNavigator1, NavButton::Post);
    // The stored full name is last name, comma, space, first name: "Ann" and "Smith" give "Smith,
    // Ann".
    EXPECT_EQ(data().tbAddr->fieldByName("Fullname")->asString(), "Smith, Ann");
    // An untouched flag is stored as false, not as a null value.
    EXPECT_EQ(data().tbAddr->fieldByName("SendHoliday")->value(), QVariant(false));

    // Three card years for Ann, entered through the card group.
    for (int year : {2021, 2022, 2023}) {
        press(fmAddr->wwDBNavigator2, NavButton::Insert);
        EXPECT_FALSE(fmAddr->cbSent->isChecked());
        EXPECT_FALSE(fmAddr->cbReceived->isChecked());
        QTest::keyClicks(fmAddr->dbeYear, QString::number(year));
        if (year != 2022)
            fmAddr->cbSent->click();
        press(fmAddr->wwDBNavigator2, NavButton::Post);
    }
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
    // The cards took the current person's number, 1, without it being typed.
    EXPECT_EQ(data().tbAddrCard->fieldByName("INDEX")->asInteger(), 1);

    // The second person is numbered 2, and the card added next belongs to Bob.
    const int bob = addPerson("Bob", "Jones");
    EXPECT_EQ(bob, 2);
    addCard(2020, false, true);
    // The card grid shows Bob's single year only, so it follows the current person.
    EXPECT_EQ(columnTexts(fmAddr->wwDBGrid2, 0), (QStringList{"2020"}));

    // Selecting the first grid row moves back to Ann, and the card grid switches to her three
    // years.
    fmAddr->wwDBGrid1->setCurrentIndex(fmAddr->wwDBGrid1->model()->index(0, 1));
    EXPECT_EQ(fmAddr->dbeFirstName->text(), "Ann");
    EXPECT_EQ(columnTexts(fmAddr->wwDBGrid2, 0), (QStringList{"2021", "2022", "2023"}));
    // The first card, 2021, was sent; the second, 2022, was not.
    data().tbAddrCard->first();
    EXPECT_TRUE(fmAddr->cbSent->isChecked());
    data().tbAddrCard->next();
    EXPECT_FALSE(fmAddr->cbSent->isChecked());

    // A second card of one year for one person is refused and stays being entered.
    press(fmAddr->wwDBNavigator2, NavButton::Insert);
    // 2022 already exists for person 1, so this insert repeats a year.
    QTest::keyClicks(fmAddr->dbeYear, "2022");
    press(fmAddr->wwDBNavigator2, NavButton::Post);
    EXPECT_EQ(dialogs->lastText(), "Key violation.");
    EXPECT_EQ(data().tbAddrCard->state(), TableState::Insert);
    data().tbAddrCard->cancel();
    // The refused card was never stored: person 1 still has exactly three.
    EXPECT_EQ(storedUnder(data().tbAddrCard, "INDEX", 1.0), 3);
}

// One closing scenario: which records have pending changes, the answers queued in order, how many
// questions are expected, whether the window closes and which first name is stored afterwards.
struct CloseCase
{
    const char* what;
    bool personPending, cardPending;
    QList<Answer> answers;
    int questions;
    bool closes;
    const char* storedName;
};

TEST_F(AddressBookTest, ClosingAsksAboutThePersonOnlyAndItsAnswerDecides)
{
    // A pending card year alone asks nothing and the window closes. In "person No" the card is
    // pending too, and still only one question about the person is asked.
    const CloseCase cases[] = {
        {"nothing pending", false, false, {}, 0, true, "Ann"},
        {"a card year pending only", false, true, {}, 0, true, "Ann"},
        {"person Yes", true, false, {Answer::Yes}, 1, true, "Anna"},
        {"person No", true, true, {Answer::No}, 1, true, "Ann"},
        {"person Cancel", true, false, {Answer::Cancel}, 1, false, "Ann"},
    };
    addPerson("Ann", "Smith");
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        fmAddr->show();
        if (c.personPending) {
            // The cursor goes to the end without a selection, so the typed "a" turns "Ann" into
            // "Anna".
            fmAddr->dbeFirstName->end(false);
            QTest::keyClicks(fmAddr->dbeFirstName, "a");
            ASSERT_EQ(data().tbAddr->state(), TableState::Edit);
        }
        if (c.cardPending) {
            press(fmAddr->wwDBNavigator2, NavButton::Insert);
            QTest::keyClicks(fmAddr->dbeYear, "2024");
        }
        for (Answer a : c.answers)
            dialogs->setNextAnswer(a);
        fmAddr->close();
        // ASSERT stops the case on a wrong count, because the checks after it read the first
        // message.
        ASSERT_EQ(dialogs->messages().size(), c.questions) << errors().toStdString();
        if (c.questions) {
            EXPECT_EQ(dialogs->messages().first().text, "Save changes to Address?");
        }
        EXPECT_EQ(fmAddr->isVisible(), !c.closes);
        // Pending card and person edits are both cancelled so that the stored rows can be compared
        // and the next case starts clean.
        if (data().tbAddrCard->isEditing())
            data().tbAddrCard->cancel();
        if (data().tbAddr->isEditing())
            data().tbAddr->cancel();
        // Exactly one stored row must hold the expected name, which rules out a posted copy beside
        // the original.
        EXPECT_EQ(storedUnder(data().tbAddr, "FirstName", QString(c.storedName)), 1);
        // Put the name back for the next case.
        if (QString(c.storedName) != "Ann") {
            data().tbAddr->edit();
            data().tbAddr->fieldByName("FirstName")->setAsString("Ann");
            data().tbAddr->post();
        }
        // Hiding the window makes every case start from a hidden window, which show() then opens.
        fmAddr->hide();
    }
}

TEST_F(AddressBookTest, APersonsCardsGoWithANewNumberAndAreDeletedWithThePerson)
{
    const int ann = addPerson("Ann", "Smith");
    addCard(2021, true, false);
    addCard(2022, true, true);
    addPerson("Bob", "Jones");
    addCard(2021, false, false);
    // Adding Bob moved the current record, so Ann, number 1, is found again by her key.
    ASSERT_TRUE(data().tbAddr->findKey({ann}));

    // The number is edited in the grid only; a changed number takes the cards along.
    data().tbAddr->edit();
    // The number is changed on the table itself, as the grid would, since no edit box is bound to
    // it.
    data().tbAddr->fieldByName("Index")->setAsInteger(77);
    press(fmAddr->wwDBNavigator1, NavButton::Post);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << errors().toStdString();
    // After the post, no card remains under 1 and both of Ann's cards are stored under 77.
    EXPECT_EQ(storedUnder(data().tbAddrCard, "INDEX", double(ann)), 0);
    EXPECT_EQ(storedUnder(data().tbAddrCard, "INDEX", 77.0), 2);
    EXPECT_EQ(columnTexts(fmAddr->wwDBGrid2, 0), (QStringList{"2021", "2022"}));

    // Refusing the deletion keeps both; agreeing deletes the person with the cards.
    dialogs->setNextAnswer(Answer::No);
    press(fmAddr->wwDBNavigator1, NavButton::Delete);
    EXPECT_EQ(dialogs->lastText(), "Delete record?");
    EXPECT_EQ(storedUnder(data().tbAddrCard, "INDEX", 77.0), 2);
    dialogs->setNextAnswer(Answer::Yes);
    press(fmAddr->wwDBNavigator1, NavButton::Delete);
    EXPECT_EQ(storedUnder(data().tbAddr, "Index", 77.0), 0);
    EXPECT_EQ(storedUnder(data().tbAddrCard, "INDEX", 77.0), 0);
    // Bob's number is 2, so his one 2021 card must survive Ann's deletion.
    EXPECT_EQ(storedUnder(data().tbAddrCard, "INDEX", 2.0), 1) << "another person's cards stay";
}

} // namespace
