/*
 * Reads the cook book's recipe and ingredient tables back from a program directory into plain row
 * structs that compare with == and print readably in test failures. Each reader opens a fresh
 * Table on the schema definition for that file, walks it from first to eof and copies the named
 * fields. Ingredient rows are then sorted, so two vectors are equal exactly when they hold the
 * same lines, whatever order the file keeps. ingredientsOf narrows those rows to one recipe, and
 * cookbookData and writeFile place and create the input files.
 */
#pragma once

#include "MakeDB.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <ostream>

// What the cook book holds, read through a cursor of its own, for comparing with what a test expects.
namespace dw::test {

// Quotes the text in failure output so that leading and trailing blanks can be seen.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QString cookbookData(const QString& name)
{
    // The folder comes from the COOKBOOK_DATA_DIR macro, and the name is joined without checking
    // that the file exists.
    return QDir(QStringLiteral(COOKBOOK_DATA_DIR)).filePath(name);
}

struct RecipeRow
{
    // Numbers are read with asFloat, so tests that compare them with integers rely on exact whole
    // values.
    double id = 0;
    QString title, category, yield, mix;
    // The defaulted == compares every field in order, which lets whole vectors of rows be compared
    // in one assertion.
    friend bool operator==(const RecipeRow&, const RecipeRow&) = default;
};

struct IngredientRow
{
    double recipe = 0;
    double number = 0;
    QString group, quantity, measure, text;
    friend bool operator==(const IngredientRow&, const IngredientRow&) = default;
};

inline void PrintTo(const RecipeRow& r, std::ostream* out)
{
    *out << "{" << r.id << ", \"" << r.title.toStdString() << "\", \"" << r.category.toStdString() << "\", \""
         << r.yield.toStdString() << "\", \"" << r.mix.toStdString() << "\"}";
}

inline void PrintTo(const IngredientRow& r, std::ostream* out)
{
    *out << "{" << r.recipe << ", " << r.number << ", \"" << r.group.toStdString() << "\", \""
         << r.quantity.toStdString() << "\", \"" << r.measure.toStdString() << "\", \""
         << r.text.toStdString() << "\"}";
}

// Every recipe, by number.
inline QVector<RecipeRow> storedRecipes(const QString& directory)
{
    Table table(schema::table(QStringLiteral("cbook.DB")));
    table.setDirectory(directory);
    // The RecID index makes the walk return recipes in ascending number order, and the ingredient
    // check in the hostile-input test depends on that order.
    table.setIndexFieldNames(QStringLiteral("RecID"));
    table.open();
    QVector<RecipeRow> rows;
    for (table.first(); !table.eof(); table.next())
        rows.append({table.fieldByName("RecID")->asFloat(), table.fieldByName("Title")->asString(),
                     table.fieldByName("Category")->asString(), table.fieldByName("Yeild")->asString(),
                     table.fieldByName("Mix")->asString()});
    return rows;
}

// Every ingredient line, by recipe and then in the order the recipe lists them.
inline QVector<IngredientRow> storedIngredients(const QString& directory)
{
    Table table(schema::table(QStringLiteral("Cbooki.db")));
    table.setDirectory(directory);
    table.open();
    QVector<IngredientRow> rows;
    for (table.first(); !table.eof(); table.next())
        rows.append({table.fieldByName("RecID")->asFloat(), table.fieldByName("IngredNo")->asFloat(),
                     table.fieldByName("Group")->asString(), table.fieldByName("Qty")->asString(),
                     table.fieldByName("Measure")->asString(), table.fieldByName("Ingred")->asString()});
    // The ingredient table is read without an index, so this sort sets the order: for example
    // (2,1), (1,2), (1,1) become (1,1), (1,2), (2,1).
    std::sort(rows.begin(), rows.end(), [](const IngredientRow& a, const IngredientRow& b) {
        return a.recipe != b.recipe ? a.recipe < b.recipe : a.number < b.number;
    });
    return rows;
}

inline QVector<IngredientRow> ingredientsOf(const QVector<IngredientRow>& all, double recipe)
{
    QVector<IngredientRow> out;
    for (const IngredientRow& row : all)
        if (row.recipe == recipe)
            out.append(row);
    return out;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // If the open fails, nothing is written and no error is reported, so a caller then reads a
    // missing file or an earlier one.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace dw::test
