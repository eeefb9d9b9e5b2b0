// The accounts and vehicle windows as the program creates them: before the data module, bound to it
// once it exists, and shown by the main window's commands.
#include "WindowFixture.h"

#include "kit/DBGrid.h"
#include "kit/DBLookupCombo.h"
#include "kit/DBNavigator.h"
#include "kit/PictureButton.h"
#include "scrAccounts.h"
#include "scrVehEdit.h"
#include "scrVehicle.h"

#include <QAction>
#include <QToolButton>

using namespace dw;
using namespace dw::test;

namespace {

using BookCommandsTest = WindowTest;

// The fixture creates these windows before the data module exists, so each binding checked here
// was made afterwards.
TEST_F(BookCommandsTest, WindowsCreatedBeforeTheDataModuleAreBoundToItOnceItExists)
{
    ASSERT_TRUE(fmAccounts && fmVehicle && fmVehEdit);
    EXPECT_EQ(fmAccounts->wwDBGrid1->dataSource(), data().dsAccounts);
    EXPECT_EQ(fmAccounts->wwDBNavigator1->dataSource(), data().dsAccounts);
    EXPECT_EQ(fmAccounts->dbeActZip->field(), data().tbAccount->fieldByName("ZIP"));
    EXPECT_EQ(fmVehicle->wwDBGrid1->dataSource(), data().dsVehicle);
    EXPECT_EQ(fmVehEdit->wwDBNavigator2->dataSource(), data().dsVehicle);
    EXPECT_EQ(fmVehEdit->navHistory->dataSource(), data().dsVehHist);
    // The vehicle editor's lookups read from the accounts and category sources of the same data
    // module.
    EXPECT_EQ(fmVehEdit->dbeVehIPolicy->lookupSource(), data().dsAccounts);
    EXPECT_EQ(fmVehEdit->dbeVHCategory->lookupSource(), data().dsCategory);
    // The main window's image list gives the editor's close button its glyph.
    EXPECT_FALSE(fmVehEdit->wwDBNavigator2Button->icon().isNull());
}

TEST_F(BookCommandsTest, MenuAndToolBarShowTheAccountsAndVehicleWindows)
{
    // FormActivate runs first, so the enabled state of the menu and toolbar commands is read as
    // activation leaves it.
    fmMain->FormActivate();
    struct Command
    {
        QAction* menu;
        QToolButton* button;
        QWidget* window;
    };
    // For each window the menu command shows it, closing hides it, and the toolbar button shows it
    // again.
    for (const Command& c : {Command{fmMain->mnVehicle, fmMain->tbVehicle, fmVehicle},
                             Command{fmMain->mnAccounts, fmMain->tbAccounts, fmAccounts}}) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        ASSERT_TRUE(c.menu->isEnabled());
        ASSERT_TRUE(c.button->isEnabled());
        c.menu->trigger();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_FALSE(c.window->isModal());
        // Opening a modeless window must not disable the main window.
        EXPECT_TRUE(fmMain->isEnabled()) << "the main window stays usable";
        c.window->close();
        EXPECT_FALSE(c.window->isVisible());
        c.button->click();
        EXPECT_TRUE(c.window->isVisible());
    }
    // Clicking LMDSpeedButton2 on the vehicle browse window shows the vehicle editor.
    fmVehicle->LMDSpeedButton2->click();
    EXPECT_TRUE(fmVehEdit->isVisible());
    // No message at all may have been raised by any of these commands.
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

} // namespace
