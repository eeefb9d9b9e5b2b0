/*
 * Tests the Meal-Master export against the import. Recipes are written with MealMasterWriter or
 * RecipeExporter and then read back through the MealMasterFile and MealMasterParser that the
 * import uses, so each test checks that what goes out can come back in. readBack writes bytes to a
 * temporary file and collects recipes from the parser; written joins the writer's output for each
 * recipe and its finishing text; oneBack does both for a single recipe. Table-driven tests cover
 * ingredient columns, unit codes, sections, directions, header fields and encoding, and
 * RecipeSelectionTest checks which recipes of the cook book are exported and in what order.
 */
#include "CookbookRows.h"
#include "ErrorText.h"
#include "MealMasterFile.h"
#include "MealMasterParser.h"
#include "MealMasterWriter.h"
#include "RecipeExporter.h"
#include "RecipeImporter.h"
#include "TempProgramDir.h"
#include "base/Error.h"
#include "dmDwell.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace dw;
using namespace dw::test;
using cookbook::ExportIngredient;
using cookbook::ExportRecipe;
using cookbook::MealMasterWriter;
using cookbook::ParsedIngredient;
using cookbook::ParsedRecipe;
using cookbook::RecipeExporter;

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QVector<qint64> allRecipes(TdataMod& data)
{
    // Which recipes are exported depends on the table's current state: the marks on its recipes
    // and its filter both count, as RecipeSelectionTest shows.
    return RecipeExporter::recipesToExport(*data.tbCbook);
}

RecipeExporter exporterOf(const TempProgramDir& program)
{
    // The exporter receives the directory and the two table file names, not the data module's open
    // tables.
    return RecipeExporter(program.path(), QStringLiteral("cbook.DB"), QStringLiteral("Cbooki.db"));
}

// The recipes a file of these bytes gives the import's parser.
QVector<ParsedRecipe> readBack(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("back.mmf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    cookbook::MealMasterFile source(path);
    // countLines is called before open, and the parser is then built on the opened file.
    source.countLines();
    source.open();
    cookbook::MealMasterParser parser(source);
    QVector<ParsedRecipe> recipes;
    ParsedRecipe recipe;
    // Recipes are taken until next returns false.
    while (parser.next(recipe))
        recipes.append(recipe);
    return recipes;
}

QByteArray written(const QVector<ExportRecipe>& recipes)
{
    MealMasterWriter writer;
    QByteArray out;
    for (const ExportRecipe& recipe : recipes)
        writer.write(recipe, out);
    // finish adds what the writer closes the output with after the last recipe. As the UTF-8 test
    // shows, that can include an extra byte.
    return out + writer.finish();
}

ParsedRecipe oneBack(const ExportRecipe& recipe)
{
    const QVector<ParsedRecipe> back = readBack(written({recipe}));
    // value(0) gives a default recipe when nothing was read, so later checks fail instead of
    // reading past the end.
    EXPECT_EQ(back.size(), 1);
    return back.value(0);
}

// A file imported into an empty cook book, exported, and the export imported into another empty cook
// book gives the same recipes: titles, categories, yields, ingredients with their sections, and
// directions, accented text included.
TEST(MealMasterExportTest, ExportingImportedRecipesAndImportingThemAgainGivesTheSameRecipes)
{
    TempProgramDir first;
    TdataMod& firstData = first.openDataModule();
    cookbook::RecipeImporter(*firstData.tbCbook, *firstData.tbCbooki)
        .run(cookbookData("export_roundtrip.mmf"));
    const QVector<RecipeRow> recipes = storedRecipes(first.path());
    const QVector<IngredientRow> ingredients = storedIngredients(first.path());
    ASSERT_EQ(recipes.size(), 2);
    // The fixture has two recipes with 15 ingredient lines between them.
    ASSERT_EQ(ingredients.size(), 15);
    // What the fixture holds, as the import reads it: the accents Windows-1252 has stay as they are.
    EXPECT_EQ(recipes[0].title, "Crème Brûlée À L'Orange");
    EXPECT_EQ(recipes[0].category, "Desserts, Français");
    EXPECT_EQ(recipes[1].yield, "4");
    // Imported quantities keep their right-aligned column: "2" is padded to 10 characters with
    // nine blanks.
    EXPECT_EQ(ingredients[0], (IngredientRow{1, 1, "", "         2", "Cup", "Crème fraîche"}));
    EXPECT_EQ(ingredients[5].text, "Salt; a pinch of fleur de sel from Guérande is even better");
    EXPECT_EQ(ingredients[8],
              (IngredientRow{1, 9, "FOR THE GARNISH", "         6", "", "Mint leaves, for garnish"}));

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("export.mmf"));
    // No recipe is marked and no filter is set, so both recipes are exported.
    const RecipeExporter::Result result = exporterOf(first).run(allRecipes(firstData), path);
    EXPECT_EQ(result.recipes, 2);
    EXPECT_EQ(result.ingredients, 15);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The accented letters must appear as single bytes in the file, as Windows-1252 writes them.
    EXPECT_TRUE(bytes.contains("Cr\xE8me fra\xEE"
                               "che"))
        << "Windows-1252, not UTF-8";
    // Each recipe opens with this header line, and lines end with CRLF.
    EXPECT_TRUE(bytes.startsWith("MMMMM----- Recipe via Meal-Master\r\n"));

    TempProgramDir second;
    TdataMod& secondData = second.openDataModule();
    const cookbook::RecipeImporter::Result again =
        cookbook::RecipeImporter(*secondData.tbCbook, *secondData.tbCbooki).run(path);
    EXPECT_TRUE(again.completed) << again.error.toStdString();
    // Whole rows are compared, RecID and IngredNo included, so the second import must number
    // recipes and lines exactly as the first one did.
    EXPECT_EQ(storedRecipes(second.path()), recipes);
    EXPECT_EQ(storedIngredients(second.path()), ingredients);
}

struct IngredientCase
{
    // A short label for the case that appears in failure messages.
    const char* what;
    ExportIngredient stored;
    ParsedIngredient readBack;
};

// What one ingredient line reads back as, alone in its recipe.
TEST(MealMasterExportTest, EachIngredientReadsBackAsItWasOrWithWhatTheColumnsCannotHoldInItsText)
{
    const QString long80 = QStringLiteral("Chicken breasts, boned, skinned and cut into strips of one "
                                          "finger's width each");
    // Each case pairs a stored ingredient with what the parser gives back. Quantities are set
    // right-aligned in 10 columns. A unit name with a code comes back in the table's spelling. A
    // unit without a code, or a quantity in words, moves into the text. A fraction outside the
    // code page comes back in a written form.
    const IngredientCase cases[] = {
        {"imported quantity", {"", "       1/2", "Cup", "Milk"}, {"", "       1/2", "Cup", "Milk"}},
        {"quantity left in its columns", {"", "   1", "Can", "Beans"}, {"", "   1", "Can", "Beans"}},
        {"typed quantity set flush right",
         {"", "1/2", "Teaspoon", "Salt"},
         {"", "       1/2", "Teaspoon", "Salt"}},
        {"unit name in another case", {"", "2", "cup", "Flour"}, {"", "         2", "Cup", "Flour"}},
        {"code outside the table", {"", "2", "C", "Flour"}, {"", "         2", "C", "Flour"}},
        {"unit without a code", {"", "2", "Clove", "Garlic"}, {"", "         2", "", "Clove Garlic"}},
        {"quantity in words", {"", "a few", "", "Sprigs of thyme"}, {"", "", "", "a few Sprigs of thyme"}},
        {"only a unit", {"", "", "Pinch", ""}, {"", "", "Pinch", ""}},
        {"text of 80 characters", {"", "1", "Pound", long80}, {"", "         1", "Pound", long80}},
        {"fraction outside the code page", {"", "\u2153", "Cup", "Oil"}, {"", "       1/3", "Cup", "Oil"}},
        {"gram's one-letter code", {"", "500", "Gram", "Flour"}, {"", "       500", "Gram", "Flour"}},
        {"leading blanks of the text", {"", "1", "", "  indented"}, {"", "         1", "", "  indented"}},
    };
    for (const IngredientCase& c : cases) {
        ExportRecipe recipe;
        recipe.title = QStringLiteral("Test");
        recipe.ingredients = {c.stored};
        // The same directions follow the single ingredient in every case and must read back
        // unchanged, so the ingredient line cannot spill into them.
        recipe.directions = QStringLiteral("Mix.\r\n");
        const ParsedRecipe back = oneBack(recipe);
        ASSERT_EQ(back.ingredients.size(), 1) << c.what;
        EXPECT_EQ(back.ingredients[0].group, c.readBack.group) << c.what;
        EXPECT_EQ(back.ingredients[0].quantity, c.readBack.quantity) << c.what;
        EXPECT_EQ(back.ingredients[0].measure, c.readBack.measure) << c.what;
        EXPECT_EQ(back.ingredients[0].text, c.readBack.text) << c.what;
        EXPECT_EQ(back.directions, "Mix.\r\n") << c.what;
    }
}

TEST(MealMasterExportTest, EveryUnitOfTheImportsTableReadsBackAsItself)
{
    // 32 unit names; each is written as its code and must parse back to the same full name, in the
    // same order.
    const char* units[] = {"Small",       "Medium",
                           "Large",       "Can",
                           "Package",     "Pinch",
                           "Drop",        "Dash",
                           "Carton",      "Bunch",
                           "Slice",       "Each",
                           "Teaspoon",    "Tablespoon",
                           "Fluid Ounce", "Pint",
                           "Quart",       "Gallon",
                           "Ounce",       "Pound",
                           "Milliliter",  "Cubic Centimeter",
                           "Centiliter",  "Deciliter",
                           "Milligram",   "Centigram",
                           "Decigram",    "Gram",
                           "Kilogram",    "Cup",
                           "Per Serving", "Liter"};
    ExportRecipe recipe;
    for (const char* unit : units)
        recipe.ingredients.append({"", "1", QString::fromLatin1(unit), QStringLiteral("Thing")});
    const ParsedRecipe back = oneBack(recipe);
    ASSERT_EQ(back.ingredients.size(), qsizetype(std::size(units)));
    for (qsizetype i = 0; i < back.ingredients.size(); ++i)
        EXPECT_EQ(back.ingredients[i].measure, QString::fromLatin1(units[i]));
    // Gram and Teaspoon have codes, while Clove has none, so unitCode returns an empty string for
    // it.
    EXPECT_EQ(MealMasterWriter::unitCode("Gram"), "g");
    EXPECT_EQ(MealMasterWriter::unitCode("Teaspoon"), "ts");
    EXPECT_EQ(MealMasterWriter::unitCode("Clove"), "");
}

TEST(MealMasterExportTest, ShortIngredientsShareALineAndSectionsGetTheirHeadings)
{
    ExportRecipe recipe;
    recipe.title = QStringLiteral("Pie");
    recipe.ingredients = {{"", "1", "Cup", "Flour"},
                          {"", "2", "Tablespoon", "Butter"},
                          {"", "1", "", "An ingredient whose text is longer than the left half"},
                          {"FILLING", "3", "Each", "Apples"},
                          {"", "1", "Pinch", "Salt, added after the filling"}};
    // recipeLines gives the recipe's lines without their line ends, so single lines can be checked
    // against exact text.
    const QStringList lines = MealMasterWriter::recipeLines(recipe);
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"MMMMM----- Recipe via Meal-Master", "", "      Title: Pie",
                                            " Categories: ", "      Yield: ", ""}));
    // Two ingredients short enough to fit share one line: the left one, 16 characters here, is
    // padded to 41, and the right one follows.
    EXPECT_EQ(lines[6], QString("      1 c  Flour").leftJustified(41) + "      2 tb Butter");
    // An ingredient whose text is longer than the left half takes a line of its own.
    EXPECT_EQ(lines[7], "      1    An ingredient whose text is longer than the left half");
    // A change of group starts a heading line that begins with MMMMM----- and carries the group's
    // name.
    EXPECT_TRUE(lines[9].startsWith("MMMMM-----") && lines[9].contains("-FILLING-"))
        << lines[9].toStdString();
    EXPECT_EQ(lines[10], "      3 ea Apples");
    // Back to the unnamed section: a heading without a name.
    EXPECT_EQ(QString(lines[12]).remove('-'), "MMMMM");
    // The recipe ends with a line that is only MMMMM.
    EXPECT_EQ(lines.last(), "MMMMM");

    const ParsedRecipe back = oneBack(recipe);
    ASSERT_EQ(back.ingredients.size(), 5);
    EXPECT_EQ(back.ingredients[3].group, "FILLING");
    EXPECT_EQ(back.ingredients[4].group, "");
    EXPECT_EQ(back.ingredients[4].text, "Salt, added after the filling");
}

TEST(MealMasterExportTest, DirectionsReadBackLineForLineWhateverTheyBeginWith)
{
    // The cases are direction lines that look like an end or section line, leading empty lines and
    // blanks, a last line without a break, trailing empty lines, and no directions at all.
    const QString directions[] = {
        QStringLiteral("----- this line is no end line\r\nMMMMM nor this\r\n"),
        QStringLiteral(
            "\r\n\r\nTwo empty lines first,\r\n   three blanks kept, and a last line without a break"),
        QStringLiteral("x\r\n\r\n"),
        QString(),
    };
    for (const QString& text : directions) {
        ExportRecipe recipe;
        recipe.title = QStringLiteral("Steps");
        recipe.ingredients = {{"", "1", "Each", "Egg"}};
        recipe.directions = text;
        const ParsedRecipe back = oneBack(recipe);
        QString expected = text;
        // Each direction line comes back with CRLF, so a last line without one gains it, and empty
        // directions stay empty.
        if (!expected.isEmpty() && !expected.endsWith("\r\n"))
            expected += "\r\n";
        EXPECT_EQ(back.directions, expected) << text.toStdString();
        EXPECT_EQ(back.ingredients.size(), 1) << text.toStdString();
    }
}

TEST(MealMasterExportTest, HeaderValuesReadBackIncludingAYieldThatSaysServings)
{
    ExportRecipe recipe;
    recipe.title = QStringLiteral("Tarte Tatin");
    recipe.categories = QStringLiteral("Desserts, French");
    recipe.yield = QStringLiteral("Servings: 8");
    const ParsedRecipe back = oneBack(recipe);
    EXPECT_EQ(back.title, "Tarte Tatin");
    EXPECT_EQ(back.categories, "Desserts, French");
    // A yield that already begins with "Servings:" must come back whole.
    EXPECT_EQ(back.yield, "Servings: 8");
    // A recipe without ingredients or directions reads back with both empty.
    EXPECT_TRUE(back.ingredients.isEmpty());
    EXPECT_TRUE(back.directions.isEmpty());
}

// Windows-1252 as the file's code page: what it holds stays, the rest becomes the nearest text.
TEST(MealMasterExportTest, CharactersOutsideWindows1252BecomeTheirNearestText)
{
    // Each case gives a text and the exact bytes the encoder must produce: letters with accent
    // marks lose the marks, ligatures, dashes and primes become ASCII, and anything with no nearer
    // form becomes "?".
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Crème brûlée – “café” €5"), "Cr\xE8me br\xFBl\xE9"
                                                     "e \x96 \x93"
                                                     "caf\xE9\x94 \x80"
                                                     "5"},
        {QStringLiteral("Łódź pierogi"), "?\xF3"
                                         "dz pierogi"}, // Ł has no decomposition
        {QStringLiteral("\uFB01let \u2010 \u2212 2\u2032"), "filet - - 2'"},
        {QStringLiteral("Pho\u031B b\u00F2 \U0001F35C"), "Pho b\xF2 ?"},
        {QStringLiteral("\u6C34"), "?"},
    };
    for (const auto& c : cases) {
        // A fresh encoder is made for each case.
        cookbook::Windows1252Encoder encoder;
        const QByteArray bytes = encoder.encode(c.text);
        EXPECT_EQ(bytes, c.bytes) << c.text.toStdString();
    }
}

// The import reads a file that is valid UTF-8 as UTF-8: an export whose accented bytes happen to form
// UTF-8 ends with a byte that keeps it Windows-1252, and reads back as written.
TEST(MealMasterExportTest, AnExportThatWouldPassForUtf8StillReadsBackAsWindows1252)
{
    ExportRecipe recipe;
    recipe.title = QStringLiteral("\u00C3\u00A9clair"); // the bytes C3 A9 are "é" in UTF-8
    recipe.ingredients = {{"", "1", "Each", "Egg"}};
    const QByteArray bytes = written({recipe});
    // This title's encoded bytes happen to be valid UTF-8, so the output must end with the extra
    // byte before the final CRLF.
    EXPECT_TRUE(bytes.endsWith("\xA0\r\n"));
    const QVector<ParsedRecipe> back = readBack(bytes);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].title, "\u00C3\u00A9clair");

    recipe.title = QStringLiteral("\u00C9clair");
    // A title whose bytes are not valid UTF-8 gets no extra byte.
    EXPECT_FALSE(written({recipe}).endsWith("\xA0\r\n"));
}

// Each test gets its own program directory and data module, and add numbers recipes 1, 2, 3 and so
// on through its counter.
class RecipeSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override { data = &program.openDataModule(); }

    void add(const QString& title, const QString& category, bool marked)
    {
        Table* t = data->tbCbook;
        t->append();
        // RecID is set from the counter here and is not left for the table to choose.
        t->fieldByName("RecID")->setAsFloat(++number);
        t->fieldByName("Title")->setAsString(title);
        t->fieldByName("Category")->setAsString(category);
        t->fieldByName("Tag")->setAsBoolean(marked);
        t->post();
    }

    QStringList titlesOf(const QVector<qint64>& rows)
    {
        QTemporaryDir out;
        const QString path = out.filePath("x.mmf");
        // The list of rows comes from allRecipes, so the titles show both which recipes were
        // selected and the order they were written in.
        exporterOf(program).run(rows, path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QStringList titles;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("      Title: "))
                titles << QString::fromLatin1(line.mid(13)).trimmed();
        return titles;
    }

    TempProgramDir program;
    TdataMod* data = nullptr;
    int number = 0;
};

TEST_F(RecipeSelectionTest, TheMarkedRecipesOfTheWholeBookOrWithoutMarksTheViewInItsOrder)
{
    add("Zucchini bread", "Breads", false);
    add("Apple pie", "Desserts", false);
    add("Brownies", "Desserts", false);
    add("Bagels", "Breads", false);
    Table* recipes = data->tbCbook;
    // With Title order and a filter on "dess", the view holds only the two desserts, and since no
    // recipe is marked, exactly the view is exported, in title order.
    recipes->setIndexFieldNames("Title");
    recipes->setContainsFilter("Category", "dess");
    EXPECT_EQ(titlesOf(allRecipes(*data)), (QStringList{"Apple pie", "Brownies"}));

    // Marks count wherever they are, the category box notwithstanding, in the browser's order.
    recipes->setContainsFilter("Category", "");
    recipes->first();
    ASSERT_TRUE(recipes->findKey({"Zucchini bread"}));
    recipes->edit();
    recipes->fieldByName("Tag")->setAsBoolean(true);
    recipes->post();
    ASSERT_TRUE(recipes->findKey({"Bagels"}));
    recipes->edit();
    recipes->fieldByName("Tag")->setAsBoolean(true);
    recipes->post();
    recipes->setContainsFilter("Category", "dess");
    // Both marked recipes are Breads and hidden by the filter, yet they are the ones exported, in
    // title order.
    EXPECT_EQ(titlesOf(allRecipes(*data)), (QStringList{"Bagels", "Zucchini bread"}));
}

// Stored by group, listed by number: the sections go out in the recipe's own order.
TEST_F(RecipeSelectionTest, IngredientsGoOutInTheOrderOfTheirNumbersNotOfTheirGroups)
{
    add("Pizza", "Breads", false);
    Table* lines = data->tbCbooki;
    const struct
    {
        const char* group;
        int number;
        const char* text;
    } rows[] = {{"SAUCE", 1, "Tomatoes"}, {"SAUCE", 2, "Basil"}, {"DOUGH", 3, "Flour"}, {"", 4, "Cheese"}};
    for (const auto& row : rows) {
        lines->append();
        lines->fieldByName("Group")->setAsString(row.group);
        lines->fieldByName("IngredNo")->setAsFloat(row.number);
        lines->fieldByName("INGRED")->setAsString(row.text);
        lines->fieldByName("QTY")->setAsString("1");
        lines->post();
    }
    QTemporaryDir out;
    const QString path = out.filePath("pizza.mmf");
    exporterOf(program).run(allRecipes(*data), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QVector<ParsedRecipe> back = readBack(file.readAll());
    ASSERT_EQ(back.size(), 1);
    QStringList got;
    for (const ParsedIngredient& i : back[0].ingredients)
        got << i.group + ":" + i.text;
    // The sections come back in number order, and the last line returns to the unnamed group.
    EXPECT_EQ(got, (QStringList{"SAUCE:Tomatoes", "SAUCE:Basil", "DOUGH:Flour", ":Cheese"}));
}

TEST_F(RecipeSelectionTest, AFileThatCannotBeWrittenIsReportedByNameAndLeavesNothing)
{
    add("Apple pie", "Desserts", false);
    QTemporaryDir out;
    const QString path = out.filePath("missing folder/x.mmf");
    // run reports the path it cannot write by throwing an Error whose message names the file.
    try {
        exporterOf(program).run(allRecipes(*data), path);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("x.mmf")) << e.message().toStdString();
    }
    // No partial file may remain at the path after the failure.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
