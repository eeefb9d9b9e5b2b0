// The creation of the windows at start-up: order, the main window, and errors in creation handlers.
#include "FormCreation.h"
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "kit/DBEdit.h"
#include "scrMain.h"
#include "scrPref.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace dw;

namespace {

// Each constructor, handler and destructor below appends to this log, so tests can check both what
// ran and in which order; the order test clears it before use.
QStringList created;

class TfmFirst : public QWidget
{
public:
    TfmFirst() { created << "first"; }
    void FormCreate() { created << "first created"; }
};

class TfmFailing : public QWidget
{
public:
    TfmFailing() { created << "failing"; }
    // Throws after logging, so the test can see that creation goes on with the next window and
    // that the error text reaches a dialog.
    void FormCreate()
    {
        created << "failing handler";
        throw Error("The handler went wrong");
    }
};

class TfmPlain : public QWidget
{
public:
    TfmPlain() { created << "plain"; }
    ~TfmPlain() override { created << "plain freed"; }
};

// A window created before the data module, which binds to it once it exists.
class TfmBinding : public QWidget
{
public:
    // Logs whether dataMod is set at the moment of binding; the order test expects the bound state
    // even though this window is created before the data module.
    void linkDataModule() { created << (dataMod ? "linked to the data module" : "linked without it"); }
};

// The FormCreation calls receive these pointers and set them; the first test expects fmFirst and
// fmPlain back at null once its FormCreation is gone.
TfmFirst* fmFirst = nullptr;
TfmBinding* fmBinding = nullptr;
TfmFailing* fmFailing = nullptr;
TfmPlain* fmPlain = nullptr;

TEST(FormCreationTest, CreatesInOrderAndGoesOnAfterAFailingHandler)
{
    test::ScriptedDialogs dialogs;
    test::TempProgramDir program;
    // Registers the dw alias on the temporary directory before the data module is created from it.
    Session::instance().addStandardAlias("dw", program.path(), "PARADOX");
    created.clear();
    {
        FormCreation create;
        create.form(fmFirst);
        create.form(fmFailing);
        create.form(fmBinding);
        create.dataModule(program.path());
        create.form(fmPlain);

        // TfmBinding logs nothing when it is built, so its only entry is the binding that follows
        // the data module.
        EXPECT_EQ(created, (QStringList{"first", "first created", "failing", "failing handler",
                                        "linked to the data module", "plain"}));
        EXPECT_EQ(create.windows(), (QList<QWidget*>{fmFirst, fmFailing, fmBinding, fmPlain}));
        EXPECT_EQ(dialogs.texts(), QStringList{"The handler went wrong"});
        ASSERT_NE(fmFailing, nullptr); // the window exists although its handler failed
        // The first window created becomes the main window, and only it keeps the quit-on-close
        // attribute.
        EXPECT_EQ(create.mainWindow(), fmFirst);
        EXPECT_TRUE(fmFirst->testAttribute(Qt::WA_QuitOnClose));
        EXPECT_FALSE(fmPlain->testAttribute(Qt::WA_QuitOnClose));
        ASSERT_NE(dataMod, nullptr);
        EXPECT_TRUE(dataMod->tbOptions->isActive());
    }
    // Leaving the scope freed the windows and the data module and reset their pointers.
    EXPECT_TRUE(created.contains("plain freed"));
    EXPECT_EQ(fmFirst, nullptr);
    EXPECT_EQ(fmPlain, nullptr);
    EXPECT_EQ(dataMod, nullptr);
}

TEST(FormCreationTest, TheProgramsWindowsComeInStartUpOrderAroundTheDataModule)
{
    test::ScriptedDialogs dialogs;
    test::TempProgramDir program;
    program.registerAlias();
    FormCreation create;
    // Builds the program's whole set of windows in its start-up order around the data module.
    createForms(create, program.path());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    QStringList names;
    for (QWidget* window : create.windows())
        names << window->objectName();
    EXPECT_EQ(
        names,
        (QStringList{"fmMain",        "fmInv",        "fmInvenEdit",  "fmAccounts",         "fmCbook",
                     "fmCEdit",       "fmPref",       "fmVehicle",    "fmVehEdit",          "fmAddr",
                     "fmLookupMaint", "fmBooks",      "fmCoupon",     "fmLookupEdit",       "fmMusic",
                     "fmMusicEdit",   "fmMedRecords", "fmMMProgress", "fmMedImmunizations", "fmInvPicture",
                     "fmCleardb",     "fmReminders"}));
    ASSERT_NE(dataMod, nullptr);
    EXPECT_TRUE(dataMod->tbOptions->isActive());
    EXPECT_EQ(create.mainWindow(), fmMain);
    EXPECT_EQ(fmMain->programDirectory(), program.path());
    // Preferences came before the data module and was bound to it when it came.
    EXPECT_EQ(fmPref->fldName->dataSource(), dataMod->dsOptions);
}

} // namespace
