/*
 * Tests CategoryList's splitting of a stored category text into items and its collecting of items
 * into one sorted list. The split cases set out the rule: commas and white space separate items, a
 * double quote groups a phrase and a doubled quote inside it stands for one, an unclosed quote
 * runs to the end, and a NUL ends the text. The list cases show that items match without regard to
 * case and keep their first spelling.
 */
#include "CategoryList.h"

#include <gtest/gtest.h>

namespace {

TEST(CategoryListTest, SplitsAsTheListRuleSays)
{
    const struct
    {
        QString value;
        QStringList items;
    } cases[] = {
        {"Soups, Main dish", {"Soups", "Main", "dish"}},
        {"soups", {"soups"}},
        {"", {}},
        {"   \t ", {}},
        {"  Breads", {"Breads"}},
        {"a,,b", {"a", "", "b"}},
        {"a , , b", {"a", "", "b"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
        {"Pies\tTarts\nCakes", {"Pies", "Tarts", "Cakes"}},
        {"\"Main dish\", Soups", {"Main dish", "Soups"}},
        {"\"Mom's \"\"best\"\" pies\",Cakes", {"Mom's \"best\" pies", "Cakes"}},
        {"\"\"\"\"", {"\""}},
        {"\"\",x", {"", "x"}},
        {"\"open quote, never closed", {"open quote, never closed"}},
        {"\"quoted\"tail", {"quoted", "tail"}},
        {QString("ab") + QChar(0) + "cd", {"ab"}},
        {"Caf\u00e9 \u00c9t\u00e9", {"Caf\u00e9", "\u00c9t\u00e9"}},
    };
    // Each failure prints its input, so the case that broke is known among the many.
    for (const auto& c : cases)
        EXPECT_EQ(CategoryList::split(c.value), c.items) << c.value.toStdString();
}

TEST(CategoryListTest, KeepsItemsSortedAndTheFirstSpellingOfEach)
{
    CategoryList list;
    list.addAll(CategoryList::split("Soups, Main dish"));
    // "soups" and later "MAIN" are the same items as "Soups" and "Main", so the first spellings
    // stay; the result is sorted without regard to case, "dish" before "Main".
    list.addAll(CategoryList::split("soups"));
    list.addAll(CategoryList::split("MAIN,Appetizers,dish"));
    EXPECT_EQ(list.items(), (QStringList{"Appetizers", "dish", "Main", "Soups"}));

    // Accented letters sort beside their plain forms, not after the whole alphabet.
    CategoryList accented;
    // "Éclairs" and "éCLAIRS" are one item, and the first of them is kept.
    accented.addAll({"Zucchini", "\u00c9clairs", "eggs", "apples", "\u00e9CLAIRS", "Crepes"});
    EXPECT_EQ(accented.items(), (QStringList{"apples", "Crepes", "\u00c9clairs", "eggs", "Zucchini"}));

    CategoryList withEmpty;
    withEmpty.addAll(CategoryList::split("b,,a,,"));
    // The empty items of "b,,a,," collapse into one, which sorts before every letter.
    EXPECT_EQ(withEmpty.items(), (QStringList{"", "a", "b"}));
}

} // namespace
