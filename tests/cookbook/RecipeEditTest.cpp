// The recipe editor: its controls, the ingredients of the current recipe with the measure box, the
// directions, the category words and their drop into the category box, and the closing questions.
#include "CookBookFixture.h"

#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace dw;
using namespace dw::test;

namespace {

// The fixture comes from CookBookTest, which supplies fmCEdit, fmMain, fmCbook, the data module
// and the table helpers; these four helpers read the word list, pick a word, act out a drag and
// read the ingredient grid.
class RecipeEditTest : public CookBookTest
{
protected:
    // Texts come back in display order, so comparisons also check the sort, as at the later
    // expectation of "dish", "Main", "Soups".
    QStringList words() const
    {
        QStringList out;
        for (int i = 0; i < fmCEdit->lbCatergories->count(); ++i)
            out << fmCEdit->lbCatergories->item(i)->text();
        return out;
    }

    void selectWord(const QString& word)
    {
        const QList<QListWidgetItem*> found = fmCEdit->lbCatergories->findItems(word, Qt::MatchExactly);
        // Demanding exactly one exact match keeps a missing or doubled word from passing silently;
        // as a fatal assertion in a void helper it ends only this helper, and the calling test
        // goes on.
        ASSERT_EQ(found.size(), 1) << word.toStdString();
        fmCEdit->lbCatergories->setCurrentItem(found.first());
    }

    // A drag over the category box and the drop there, as the window system delivers them: true when
    // the box welcomed the drag.
    bool drop(bool release = true)
    {
        QMimeData mime;
        // The payload text does not matter: the word added comes from the list's current item, as
        // the drop test shows.
        mime.setText(QStringLiteral("whatever is dragged"));
        QLineEdit* box = fmCEdit->dbeRecCategory;
        // The centre of the box's own rectangle lies inside it, so the events land on the category
        // box itself.
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent is synchronous, so the enter event's accepted flag is final when read below.
        QCoreApplication::sendEvent(box, &enter);
        // With release false only the welcome is checked and the drop handler never runs, so the
        // record is untouched.
        if (release) {
            QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &event);
        }
        // This reports the enter event, not the drop, so a drop that changes nothing still returns
        // true.
        return enter.isAccepted();
    }

    QStringList ingredientTexts()
    {
        QStringList out;
        // Column 4 is the "Ingredient's" column, fifth in the header list checked in the layout
        // test.
        const QAbstractItemModel* m = fmCEdit->wwDBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 4).data().toString();
        return out;
    }
};

TEST_F(RecipeEditTest, ShowsTheRecipeControlsAsLaidOut)
{
    EXPECT_EQ(fmCEdit->windowTitle(), "Recipe Entry/Edit");
    const struct
    {
        DBEdit* box;
        const char* name;
        const char* label;
        const char* field;
    } boxes[] = {
        {fmCEdit->dbeRecid, "dbeRecid", "Recipie ID:", "RECID"},
        {fmCEdit->dbeRecTitle, "dbeRecTitle", "Title:", "TITLE"},
        {fmCEdit->dbeRecCategory, "dbeRecCategory", "Category:", "CATEGORY"},
        {fmCEdit->dbeRecContrib, "dbeRecContrib", "Contributor:", "CONTRIB"},
        {fmCEdit->dbeRecPrepTime, "dbeRecPrepTime", "Prep Time:", "PREPTIME"},
        {fmCEdit->dbeRecYeild, "dbeRecYeild", "Yieild:", "YEILD"},
        {fmCEdit->fldCalories, "fldCalories", "Calories:", "Calories"},
        {fmCEdit->fldFat, "fldFat", "Fat:", "Fat"},
    };
    // Each box must name itself, bind to dsCbook and its field, show the field name as tooltip,
    // and have a right-aligned buddy label with the expected text.
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->objectName(), b.name);
        EXPECT_EQ(b.box->dataSource(), data().dsCbook);
        EXPECT_EQ(b.box->dataField(), b.field);
        EXPECT_EQ(b.box->toolTip(), b.field) << "each box shows its field's name";
        // This only proves the parent holds some label; the loop below finds the one whose buddy
        // is this box.
        auto* label = qobject_cast<QLabel*>(b.box->parentWidget()->findChildren<QLabel*>().value(0));
        ASSERT_NE(label, nullptr);
        // found stays false unless some sibling label has this box as buddy; if several do, each
        // one's text and alignment is checked.
        bool found = false;
        for (QLabel* l : b.box->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == b.box) {
                found = true;
                EXPECT_EQ(l->text(), b.label);
                EXPECT_TRUE(l->alignment().testFlag(Qt::AlignRight));
            }
        EXPECT_TRUE(found) << b.name;
    }
    EXPECT_EQ(fmCEdit->gbRecipe->title(), " Recipe ");
    EXPECT_EQ(fmCEdit->gbIngredients->title(), " Ingredients ");
    EXPECT_TRUE(fmCEdit->gbIngredients->font().bold());
    EXPECT_EQ(fmCEdit->BitBtn1->text(), "Print");
    EXPECT_EQ(fmCEdit->BitBtn1->toolTip(), "Print out this Recipe");
    EXPECT_TRUE(fmCEdit->BitBtn1->isEnabled());
    EXPECT_EQ(fmCEdit->lblDragHint->text(), "Drag Categories from this list into the Category Field");
    EXPECT_TRUE(fmCEdit->lblDragHint->wordWrap());
    EXPECT_EQ(fmCEdit->lbCatergories->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(fmCEdit->lbCatergories->dragEnabled());

    EXPECT_EQ(fmCEdit->wwDBNavigator2->dataSource(), data().dsCbook);
    // Lists compare in order, so the set and order of buttons both count; the recipe navigator has
    // Prior and Next, the ingredient one First and Last.
    EXPECT_EQ(fmCEdit->wwDBNavigator2->buttons(),
              (QList<NavButton>{NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh}));
    EXPECT_EQ(fmCEdit->wwDBNavigator2Close->objectName(), "wwDBNavigator2Close");
    EXPECT_EQ(fmCEdit->wwDBNavigator2Close->toolTip(), "Exit this screen");
    EXPECT_EQ(fmCEdit->wwDBNavigator1->dataSource(), data().dsCbooki);
    EXPECT_EQ(fmCEdit->wwDBNavigator1->buttons(),
              (QList<NavButton>{NavButton::First, NavButton::Last, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh}));

    DBGrid* grid = fmCEdit->wwDBGrid1;
    EXPECT_EQ(grid->dataSource(), data().dsCbooki);
    EXPECT_EQ(grid->toolTip(), "Ingredents");
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"Ingred No", "Group", "Quantity", "Measurement", "Ingredient's"}));

    DBRichEdit* directions = fmCEdit->wwDBRichEdit1;
    EXPECT_EQ(directions->dataField(), "Mix");
    EXPECT_EQ(directions->dataSource(), data().dsCbook);
    EXPECT_EQ(directions->toolTip(), "Enter recipe instructions (press right mouse for editing option)");
    EXPECT_EQ(directions->editorCaption(), "Edit Recipe Directions");
    EXPECT_EQ(directions->printMargins(), QMarginsF(1, 1, 1, 1));
    EXPECT_FALSE(directions->detectsUrls());
    EXPECT_EQ(directions->font().family(), "Arial");
    EXPECT_EQ(directions->font().pointSize(), 10);
    EXPECT_EQ(directions->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The form is shown first so that isVisible afterwards reflects the close button and not the
    // starting state.
    fmCEdit->show();
    fmCEdit->wwDBNavigator2Close->click();
    EXPECT_FALSE(fmCEdit->isVisible());
}

TEST_F(RecipeEditTest, ShowsTheCurrentRecipeWithItsOwnIngredientsAndDirections)
{
    addRecipe("Apple Pie", "Desserts");
    addIngredient("2", "Cup", "Flour");
    addIngredient("6", "", "Apples");
    recipes()->edit();
    // Directions are stored with CR LF line ends; the editor shows them with plain line feeds.
    recipes()->fieldByName("Mix")->setAsString("Peel the apples.\r\nBake for an hour.\r\n");
    recipes()->post();
    addRecipe("Bean Soup", "Soups");
    addIngredient("1", "Pound", "Beans");

    fmCEdit->show();
    gotoTitle("Apple Pie");
    EXPECT_EQ(fmCEdit->dbeRecTitle->text(), "Apple Pie");
    // Only the current recipe's two lines show, in the order added; Bean Soup's line is left out.
    EXPECT_EQ(ingredientTexts(), (QStringList{"Flour", "Apples"}));
    EXPECT_EQ(fmCEdit->wwDBRichEdit1->toPlainText(), "Peel the apples.\nBake for an hour.\n");
    // Next from Apple Pie reaches Bean Soup, and the grid and directions follow the new current
    // recipe.
    fmCEdit->wwDBNavigator2->button(NavButton::Next)->click();
    EXPECT_EQ(fmCEdit->dbeRecTitle->text(), "Bean Soup");
    EXPECT_EQ(ingredientTexts(), QStringList{"Beans"});
    EXPECT_EQ(fmCEdit->wwDBRichEdit1->toPlainText(), "");

    // The full editor of the directions carries its caption.
    RichEditDialog* full = fmCEdit->wwDBRichEdit1->openFullEditor();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->windowTitle(), "Edit Recipe Directions");
    full->reject();
}

TEST_F(RecipeEditTest, TheMeasurementColumnIsEditedThroughTheMeasureBox)
{
    // These pin the list's size, its ends and one inner entry, so reordering or dropping a unit
    // fails here.
    EXPECT_EQ(TfmCEdit::measures().size(), 31);
    EXPECT_EQ(TfmCEdit::measures().first(), "Small");
    EXPECT_EQ(TfmCEdit::measures().at(7), "Drip");
    EXPECT_EQ(TfmCEdit::measures().last(), "Clove");

    addRecipe("Apple Pie");
    addIngredient("2", "Cup", "Flour");
    fmCEdit->show();
    DBGrid* grid = fmCEdit->wwDBGrid1;
    Field* measure = ingredients()->fieldByName("MEASURE");
    // Only MEASURE gets the custom editor; INGRED keeps the grid's default.
    ASSERT_TRUE(grid->fieldEditor(measure)) << "the data module names cbMeasure for MEASURE";
    EXPECT_FALSE(grid->fieldEditor(ingredients()->fieldByName("INGRED")));

    // Column 3 is "Measurement" in the header order.
    const QModelIndex cell = grid->model()->index(0, 3);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* box = grid->findChild<QComboBox*>("cbMeasure");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->maxVisibleItems(), 8);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    EXPECT_EQ(items, TfmCEdit::measures()) << "in the order given, not sorted";
    EXPECT_EQ(box->currentText(), "Cup") << "a unit that is not in the list shows as stored";

    // Index 6 of the list is the unit that reads back as "Pinch" below.
    box->setCurrentIndex(6);
    emit box->activated(6);
    EXPECT_EQ(ingredients()->state(), TableState::Edit);
    // The editor is in its list, the cell's stored unit must be handed to the field by commitData,
    // and post writes it; only after all three does MEASURE read back "Pinch".
    emit grid->itemDelegate()->commitData(box);
    ingredients()->post();
    EXPECT_EQ(measure->asString(), "Pinch");
}

TEST_F(RecipeEditTest, DroppingAWordAddsTheSelectedWordToTheCategory)
{
    fmCEdit->appendCategoryWords({"Beef", "Soup", "Stews"});
    addRecipe("Hearty Stew");
    fmCEdit->show();
    // No word is selected yet, so this checks only that the drag is welcomed.
    EXPECT_TRUE(drop(false)) << "a drop from any source is welcome";

    drop();
    EXPECT_EQ(recipes()->state(), TableState::Browse) << "nothing selected: nothing changes";
    EXPECT_EQ(fmCEdit->dbeRecCategory->text(), "");

    selectWord("Soup");
    // The first word becomes the whole category; the next is joined after ", ".
    drop();
    EXPECT_EQ(recipes()->state(), TableState::Edit) << "not posted";
    EXPECT_EQ(fmCEdit->dbeRecCategory->text(), "Soup");
    selectWord("Beef");
    drop();
    EXPECT_EQ(fmCEdit->dbeRecCategory->text(), "Soup, Beef");

    // What was typed into the box and not yet handed to the field comes before the word.
    QTest::keyClicks(fmCEdit->dbeRecCategory, ", Winter");
    // The box then holds "Soup, Beef, Winter", and "Stews" goes after the unposted typed text.
    selectWord("Stews");
    drop();
    EXPECT_EQ(recipes()->fieldByName("Category")->asString(), "Soup, Beef, Winter, Stews");
    recipes()->post();

    // The category is cut to its 70 characters.
    recipes()->edit();
    // 66 characters plus ", Stews" makes 73; cut to 70, only ", St" survives. "Stews" is still the
    // selected word from before.
    recipes()->fieldByName("Category")->setAsString(QString(66, QLatin1Char('x')));
    drop();
    EXPECT_EQ(recipes()->fieldByName("Category")->asString(), QString(66, QLatin1Char('x')) + ", St");
}

TEST_F(RecipeEditTest, TheWordListComesFromTheMainWindowAndIsRebuiltFromTheWholeCookBook)
{
    // As the main window collects the words at its first activation.
    addRecipe("Minestrone", "Soups, Main dish");
    addRecipe("Onion Soup", "soups");
    fmMain->FormActivate();
    EXPECT_EQ(words(), (QStringList{"dish", "Main", "Soups"}));
    fmMain->FormActivate();
    EXPECT_EQ(words(), (QStringList{"dish", "Main", "Soups"})) << "later activations add nothing";

    // New categories arrive with an import; the browser shows only soups meanwhile.
    fmCbook->show();
    QTest::keyClicks(fmCbook->DynFilterEdit1, "soup");
    // (added in title order: the data module numbers a new recipe after its neighbour in that order)
    addRecipe("Pancakes", "Breakfast");
    addRecipe("Waffles", "Breakfast, \"Quick breads\"");
    // An empty category adds no word, and the quoted "Quick breads" is kept as one word without
    // its quotes.
    addRecipe("Zesty Salad", "");
    ASSERT_EQ(shownTitles(), (QStringList{"Minestrone", "Onion Soup"}));
    // The rebuild reads every recipe, so "Breakfast" appears though the browser's filter shows
    // only the two soups.
    fmCEdit->rebuildCategoryWords();
    EXPECT_EQ(words(), (QStringList{"Breakfast", "dish", "Main", "Quick breads", "Soups"}));
    EXPECT_EQ(shownTitles(), (QStringList{"Minestrone", "Onion Soup"})) << "the browser keeps its filter";
}

// A close case: which tables hold unposted edits, the answers queued for the questions, the
// questions expected in order, whether the form closes, each table's state afterwards, and the
// stored values once unposted edits are discarded.
struct CloseCase
{
    const char* what;
    bool ingredientPending;
    bool recipePending;
    QList<Answer> answers;
    QStringList asked;
    bool closes;
    TableState ingredientAfter;
    TableState recipeAfter;
    const char* ingredientStored;
    const char* contributorStored;
};

TEST_F(RecipeEditTest, ClosingAsksAboutTheIngredientThenTheRecipeAndTheLastAnswerDecides)
{
    // Expectations use the form's own question texts, so a reworded question still matches.
    const QString ingredientQ = TfmCEdit::IngredientQuestion, recipeQ = TfmCEdit::RecipeQuestion;
    using S = TableState;
    // The ingredient question comes first; Cancel keeps that table in Edit, and visibility follows
    // the last answer, so "Cancel then Yes" closes while the ingredient stays in Edit.
    const CloseCase cases[] = {
        {"nothing pending", false, false, {}, {}, true, S::Browse, S::Browse, "Flour", ""},
        {"recipe, Yes", false, true, {Answer::Yes}, {recipeQ}, true, S::Browse, S::Browse, "Flour", "Ann"},
        {"recipe, No", false, true, {Answer::No}, {recipeQ}, true, S::Browse, S::Browse, "Flour", ""},
        {"recipe, Cancel", false, true, {Answer::Cancel}, {recipeQ}, false, S::Browse, S::Edit, "Flour", ""},
        {"ingredient, Yes", true, false, {Answer::Yes}, {ingredientQ}, true, S::Browse, S::Browse, "Rye", ""},
        {"ingredient, No", true, false, {Answer::No}, {ingredientQ}, true, S::Browse, S::Browse, "Flour", ""},
        {"ingredient, Cancel",
         true,
         false,
         {Answer::Cancel},
         {ingredientQ},
         false,
         S::Edit,
         S::Browse,
         "Flour",
         ""},
        {"both, Yes and Yes",
         true,
         true,
         {Answer::Yes, Answer::Yes},
         {ingredientQ, recipeQ},
         true,
         S::Browse,
         S::Browse,
         "Rye",
         "Ann"},
        {"both, No and No",
         true,
         true,
         {Answer::No, Answer::No},
         {ingredientQ, recipeQ},
         true,
         S::Browse,
         S::Browse,
         "Flour",
         ""},
        {"both, Cancel then Yes: the recipe's answer lets it close",
         true,
         true,
         {Answer::Cancel, Answer::Yes},
         {ingredientQ, recipeQ},
         true,
         S::Edit,
         S::Browse,
         "Flour",
         "Ann"},
        {"both, Yes then Cancel: it stays",
         true,
         true,
         {Answer::Yes, Answer::Cancel},
         {ingredientQ, recipeQ},
         false,
         S::Browse,
         S::Edit,
         "Rye",
         ""},
    };
    addRecipe("Bread");
    addIngredient("2", "Cup", "Flour");
    // Every case starts from stored "Flour" and an empty contributor; the restore steps at the end
    // of the loop keep this true.
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        fmCEdit->show();
        if (c.ingredientPending) {
            ingredients()->edit();
            ingredients()->fieldByName("INGRED")->setAsString("Rye");
        }
        if (c.recipePending) {
            // Typing into the contributor box is what puts the recipe into Edit; the assertion
            // stops the case if it does not.
            QTest::keyClicks(fmCEdit->dbeRecContrib, "Ann");
            ASSERT_EQ(recipes()->state(), TableState::Edit);
        }
        // Answers are queued before close, which asks its questions during the call.
        for (Answer a : c.answers)
            dialogs->setNextAnswer(a);
        fmCEdit->close();
        EXPECT_EQ(dialogs->texts(), c.asked);
        for (const MessageRequest& m : dialogs->messages())
            EXPECT_EQ(m.buttons, Button::Yes | Button::No | Button::Cancel);
        EXPECT_EQ(fmCEdit->isVisible(), !c.closes);
        EXPECT_EQ(ingredients()->state(), c.ingredientAfter);
        EXPECT_EQ(recipes()->state(), c.recipeAfter);

        // Cancel drops unposted edits and refresh rereads the record, so only what a Yes posted
        // remains: "Rye" or "Ann", otherwise the originals.
        ingredients()->cancel();
        recipes()->cancel();
        recipes()->refresh();
        EXPECT_EQ(ingredients()->fieldByName("INGRED")->asString(), c.ingredientStored);
        EXPECT_EQ(recipes()->fieldByName("Contrib")->asString(), c.contributorStored);
        // Back to the start for the next case.
        ingredients()->edit();
        ingredients()->fieldByName("INGRED")->setAsString("Flour");
        ingredients()->post();
        recipes()->edit();
        recipes()->fieldByName("Contrib")->clear();
        recipes()->post();
        // Hiding lets the next case's show start from a hidden form.
        fmCEdit->hide();
    }
}

TEST_F(RecipeEditTest, PrintIsASignalForTheReports)
{
    // The Print button only emits printRequested with a report name; the spy catches that single
    // emission and its argument.
    QSignalSpy prints(fmCEdit, &TfmCEdit::printRequested);
    fmCEdit->BitBtn1->setEnabled(true);
    fmCEdit->BitBtn1->click();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.first().at(0).toString(), "RecipieSingle");
}

} // namespace
