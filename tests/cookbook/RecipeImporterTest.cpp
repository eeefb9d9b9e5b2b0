/*
 * Runs the Meal-Master recipe importer against a cook book table and its ingredient table and
 * checks the counts and rows that result. Each test gets a fresh temporary program folder with its
 * data module, runs RecipeImporter over a prepared file or one written on the spot, and compares
 * the Result with the rows read back from the folder. The cases cover numbering after the highest
 * existing recipe, text decoding, cutting of header values, section and column layout,
 * whole-or-nothing writing per recipe with failures injected through setBeforePost, throttled
 * progress, unreadable files, and the reader thread stopping with the writer.
 */
#include "RecipeImporter.h"
#include "CookbookRows.h"
#include "ErrorText.h"
#include "TempProgramDir.h"
#include "base/ProgressThrottle.h"
#include "dmDwell.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace dw;
using namespace dw::test;
using cookbook::RecipeImporter;

namespace {

// Each test gets its own fixture object, so the tables always start with only what the test adds.
class RecipeImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<TempProgramDir>();
        // data points into the module owned by program and is valid only while program lives.
        data = &program->openDataModule();
    }

    // A scope of 20000 puts every recipe of these small files under one commit unless a test asks
    // for fewer.
    RecipeImporter::Result import(const QString& path, int recipesPerScope = 20000)
    {
        RecipeImporter importer(*data->tbCbook, *data->tbCbooki);
        importer.setRecipesPerScope(recipesPerScope);
        return importer.run(path);
    }

    // Rows go straight into tbCbook with a chosen RecID, so the tests control which number the
    // importer continues from.
    void addRecipe(double id, const QString& title, const QString& category)
    {
        Table* t = data->tbCbook;
        t->append();
        t->fieldByName("RecID")->setAsFloat(id);
        t->fieldByName("Title")->setAsString(title);
        t->fieldByName("Category")->setAsString(category);
        t->post();
    }

    // Both read the saved tables from the program folder rather than the open tables, so only what
    // was written counts.
    QVector<RecipeRow> recipes() const { return storedRecipes(program->path()); }
    QVector<IngredientRow> ingredients() const { return storedIngredients(program->path()); }

    std::unique_ptr<TempProgramDir> program;
    TdataMod* data = nullptr;
};

// Quantities are right-aligned in ten characters: three blanks, five more spaces and "1½" make
// ten.
const QString Blank3 = QStringLiteral("   ");

// The worked example of a Meal-Master file and its table of results.
TEST_F(RecipeImporterTest, TheWorkedExampleGivesItsTableOfResults)
{
    // The highest existing number is 41, so the imported recipe becomes 42 and sorts last among
    // the three.
    addRecipe(7, "Seven", "Breads");
    addRecipe(41, "Forty-one", "Soups");
    const RecipeImporter::Result result = import(cookbookData("worked_example.mmf"));

    EXPECT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(result.lineCount, 17);
    EXPECT_EQ(result.linesRead, 17);
    EXPECT_EQ(result.recipes, 1);
    EXPECT_EQ(result.ingredients, 5);
    const QVector<RecipeRow> stored = recipes();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2],
              (RecipeRow{42, "Quick Tomato Soup", "Soups, Quick", "4 servings",
                         "Heat the tomatoes with the water.\r\nStir in the butter and salt.\r\n\r\n"}));
    // Ingredients are numbered from 1 within the recipe; the last carries the section name
    // "TOPPING" and the quantity "1/2" padded to ten characters.
    EXPECT_EQ(ingredients(), (QVector<IngredientRow>{
                                 {42, 1, "", "         1", "Can", "Tomatoes, crushed"},
                                 {42, 2, "", "         1", "Cup", "Water"},
                                 {42, 3, "", "         2", "Tablespoon", "Butter"},
                                 {42, 4, "", "         1", "Teaspoon", "Salt"},
                                 {42, 5, "TOPPING", "       1/2", "Cup", "Cream"},
                             }));
    // The recipes stay in number order, on the first.
    EXPECT_EQ(data->tbCbook->indexFieldNames(), "RecID");
    // RecID 7 is the lowest number, so the table is back on its first record with controls enabled
    // again.
    EXPECT_EQ(data->tbCbook->fieldByName("RecID")->asFloat(), 7);
    EXPECT_FALSE(data->tbCbook->controlsDisabled());
}

// The file's encoding; columns count characters; title case judged by Windows-1252 codes.
TEST_F(RecipeImporterTest, TextIsDecodedAsUtf8OrWindows1252)
{
    const QString expectedDirections = QString::fromUtf16(u"Bake at 150\u00B0C.\r\n");
    // All three encodings must yield the same characters.
    for (const char* file : {"encoding_1252.mmf", "encoding_utf8.mmf", "encoding_utf8_bom.mmf"}) {
        SCOPED_TRACE(file);
        // Both tables are emptied each round so one stored recipe with three lines is expected
        // every time.
        data->tbCbook->emptyTable();
        data->tbCbooki->emptyTable();
        const RecipeImporter::Result result = import(cookbookData(file));
        EXPECT_TRUE(result.completed);
        const QVector<RecipeRow> stored = recipes();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].title, QString::fromUtf16(u"Cr\u00E8me Br\u00FBl\u00E9e \u00ABFast\u00BB"));
        EXPECT_EQ(stored[0].category, QString::fromUtf16(u"Desserts, Fran\u00E7ais"));
        EXPECT_EQ(stored[0].mix, expectedDirections);
        const QVector<IngredientRow> lines = ingredients();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].quantity, Blank3 + QString::fromUtf16(u"     1\u00BD"));
        EXPECT_EQ(lines[0].measure, "Cup");
        EXPECT_EQ(lines[0].text, QString::fromUtf16(u"Cr\u00E8me fra\u00EEche"));
        EXPECT_EQ(lines[2].measure, "Tablespoon");
        EXPECT_EQ(lines[2].text, QString::fromUtf16(u"Sugar \u2013 caster"));
    }
}

TEST_F(RecipeImporterTest, TheUndefinedWindows1252BytesKeepTheirOwnCodePoints)
{
    EXPECT_TRUE(import(cookbookData("encoding_undefined.mmf")).completed);
    const QVector<RecipeRow> stored = recipes();
    ASSERT_EQ(stored.size(), 1);
    // 0x81 separates words, 0x8D does not.
    EXPECT_EQ(stored[0].title, QString::fromUtf16(u"A\u0081B\u008Dc Dish"));
}

// Title, categories and yield run to the end of their line, cut to their fields.
TEST_F(RecipeImporterTest, HeaderValuesAreCutOnlyToTheirFields)
{
    EXPECT_TRUE(import(cookbookData("long_headers.mmf")).completed);
    const QVector<RecipeRow> stored = recipes();
    ASSERT_EQ(stored.size(), 1);
    // The capital after the apostrophe shows a new word begins at any character that is not a
    // letter.
    EXPECT_EQ(stored[0].title, "Grandmother'S Old-Fashioned Slow-Cooked Beef And Barley Stew");
    EXPECT_EQ(
        stored[0].category,
        QString("Soups, Stews, Beef, Grains, Slow cooker, Winter, Family favorites, Make ahead").left(70));
    // The yield is cut to 40 characters: the text ends with the single "f" of "for".
    EXPECT_EQ(stored[0].yield, QString("8 generous bowls with plenty left over f"));
}

// Ingredients that follow the yield line directly, and blank lines between blocks.
TEST_F(RecipeImporterTest, BlankLinesAreSkippedWhereverThereAreAny)
{
    EXPECT_TRUE(import(cookbookData("no_blank_after_yield.mmf")).completed);
    const QVector<IngredientRow> lines = ingredients();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, "Rice");
    EXPECT_EQ(lines[1].text, "Water");
    EXPECT_EQ(lines[2].measure, "Pinch");
    EXPECT_EQ(recipes().value(0).mix, "Cook covered.\r\n");
}

// Ingredient lines known by their layout, any number of sections, headers right after an ingredient.
TEST_F(RecipeImporterTest, SectionsAndDirectionsAreReadByTheirLayout)
{
    const RecipeImporter::Result result = import(cookbookData("sections.mmf"));
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.recipes, 3);
    const QVector<RecipeRow> stored = recipes();
    ASSERT_EQ(stored.size(), 3);
    // The tables start empty, so numbering begins at 1.
    EXPECT_EQ(stored[0].id, 1);
    EXPECT_EQ(stored[0].title, "Notes On Bread");
    // Inside the directions, a line shaped like a quantity and unit stays text.
    EXPECT_EQ(stored[0].mix, "1. Knead the dough well.\r\n2 c  is not an ingredient here either.\r\n");
    EXPECT_EQ(stored[1].title, "Seven Layers");
    EXPECT_EQ(stored[1].yield, "6");
    EXPECT_EQ(stored[1].mix, "Layer everything.\r\n");
    EXPECT_EQ(stored[2].id, 3);
    EXPECT_EQ(stored[2].title, "Afterwards");

    const QVector<IngredientRow> lines = ingredients();
    EXPECT_TRUE(ingredientsOf(lines, 1).isEmpty());
    // Each ingredient carries the name of the last section header before it; the first comes
    // before any header and has none.
    EXPECT_EQ(ingredientsOf(lines, 2), (QVector<IngredientRow>{
                                           {2, 1, "", "         1", "Cup", "Flour"},
                                           {2, 2, "CRUST", "         2", "Tablespoon", "Sugar"},
                                           {2, 3, "FOR THE STIRFRY", "         1", "Teaspoon", "Oil"},
                                           {2, 4, "THREE", "         3", "Each", "Eggs"},
                                           {2, 5, "FOUR", "         4", "Ounce", "Cream"},
                                           {2, 6, "FIVE", "         5", "Gram", "Salt"},
                                           {2, 7, "SIX", "         6", "Milliliter", "Vanilla"},
                                           {2, 8, "SEVEN", "         7", "Slice", "Lemon"},
                                       }));
    EXPECT_EQ(ingredientsOf(lines, 3), (QVector<IngredientRow>{{3, 1, "", "         1", "Each", "Apple"}}));
}

// A right-hand ingredient only on two-column lines; texts are not cut at column 39.
TEST_F(RecipeImporterTest, OnlyTwoColumnLinesHoldASecondIngredient)
{
    EXPECT_TRUE(import(cookbookData("columns.mmf")).completed);
    // The fourth line has one column only, so the spaces inside its text are kept and no second
    // ingredient is split off; its measure is empty.
    EXPECT_EQ(ingredients(), (QVector<IngredientRow>{
                                 {1, 1, "", "         1", "Cup",
                                  "Fresh basil leaves, loosely packed, then torn into small pieces by hand"},
                                 {1, 2, "", "         2", "Tablespoon", "Olive oil"},
                                 {1, 3, "", "       1/2", "Teaspoon", "Sea salt, flaked"},
                                 {1, 4, "", "         1", "", "Garlic cloves, peeled and     finely chopped"},
                             }));
}

// The number follows the highest in the whole cook book, whatever the browser's filter.
TEST_F(RecipeImporterTest, RecipeNumbersComeFromTheWholeCookBook)
{
    addRecipe(5, "Five", "Breads");
    addRecipe(41, "Forty-one", "Soups");
    addRecipe(7, "Seven", "Breads");
    // The filter hides recipe 41, yet the highest number found is still 41, because every row
    // counts.
    data->tbCbook->setFilter("Category = 'Breads'");
    data->tbCbook->setFiltered(true);
    EXPECT_EQ(RecipeImporter::highestRecipeNumber(*data->tbCbook), 41);
    EXPECT_TRUE(import(cookbookData("worked_example.mmf")).completed);
    EXPECT_EQ(recipes().last().id, 42);
}

// A recipe is written whole or not at all; those before it stay.
TEST_F(RecipeImporterTest, AFailingRecipeLeavesNothingAndThoseBeforeItStay)
{
    const struct
    {
        const char* table;
        // failingPost counts posts to the named table only; the callback throws before that post
        // to make it fail.
        int failingPost;
        int recipesPerScope;
    } cases[] = {
        {"cbook.DB", 2, 20000},  // the second recipe's own record
        {"Cbooki.db", 3, 20000}, // the second recipe's third ingredient
        {"Cbooki.db", 1, 20000}, // its first
        {"Cbooki.db", 3, 1},     // with a commit after every recipe
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " post " + std::to_string(c.failingPost));
        data->tbCbook->emptyTable();
        data->tbCbooki->emptyTable();
        RecipeImporter importer(*data->tbCbook, *data->tbCbooki);
        importer.setRecipesPerScope(c.recipesPerScope);
        int posts = 0;
        importer.setBeforePost([&](Table& table) {
            if (table.tableName() == QLatin1String(c.table) && ++posts == c.failingPost)
                throw Error(QStringLiteral("Disk full"));
        });
        const RecipeImporter::Result result = importer.run(cookbookData("sections.mmf"));

        EXPECT_FALSE(result.completed);
        EXPECT_EQ(result.error, "Disk full");
        EXPECT_EQ(result.recipes, 1);
        EXPECT_EQ(result.stoppedAtLine, 9) << "the title line of the recipe that failed";
        const QVector<RecipeRow> stored = recipes();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].title, "Notes On Bread");
        EXPECT_TRUE(ingredients().isEmpty());
        // The open table agrees with the file: the failed recipe is not left in it.
        EXPECT_EQ(data->tbCbook->recordCount(), 1) << "the cook book's table shows what was written";
    }
}

// The engine refuses a recipe's ingredient because a line left behind by an earlier program holds
// its key: the recipe goes, the line that was there stays.
TEST_F(RecipeImporterTest, ARefusedIngredientTakesOnlyItsOwnRecipeOut)
{
    addRecipe(41, "Forty-one", "Soups");
    Table* lines = data->tbCbooki;
    // Clearing the master link lets a line for recipe 42 be added with no recipe 42 present.
    lines->setMasterSource(nullptr, {});
    lines->append();
    lines->fieldByName("RecID")->setAsFloat(42);
    lines->fieldByName("IngredNo")->setAsFloat(3);
    lines->fieldByName("Ingred")->setAsString("Left behind");
    lines->post();

    // Recipe 41 exists, so the import numbers its recipe 42, and its third ingredient collides
    // with the line (42, 3).
    const RecipeImporter::Result result = import(cookbookData("worked_example.mmf"));
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.error, "Key violation.");
    EXPECT_EQ(result.recipes, 0);
    EXPECT_EQ(result.stoppedAtLine, 3);
    EXPECT_EQ(recipes().size(), 1);
    // The stray line keeps its empty group, quantity and measure; none of the new recipe's lines
    // remain.
    EXPECT_EQ(ingredients(), (QVector<IngredientRow>{{42, 3, "", "", "", "Left behind"}}));
}

// Progress is told at most every few tens of milliseconds, and once at the end.
TEST_F(RecipeImporterTest, ProgressIsThrottled)
{
    QByteArray text;
    // Each recipe is eight lines, so 4000 recipes give the 32000 lines expected below.
    for (int i = 0; i < 4000; ++i)
        text += "      Title: R" + QByteArray::number(i) +
                "\n Categories: X\n      Yield: 1\n\n      1 c  Flour\n\n  Stir.\nMMMMM\n";
    const QString path = program->filePath("many.mmf");
    writeFile(path, text);

    RecipeImporter importer(*data->tbCbook, *data->tbCbooki);
    // -1 shows whether the line count was reported at all.
    qint64 lineCount = -1;
    QList<qint64> told;
    importer.setLineCountObserver([&](qint64 lines) { lineCount = lines; });
    importer.setProgressObserver([&](qint64 lines) { told << lines; });
    QElapsedTimer timer;
    timer.start();
    const RecipeImporter::Result result = importer.run(path);
    const qint64 elapsed = timer.elapsed();

    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.recipes, 4000);
    EXPECT_EQ(lineCount, 32000);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), 32000);
    // At most one report per interval of elapsed time; the extra 2 leaves room for the final
    // report and a partly used interval.
    EXPECT_LE(told.size(), elapsed / ProgressThrottle::DefaultIntervalMs + 2) << "told per line";
    // Line numbers reported never go backwards.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

// A file that cannot be opened or read is named in the message, and nothing is written.
TEST_F(RecipeImporterTest, AFileThatCannotBeOpenedOrReadIsNamed)
{
    const struct
    {
        QString path;
        const char* message;
    } cases[] = {
        {program->filePath("missing.mmf"), "Cannot open the recipe file "},
        {program->path(), "Cannot "},                                       // a folder
        {QStringLiteral("/proc/self/mem"), "Cannot read the recipe file "}, // opens, but every read fails
    };
    for (const auto& c : cases) {
        // errorOf runs the import and gives back its error text, which must name the path with
        // native separators.
        const QString error = errorOf([&] { import(c.path); });
        EXPECT_TRUE(error.startsWith(QLatin1String(c.message))) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.path))) << error.toStdString();
        EXPECT_TRUE(recipes().isEmpty());
    }
}

TEST_F(RecipeImporterTest, EmptyFilesAndFilesWithoutTitlesImportNothing)
{
    for (const QByteArray& text :
         {QByteArray(), QByteArray("just\r\nsome\r\ntext"), QByteArray("\xEF\xBB\xBF")}) {
        const QString path = program->filePath("nothing.mmf");
        writeFile(path, text);
        const RecipeImporter::Result result = import(path);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.recipes, 0);
    }
    EXPECT_TRUE(recipes().isEmpty());
}

TEST_F(RecipeImporterTest, DirectionsRunToTheEndOfAFileWithoutAnEndLine)
{
    const QString path = program->filePath("open.mmf");
    writeFile(path,
              "      Title: OPEN END\n Categories: X\n      Yield: 2\n\n      1 c  Milk\n\n  Warm.\n  Serve");
    const RecipeImporter::Result result = import(path);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.lineCount, 8);
    EXPECT_EQ(result.linesRead, 8);
    EXPECT_EQ(recipes().value(0).mix, "Warm.\r\nServe\r\n");
}

// The file is read on a thread of its own, many batches ahead of the writer in a file this long: the
// import stops where the writer stops and the reader is always told to stop and joined (a reader left
// waiting on its full queue would hang the test), also when an exception leaves the import.
TEST_F(RecipeImporterTest, TheReaderStopsWithTheWriter)
{
    constexpr int Recipes = 2000;
    // Title, categories, yield, blank, ingredient, blank, step, end line and a trailing blank make
    // nine lines.
    constexpr int LinesPerRecipe = 9;
    QByteArray text;
    for (int i = 0; i < Recipes; ++i)
        text += "      Title: R\n Categories: X\n      Yield: 1\n\n      1 c  Milk\n\n  Warm.\nMMMMM\n\n";
    const QString path = program->filePath("long.mmf");
    writeFile(path, text);

    const struct
    {
        int failingRecipe; // 0: none
        bool plainException;
        int committed;
    } cases[] = {
        {0, false, Recipes},
        {1, false, 0},
        {1500, false, 1499},
        {2, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingRecipe);
        data->tbCbook->emptyTable();
        data->tbCbooki->emptyTable();
        RecipeImporter importer(*data->tbCbook, *data->tbCbooki);
        // Two scopes of 1000 cover the file, so the failure at 1500 falls in the second,
        // uncommitted scope.
        importer.setRecipesPerScope(1000);
        int posts = 0;
        importer.setBeforePost([&](Table& table) {
            if (table.tableName() == QLatin1String("cbook.DB") && ++posts == c.failingRecipe) {
                if (c.plainException)
                    throw std::runtime_error("out of memory");
                throw Error(QStringLiteral("Disk full"));
            }
        });
        if (c.plainException) {
            EXPECT_THROW(importer.run(path), std::runtime_error);
            continue;
        }
        const RecipeImporter::Result result = importer.run(path);
        EXPECT_EQ(result.recipes, c.committed);
        EXPECT_EQ(result.lineCount, Recipes * LinesPerRecipe);
        if (c.failingRecipe == 0) {
            EXPECT_TRUE(result.completed);
            EXPECT_EQ(result.linesRead, result.lineCount);
        } else {
            EXPECT_FALSE(result.completed);
            EXPECT_EQ(result.error, "Disk full");
            EXPECT_EQ(result.stoppedAtLine, 1 + (c.failingRecipe - 1) * LinesPerRecipe);
            // Reading counts to that recipe's end line, 13492 + 7 = 13499, and goes no further.
            EXPECT_EQ(result.linesRead, result.stoppedAtLine + LinesPerRecipe - 2);
        }
        EXPECT_EQ(recipes().size(), c.committed);
    }
}

} // namespace
