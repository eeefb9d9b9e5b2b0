/*
 * Tests the Preferences window against an options table seeded with one row. The tests cover how
 * the pages show that row, what happens on close with and without pending edits, the
 * system-settings boxes that never edit the table, binding in a window built before the data
 * module, and how Escape is routed. Each test shares the fixture's `dataMod`, `fmPref` and
 * `dialogs` recorder, and relies on `SetUp` having seeded the row and shown the window.
 */
#include "WindowFixture.h"

#include "kit/DBEdit.h"
#include "kit/DBMemo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

class PreferencesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Label03 holds "Fabric", which is the baseline caption that the close tests compare
        // against after each answer.
        addRow(data().tbOptions, {{"Name", "Ann Smith"}, {"Label03", "Fabric"}});
        fmPref->show();
    }

    Field* label03() const { return dataMod->tbOptions->fieldByName("Label03"); }

    // The Custom Fields page is made current first so the box can take focus, and `selectAll`
    // makes the typed text replace "Fabric" rather than append to it.
    void typeIntoField3(const QString& text)
    {
        fmPref->PageControl1->setCurrentWidget(fmPref->tsCustomFields);
        fmPref->fldLabel[2]->setFocus();
        fmPref->fldLabel[2]->selectAll();
        QTest::keyClicks(fmPref->fldLabel[2], text);
    }
};

TEST_F(PreferencesTest, ShowsTheOptionsRecordOnItsPages)
{
    EXPECT_EQ(fmPref->windowTitle(), "Preferences");
    EXPECT_EQ(fmPref->PageControl1->currentIndex(), 0);
    QStringList pages;
    for (int i = 0; i < fmPref->PageControl1->count(); ++i)
        pages << fmPref->PageControl1->tabText(i);
    EXPECT_EQ(pages,
              (QStringList{" User Information ", " System Settings ", " Custom Fields ", "Immunizations"}));
    EXPECT_EQ(fmPref->fldName->text(), "Ann Smith");
    EXPECT_EQ(fmPref->fldLabel[2]->text(), "Fabric");
}

TEST_F(PreferencesTest, OkWithoutChangesClosesWithoutAQuestion)
{
    fmPref->btnOK->click();
    EXPECT_FALSE(fmPref->isVisible());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(PreferencesTest, TheCloseQuestionDecidesWhatHappensToChangedFields)
{
    // Each row pairs an answer to the close question with the expected outcome. For example,
    // Cancel keeps the window open and the table in Edit, with "Fabric" still stored, while Yes
    // stores "Colour".
    const struct
    {
        Answer answer;
        bool staysOpen;
        TableState state;
        QString stored;
    } cases[] = {{Answer::No, false, TableState::Browse, "Fabric"},
                 {Answer::Cancel, true, TableState::Edit, "Fabric"},
                 {Answer::Yes, false, TableState::Browse, "Colour"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Each pass reshows the window and cancels any edit left by a previous Cancel pass. It
        // also clears the recorded messages, so the size check of 1 counts only this pass's
        // question.
        fmPref->show();
        if (dataMod->tbOptions->isEditing())
            dataMod->tbOptions->cancel();
        dialogs->clear();
        typeIntoField3("Colour");
        ASSERT_TRUE(dataMod->tbOptions->isEditing()) << "typing starts editing";

        dialogs->setNextAnswer(c.answer);
        // `close()` returns false when the answer refuses the close, so its result mirrors
        // `staysOpen`.
        EXPECT_EQ(fmPref->close(), !c.staysOpen);
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->lastText(), "Save changes to Options?");
        EXPECT_EQ(dialogs->messages()[0].buttons, Button::Yes | Button::No | Button::Cancel);
        EXPECT_EQ(fmPref->isVisible(), c.staysOpen);
        EXPECT_EQ(dataMod->tbOptions->state(), c.state);
        // Only a finished edit (Browse) has a stored value worth checking. After Cancel the typed
        // text must still be in the box.
        if (c.state == TableState::Browse) {
            EXPECT_EQ(label03()->asString(), c.stored);
            EXPECT_EQ(fmPref->fldLabel[2]->text(), c.stored);
        } else {
            EXPECT_EQ(fmPref->fldLabel[2]->text(), "Colour") << "the edit stays pending";
        }
    }
    // Yes came last: the file holds the new caption.
    dataMod->tbOptions->refresh();
    EXPECT_EQ(label03()->asString(), "Colour");
}

TEST_F(PreferencesTest, EditingTheSystemSettingsNeverAsks)
{
    fmPref->PageControl1->setCurrentWidget(fmPref->tsSystemSettings);
    // These boxes are not tied to the options table, so typing in them must not start an edit or
    // trigger the save question on close.
    for (QLineEdit* box : {fmPref->lvDateLastBackup, fmPref->lvBackupInterval, fmPref->lvPathBackup}) {
        box->setFocus();
        QTest::keyClicks(box, "12");
    }
    EXPECT_TRUE(fmPref->close());
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(dataMod->tbOptions->isEditing());
    EXPECT_EQ(fmPref->lvBackupInterval->text(), "12") << "the boxes keep their text between showings";
}

TEST_F(PreferencesTest, AWindowCreatedBeforeTheDataModuleBindsAtItsFirstUse)
{
    // Start-up creates Preferences before the data module.
    TdataMod* module = dataMod;
    // Clearing `dataMod` while `early` is constructed makes the window start without a module.
    // Restoring it before any use shows that binding happens lazily.
    dataMod = nullptr;
    TfmPref early;
    dataMod = module;

    data().tbOptions->edit();
    // The memo is stored with CRLF separators, and `immunizationLines` is expected to split it
    // into one entry per line.
    data().tbOptions->fieldByName("Immunizations")->setAsString("Measles\r\nPolio");
    data().tbOptions->post();
    EXPECT_EQ(early.immunizationLines(), (QStringList{"Measles", "Polio"}));
    early.show();
    EXPECT_EQ(early.fldName->text(), "Ann Smith");
}

TEST_F(PreferencesTest, EscapeClosesThroughTheClosingQuestion)
{
    typeIntoField3("Colour");
    // The first Escape drops the text pending in the box; the next one reaches the window.
    QTest::keyClick(fmPref->fldLabel[2], Qt::Key_Escape);
    EXPECT_TRUE(fmPref->isVisible());
    QTest::keyClicks(fmPref->fldLabel[2], "Colour");
    ASSERT_TRUE(dataMod->tbOptions->isEditing());
    dialogs->setNextAnswer(Answer::Cancel);
    // With focus on OK, no box holds pending text, so Escape goes straight to the window's close
    // path.
    fmPref->btnOK->setFocus();
    QTest::keyClick(fmPref->btnOK, Qt::Key_Escape);
    EXPECT_EQ(dialogs->texts(), QStringList{"Save changes to Options?"});
    EXPECT_TRUE(fmPref->isVisible());

    dialogs->setNextAnswer(Answer::No);
    // Answering No closes the window and discards the pending edit, so Label03 keeps "Fabric".
    QTest::keyClick(fmPref->btnOK, Qt::Key_Escape);
    EXPECT_FALSE(fmPref->isVisible());
    EXPECT_EQ(label03()->asString(), "Fabric");
}

} // namespace
