/*
 * Tests the accounts window against the shared accounts and vehicles fixture: how its navigator,
 * grid and entry panel are bound and hinted, the city line rebuilt on each post, the refusal of a
 * taken policy number, the save question asked on closing, and how a new policy reaches the
 * vehicle editor's policy combo. Each test drives the window through navigator button presses and
 * typed keys. It then checks the data module's tables and the messages the scripted dialogs
 * recorded. Any answer a dialog must give is queued with setNextAnswer before the action that
 * asks.
 */
#include "AccountsVehiclesFixture.h"

#include "engine/Messages.h"
#include "kit/DBEdit.h"
#include "kit/DBLookupCombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

using AccountsTest = AccountsVehiclesTest;

TEST_F(AccountsTest, NavigatorGridAndPanelShowTheAccountsWithTheirHints)
{
    EXPECT_EQ(accounts->objectName(), "fmAccounts");
    EXPECT_EQ(accounts->windowTitle(), "Accounts");
    EXPECT_EQ(accounts->wwDBNavigator1->toolTip(), "Account Navigator Buttons");
    EXPECT_EQ(accounts->wwDBNavigator1->dataSource(), dm->dsAccounts);
    EXPECT_EQ(accounts->wwDBNavigator1->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Cancel,
                                NavButton::Post, NavButton::Refresh}));
    // hintsOf lists the tooltips of the navigator's direct tool buttons, so the last one is the
    // hint of the extra button that follows the ten data buttons.
    EXPECT_EQ(hintsOf(accounts->wwDBNavigator1).last(), "Exit from this screen");
    // The close button is reachable as its own member; the closing test clicks it through this
    // name.
    EXPECT_EQ(accounts->wwDBNavigator1Button2->objectName(), "wwDBNavigator1Button2");

    EXPECT_EQ(accounts->wwDBGrid1->toolTip(), "Account Table Browse");
    EXPECT_EQ(accounts->wwDBGrid1->dataSource(), dm->dsAccounts);
    EXPECT_EQ(fieldsOf(accounts->wwDBGrid1),
              (QStringList{"POLICY", "NAME", "ACCTTYPE", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP",
                           "PHONE", "FAX", "EMAIL", "NOTES"}));
    EXPECT_EQ(titles(accounts->wwDBGrid1),
              (QStringList{"Policy", "Name", "Account Type", "Address (1)", "Address (2)", "City", "State",
                           "Zip", "Phone", "Fax", "Email", "Notes"}));

    // One entry per edit box in the panel: its object name, bound field, expected label text and
    // expected tooltip.
    struct Box
    {
        const char* name;
        const char* field;
        const char* label; // empty: the address lines go without labels
        const char* hint;
    };
    const Box boxes[] = {
        {"dbeActPolicy", "POLICY", "Policy No:", "Policy Number"},
        {"dbeActName", "NAME", "Name:", "Company Name"},
        {"dbeActType", "ACCTTYPE", "Acct Type::", "Type of Account"},
        {"dbeActPhone", "PHONE", "Phone:", "Phone Number"},
        {"dbeActFax", "FAX", "Fax:", "Fax Number"},
        {"dbeActEmail", "EMAIL", "Email:", "Email Address"},
        {"dbeActAddress1", "ADDRESS1", "", "Address - First line"},
        {"dbeActAddress2", "ADDRESS2", "", "Address - Second Line"},
        {"dbeActCity", "CITY", "", "City"},
        {"dbeActState", "STATE", "", "State"},
        {"dbeActZip", "ZIP", "", "ZIP/Postal Code"},
    };
    // Each entry reads "editName=labelText", for example "dbeActPolicy=Policy No:". One contains()
    // check then proves both which box a label points at and what it says.
    QStringList labelled;
    for (QLabel* label : accounts->pnlEntry->findChildren<QLabel*>())
        if (label->buddy())
            labelled << label->buddy()->objectName() + "=" + label->text();
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = accounts->findChild<DBEdit*>(b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->dataSource(), dm->dsAccounts);
        EXPECT_EQ(box->field(), dm->tbAccount->fieldByName(b.field));
        EXPECT_EQ(box->toolTip(), b.hint);
        // A non-empty label must match a buddy label exactly; an empty one instead requires the
        // box to sit inside the address group.
        if (*b.label)
            EXPECT_TRUE(labelled.contains(QString(b.name) + "=" + b.label))
                << labelled.join(", ").toStdString();
        else
            EXPECT_TRUE(accounts->grpAddress->isAncestorOf(box));
    }
    EXPECT_EQ(accounts->grpAddress->title(), " Address Information ");
    // Notes are entered in the grid only; the derived city line nowhere.
    EXPECT_EQ(accounts->pnlEntry->findChildren<DBEdit*>().size(), std::size(boxes));
}

// The city line of an account is rebuilt from what the user typed each time the account is posted.
TEST_F(AccountsTest, PostingFromThePanelRebuildsTheCityLineTrimmed)
{
    accounts->show();
    press(accounts->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(accounts->dbeActPolicy, "HO-1001");
    // Leading and trailing blanks are typed on purpose: "  Millbrook ", "VT" and " 05401" must
    // come out as "Millbrook, VT 05401", trimmed city, comma, state, one space, trimmed zip.
    QTest::keyClicks(accounts->dbeActCity, "  Millbrook ");
    QTest::keyClicks(accounts->dbeActState, "VT");
    QTest::keyClicks(accounts->dbeActZip, " 05401");
    press(accounts->wwDBNavigator1, NavButton::Post);
    // Any message at all means the post failed or complained; the last message text is printed to
    // show why.
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dm->tbAccount->state(), TableState::Browse);
    EXPECT_EQ(dm->tbAccount->fieldByName("CityStZip")->asString(), "Millbrook, VT 05401");

    press(accounts->wwDBNavigator1, NavButton::Edit);
    // Selecting the whole city first makes the typed text replace "Millbrook" instead of being
    // added to it.
    accounts->dbeActCity->selectAll();
    QTest::keyClicks(accounts->dbeActCity, "Burlington");
    press(accounts->wwDBNavigator1, NavButton::Post);
    // The line is rebuilt on an edit post too, not only on insert, and the unchanged state and zip
    // are kept.
    EXPECT_EQ(dm->tbAccount->fieldByName("CityStZip")->asString(), "Burlington, VT 05401");
}

TEST_F(AccountsTest, ATakenPolicyNumberIsRefusedAndTheAccountStaysInInsert)
{
    // The account is stored directly in the table, so "AUTO-7" is already taken before the window
    // inserts.
    addRow(dm->tbAccount, {{"POLICY", "AUTO-7"}, {"NAME", "Granite Mutual"}});
    accounts->show();
    press(accounts->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(accounts->dbeActPolicy, "AUTO-7");
    QTest::keyClicks(accounts->dbeActName, "Second Company");
    press(accounts->wwDBNavigator1, NavButton::Post);
    // Posting the duplicate key produces exactly one key-violation message. The record stays in
    // Insert with the typed name still in its box, so nothing the user entered is lost.
    EXPECT_EQ(dialogs.texts(), QStringList{msg::KeyViolation});
    EXPECT_EQ(dm->tbAccount->state(), TableState::Insert);
    EXPECT_EQ(accounts->dbeActName->text(), "Second Company");

    // Closing and saving fails the same way: the window stays with the account being inserted.
    dialogs.clear();
    // Answering Yes to the save question makes the close attempt the same post. Because that post
    // fails, close() returns false.
    dialogs.setNextAnswer(Answer::Yes);
    EXPECT_FALSE(accounts->close());
    // The order matters: the save question comes first, then the key violation from the post it
    // triggered.
    EXPECT_EQ(dialogs.texts(), (QStringList{TfmAccounts::SaveQuestion, msg::KeyViolation}));
    EXPECT_TRUE(accounts->isVisible());
    EXPECT_EQ(dm->tbAccount->state(), TableState::Insert);
}

// One closing scenario per entry: whether an edit is pending, the answer queued for the save
// question, whether the window closes, the table state it leaves and the name stored afterwards.
struct CloseCase
{
    const char* what;
    bool pending;
    Answer answer;
    bool closes;
    TableState stateAfter;
    const char* storedName; // the account's name in the table afterwards
};

TEST_F(AccountsTest, ClosingAsksToSaveAPendingAccountAndFollowsTheAnswer)
{
    // Answer::None marks the case where no question is expected, so no answer is queued for it.
    const CloseCase cases[] = {
        {"nothing pending", false, Answer::None, true, TableState::Browse, "Granite Mutual"},
        {"Yes posts", true, Answer::Yes, true, TableState::Browse, "Granite Mutual Insurance"},
        {"No cancels", true, Answer::No, true, TableState::Browse, "Granite Mutual"},
        {"Cancel stays", true, Answer::Cancel, false, TableState::Edit, "Granite Mutual"},
    };
    addRow(dm->tbAccount, {{"POLICY", "AUTO-7"}, {"NAME", "Granite Mutual"}});
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        accounts->show();
        if (c.pending) {
            // end(false) moves the cursor to the end without selecting, so " Insurance" is
            // appended to give "Granite Mutual Insurance".
            accounts->dbeActName->end(false);
            QTest::keyClicks(accounts->dbeActName, " Insurance");
            // Typing into the bound box is what puts the table into Edit; the question only comes
            // when this holds.
            ASSERT_EQ(dm->tbAccount->state(), TableState::Edit);
        }
        if (c.answer != Answer::None)
            dialogs.setNextAnswer(c.answer);
        // The navigator's close button closes the window as its close box does.
        accounts->wwDBNavigator1Button2->click();
        EXPECT_EQ(accounts->isVisible(), !c.closes);
        // The save question appears only when an edit is pending, and it appears exactly once.
        EXPECT_EQ(dialogs.texts(), c.pending ? QStringList{TfmAccounts::SaveQuestion} : QStringList{});
        if (c.pending) {
            // The question offers all three answers, which is what lets Cancel keep the window
            // open.
            EXPECT_EQ(dialogs.messages().first().buttons, Button::Yes | Button::No | Button::Cancel);
        }
        EXPECT_EQ(dm->tbAccount->state(), c.stateAfter);
        // The Cancel case leaves the table in Edit. It is cancelled before refresh so that refresh
        // reads the stored row and not the typed text.
        if (dm->tbAccount->isEditing())
            dm->tbAccount->cancel();
        dm->tbAccount->refresh();
        EXPECT_EQ(dm->tbAccount->fieldByName("NAME")->asString(), c.storedName);
        // Put the name back for the next case.
        if (dm->tbAccount->fieldByName("NAME")->asString() != "Granite Mutual") {
            // Only the Yes case changes the stored name; it is written back so that every case
            // starts from "Granite Mutual".
            dm->tbAccount->edit();
            dm->tbAccount->fieldByName("NAME")->setAsString("Granite Mutual");
            dm->tbAccount->post();
        }
    }
}

TEST_F(AccountsTest, ANewPolicyIsOfferedAtOnceByTheVehiclePolicyComboAndDeletingItLeavesTheVehicles)
{
    addVehicle("1FTRX", "Pickup");
    DBLookupCombo* combo = editor->dbeVehIPolicy;
    ASSERT_EQ(combo->lookupSource(), dm->dsAccounts);
    EXPECT_EQ(combo->lookupField(), "POLICY");
    // locate returns -1 while no account holds the policy, so the combo has nothing to offer
    // before the insert.
    EXPECT_EQ(combo->locate("AUTO-7", true), -1);

    accounts->show();
    press(accounts->wwDBNavigator1, NavButton::Insert);
    QTest::keyClicks(accounts->dbeActPolicy, "AUTO-7");
    press(accounts->wwDBNavigator1, NavButton::Post);
    // Right after the post, without any refresh, the combo finds the new policy at row 0, the only
    // account in the table.
    const int offered = combo->locate("AUTO-7", true);
    ASSERT_EQ(offered, 0);

    // Choosing the row fills the vehicle's IPOLICY, and posting through the editor's navigator
    // stores it.
    combo->chooseRow(offered);
    press(editor->wwDBNavigator2, NavButton::Post);
    EXPECT_EQ(dm->tbVehicle->fieldByName("IPOLICY")->asString(), "AUTO-7");

    // Deleting asks first; the vehicle keeps the policy number it holds.
    dialogs.setNextAnswer(Answer::No);
    // With No, the delete is abandoned and the single account remains.
    press(accounts->wwDBNavigator1, NavButton::Delete);
    EXPECT_EQ(dm->tbAccount->recordCount(), 1);
    dialogs.setNextAnswer(Answer::Yes);
    press(accounts->wwDBNavigator1, NavButton::Delete);
    // Each press asked the same question once, whatever the answer was.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Delete record?", "Delete record?"}));
    EXPECT_EQ(dm->tbAccount->recordCount(), 0);
    // Once the account is gone, the combo no longer offers its policy.
    EXPECT_EQ(combo->locate("AUTO-7", true), -1);
    // Deleting the account does not clear or cascade to the vehicle; both the stored field and the
    // editor's box still show "AUTO-7".
    EXPECT_EQ(dm->tbVehicle->fieldByName("IPOLICY")->asString(), "AUTO-7");
    EXPECT_EQ(editor->dbeVehIPolicy->text(), "AUTO-7");
}

} // namespace
