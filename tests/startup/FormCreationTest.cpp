// The creation of the windows at start-up: order, the main window, and errors in creation handlers.
#include "FormCreation.h"
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/Session.h"
#include "engine/Table.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace dw;

namespace {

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

TfmFirst* fmFirst = nullptr;
TfmFailing* fmFailing = nullptr;
TfmPlain* fmPlain = nullptr;

TEST(FormCreationTest, CreatesInOrderAndGoesOnAfterAFailingHandler)
{
    test::ScriptedDialogs dialogs;
    test::TempProgramDir program;
    Session::instance().addStandardAlias("dw", program.path(), "PARADOX");
    created.clear();
    {
        FormCreation create;
        create.form(fmFirst);
        create.form(fmFailing);
        create.dataModule(program.path());
        create.form(fmPlain);

        EXPECT_EQ(created, (QStringList{"first", "first created", "failing", "failing handler", "plain"}));
        EXPECT_EQ(dialogs.texts(), QStringList{"The handler went wrong"});
        ASSERT_NE(fmFailing, nullptr); // the window exists although its handler failed
        EXPECT_EQ(create.mainWindow(), fmFirst);
        EXPECT_TRUE(fmFirst->testAttribute(Qt::WA_QuitOnClose));
        EXPECT_FALSE(fmPlain->testAttribute(Qt::WA_QuitOnClose));
        ASSERT_NE(dataMod, nullptr);
        EXPECT_TRUE(dataMod->tbOptions->isActive());
    }
    EXPECT_TRUE(created.contains("plain freed"));
    EXPECT_EQ(fmFirst, nullptr);
    EXPECT_EQ(fmPlain, nullptr);
    EXPECT_EQ(dataMod, nullptr);
}

} // namespace
