#include "RecipeImporter.h"

#include "MealMasterParser.h"
#include "RecipeProducer.h"
#include "base/Error.h"
#include "base/ProgressThrottle.h"
#include "engine/BulkAppend.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace cookbook {

namespace {

constexpr int RecipeCacheKib = 32 * 1024;
constexpr int IngredientCacheKib = 4 * 1024;

std::unique_ptr<dw::Table> cursorOn(const dw::Table& table)
{
    auto cursor = std::make_unique<dw::Table>(table.definition());
    cursor->setDirectory(table.directory());
    cursor->setTableName(table.tableName());
    return cursor;
}

} // namespace

// Writes one recipe through the importer's own cursors.
struct RecipeImporter::Writer
{
    Writer(const dw::Table& recipeTable, const dw::Table& ingredientTable)
        : recipes(cursorOn(recipeTable)), ingredients(cursorOn(ingredientTable))
    {
        // The recipes' three indexes take every title and category at a random place: with the
        // default page cache a big book's index pages are read again for almost every recipe.
        recipes->setCacheSize(RecipeCacheKib);
        ingredients->setCacheSize(IngredientCacheKib);
        recipes->open();
        ingredients->open();
        recipeId = recipes->fieldByName(QStringLiteral("RecID"));
        title = recipes->fieldByName(QStringLiteral("Title"));
        category = recipes->fieldByName(QStringLiteral("Category"));
        yield = recipes->fieldByName(QStringLiteral("Yeild"));
        mix = recipes->fieldByName(QStringLiteral("Mix"));
        ingredientRecipe = ingredients->fieldByName(QStringLiteral("RECID"));
        group = ingredients->fieldByName(QStringLiteral("Group"));
        ingredientNo = ingredients->fieldByName(QStringLiteral("IngredNo"));
        quantity = ingredients->fieldByName(QStringLiteral("QTY"));
        measure = ingredients->fieldByName(QStringLiteral("MEASURE"));
        text = ingredients->fieldByName(QStringLiteral("INGRED"));
    }

    // The appenders live while a transaction scope over the two cursors is open.
    void begin()
    {
        recipeRows.emplace(*recipes);
        ingredientRows.emplace(*ingredients);
    }
    void end()
    {
        ingredientRows.reset();
        recipeRows.reset();
    }

    void write(const ParsedRecipe& recipe, const RecipeProducer::EncodedRecipe& texts, double number,
               const std::function<void(dw::Table&)>& beforePost)
    {
        recipeRow = 0;
        written.clear();
        if (beforePost)
            beforePost(*recipes);
        recipeRows->setValue(recipeId, number);
        recipeRows->setText(title, texts.title);
        recipeRows->setText(category, texts.categories);
        recipeRows->setText(yield, texts.yield);
        recipeRows->setText(mix, texts.directions);
        recipeRow = recipeRows->post();
        int no = 0;
        for (qsizetype i = 0; i < recipe.ingredients.size(); ++i) {
            const ParsedIngredient& ingredient = recipe.ingredients[i];
            const RecipeProducer::EncodedRecipe::Ingredient& encoded = texts.ingredients[std::size_t(i)];
            if (beforePost)
                beforePost(*ingredients);
            ingredientRows->setValue(ingredientRecipe, number);
            ingredientRows->setValue(group, ingredient.group);
            ingredientRows->setValue(ingredientNo, double(++no));
            ingredientRows->setText(quantity, encoded.quantity);
            ingredientRows->setText(measure, encoded.measure);
            ingredientRows->setText(text, encoded.text);
            written.append(ingredientRows->post());
        }
    }

    // Takes out exactly the rows a failed write left of its recipe, in the same transaction; rows that
    // were there before keep their place, whatever recipe number they carry. Throws when that fails.
    void takeOut()
    {
        for (qint64 row : written)
            if (ingredients->gotoRowId(row))
                ingredients->deleteRecord();
        if (recipeRow && recipes->gotoRowId(recipeRow))
            recipes->deleteRecord();
    }

    std::unique_ptr<dw::Table> recipes, ingredients;
    std::optional<dw::BulkAppend> recipeRows, ingredientRows;
    dw::Field *recipeId, *title, *category, *yield, *mix;
    dw::Field *ingredientRecipe, *group, *ingredientNo, *quantity, *measure, *text;
    qint64 recipeRow = 0;  // the record of the recipe being written, once written
    QList<qint64> written; // its ingredient rows
};

RecipeImporter::RecipeImporter(dw::Table& recipes, dw::Table& ingredients)
    : recipes_(recipes), ingredients_(ingredients)
{
}

double RecipeImporter::highestRecipeNumber(const dw::Table& recipes)
{
    // A cursor of its own: the table's filter and the browser's place are none of the numbering's
    // business, and a number already taken must never be handed out.
    const std::unique_ptr<dw::Table> numbers = cursorOn(recipes);
    numbers->setIndexFieldNames(QStringLiteral("RecID"));
    numbers->open();
    numbers->last();
    return numbers->bof() ? 0 : numbers->fieldByName(QStringLiteral("RecID"))->asFloat();
}

RecipeImporter::Result RecipeImporter::run(const QString& path)
{
    Result result;
    // Declared before the writer's scope, so that it is joined after the scope is settled, whatever
    // leaves this function.
    RecipeProducer producer(path);
    RecipeProducer::Batch batch = producer.take();
    if (batch.exception)
        std::rethrow_exception(batch.exception);
    if (batch.startFailed || batch.lineCount < 0)
        throw dw::Error(batch.error);
    result.lineCount = batch.lineCount;

    // The cook book's tables: a row being edited is settled first, and the recipes go in number order.
    recipes_.checkBrowseMode();
    ingredients_.checkBrowseMode();
    recipes_.setIndexFieldNames(QStringLiteral("RecID"));
    recipes_.first();

    Writer writer(recipes_, ingredients_);
    double number = highestRecipeNumber(recipes_) + 1;
    if (lineCountObserver_)
        lineCountObserver_(result.lineCount);

    dw::ProgressThrottle throttle;
    std::optional<dw::TransactionScope> scope;
    int scopeRecipes = 0;
    qint64 scopeIngredients = 0;
    qint64 scopeFirstLine = 0;
    auto stop = [&](qint64 line, const QString& error) {
        result.stoppedAtLine = line;
        result.error = error;
    };
    auto commit = [&] {
        writer.end();
        try {
            scope->commit();
            result.recipes += scopeRecipes;
            result.ingredients += scopeIngredients;
        } catch (const dw::Error& e) {
            // The scope's rollback takes the recipes since it began.
            stop(scopeFirstLine, result.error.isEmpty() ? e.message() : result.error);
            result.completed = false;
        }
        scope.reset();
        scopeRecipes = 0;
        scopeIngredients = 0;
    };

    // Writes one recipe; false when the import stops there.
    auto write = [&](const ParsedRecipe& recipe, const RecipeProducer::EncodedRecipe& texts) {
        if (recipe.tooLarge) {
            stop(recipe.titleLine,
                 QStringLiteral("The recipe at line %1 of the file is too large to import: it "
                                "has more than %2 ingredients or %3 characters of directions.")
                     .arg(recipe.titleLine)
                     .arg(MealMasterParser::MaxIngredients)
                     .arg(MealMasterParser::MaxDirectionChars));
            return false;
        }
        if (!scope) {
            scope.emplace(QList<dw::Table*>{writer.recipes.get(), writer.ingredients.get()});
            writer.begin();
            scopeFirstLine = recipe.titleLine;
        }
        try {
            writer.write(recipe, texts, number, beforePost_);
        } catch (const dw::Error& e) {
            stop(recipe.titleLine, e.message());
            try {
                writer.takeOut();
            } catch (const dw::Error&) {
                writer.end();
                scope.reset();
                result.stoppedAtLine = scopeFirstLine;
            }
            return false;
        }
        ++scopeRecipes;
        scopeIngredients += recipe.ingredients.size();
        number += 1;
        if (scopeRecipes >= recipesPerScope_) {
            commit();
            if (!result.error.isEmpty())
                return false;
        }
        return true;
    };

    bool going = true;
    while (going) {
        for (std::size_t i = 0; going && i < batch.recipes.size(); ++i) {
            result.linesRead = batch.linesAfter[i];
            going = write(batch.recipes[i], batch.encoded[i]);
            if (progressObserver_ && throttle.due())
                progressObserver_(result.linesRead);
        }
        if (!going)
            break;
        if (batch.last) {
            if (batch.exception)
                std::rethrow_exception(batch.exception);
            result.linesRead = std::max(result.linesRead, batch.linesRead);
            if (batch.error.isEmpty())
                result.completed = true;
            else
                stop(batch.errorLine > 0 ? batch.errorLine : result.linesRead + 1, batch.error);
            break;
        }
        producer.giveBack(std::move(batch));
        batch = producer.take();
    }
    if (scope)
        commit();
    if (progressObserver_)
        progressObserver_(result.linesRead);

    // The cook book's tables show what was written: the recipes read their rows afresh when next looked
    // at (not all of them now, which would cost the more the bigger the book), from the first in number
    // order; the ingredients are those of that recipe.
    recipes_.setIndexFieldNames(QStringLiteral("RecID"));
    recipes_.first();
    ingredients_.refresh();
    return result;
}

} // namespace cookbook
