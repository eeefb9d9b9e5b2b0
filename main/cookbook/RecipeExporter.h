#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace dw {
class Table;
}

namespace cookbook {

// Writes recipes of the cook book, with their ingredient lines, as a Meal-Master file that the
// import reads back (MealMasterWriter). The recipes are read from the table files in batches and
// each recipe's ingredients by its number, never the whole book at once; the file is written to a
// temporary file beside the target and renamed over it only when complete, so a failed export
// leaves no half file and an earlier file of that name as it was.
class RecipeExporter
{
public:
    struct Result
    {
        int recipes = 0;
        qint64 ingredients = 0; // of those recipes
    };

    // Reads the recipe table `recipeFile` and the ingredient table `ingredientFile` in `directory`.
    RecipeExporter(const QString& directory, const QString& recipeFile, const QString& ingredientFile);

    // The recipes an export takes from the recipe browser's table: the marked recipes of the whole
    // cook book, or when none is marked the recipes of its view (filter, category box and all), both in
    // the view's order. Row identities of the recipe table's file.
    static QVector<qint64> recipesToExport(dw::Table& recipes);

    // Told the recipes written so far and the number to write, at most every few tens of milliseconds
    // and once at the end.
    void setProgressObserver(std::function<void(int, int)> observer) { progress_ = std::move(observer); }

    // Writes the recipes with these row identities, in this order (a recipe deleted meanwhile is left
    // out), to `path`. Throws dw::Error naming the file when it cannot be written.
    Result run(const QVector<qint64>& recipeRows, const QString& path);

private:
    QString directory_;
    QString recipeFile_;
    QString ingredientFile_;
    std::function<void(int, int)> progress_;
};

} // namespace cookbook
