/*
 * Adds three full recipes, each a tbCbook row followed by its ingredient lines in tbCbooki,
 * written as nested initializers and passed through fromUtf8 and the table's typed setters. The
 * directions are either HTML or plain lines separated by CRLF.
 */
#include "SampleRecipes.h"

#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QVariant>

namespace {

struct Ingredient
{
    const char* group;
    const char* qty;
    const char* measure;
    const char* text;
};

// ingredients is a QList so each recipe's lines can be written inline in the initializer.
struct Recipe
{
    const char* title;
    const char* category;
    const char* yield;
    const char* contributor;
    int prepTime;
    bool marked;
    const char* directions;
    QList<Ingredient> ingredients;
};

// Appends and posts the recipe first, then appends and posts each ingredient line in list order
// while that recipe is the latest tbCbook row; a recipe with an empty list gets no lines.
void addRecipe(TdataMod& data, const Recipe& r)
{
    dw::Table* recipes = data.tbCbook;
    recipes->append();
    recipes->fieldByName(QStringLiteral("Title"))->setAsString(QString::fromUtf8(r.title));
    recipes->fieldByName(QStringLiteral("Category"))->setAsString(QString::fromUtf8(r.category));
    recipes->fieldByName(QStringLiteral("Yeild"))->setAsString(QString::fromUtf8(r.yield));
    recipes->fieldByName(QStringLiteral("Contrib"))->setAsString(QString::fromUtf8(r.contributor));
    recipes->fieldByName(QStringLiteral("PrepTime"))->setAsInteger(r.prepTime);
    recipes->fieldByName(QStringLiteral("Tag"))->setAsBoolean(r.marked);
    recipes->fieldByName(QStringLiteral("Mix"))->setAsString(QString::fromUtf8(r.directions));
    recipes->post();
    dw::Table* lines = data.tbCbooki;
    for (const Ingredient& i : r.ingredients) {
        lines->append();
        // group is dereferenced, so it must point to a string, even an empty one; an empty group
        // stores a null value instead of an empty string, setting ungrouped lines apart from named
        // groups such as TOPPING.
        lines->fieldByName(QStringLiteral("Group"))
            ->setValue(*i.group ? QVariant(QString::fromUtf8(i.group)) : QVariant());
        // Quantities are passed with their leading spaces exactly as the initializers write them.
        lines->fieldByName(QStringLiteral("QTY"))->setAsString(QString::fromUtf8(i.qty));
        lines->fieldByName(QStringLiteral("MEASURE"))->setAsString(QString::fromUtf8(i.measure));
        lines->fieldByName(QStringLiteral("INGRED"))->setAsString(QString::fromUtf8(i.text));
        lines->post();
    }
}

} // namespace

void fillSampleRecipes(TdataMod& data)
{
    // Each recipe's title sorts after the sample book's others, so that each is numbered on from them.
    const Recipe recipes[] = {
        {"Quick Tomato Soup",
         "Soups, Quick",
         "4 servings",
         "Aunt Martha",
         25,
         true,
         "<html><body><p>Heat the tomatoes with the water.</p>"
         "<p>Stir in the <b>butter</b> and salt; simmer for <i>ten minutes</i>.</p>"
         "<p>Top each bowl with a spoonful of cream.</p></body></html>",
         {{"", "   1", "Can", "Tomatoes, crushed"},
          {"", "   1", "Cup", "Water"},
          {"", "   2", "Tablespoon", "Butter"},
          {"", "   1", "Teaspoon", "Salt"},
          {"TOPPING", "   1/2", "Cup", "Cream"}}},
        {"Rhubarb Crumble",
         "Desserts, Fruit",
         "8 servings",
         "Grandma Rose",
         50,
         true,
         "Cut the rhubarb into short pieces and toss with the sugar.\r\n"
         "Rub the butter into the flour and oats until crumbly.\r\n"
         "Bake at 375 F for 40 minutes.\r\n",
         {{"", "   4", "Cup", "Rhubarb, sliced"},
          {"", "   3/4", "Cup", "Sugar"},
          {"CRUMBLE", "   1", "Cup", "Flour"},
          {"CRUMBLE", "   1", "Cup", "Rolled oats"},
          {"CRUMBLE", "   1/2", "Cup", "Butter, cold"}}},
        {"Shepherd's Pie",
         "Main dish, Casseroles",
         "6 servings",
         "Tom",
         90,
         false,
         "Brown the lamb with the onion.\r\nCover with mashed potatoes and bake until golden.\r\n",
         {{"", "   1", "Pound", "Ground lamb"},
          {"", "   1", "Large", "Onion, chopped"},
          {"", "   4", "Medium", "Potatoes"},
          {"", "   2", "Clove", "Garlic"}}},
    };
    // Added in array order, each recipe and its lines before the next recipe.
    for (const Recipe& r : recipes)
        addRecipe(data, r);
    // Leaves the cookbook on its first row.
    data.tbCbook->first();
}
