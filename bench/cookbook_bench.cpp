// The recipe windows over a large cook book: 100,000 recipes with directions and about 1,000,000
// ingredient lines, as households have after loading whole Meal-Master collections. The program
// directory is built once beforehand through the engine's bulk path; then the windows are created as
// the program creates them and these figures are measured and printed:
//   opening the recipe browser and the recipe editor, typing into the category box (per keystroke,
//   grid repainted), M/All and Reset over every recipe, and the editor moving to the next recipe
//   with its ingredients and directions painted.
#include "BenchProgramDirectory.h"
#include "BenchTiming.h"
#include "FormCreation.h"
#include "MakeDB.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/DBRichEdit.h"
#include "kit/DialogService.h"
#include "kit/PictureButton.h"
#include "scrCbook.h"
#include "scrCbookEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int Recipes = 100000;
constexpr int IngredientsPerRecipe = 10;

// Fifteen categories are combined in pairs with a suffix from 0 to 2, which gives at most 15 × 15
// × 3 = 675 distinct category texts.
const char* const Categories[] = {"Soups",      "Main dish", "Desserts",   "Breads, Quick", "Salads",
                                  "Beverages",  "Cookies",   "Appetizers", "Vegetables",    "Sauces",
                                  "Casseroles", "Poultry",   "Seafood",    "Pasta",         "Cakes"};
// The empty unit gives some ingredient lines a quantity without a measure, e.g. (r + i) % 8 == 6.
const char* const Units[] = {"Cup", "Tablespoon", "Teaspoon", "Ounce", "Pound", "Can", "", "Clove"};
const char* const Foods[] = {"flour",          "sugar", "butter, softened", "eggs, beaten", "onion, chopped",
                             "garlic, minced", "salt",  "black pepper",     "milk",         "chicken broth"};

void fillCookBook(const QString& dir)
{
    auto open = [&dir](const char* name) {
        auto table = std::make_unique<dw::Table>(dw::schema::table(QString::fromLatin1(name)));
        table->setDirectory(dir);
        table->open();
        return table;
    };
    std::unique_ptr<dw::Table> cbook = open("cbook.DB"), cbooki = open("Cbooki.db");
    // Fields are looked up once here and reused for every row. The pointers stay valid while the
    // tables are open.
    dw::Field *id = cbook->fieldByName("RecID"), *title = cbook->fieldByName("Title"),
              *category = cbook->fieldByName("Category"), *yield = cbook->fieldByName("Yeild"),
              *mix = cbook->fieldByName("Mix");
    dw::Field *recId = cbooki->fieldByName("RecID"), *group = cbooki->fieldByName("Group"),
              *number = cbooki->fieldByName("IngredNo"), *qty = cbooki->fieldByName("QTY"),
              *measure = cbooki->fieldByName("MEASURE"), *ingred = cbooki->fieldByName("INGRED");
    const int batch = 10000;
    // Each transaction holds 10,000 recipes and their 100,000 ingredient lines, so the cook book
    // is committed in ten parts.
    for (int from = 1; from <= Recipes; from += batch) {
        dw::TransactionScope scope({cbook.get(), cbooki.get()});
        for (int r = from; r < from + batch && r <= Recipes; ++r) {
            cbook->append();
            id->setAsInteger(r);
            title->setAsString(QStringLiteral("Recipe %1 %2").arg(QLatin1String(Foods[r % 10])).arg(r));
            // A few hundred distinct texts, as imported collections have.
            category->setAsString(QStringLiteral("%1, %2 %3")
                                      .arg(QLatin1String(Categories[r % 15]))
                                      .arg(QLatin1String(Categories[(r / 15) % 15]))
                                      .arg(r % 3));
            yield->setAsString(QStringLiteral("%1 servings").arg(2 + r % 6));
            // Directions use \r\n line ends and are three lines long.
            mix->setAsString(QStringLiteral("Heat the oven.\r\nMix the %1 with the rest.\r\nBake until done, "
                                            "about %2 minutes.\r\n")
                                 .arg(QLatin1String(Foods[r % 10]))
                                 .arg(20 + r % 40));
            cbook->post();
            for (int i = 1; i <= IngredientsPerRecipe; ++i) {
                cbooki->append();
                recId->setAsInteger(r);
                if (i > 7)
                    group->setAsString(QStringLiteral("TOPPING"));
                number->setAsInteger(i);
                // The quantity is a number from 1 to 4 after three spaces, e.g. "   2".
                qty->setAsString(QStringLiteral("   %1").arg(1 + (r + i) % 4));
                measure->setAsString(QString::fromLatin1(Units[(r + i) % 8]));
                ingred->setAsString(QString::fromLatin1(Foods[(r + i) % 10]));
                cbooki->post();
            }
        }
        scope.commit();
    }
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    // Takes the one-minute load from the first field of /proc/loadavg, or 0 where that file cannot
    // be opened.
    return file.open(QIODevice::ReadOnly) ? file.readLine().split(' ').value(0).toDouble() : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchProgramDirectory program;
    const QString& programDirectory = program.path;
    QApplication app(argc, argv);
    program.createTables();

    QElapsedTimer timer;
    timer.start();
    fillCookBook(programDirectory);
    std::printf("cook book of %d recipes with %d ingredient lines built in %.1f s; load average %.1f on %d "
                "processors\n",
                Recipes, Recipes * IngredientsPerRecipe, msSince(timer) / 1000, loadAverage(),
                QThread::idealThreadCount());

    program.registerAlias();
    BenchDialogs dialogs;
    dw::DialogService::install(&dialogs);
    FormCreation create;
    createForms(create, programDirectory);
    if (!dataMod || !fmCbook || !fmCEdit || !dataMod->tbCbook->isActive()) {
        std::fprintf(stderr, "the windows or the tables are missing\n");
        return 1;
    }
    dw::Table* cbook = dataMod->tbCbook;
    bool allMet = true;
    char detail[160];

    // 1. Opening the browser, up to its first complete painting.
    timer.restart();
    fmCbook->show();
    settle();
    fmCbook->grab();
    allMet &= report("opening the recipe browser", msSince(timer), 200);

    // 2. Typing into the category box: each keystroke filters every recipe and repaints the grid.
    QLineEdit* box = fmCbook->DynFilterEdit1;
    Figures typing, typingCpu;
    int shown = 0;
    auto keystroke = [&](const QString& text) {
        const double cpu = processCpuMs();
        timer.restart();
        box->setText(text);
        shown = fmCbook->wwDBGrid1->model()->rowCount();
        fmCbook->wwDBGrid1->viewport()->repaint();
        typing.add(msSince(timer));
        typingCpu.add(processCpuMs() - cpu);
    };
    // The box is cleared before each word and the word is typed one letter at a time. That is 4 +
    // 4 + 4 + 5 + 2 = 19 keystrokes, plus the empty box below makes 20. "zz" matches no category.
    for (const char* word : {"dess", "soup", "main", "quick", "zz"}) {
        box->clear();
        settle();
        for (const char* c = word; *c; ++c)
            keystroke(box->text() + QLatin1Char(*c));
    }
    keystroke(QString()); // the box emptied: every recipe again
    std::snprintf(detail, sizeof detail,
                  "; max %.1f ms over %zu keystrokes; processor time median %.1f, max %.1f ms", typing.max(),
                  typing.values.size(), typingCpu.median(), typingCpu.max());
    allMet &= report("a keystroke in the category box (median)", typing.median(), 50, detail);
    (void)shown;

    // 3. M/All and Reset over every recipe.
    timer.restart();
    fmCbook->ToolbarButton977->click();
    fmCbook->wwDBGrid1->viewport()->repaint();
    const double markAll = msSince(timer);
    // A single distinct Tag value means every recipe now carries the same mark.
    const QVariantList marked = cbook->distinctValues(QStringLiteral("Tag"), dw::RowScope::AllRows);
    std::snprintf(detail, sizeof detail, "; marks now: %d distinct value(s)", int(marked.size()));
    allMet &= report("M/All over 100,000 recipes", markAll, 3000, detail);
    timer.restart();
    fmCbook->ToolbarButton974->click();
    fmCbook->wwDBGrid1->viewport()->repaint();
    allMet &= report("Reset over 100,000 recipes", msSince(timer), 3000);
    // With a category typed in: only the recipes in view.
    box->setText(QStringLiteral("dess"));
    // Taken while the filter is on, so it counts only the recipes whose category matches "dess".
    const int inView = cbook->recordCount();
    timer.restart();
    fmCbook->ToolbarButton977->click();
    const double markView = msSince(timer);
    std::snprintf(detail, sizeof detail, "; %d recipes in view", inView);
    allMet &= report("M/All with \"dess\" typed in the category box", markView, 3000, detail);
    // Clearing the box brings every recipe back into view before the editor is opened.
    box->clear();

    // 4. Opening the editor, then moving it from one recipe to the next.
    cbook->first();
    timer.restart();
    fmCEdit->show();
    settle();
    fmCEdit->grab();
    allMet &= report("opening the recipe editor", msSince(timer), 200);

    QToolButton* next = fmCEdit->wwDBNavigator2->button(dw::NavButton::Next);
    Figures moving;
    // The moves start from record 50,000, in the middle of the table, and run through records
    // 50,001 to 50,060.
    cbook->setRecNo(Recipes / 2);
    settle();
    for (int i = 0; i < 60; ++i) {
        timer.restart();
        next->click();
        // All three views are repainted at once inside the timed span, so each move counts the
        // painting of ingredients, directions and title.
        fmCEdit->wwDBGrid1->viewport()->repaint();
        fmCEdit->wwDBRichEdit1->viewport()->repaint();
        fmCEdit->dbeRecTitle->repaint();
        moving.add(msSince(timer));
    }
    // Read after the last move, so it shows the ingredient lines of the final recipe, expected to
    // be ten.
    const int lines = fmCEdit->wwDBGrid1->model()->rowCount();
    std::snprintf(detail, sizeof detail, "; max %.1f ms; %d ingredient lines shown", moving.max(), lines);
    allMet &= report("editor to the next recipe (median)", moving.median(), 20, detail);

    // The dialog service is cleared before `dialogs` goes away. main returns 0 even when a target
    // is missed.
    dw::DialogService::install(nullptr);
    std::printf(allMet ? "all targets met\n" : "some targets missed\n");
    return 0;
}
