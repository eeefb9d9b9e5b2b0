/*
 * Feeds the recipe importer ten kinds of damaged or hostile input and checks what it leaves in the
 * tables. Each case builds its bytes from a generator with a fixed seed, so every run gets the
 * same input. The bytes go to a file in a fresh program directory with its own data module, the
 * importer runs on that module's two tables, and storedRecipes and storedIngredients then read
 * back what was written. The checks tie the importer's reported counts to the stored rows, and
 * they require every ingredient line to belong to a stored recipe and to be numbered from 1
 * without gaps.
 */
#include "CookbookRows.h"
#include "RecipeImporter.h"
#include "TempProgramDir.h"
#include "dmDwell.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <memory>

using namespace dw;
using namespace dw::test;
using cookbook::RecipeImporter;

namespace {

QByteArray workedExample()
{
    QFile file(cookbookData("worked_example.mmf"));
    // If the example file cannot be read, this returns empty bytes, so the cases built on it
    // shrink instead of failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray randomBytes(QRandomGenerator& random, int size)
{
    QByteArray bytes(size, '\0');
    // bounded(256) gives values from 0 to 255, so every byte value can occur.
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// The worked example many times over, with bytes changed, dropped, doubled and set to NUL.
QByteArray mutated(QRandomGenerator& random)
{
    QByteArray text;
    const QByteArray recipe = workedExample();
    // Sixty copies of the example form the base text, and the 400 edits below then land anywhere
    // in it.
    for (int i = 0; i < 60; ++i)
        text += recipe;
    for (int i = 0; i < 400; ++i) {
        // The position is drawn from the current size, which changes as bytes are removed and
        // inserted.
        const int at = int(random.bounded(qint64(text.size())));
        switch (random.bounded(4)) {
        case 0:
            text[at] = char(random.bounded(256));
            break;
        case 1:
            // Drops 1 to 30 bytes; remove clips the count at the end of the text.
            text.remove(at, 1 + int(random.bounded(30)));
            break;
        case 2:
            // Copies 0 to 79 bytes from another random place and inserts them at this position,
            // which doubles some of the text.
            text.insert(at, text.mid(int(random.bounded(qint64(text.size()))), int(random.bounded(80))));
            break;
        default:
            text[at] = '\0';
        }
    }
    return text;
}

struct Case
{
    const char* name;
    std::function<QByteArray(QRandomGenerator&)> make;
};

// Damaged and hostile files: the import finishes, without a crash or a hang, and what it wrote are whole
// recipes: each with its record, its ingredient lines numbered 1, 2, 3 … and nothing else.
TEST(HostileInputTest, ImportsFinishAndWriteOnlyWholeRecipes)
{
    const Case cases[] = {
        {"random bytes", [](QRandomGenerator& r) { return randomBytes(r, 200000); }},
        {"random bytes with titles",
         [](QRandomGenerator& r) {
             QByteArray text;
             for (int i = 0; i < 200; ++i)
                 text += "Title: " + randomBytes(r, 600) + "\n      1 c  " + randomBytes(r, 90) + "\n";
             return text;
         }},
        {"mutated recipes", [](QRandomGenerator& r) { return mutated(r); }},
        {"NUL bytes",
         [](QRandomGenerator&) {
             QByteArray text = workedExample();
             // The copy has every blank turned into NUL, and it sits after an untouched example,
             // with 5000 NUL bytes at each end.
             text.replace(' ', '\0');
             return QByteArray(5000, '\0') + workedExample() + text + QByteArray(5000, '\0');
         }},
        {"very long lines",
         [](QRandomGenerator&) {
             // Title, category, ingredient and direction lines of hundreds of thousands of bytes
             // each, closed by an MMMMM line and followed by an intact example.
             return "      Title: " + QByteArray(300000, 'A') + "\n Categories: " + QByteArray(200000, 'b') +
                    "\n\n      1 c  " + QByteArray(300000, 'x') + "\n\n  " + QByteArray(400000, 'y') +
                    "\nMMMMM\n" + workedExample();
         }},
        {"no line ends",
         [](QRandomGenerator& r) {
             QByteArray text = "      Title: X";
             while (text.size() < 900000)
                 text += " 1 c  Flour Title: " + randomBytes(r, 20).toHex();
             return text;
         }},
        {"carriage returns only",
         [](QRandomGenerator&) { return workedExample().replace('\n', "") + "\r\r\r"; }},
        {"endless ingredients",
         [](QRandomGenerator&) {
             QByteArray text = workedExample() + "      Title: MANY\n Categories: X\n      Yield: 1\n\n";
             // One recipe gets 10005 ingredient lines before its MMMMM end line.
             for (int i = 0; i < 10005; ++i)
                 text += "      1 c  Flour\n";
             return text + "MMMMM\n" + workedExample();
         }},
        {"endless directions",
         [](QRandomGenerator&) {
             QByteArray text = workedExample() + "      Title: LONG\n Categories: X\n      Yield: 1\n\n";
             // A recipe gets 21000 direction lines and the file ends without an end line.
             for (int i = 0; i < 21000; ++i)
                 text += "  Stir the pot a little longer and taste it again before going on.\n";
             return text;
         }},
        {"invalid UTF-8 after a byte-order mark",
         [](QRandomGenerator&) {
             return "\xEF\xBB\xBF" + workedExample().replace("TOMATO", "\xC3\x28\xF0\x90");
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramDir program;
        TdataMod& data = program.openDataModule();
        // Every case uses the same seed, so each case's input can be reproduced.
        QRandomGenerator random(20240315);
        const QString path = program.filePath("hostile.mmf");
        writeFile(path, c.make(random));

        RecipeImporter importer(*data.tbCbook, *data.tbCbooki);
        const RecipeImporter::Result result = importer.run(path);

        const QVector<RecipeRow> recipes = storedRecipes(program.path());
        const QVector<IngredientRow> lines = storedIngredients(program.path());
        // The counts the importer reports must equal the rows actually stored.
        EXPECT_EQ(recipes.size(), result.recipes);
        EXPECT_EQ(lines.size(), result.ingredients);
        EXPECT_LE(result.linesRead, result.lineCount);
        // completed must be true exactly when error is empty.
        EXPECT_EQ(result.completed, result.error.isEmpty());
        // at walks the sorted ingredient rows alongside the recipes in number order. Each recipe's
        // lines form one run, and the lines in that run must be numbered 1, 2, 3 in turn.
        int at = 0;
        for (const RecipeRow& recipe : recipes) {
            int number = 0;
            while (at < lines.size() && lines[at].recipe == recipe.id)
                EXPECT_EQ(lines[at++].number, ++number);
        }
        // Rows left over after the walk belong to no stored recipe.
        EXPECT_EQ(at, lines.size()) << "ingredient lines without their recipe";
        // Neither table may be left in the middle of an edit once the import returns, whether or
        // not it completed.
        EXPECT_FALSE(data.tbCbook->isEditing());
        EXPECT_FALSE(data.tbCbooki->isEditing());
    }
}

} // namespace
