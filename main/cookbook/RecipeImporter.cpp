#include "RecipeImporter.h"

#include "MealMasterFile.h"
#include "MealMasterParser.h"
#include "base/Error.h"
#include "base/ProgressThrottle.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"

#include <optional>

namespace cookbook {

namespace {

// Views of the tables stop following every row while the import writes, and catch up at the end.
class ControlsPaused
{
public:
    ControlsPaused(dw::Table& a, dw::Table& b) : a_(a), b_(b)
    {
        a_.disableControls();
        b_.disableControls();
    }
    ~ControlsPaused()
    {
        b_.enableControls();
        a_.enableControls();
    }
    ControlsPaused(const ControlsPaused&) = delete;
    ControlsPaused& operator=(const ControlsPaused&) = delete;

private:
    dw::Table& a_;
    dw::Table& b_;
};

} // namespace

RecipeImporter::RecipeImporter(dw::Table& recipes, dw::Table& ingredients)
    : recipes_(recipes), ingredients_(ingredients), recipeId_(recipes.fieldByName(QStringLiteral("RecID"))),
      title_(recipes.fieldByName(QStringLiteral("Title"))),
      category_(recipes.fieldByName(QStringLiteral("Category"))),
      yield_(recipes.fieldByName(QStringLiteral("Yeild"))), mix_(recipes.fieldByName(QStringLiteral("Mix"))),
      ingredientRecipe_(ingredients.fieldByName(QStringLiteral("RECID"))),
      group_(ingredients.fieldByName(QStringLiteral("Group"))),
      ingredientNo_(ingredients.fieldByName(QStringLiteral("IngredNo"))),
      quantity_(ingredients.fieldByName(QStringLiteral("QTY"))),
      measure_(ingredients.fieldByName(QStringLiteral("MEASURE"))),
      ingredient_(ingredients.fieldByName(QStringLiteral("INGRED")))
{
}

double RecipeImporter::highestRecipeNumber(const dw::Table& recipes)
{
    // A cursor of its own: the table's filter and the browser's place are none of the numbering's
    // business, and a number already taken must never be handed out.
    dw::Table numbers(recipes.definition());
    numbers.setDirectory(recipes.directory());
    numbers.setTableName(recipes.tableName());
    numbers.setIndexFieldNames(QStringLiteral("RecID"));
    numbers.open();
    numbers.last();
    return numbers.eof() && numbers.bof() ? 0 : numbers.fieldByName(QStringLiteral("RecID"))->asFloat();
}

RecipeImporter::Result RecipeImporter::run(const QString& path)
{
    Result result;
    MealMasterFile file(path);
    result.lineCount = file.countLines();
    file.open();
    if (lineCountObserver_)
        lineCountObserver_(result.lineCount);

    recipes_.checkBrowseMode();
    ingredients_.checkBrowseMode();
    // The recipes in number order, from the first; and both tables read their rows afresh when next
    // looked at, so that rows written meanwhile are simply appended rather than placed one by one.
    recipes_.setIndexFieldNames(QStringLiteral("RecID"));
    recipes_.first();
    ingredients_.setIndexFieldNames(ingredients_.indexFieldNames());
    double number = highestRecipeNumber(recipes_) + 1;

    dw::ProgressThrottle throttle;
    auto progress = [&](qint64 lines) {
        if (progressObserver_ && throttle.due())
            progressObserver_(lines);
    };
    MealMasterParser parser(file);
    parser.setLinesObserver(progress);

    {
        const ControlsPaused paused(recipes_, ingredients_);
        std::optional<dw::TransactionScope> scope;
        int scopeRecipes = 0;
        qint64 scopeIngredients = 0;
        qint64 scopeFirstLine = 0;
        auto stop = [&](qint64 line, const QString& error) {
            result.stoppedAtLine = line;
            result.error = error;
        };
        ParsedRecipe recipe;
        for (;;) {
            bool found = false;
            try {
                found = parser.next(recipe);
            } catch (const dw::Error& e) {
                stop(parser.linesRead() + 1, e.message());
                break;
            }
            if (!found) {
                result.completed = true;
                break;
            }
            if (recipe.tooLarge) {
                stop(recipe.titleLine,
                     QStringLiteral("The recipe at line %1 of the file is too large to import: it has more "
                                    "than %2 ingredients or %3 characters of directions.")
                         .arg(recipe.titleLine)
                         .arg(MealMasterParser::MaxIngredients)
                         .arg(MealMasterParser::MaxDirectionChars));
                break;
            }
            if (!scope) {
                scope.emplace(QList<dw::Table*>{&recipes_, &ingredients_});
                scopeFirstLine = recipe.titleLine;
            }
            try {
                writeRecipe(recipe, number);
            } catch (const dw::Error& e) {
                stop(recipe.titleLine, e.message());
                try {
                    // Whatever of the recipe was written goes again; its ingredient lines go with it.
                    if (ingredients_.isEditing())
                        ingredients_.cancel();
                    if (recipes_.state() == dw::TableState::Insert)
                        recipes_.cancel();
                    else if (recipePosted_)
                        recipes_.deleteRecord();
                } catch (const dw::Error&) {
                    // The scope's rollback takes the recipes since it began with it.
                    scope.reset();
                    result.stoppedAtLine = scopeFirstLine;
                }
                break;
            }
            ++scopeRecipes;
            scopeIngredients += recipe.ingredients.size();
            number += 1;
            if (scopeRecipes < recipesPerScope_)
                continue;
            try {
                scope->commit();
            } catch (const dw::Error& e) {
                scope.reset();
                stop(scopeFirstLine, e.message());
                result.completed = false;
                break;
            }
            scope.reset();
            result.recipes += scopeRecipes;
            result.ingredients += scopeIngredients;
            scopeRecipes = 0;
            scopeIngredients = 0;
        }
        if (scope) {
            try {
                scope->commit();
                result.recipes += scopeRecipes;
                result.ingredients += scopeIngredients;
            } catch (const dw::Error& e) {
                if (result.error.isEmpty())
                    result.error = e.message();
                result.stoppedAtLine = scopeFirstLine;
                result.completed = false;
            }
            scope.reset();
        }
    }
    file.close();
    result.linesRead = parser.linesRead();
    if (progressObserver_)
        progressObserver_(result.linesRead);

    recipes_.refresh();
    recipes_.first();
    ingredients_.refresh();
    return result;
}

void RecipeImporter::writeRecipe(const ParsedRecipe& recipe, double number)
{
    recipePosted_ = false;
    recipes_.append();
    recipeId_->setAsFloat(number);
    title_->setAsString(recipe.title);
    category_->setAsString(recipe.categories);
    yield_->setAsString(recipe.yield);
    mix_->setAsString(recipe.directions);
    recipes_.post();
    recipePosted_ = true;
    int ingredientNo = 0;
    for (const ParsedIngredient& ingredient : recipe.ingredients) {
        ingredients_.append();
        ingredientRecipe_->setAsFloat(number);
        group_->setAsString(ingredient.group);
        ingredientNo_->setAsFloat(++ingredientNo);
        quantity_->setAsString(ingredient.quantity);
        measure_->setAsString(ingredient.measure);
        ingredient_->setAsString(ingredient.text);
        ingredients_.post();
    }
}

} // namespace cookbook
