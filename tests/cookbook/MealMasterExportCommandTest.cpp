// The recipe browser's "Export to Meal-Master…": its place in the grid's context menu, the file
// dialog, what is exported and what the user is told.
#include "CookBookFixture.h"

#include "MealMasterExportCommand.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace dw;
using namespace dw::test;

namespace {

// Adds a temporary directory as the export target, along with helpers that find the menu command
// and list the titles in a written file.
class MealMasterExportCommandTest : public CookBookTest
{
protected:
    // The action is found by its object name, so a renamed action makes command() return null.
    QAction* command() const { return fmCbook->findChild<QAction*>("ExportMealMaster1"); }

    static QStringList titlesIn(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {"<no file>"};
        QStringList titles;
        // Splits on line feeds only. The 13 characters skipped are the six blanks plus "Title: ",
        // and trimmed removes the carriage return left at the end of each line.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("      Title: "))
                titles << QString::fromLatin1(line.mid(13)).trimmed();
        return titles;
    }

    QTemporaryDir out;
};

TEST_F(MealMasterExportCommandTest, TheGridsContextMenuOffersTheExport)
{
    ASSERT_NE(command(), nullptr);
    EXPECT_EQ(command()->text(), QString::fromUtf8("Export to Meal-Master\u2026"));
    EXPECT_EQ(fmCbook->wwDBGrid1->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(fmCbook->wwDBGrid1->actions().contains(command()));
}

TEST_F(MealMasterExportCommandTest, TheMarkedRecipesGoToTheChosenFileAndTheUserIsToldHowMany)
{
    addRecipe("Apple Pie", "Desserts", true);
    // Bean Soup is not marked, so only the two marked recipes are expected in the file.
    addRecipe("Bean Soup", "Soups");
    addRecipe("Cherry Tart", "Desserts", true);
    recipes()->first();
    const QString chosen = out.filePath("marked"); // the dialog adds no extension
    dialogs->setNextFile(chosen);
    command()->trigger();

    ASSERT_EQ(dialogs->fileRequests().size(), 1);
    EXPECT_EQ(dialogs->fileRequests()[0].mode, FileRequest::Mode::Save);
    EXPECT_EQ(dialogs->fileRequests()[0].filter, "Meal-Master files (*.mmf *.txt)");
    // The chosen name had no extension, so the file is expected at that name with .mmf added.
    EXPECT_EQ(titlesIn(chosen + ".mmf"), (QStringList{"Apple Pie", "Cherry Tart"}));
    EXPECT_EQ(dialogs->lastText(), cookbook::exportedText(2, chosen + ".mmf"));
    EXPECT_EQ(dialogs->messages().last().kind, MessageKind::Information);
    EXPECT_FALSE(fmMMProgress->isVisible());
}

TEST_F(MealMasterExportCommandTest, WithoutMarksTheRecipesInViewGo)
{
    addRecipe("Apple Pie", "Desserts");
    addRecipe("Bean Soup", "Soups");
    addRecipe("Cherry Tart", "desserts");
    // The filter "dess" matches both "Desserts" and "desserts", so matching ignores case, and Bean
    // Soup drops out.
    fmCbook->DynFilterEdit1->setText("dess");
    // This name already has an extension, so the file is expected under the exact name.
    const QString chosen = out.filePath("view.txt");
    dialogs->setNextFile(chosen);
    command()->trigger();
    EXPECT_EQ(titlesIn(chosen), (QStringList{"Apple Pie", "Cherry Tart"}));
}

TEST_F(MealMasterExportCommandTest, AnEmptyViewOrACancelledDialogWritesNothing)
{
    // The cook book is still empty here, so the command only reports that and asks for no file.
    command()->trigger();
    EXPECT_EQ(dialogs->lastText(), "There are no recipes to export.");
    EXPECT_TRUE(dialogs->fileRequests().isEmpty());

    addRecipe("Apple Pie", "Desserts");
    dialogs->clear();
    command()->trigger(); // no file given: the dialog is cancelled
    EXPECT_EQ(dialogs->fileRequests().size(), 1);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // A cancelled dialog must leave the output folder empty.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(MealMasterExportCommandTest, AFileThatCannotBeWrittenIsShownInTheErrorBox)
{
    addRecipe("Apple Pie", "Desserts");
    // The folder does not exist, so writing the file has to fail.
    dialogs->setNextFile(out.filePath("no such folder/x.mmf"));
    command()->trigger();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs->lastText().contains("x.mmf")) << dialogs->lastText().toStdString();
    EXPECT_FALSE(fmMMProgress->isVisible());
}

} // namespace
