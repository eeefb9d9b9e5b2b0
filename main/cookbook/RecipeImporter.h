#pragma once

#include <QString>

#include <functional>

namespace dw {
class Field;
class Table;
} // namespace dw

namespace cookbook {

struct ParsedRecipe;

// Appends the recipes of a Meal-Master file to the cook book: each recipe's record to the recipe
// table and its ingredient lines to the ingredient table, numbered on from the highest recipe number
// in the whole cook book. The file is streamed, never held whole, and read twice: once to count its
// lines (the measure of progress) and settle its encoding, once to import.
//
// A recipe is written whole or not at all: the writes run inside transaction scopes of the engine
// that commit many recipes at once, and a recipe that fails is taken out again before its scope
// commits, so every recipe before it stays. The import stops at the first failure.
//
// The recipe table is left in number order, positioned on its first recipe.
class RecipeImporter
{
public:
    struct Result
    {
        int recipes = 0;          // written and committed
        qint64 ingredients = 0;   // of those recipes
        qint64 lineCount = 0;     // lines in the file (first pass)
        qint64 linesRead = 0;     // lines read by the import
        bool completed = false;   // the whole file was read and every recipe written
        qint64 stoppedAtLine = 0; // when not completed: the line where the import stopped
        QString error;            // when not completed: why
    };

    RecipeImporter(dw::Table& recipes, dw::Table& ingredients);

    // Told the file's line count once it is known, before anything is written.
    void setLineCountObserver(std::function<void(qint64)> observer)
    {
        lineCountObserver_ = std::move(observer);
    }
    // Told the lines read so far, at most every few tens of milliseconds and once at the end.
    void setProgressObserver(std::function<void(qint64)> observer)
    {
        progressObserver_ = std::move(observer);
    }
    // Recipes committed per transaction scope.
    void setRecipesPerScope(int recipes) { recipesPerScope_ = recipes; }

    // Imports the file. Throws dw::Error, naming the file, when it cannot be opened or read before
    // anything was written; a later failure ends the import and is told in the result.
    Result run(const QString& path);

    // The highest recipe number in the cook book, whatever filter or master link the table has.
    static double highestRecipeNumber(const dw::Table& recipes);

private:
    void writeRecipe(const ParsedRecipe& recipe, double number);

    dw::Table& recipes_;
    dw::Table& ingredients_;
    dw::Field *recipeId_, *title_, *category_, *yield_, *mix_;
    dw::Field *ingredientRecipe_, *group_, *ingredientNo_, *quantity_, *measure_, *ingredient_;
    bool recipePosted_ = false;
    std::function<void(qint64)> lineCountObserver_;
    std::function<void(qint64)> progressObserver_;
    int recipesPerScope_ = 20000;
};

} // namespace cookbook
