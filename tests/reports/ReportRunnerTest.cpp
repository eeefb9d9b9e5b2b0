// PreviewReport end to end: a Reports menu command or a window's Print button finds the
// supplied layout, and the report engine's preview window opens maximized over the program's data.
#include "ReportsFixture.h"

#include "ReportPreviewer.h"
#include "ReportRunner.h"
#include "report/layout/PrimitiveDump.h"
#include "kit/PictureButton.h"
#include "report/ui/PreviewWindow.h"
#include "scrCbook.h"
#include "scrCbookEdit.h"
#include "scrInvEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

using namespace dw;
using namespace dw::test;

namespace {

class ReportRunnerTest : public ReportsTest
{
protected:
    void TearDown() override
    {
        for (report::PreviewWindow* window : fmMain->findChildren<report::PreviewWindow*>())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportsTest::TearDown();
    }

    void choose(const QString& report)
    {
        for (const auto& [action, name] : fmMain->reportCommands())
            if (name == report) {
                action->trigger();
                return;
            }
        FAIL() << "no command for " << report.toStdString();
    }

    // The preview window shown last, laid out to the end.
    report::PreviewWindow* shown()
    {
        report::PreviewWindow* window = reports::currentPreviewWindow();
        if (window)
            window->lastPage();
        return window;
    }

    static QString allText(const report::PreviewWindow& window)
    {
        return report::PrimitiveDump::all(*window.document(), true);
    }
};

TEST_F(ReportRunnerTest, MenuCommandOpensThePreviewMaximizedAndTheNextReplacesIt)
{
    packRepository(reportpack::readLayouts(DW_REPORT_LAYOUTS));
    addItem("Leather sofa", "Furniture", 1, 900);
    addItem("Brass lamp", "Lighting", 2, 45);

    choose("InventoryByCategory");
    QPointer<report::PreviewWindow> first = shown();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(first->isLayoutFinished());
    EXPECT_EQ(first->pageCount(), 1);
    EXPECT_TRUE(allText(*first).contains("Leather sofa"));
    EXPECT_EQ(fmMain->reports().loaded()->name, "InventoryByCategory");

    // The shared report now holds the coupons: the inventory's preview gives way.
    choose("Coupons");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    report::PreviewWindow* second = shown();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(fmMain->reports().loaded()->name, "Coupons");

    // Saving as PDF asks for the file through the dialog service.
    const QString pdf = program->path() + "/coupons.pdf";
    dialogs->setNextFile(pdf);
    second->saveAsPdf();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

TEST_F(ReportRunnerTest, InventoryEditorPrintShowsTheItemSheetOfTheItemOnScreen)
{
    packRepository(reportpack::readLayouts(DW_REPORT_LAYOUTS));
    addItem("Leather sofa", "Furniture", 1, 900);
    const double lamp = addItem("Brass lamp", "Lighting", 2, 45);
    addPicture(lamp, "Lamp front");
    ASSERT_TRUE(data().tbHomeInv->findKey({lamp}));
    fmInvenEdit->show();
    ASSERT_TRUE(fmInvenEdit->btnPrint->isEnabled());
    fmInvenEdit->btnPrint->click();

    report::PreviewWindow* window = shown();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(fmMain->reports().loaded()->name, "InventorySheet");
    const QString text = allText(*window);
    EXPECT_TRUE(text.contains("Brass lamp") && text.contains("Lamp front")) << text.toStdString();
    EXPECT_FALSE(text.contains("Leather sofa"));
    fmInvenEdit->hide();
}

// The recipe windows print through the same route: the browser the marked recipes, the editor the
// recipe on screen.
TEST_F(ReportRunnerTest, RecipePrintButtonsShowTheMarkedRecipesAndTheRecipeOnScreen)
{
    packRepository(reportpack::readLayouts(DW_REPORT_LAYOUTS));
    addRecipe(1, "Apple pie", {{"Crust", "flour"}});
    addRecipe(2, "Bean soup", {{"", "beans"}});
    // The browser lists recipes by title: the bean soup is second.
    data().tbCbook->first();
    data().tbCbook->next();
    ASSERT_EQ(data().tbCbook->fieldByName("Title")->asString(), "Bean soup");
    data().tbCbook->edit();
    data().tbCbook->fieldByName("Tag")->setAsBoolean(true);
    data().tbCbook->post();

    ASSERT_TRUE(fmCbook->ToolbarButton975->isEnabled());
    fmCbook->ToolbarButton975->click();
    report::PreviewWindow* marked = shown();
    ASSERT_TRUE(marked);
    EXPECT_EQ(fmMain->reports().loaded()->name, "RecipieTagged");
    EXPECT_TRUE(allText(*marked).contains("Bean soup"));
    EXPECT_FALSE(allText(*marked).contains("Apple pie"));

    data().tbCbook->first();
    ASSERT_TRUE(fmCEdit->BitBtn1->isEnabled());
    fmCEdit->BitBtn1->click();
    report::PreviewWindow* single = shown();
    ASSERT_TRUE(single);
    EXPECT_EQ(fmMain->reports().loaded()->name, "RecipieSingle");
    EXPECT_TRUE(allText(*single).contains("Apple pie"));
    EXPECT_FALSE(allText(*single).contains("Bean soup"));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

// A stored layout that does not read: the standard error box with the engine's message, no window.
TEST_F(ReportRunnerTest, LayoutThatDoesNotReadShowsTheEnginesMessage)
{
    packRepository(
        {{"InventoryDetail", "{ not a layout"},
         {"Coupons", R"({"format": "dwellkeeper-report", "version": 99, "units": "micrometre"})"}});
    choose("InventoryDetail");
    choose("Coupons");
    EXPECT_EQ(reports::currentPreviewWindow(), nullptr);
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs->messages()[0].text.contains("is not valid JSON"))
        << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs->messages()[1].text.contains("version 99"))
        << dialogs->texts().join(" | ").toStdString();
}

} // namespace
