#include "CookbookRows.h"
#include "WindowFixture.h"
#include "scrMMImport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

class MMImportTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_NE(fmMMImport, nullptr);
        ASSERT_NE(fmMMProgress, nullptr);
        addRow(data().tbCbook, {{"RecID", 41}, {"Title", "Forty-one"}});
        dialogs->clear();
    }
};

// The worked example end to end through the Import button's handler, with the open-file dialog
// answered by the test.
TEST_F(MMImportTest, TheWorkedExampleThroughTheImportCommand)
{
    QSignalSpy imported(fmMMImport, &TfmMMImport::recipesImported);
    dialogs->setNextFile(cookbookData("worked_example.mmf"));
    fmMMImport->btnImportClick();

    ASSERT_EQ(dialogs->fileRequests().size(), 1);
    EXPECT_EQ(dialogs->fileRequests()[0].mode, FileRequest::Mode::Open);
    EXPECT_EQ(dialogs->fileRequests()[0].filter, "Meal Master (*.mmf)");
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(fmMMProgress->isVisible());
    EXPECT_EQ(fmMMProgress->windowTitle(), "Import Progress");
    EXPECT_EQ(fmMMProgress->lbImport->text(), "Import Completed");
    EXPECT_EQ(fmMMProgress->pbImport->maximum(), 17);
    EXPECT_EQ(fmMMProgress->pbImport->value(), 17);
    EXPECT_EQ(imported.count(), 1);

    const QVector<RecipeRow> recipes = storedRecipes(program->path());
    ASSERT_EQ(recipes.size(), 2);
    EXPECT_EQ(recipes[1].id, 42);
    EXPECT_EQ(recipes[1].title, "Quick Tomato Soup");
    EXPECT_EQ(storedIngredients(program->path()).size(), 5);

    // Number order until the progress window is closed with its button, then title order again.
    EXPECT_EQ(data().tbCbook->indexFieldNames(), "RecID");
    EXPECT_EQ(data().tbCbook->recordCount(), 2);
    QTest::mouseClick(fmMMProgress->btnClose, Qt::LeftButton);
    EXPECT_EQ(data().tbCbook->indexFieldNames(), "Title");
    EXPECT_FALSE(fmMMProgress->isVisible());
}

TEST_F(MMImportTest, CancellingTheDialogChangesNothing)
{
    QSignalSpy imported(fmMMImport, &TfmMMImport::recipesImported);
    fmMMImport->btnImportClick(); // no file queued: the dialog is cancelled
    EXPECT_EQ(dialogs->fileRequests().size(), 1);
    EXPECT_FALSE(fmMMProgress->isVisible());
    EXPECT_EQ(imported.count(), 0);
    EXPECT_EQ(data().tbCbook->indexFieldNames(), "Title");
    EXPECT_EQ(storedRecipes(program->path()).size(), 1);
}

TEST_F(MMImportTest, AFileThatCannotBeOpenedIsNamedInTheErrorBox)
{
    QSignalSpy imported(fmMMImport, &TfmMMImport::recipesImported);
    const QString path = program->filePath("gone.mmf");
    dialogs->setNextFile(path);
    fmMMImport->btnImportClick();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs->lastText().contains(QDir::toNativeSeparators(path)))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(fmMMProgress->isVisible());
    EXPECT_EQ(imported.count(), 0);
    EXPECT_EQ(storedRecipes(program->path()).size(), 1);
}

// A write the engine refuses stops the import: the error box tells why, the progress window where.
// Here an ingredient line left behind by an earlier program holds the key of the second recipe's
// first ingredient.
TEST_F(MMImportTest, AnImportThatStopsSaysWhereAndHowMany)
{
    QSignalSpy imported(fmMMImport, &TfmMMImport::recipesImported);
    data().tbCbooki->setMasterSource(nullptr, {});
    addRow(data().tbCbooki, {{"RecID", 43}, {"IngredNo", 1}, {"Ingred", "Left behind"}});
    dialogs->setNextFile(cookbookData("sections.mmf"));
    fmMMImport->btnImportClick();

    EXPECT_EQ(dialogs->texts(), QStringList{"Key violation."});
    EXPECT_EQ(fmMMProgress->lbImport->text(), TfmMMImport::stoppedText(9, 1));
    EXPECT_EQ(fmMMProgress->lbImport->text(), "Import stopped at line 9 - 1 recipes imported");
    EXPECT_EQ(imported.count(), 1) << "the recipe before the failing one was imported";
    EXPECT_EQ(storedRecipes(program->path()).size(), 2);
    EXPECT_EQ(storedIngredients(program->path()).size(), 1);
}

} // namespace
