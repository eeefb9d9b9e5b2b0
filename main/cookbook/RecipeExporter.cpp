#include "RecipeExporter.h"

#include "MealMasterWriter.h"
#include "base/Error.h"
#include "base/ProgressThrottle.h"
#include "engine/Table.h"
#include "engine/TableReader.h"
#include "kit/RichText.h"

#include <QDir>
#include <QSaveFile>

namespace cookbook {

namespace {

constexpr qsizetype FlushBytes = 256 * 1024;

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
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
    ingredients.setFields({QStringLiteral("Group"), QStringLiteral("QTY"), QStringLiteral("MEASURE"),
                           QStringLiteral("INGRED")});
    ingredients.setMatchFields({QStringLiteral("RecID")});
    ingredients.setOrder({{QStringLiteral("IngredNo")}});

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
    ExportRecipe recipe;
    dw::ProgressThrottle throttle;
    const int total = int(recipeRows.size());
    for (recipes.startRows(recipeRows); !recipes.atEnd(); recipes.next()) {
        recipe.title = text(recipes.value(1));
        recipe.categories = text(recipes.value(2));
        recipe.yield = text(recipes.value(3));
        // Directions are formatted text when the recipe editor wrote them, plain when imported.
        recipe.directions = dw::richtext::plainText(QString::fromUtf8(recipes.value(4).toByteArray()));
        recipe.ingredients.clear();
        const QVariant number = recipes.value(0);
        if (!number.isNull()) {
            for (ingredients.start({number}); !ingredients.atEnd(); ingredients.next())
                recipe.ingredients.append({text(ingredients.value(0)), text(ingredients.value(1)),
                                           text(ingredients.value(2)), text(ingredients.value(3))});
        }
        writer.write(recipe, out);
        ++result.recipes;
        result.ingredients += recipe.ingredients.size();
        if (out.size() >= FlushBytes)
            flush();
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
