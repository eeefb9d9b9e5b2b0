#include "RecipeExporter.h"

#include "MealMasterWriter.h"
#include "base/Error.h"
#include "base/ProgressThrottle.h"
#include "engine/Table.h"
#include "engine/TableReader.h"
#include "kit/RichText.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <numeric>

namespace cookbook {

namespace {

constexpr qsizetype FlushBytes = 256 * 1024;
constexpr qsizetype RecipesPerStretch = 256;

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Puts a recipe's ingredient lines, read in group order, in the order of their numbers, which is the
// order the recipe lists them (and the import numbers them) in.
void inNumberOrder(QVector<ExportIngredient>& ingredients, const QVector<double>& numbers)
{
    if (std::is_sorted(numbers.begin(), numbers.end()))
        return;
    QVector<qsizetype> order(numbers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return numbers[a] < numbers[b]; });
    QVector<ExportIngredient> sorted;
    sorted.reserve(ingredients.size());
    for (qsizetype i : order)
        sorted.append(std::move(ingredients[i]));
    ingredients = std::move(sorted);
}

} // namespace

RecipeExporter::RecipeExporter(const QString& directory, const QString& recipeFile,
                               const QString& ingredientFile)
    : directory_(directory), recipeFile_(recipeFile), ingredientFile_(ingredientFile)
{
}

QVector<qint64> RecipeExporter::recipesToExport(dw::Table& recipes)
{
    QVector<qint64> rows;
    // The marks, whatever the view shows, through a cursor of its own in the view's order.
    {
        dw::Table marked(recipes.definition());
        marked.setDirectory(recipes.directory());
        marked.setTableName(recipes.tableName());
        marked.setIndexName(recipes.currentIndex().name);
        marked.setFilter(QStringLiteral("Tag = TRUE"));
        marked.setFiltered(true);
        marked.open();
        const int count = marked.recordCount();
        rows.reserve(count);
        for (int i = 0; i < count; ++i)
            rows.append(marked.rowIdAt(i));
    }
    if (!rows.isEmpty())
        return rows;
    recipes.checkBrowseMode();
    const int count = recipes.recordCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(recipes.rowIdAt(i));
    return rows;
}

RecipeExporter::Result RecipeExporter::run(const QVector<qint64>& recipeRows, const QString& path)
{
    dw::TableReader recipes(directory_, recipeFile_);
    recipes.setFields({QStringLiteral("RecID"), QStringLiteral("Title"), QStringLiteral("Category"),
                       QStringLiteral("Yeild"), QStringLiteral("Mix")});
    dw::TableReader ingredients(directory_, ingredientFile_);
    ingredients.setFields({QStringLiteral("RecID"), QStringLiteral("Group"), QStringLiteral("QTY"),
                           QStringLiteral("MEASURE"), QStringLiteral("INGRED"), QStringLiteral("IngredNo")});
    ingredients.setMatchFields({QStringLiteral("RecID")});
    // In the key's order (recipe, group, number), which the key's index gives without sorting; the
    // few lines of one recipe are put in number order here.

    QSaveFile file(path);
    auto fail = [&] {
        throw dw::Error(QStringLiteral("Cannot write the recipe file %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    QByteArray out;
    out.reserve(FlushBytes + 64 * 1024);
    auto flush = [&] {
        if (!out.isEmpty() && file.write(out) != out.size())
            fail();
        out.clear();
    };

    Result result;
    MealMasterWriter writer;
    dw::ProgressThrottle throttle;
    const int total = int(recipeRows.size());
    // The recipes go in stretches: the ingredient lines of a whole stretch are read by one statement.
    QVector<ExportRecipe> stretch(RecipesPerStretch);
    QVector<QVector<double>> numbers(RecipesPerStretch);
    QVariantList recipeNumbers;
    QHash<double, qsizetype> byNumber;
    recipes.startRows(recipeRows);
    while (!recipes.atEnd()) {
        qsizetype count = 0;
        recipeNumbers.clear();
        byNumber.clear();
        for (; count < RecipesPerStretch && !recipes.atEnd(); ++count, recipes.next()) {
            ExportRecipe& recipe = stretch[count];
            recipe.title = text(recipes.value(1));
            recipe.categories = text(recipes.value(2));
            recipe.yield = text(recipes.value(3));
            // Directions are formatted text when the recipe editor wrote them, plain when imported.
            recipe.directions = dw::richtext::plainText(QString::fromUtf8(recipes.value(4).toByteArray()));
            recipe.ingredients.clear();
            numbers[count].clear();
            const QVariant number = recipes.value(0);
            // Two recipes of one number (which the key forbids) would share their lines: the first takes
            // them.
            if (!number.isNull() && !byNumber.contains(number.toDouble())) {
                byNumber.insert(number.toDouble(), count);
                recipeNumbers.append(number);
            }
        }
        for (ingredients.startAny(recipeNumbers); !ingredients.atEnd(); ingredients.next()) {
            const qsizetype at = byNumber.value(ingredients.value(0).toDouble(), -1);
            if (at < 0)
                continue;
            stretch[at].ingredients.append({text(ingredients.value(1)), text(ingredients.value(2)),
                                            text(ingredients.value(3)), text(ingredients.value(4))});
            numbers[at].append(ingredients.value(5).toDouble());
        }
        for (qsizetype i = 0; i < count; ++i) {
            inNumberOrder(stretch[i].ingredients, numbers[i]);
            writer.write(stretch[i], out);
            ++result.recipes;
            result.ingredients += stretch[i].ingredients.size();
            if (out.size() >= FlushBytes)
                flush();
        }
        if (progress_ && throttle.due())
            progress_(result.recipes, total);
    }
    out.append(writer.finish());
    flush();
    if (!file.commit())
        fail();
    if (progress_)
        progress_(result.recipes, total);
    return result;
}

} // namespace cookbook
