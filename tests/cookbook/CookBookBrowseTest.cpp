// The recipe browser: its tool bar and grid, the category box, the search dialog, the marks and the
// row colours.
#include "CookBookFixture.h"

#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/FilterDialog.h"
#include "kit/PictureButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

// Adds helpers to the cook book fixture: grid header titles, the colour painted behind a screen
// row, an F7 key press, and six recipes with mixed categories.
class CookBookBrowseTest : public CookBookTest
{
protected:
    // Reads each model column's horizontal header in column order.
    QStringList titles() const
    {
        QStringList out;
        const QAbstractItemModel* m = fmCbook->wwDBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    // The background painted at the right end of the Title cell of a visible row.
    QColor paintedBackground(int screenRow)
    {
        DBGrid* grid = fmCbook->wwDBGrid1;
        // Grabs what the viewport actually painted, so the colour check covers the painting code
        // and not just the model's roles.
        const QImage shot = grid->viewport()->grab().toImage();
        // Adding topRow turns a visible row into a model row; column 1 is the Title column.
        const QModelIndex index = grid->model()->index(grid->topRow() + screenRow, 1);
        const QRect cell = grid->visualRect(index);
        // Samples four pixels inside the right edge at mid height, away from the text.
        return shot.pixelColor(cell.right() - 4, cell.center().y());
    }

    void pressF7() { QTest::keyClick(fmCbook->wwDBGrid1, Qt::Key_F7); }

    // Three desserts and three others, by title: Apple Pie, Bean Soup, Cherry Tart, Date Bars, Egg
    // Salad, Fig Cake.
    void fillMixed()
    {
        // "Desserts", "desserts" and "DESSERTS" let the category box show that matching ignores
        // case.
        addRecipe("Apple Pie", "Desserts, Fruit");
        addRecipe("Bean Soup", "Soups");
        addRecipe("Cherry Tart", "desserts");
        addRecipe("Date Bars", "Cookies, DESSERTS");
        addRecipe("Egg Salad", "Salads");
        addRecipe("Fig Cake", "Cakes");
        // Puts the cursor back on the first recipe.
        recipes()->first();
    }
};

TEST_F(CookBookBrowseTest, ShowsTheToolBarAndColumnsAndIsShownByTheMainWindow)
{
    EXPECT_EQ(fmCbook->windowTitle(), "Recipes");
    // Expected buttons from left to right; an empty hint means the button has no tooltip.
    const struct
    {
        PictureButton* button;
        const char* name;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {fmCbook->tbClose, "tbClose", "Close", "Close and exit application"},
        {fmCbook->tbInven, "tbInven", "Edit", ""},
        {fmCbook->ToolbarButton972, "ToolbarButton972", "Search", ""},
        {fmCbook->ToolbarButton973, "ToolbarButton973", "Mark", ""},
        {fmCbook->ToolbarButton977, "ToolbarButton977", "M/All", ""},
        {fmCbook->ToolbarButton974, "ToolbarButton974", "Reset", ""},
        {fmCbook->ToolbarButton971, "ToolbarButton971", "Import", ""},
        {fmCbook->ToolbarButton975, "ToolbarButton975", "Print", "Print Marked Recipies"},
    };
    // Starting at -1 lets the first button sit at x 0; each later button must stand strictly to
    // the right of the one before.
    int left = -1;
    fmCbook->show();
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->caption(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.hint) << b.name;
        EXPECT_EQ(b.button->size(), QSize(40, 40)) << b.name;
        EXPECT_GT(b.button->x(), left) << b.name << " stands right of the one before";
        left = b.button->x();
    }
    EXPECT_TRUE(fmCbook->ToolbarButton975->isEnabled());
    EXPECT_EQ(fmCbook->DynFilterEdit1->width(), 121);
    // The category box follows the last tool bar button.
    EXPECT_GT(fmCbook->DynFilterEdit1->x(), left);
    EXPECT_EQ(titles(), QStringList({"Recipe ID", "Recipe Title", "Category", "Yeild", "Contributor",
                                     "Prep Time", "MIX"}));
    EXPECT_EQ(fmCbook->wwDBGrid1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    fmCbook->tbClose->click();
    EXPECT_FALSE(fmCbook->isVisible());

    addRecipe("Apple Pie");
    fmMain->FormActivate(); // the commands of windows that exist are switched on
    // An ASSERT, since triggering a disabled action would do nothing.
    ASSERT_TRUE(fmMain->mnRecipies->isEnabled());
    fmMain->mnRecipies->trigger();
    EXPECT_TRUE(fmCbook->isVisible());
    EXPECT_EQ(shownTitles(), QStringList{"Apple Pie"});
    fmCbook->close();
    // The main window's tool bar button shows the browser as the menu command does.
    fmMain->tbCBook->click();
    EXPECT_TRUE(fmCbook->isVisible());
}

// Checks that the category box filters recipes by category on each keystroke, regardless of case.
TEST_F(CookBookBrowseTest, TheCategoryBoxFiltersOnEveryKeystrokeWithoutRegardToCase)
{
    fillMixed();
    fmCbook->show();
    QLineEdit* box = fmCbook->DynFilterEdit1;
    // Each step adds one letter. "d" keeps every category that contains a d, including "Salads";
    // "de" drops Egg Salad because "Salads" has no "de"; "dessx" matches nothing.
    const struct
    {
        const char* typed;
        QStringList shown;
    } steps[] = {
        {"d", {"Apple Pie", "Cherry Tart", "Date Bars", "Egg Salad"}},
        {"de", {"Apple Pie", "Cherry Tart", "Date Bars"}},
        {"des", {"Apple Pie", "Cherry Tart", "Date Bars"}},
        {"dess", {"Apple Pie", "Cherry Tart", "Date Bars"}},
        {"dessx", {}},
    };
    for (const auto& step : steps) {
        // Only the step's last letter is typed, so the box builds up its text as a user would.
        QTest::keyClick(box, step.typed[strlen(step.typed) - 1]);
        EXPECT_EQ(box->text(), step.typed);
        EXPECT_EQ(shownTitles(), step.shown) << step.typed;
    }
    box->clear();
    EXPECT_EQ(shownTitles().size(), 6) << "an empty box shows every recipe";
    QTest::keyClicks(box, "SOUP");
    EXPECT_EQ(shownTitles(), QStringList{"Bean Soup"});
    // "SOUP%" matches no category, so "%" is treated as a literal character and not a wildcard.
    QTest::keyClicks(box, "%");
    EXPECT_EQ(shownTitles(), QStringList{}) << "the text is matched as typed, without wildcards";
    box->clear();
}

// Checks the search dialog's settings and shows that a search combines with the category box and
// outlasts it.
TEST_F(CookBookBrowseTest, TheSearchDialogHasTheCookBookSettingsAndNarrowsWithTheCategoryBox)
{
    FilterDialog* dialog = fmCbook->filCbook;
    EXPECT_EQ(dialog->windowTitle(), "Cook Bool Filter");
    EXPECT_EQ(dialog->dataSource(), data().dsCbook);
    EXPECT_EQ(dialog->fieldOrder(), FilterDialog::FieldOrder::Logical);
    EXPECT_TRUE(dialog->settings().smartFilter);
    EXPECT_EQ(dialog->settings().dateFormat, "MM/dd/yyyy");
    ASSERT_GT(dialog->fieldList()->count(), 3);
    EXPECT_EQ(dialog->fieldList()->item(0)->text(), "Recipe ID"); // in table field order
    dialog->selectField("Title");
    // Selecting Title switches the match mode to matching at the beginning.
    EXPECT_TRUE(dialog->matchButton(FilterCriterion::Match::Beginning)->isChecked());

    fillMixed();
    fmCbook->show();
    // "dess" narrows the view to the three desserts.
    QTest::keyClicks(fmCbook->DynFilterEdit1, "dess");
    // Runs when the dialog is shown modally: searches Title for the two values c and d, then
    // accepts.
    dialogs->setNextModal([](QDialog& d) {
        auto& filter = static_cast<FilterDialog&>(d);
        filter.selectField("Title");
        filter.valueEdit()->setText("c or d"); // smart filter: two values
        filter.accept();
    });
    fmCbook->ToolbarButton972->click();
    ASSERT_EQ(dialogs->modals().size(), 1);
    EXPECT_EQ(dialogs->modals().first().title, "Cook Bool Filter");
    // Of the three desserts, only the titles that begin with C or D remain; Apple Pie drops out.
    EXPECT_EQ(shownTitles(), (QStringList{"Cherry Tart", "Date Bars"}));
    fmCbook->DynFilterEdit1->clear();
    EXPECT_EQ(shownTitles(), (QStringList{"Cherry Tart", "Date Bars"})) << "the search stays";

    // newSearch clears the criteria, so accepting brings back all six recipes.
    dialogs->setNextModal([](QDialog& d) {
        auto& filter = static_cast<FilterDialog&>(d);
        filter.newSearch();
        filter.accept();
    });
    // Calls the click slot directly; it reaches the dialog in the same way as the button does.
    fmCbook->ToolbarButton972Click();
    EXPECT_EQ(shownTitles().size(), 6);
}

TEST_F(CookBookBrowseTest, MarkAndF7ChangeOnlyTheCurrentRecipe)
{
    // One mark scenario: Bean Soup's mark before the press (a null QVariant means no mark), the
    // action to run, and the mark text expected after it.
    struct Case
    {
        const char* what;
        QVariant before;
        std::function<void()> press;
        const char* after;
    };
    auto mark = [] { fmCbook->ToolbarButton973->click(); };
    auto f7 = [this] { pressF7(); };
    auto f7Twice = [this] {
        pressF7();
        pressF7();
    };
    // F7 toggles the mark: empty gives yes, yes gives no, no gives yes, and two presses from yes
    // give no, then yes. Mark always leaves yes.
    const Case cases[] = {
        {"F7 on an empty mark", QVariant(), f7, "yes"},
        {"F7 on a mark", true, f7, "no"},
        {"F7 on a cleared mark", false, f7, "yes"},
        {"F7 twice", true, f7Twice, "yes"},
        {"Mark on an empty mark", QVariant(), mark, "yes"},
        {"Mark on a mark", true, mark, "yes"},
        {"Mark twice", false,
         [mark] {
             mark();
             mark();
         },
         "yes"},
    };
    fmCbook->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from two recipes that carry the same mark.
        recipes()->emptyTable();
        addRecipe("Apple Pie", {}, c.before);
        addRecipe("Bean Soup", {}, c.before);
        gotoTitle("Bean Soup");
        // Focus on the grid so the F7 key click reaches it.
        fmCbook->wwDBGrid1->setFocus();
        c.press();
        EXPECT_EQ(recipes()->state(), TableState::Browse) << "posted";
        // Apple Pie is not current and keeps its starting mark: null reads "empty", true "yes",
        // false "no".
        const QString other = c.before.isNull() ? "empty" : c.before.toBool() ? "yes" : "no";
        EXPECT_EQ(marks(), (QStringList{"Apple Pie:" + other, QStringLiteral("Bean Soup:") + c.after}));
    }

    // On an empty view neither starts a new recipe.
    recipes()->emptyTable();
    pressF7();
    fmCbook->ToolbarButton973->click();
    // Neither key inserts a recipe into the empty table.
    EXPECT_EQ(recipes()->recordCount(), 0);
    EXPECT_EQ(recipes()->state(), TableState::Browse);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

// Checks that Mark All and Reset change only the recipes that the category box shows.
TEST_F(CookBookBrowseTest, MarkAllAndResetTouchOnlyTheRecipesInView)
{
    fillMixed();
    // Egg Salad is marked before the filter; "Salads" does not contain "des", so it stays outside
    // the view and keeps its yes.
    gotoTitle("Egg Salad");
    recipes()->edit();
    recipes()->fieldByName("Tag")->setAsBoolean(true);
    recipes()->post();
    fmCbook->show();
    QTest::keyClicks(fmCbook->DynFilterEdit1, "des");

    // Marks the three desserts; Bean Soup and Fig Cake are out of view and keep their empty marks.
    fmCbook->ToolbarButton977->click();
    EXPECT_EQ(marks(), (QStringList{"Apple Pie:yes", "Bean Soup:empty", "Cherry Tart:yes", "Date Bars:yes",
                                    "Egg Salad:yes", "Fig Cake:empty"}));
    // Mark All leaves the cursor on the first recipe, both in the table and in the grid.
    EXPECT_EQ(recipes()->recNo(), 1) << "back on the first recipe";
    EXPECT_EQ(fmCbook->wwDBGrid1->currentIndex().row(), 0);

    // Reset clears the marks of the view; a recipe of the view without a mark keeps an empty one.
    fmCbook->DynFilterEdit1->clear();
    // "a" matches only "Salads" and "Cakes", so Reset turns Egg Salad to no and leaves Fig Cake
    // empty.
    QTest::keyClicks(fmCbook->DynFilterEdit1, "a");
    fmCbook->ToolbarButton974->click();
    EXPECT_EQ(marks(), (QStringList{"Apple Pie:yes", "Bean Soup:empty", "Cherry Tart:yes", "Date Bars:yes",
                                    "Egg Salad:no", "Fig Cake:empty"}))
        << "Salads and Cakes are in view; Cakes had no mark";
    // An empty box puts every recipe in view, so Reset turns each yes into no while the empty
    // marks stay empty.
    fmCbook->DynFilterEdit1->clear();
    fmCbook->ToolbarButton974->click();
    EXPECT_EQ(marks(), (QStringList{"Apple Pie:no", "Bean Soup:empty", "Cherry Tart:no", "Date Bars:no",
                                    "Egg Salad:no", "Fig Cake:empty"}));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

// Checks that Mark All and Reset on an empty table insert nothing and raise no message.
TEST_F(CookBookBrowseTest, MarkAllAndResetOnAnEmptyCookBookDoNothing)
{
    fmCbook->show();
    fmCbook->ToolbarButton977->click();
    fmCbook->ToolbarButton974->click();
    EXPECT_EQ(recipes()->recordCount(), 0);
    EXPECT_EQ(recipes()->state(), TableState::Browse);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
}

// Checks that Mark All first posts a recipe that is pending in the editor.
TEST_F(CookBookBrowseTest, MarkAllPostsARecipeBeingEditedFirst)
{
    fillMixed();
    fmCEdit->show();
    // Typing into the editor's contributor field puts the current recipe, Apple Pie, into Edit.
    QTest::keyClicks(fmCEdit->dbeRecContrib, "Grandma");
    ASSERT_EQ(recipes()->state(), TableState::Edit);
    fmCbook->ToolbarButton977->click();
    EXPECT_EQ(recipes()->state(), TableState::Browse);
    gotoTitle("Apple Pie");
    // The pending text was posted, not discarded.
    EXPECT_EQ(recipes()->fieldByName("Contrib")->asString(), "Grandma");
    // The view is unfiltered, so all six recipes get marked.
    EXPECT_EQ(marks().filter(":yes").size(), 6);
}

TEST_F(CookBookBrowseTest, RowsAreStripedByScreenRowAndMarkedRecipesAreYellowWherever)
{
    // Titles carry two digits, from "Recipe 01" to "Recipe 40"; only recipes 3 and 4 are marked.
    for (int i = 1; i <= 40; ++i)
        addRecipe(QStringLiteral("Recipe %1").arg(i, 2, 10, QLatin1Char('0')), {}, i == 3 || i == 4);
    recipes()->first();
    fmCbook->show();
    QCoreApplication::processEvents();
    const QColor white(255, 255, 255), pale(255, 255, 192), yellow(255, 255, 0);
    // Screen rows alternate between white and pale, and the marked recipes on screen rows 2 and 3
    // are yellow instead.
    const QColor expected[] = {white, pale, yellow, yellow, white, pale};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(paintedBackground(row), expected[row]) << "screen row " << row;

    // Two rows further down the marked recipes stand on top, the stripes stay with the screen rows.
    fmCbook->wwDBGrid1->verticalScrollBar()->setValue(2);
    // After scrolling two rows, recipes 3 and 4 sit on screen rows 0 and 1 and paint yellow, while
    // screen row 2 is even again and paints white.
    QCoreApplication::processEvents();
    ASSERT_EQ(fmCbook->wwDBGrid1->topRow(), 2);
    const QColor scrolled[] = {yellow, yellow, white, pale, white, pale};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(paintedBackground(row), scrolled[row]) << "after scrolling, row " << row;
    // The colour depends only on the screen row's parity and the mark: even is white, odd is pale,
    // and a mark turns either one yellow.
    EXPECT_EQ(TfmCbook::rowColor(0, false), white);
    EXPECT_EQ(TfmCbook::rowColor(1, false), pale);
    EXPECT_EQ(TfmCbook::rowColor(1, true), yellow);
}

// Checks that both double-click and the Edit button open the editor on the current recipe.
TEST_F(CookBookBrowseTest, EditAndDoubleClickShowTheEditorOnTheCurrentRecipe)
{
    fillMixed();
    fmCbook->show();
    DBGrid* grid = fmCbook->wwDBGrid1;
    // Row 2 is Cherry Tart, the third recipe added by fillMixed.
    const QModelIndex third = grid->model()->index(2, 1);
    grid->setCurrentIndex(third);
    // The signal is emitted directly instead of simulating the mouse.
    emit grid->doubleClicked(third);
    ASSERT_TRUE(fmCEdit->isVisible());
    EXPECT_TRUE(fmCbook->isVisible());
    EXPECT_EQ(fmCEdit->dbeRecTitle->text(), "Cherry Tart");
    fmCEdit->hide();
    // Row 4 is Egg Salad.
    grid->setCurrentIndex(grid->model()->index(4, 0));
    fmCbook->tbInven->click();
    EXPECT_TRUE(fmCEdit->isVisible());
    EXPECT_EQ(fmCEdit->dbeRecTitle->text(), "Egg Salad");
}

// Checks that Import and Print only emit signals, and that Print names the report it wants.
TEST_F(CookBookBrowseTest, ImportAndPrintAreSignalsForTheImporterAndTheReports)
{
    QSignalSpy imports(fmCbook, &TfmCbook::importRequested);
    QSignalSpy prints(fmCbook, &TfmCbook::printRequested);
    fmCbook->ToolbarButton971->click();
    EXPECT_EQ(imports.size(), 1);
    // Enabled explicitly, because a click on a disabled button emits nothing.
    fmCbook->ToolbarButton975->setEnabled(true);
    fmCbook->ToolbarButton975->click();
    ASSERT_EQ(prints.size(), 1);
    // The signal's first argument is the report name.
    EXPECT_EQ(prints.first().at(0).toString(), "RecipieTagged");
}

TEST_F(CookBookBrowseTest, AfterAnImportTheListShowsTheNewRecipesAndKeepsItsCategoryFilter)
{
    fillMixed();
    fmCbook->show();
    QTest::keyClicks(fmCbook->DynFilterEdit1, "soup");
    ASSERT_EQ(shownTitles(), QStringList{"Bean Soup"});
    {
        // Written as an import writes them: through a table of its own on the same file.
        Table other(recipes()->definition());
        other.setDirectory(recipes()->directory());
        other.open();
        // Onion Soup's category contains "soup", but Pancakes' does not.
        addRow(&other, {{"RecID", 100}, {"Title", "Onion Soup"}, {"Category", "Soups, French"}});
        addRow(&other, {{"RecID", 101}, {"Title", "Pancakes"}, {"Category", "Breakfast"}});
    }
    // Re-reads the table and keeps the "soup" filter, so only Onion Soup joins Bean Soup.
    fmCbook->refreshAfterImport();
    EXPECT_EQ(shownTitles(), (QStringList{"Bean Soup", "Onion Soup"}));
}

} // namespace
