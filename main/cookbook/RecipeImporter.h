#pragma once

#include <QString>

#include <functional>

namespace dw {
class Table;
}

namespace cookbook {

struct ParsedRecipe;

// Appends the recipes of a Meal-Master file to the cook book: each recipe's record to the recipe
// table and its ingredient lines to the ingredient table, numbered on from the highest recipe number
// in the whole cook book. The file is streamed, never held whole, and read twice: once to count its
// lines (the measure of progress) and settle its encoding, once to import.
//
// Threading: both passes and the parse run on a reading thread of their own (RecipeProducer), which
// touches only the file; everything else (the engine, the transaction scopes and every observer) stays
// on the calling thread, which takes the parsed recipes in bounded batches. The line count is known
// before anything is written; a read error ends the import as any other failure does (or throws, when
// nothing was written yet); the reading thread is joined before run() returns or throws.
//
// A recipe is written whole or not at all: its record and its ingredient lines are written inside one
// transaction scope of the engine over both table files, which commits many recipes at once; a recipe
// that fails is taken out again (its ingredient lines go with it) before the scope commits, so every
// recipe before it stays. The import stops at the first failure.
//
// The rows are appended in bulk (the engine's BulkAppend) through cursors of the importer's own on the
// two table files: they follow no view and run no numbering hooks, since every number is set here; the
// engine still refuses a key that is taken and never hands out a row id twice. The cook book's own tables
// (the data module's) read their rows afresh at the end; the recipe table is left in number order, on its
// first recipe.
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
    // Runs before each row is written, with the cursor it goes through (a test's way of making a write
    // fail).
    void setBeforePost(std::function<void(dw::Table&)> hook) { beforePost_ = std::move(hook); }

    // Imports the file. Throws dw::Error, naming the file, when it cannot be opened or read before
    // anything was written; a later failure ends the import and is told in the result.
    Result run(const QString& path);

    // The highest recipe number in the cook book, whatever filter or master link the table has.
    static double highestRecipeNumber(const dw::Table& recipes);

private:
    struct Writer;

    dw::Table& recipes_;
    dw::Table& ingredients_;
    std::function<void(qint64)> lineCountObserver_;
    std::function<void(qint64)> progressObserver_;
    std::function<void(dw::Table&)> beforePost_;
    int recipesPerScope_ = 20000;
};

} // namespace cookbook
