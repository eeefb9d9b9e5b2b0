// The supplied report layouts over the program's real tables: 100,000 recipes with 1,000,000
// ingredient lines and 10,000 inventory items in the table files of a program directory, read through
// the program's data provider, with the layouts packed into the report repository as the build packs
// them. Printed figures, each report in a process of its own so that each peak memory is its own:
//   "RecipieIndex": first page shown (laid out and painted as the preview does), whole report laid
//   out, saved as PDF; "Recipie": first page shown, pages laid out a second (over a fixed stretch, or
//   the whole book with --full); "InventoryByCategory": the whole report laid out.
// `report_layouts_bench [--full] [index|book|inventory]`
#include "BenchProgramDirectory.h"
#include "EngineDataProvider.h"
#include "ReportPacker.h"
#include "ReportRepository.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "report/layout/Layouter.h"
#include "report/model/ReportJson.h"
#include "report/render/PageRenderer.h"
#include "report/render/ReportExport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Row counts of the tables that fillTables writes; main prints them, and inventoryByCategory
// prints Items as its item count without reading it back from the table.
constexpr int Recipes = 100000;
constexpr int LinesPerRecipe = 10;
constexpr int Items = 10000;
constexpr double CookBookStretchMs = 20000; // how long "Recipie" is laid out without --full

// Words and Foods are indexed by t % 16 and (t / 16) % 12 for titles, and by i % 16 and i % 12 for
// inventory items, so their sizes of 16 and 12 must match those divisors.
const char* const Words[] = {"Baked", "Country", "Creamy", "Easy",  "Golden", "Grandma's", "Herbed", "Honey",
                             "Lemon", "Quick",   "Rustic", "Smoky", "Spiced", "Sweet",     "Tangy",  "Zesty"};
const char* const Foods[] = {"Apple Pie", "Bean Soup", "Chicken",  "Chili",  "Cornbread", "Meat Loaf",
                             "Noodles",   "Pot Roast", "Potatoes", "Salmon", "Stew",      "Tart"};
// Each of these tables is indexed by a remainder equal to its size: Ingredients by (r + i) % 11,
// Units by i % 7 (index 5 gives an empty measure), Categories by i % 15 and Rooms by i % 8.
const char* const Ingredients[] = {"flour",         "sugar",        "butter",         "eggs",
                                   "milk",          "salt",         "onion, chopped", "garlic, minced",
                                   "chicken stock", "black pepper", "carrots, sliced"};
const char* const Units[] = {"cup", "tbsp", "tsp", "lb", "oz", "", "pkg"};
const char* const Categories[] = {"Appliances",  "Art",       "Books",   "Clothing", "Collectibles",
                                  "Electronics", "Furniture", "Jewelry", "Kitchen",  "Linens",
                                  "Music",       "Sports",    "Tools",   "Toys",     "Yard"};
const char* const Rooms[] = {"Attic",  "Basement", "Bedroom",     "Dining Room",
                             "Garage", "Kitchen",  "Living Room", "Office"};

// Writes the three tables into the program directory at dir: recipes and their ingredient lines in
// one transaction, committed together, then the inventory in a second transaction that starts only
// after the first has been committed.
void fillTables(const QString& dir)
{
    dw::Table cbook(dw::schema::table("cbook.DB")), cbooki(dw::schema::table("Cbooki.db")),
        inventory(dw::schema::table("Homeinv.DB"));
    // Each table gets its directory before it is opened.
    for (dw::Table* t : {&cbook, &cbooki, &inventory}) {
        t->setDirectory(dir);
        t->open();
    }
    {
        // This scope ends with the braces, so the recipes are committed before the inventory's
        // scope is created.
        dw::TransactionScope scope({&cbook, &cbooki});
        const char* const groups[] = {"", "Sauce", "Topping"};
        for (int r = 1; r <= Recipes; ++r) {
            cbook.append();
            cbook.fieldByName("RecID")->setAsInteger(r);
            // Titles in another order than the numbers, under every letter, as imported collections have
            // them.
            const int t = (r * 7919) % Recipes;
            // Because 7919 shares no factor with 100,000, t runs through every value from 0 to
            // 99,999 exactly once. For example, r = 1 gives t = 7919, so 'A' + 15 = 'P', 7919 / 26
            // = 304, Words[15] and Foods[494 % 12 = 2]: "P304 Zesty Chicken".
            cbook.fieldByName("Title")->setAsString(QStringLiteral("%1%2 %3 %4")
                                                        .arg(QChar(QLatin1Char(char('A' + t % 26))))
                                                        .arg(t / 26)
                                                        .arg(QLatin1String(Words[t % 16]))
                                                        .arg(QLatin1String(Foods[(t / 16) % 12])));
            cbook.fieldByName("Category")->setAsString(QStringLiteral("Collection %1").arg(r % 40));
            // Gives 2 to 9 servings; r = 1 gives "3 servings".
            cbook.fieldByName("Yeild")->setAsString(QStringLiteral("%1 servings").arg(2 + r % 8));
            // Gives oven temperatures from 325 to 425 F in steps of 25 and baking times from 20 to
            // 59 minutes.
            cbook.fieldByName("Mix")->setAsString(
                QStringLiteral(
                    "<html><body><p>Heat the oven to <b>%1 F</b>. Mix the dry ingredients, stir in "
                    "the wet ones until just combined.</p><p>Bake for %2 minutes, until golden, and "
                    "let it cool before serving.</p></body></html>")
                    .arg(325 + (r % 5) * 25)
                    .arg(20 + r % 40));
            cbook.post();
            for (int i = 1; i <= LinesPerRecipe; ++i) {
                cbooki.append();
                cbooki.fieldByName("RecID")->setAsInteger(r);
                cbooki.fieldByName("Group")->setAsString(QString::fromLatin1(groups[(i - 1) / 4]));
                cbooki.fieldByName("IngredNo")->setAsInteger(i);
                // Quantities cycle 2, 3, 4, 1 as i runs from 1 upward.
                cbooki.fieldByName("Qty")->setAsString(QString::number(1 + i % 4));
                cbooki.fieldByName("Measure")->setAsString(QString::fromLatin1(Units[i % 7]));
                cbooki.fieldByName("Ingred")->setAsString(QString::fromLatin1(Ingredients[(r + i) % 11]));
                cbooki.post();
            }
        }
        scope.commit();
    }
    dw::TransactionScope scope({&inventory});
    for (int i = 1; i <= Items; ++i) {
        inventory.append();
        inventory.fieldByName("InvID")->setAsInteger(i);
        inventory.fieldByName("Item")->setAsString(
            QStringLiteral("%1 %2").arg(QLatin1String(Words[i % 16])).arg(QLatin1String(Foods[i % 12])));
        inventory.fieldByName("Category")->setAsString(QString::fromLatin1(Categories[i % 15]));
        inventory.fieldByName("Room")->setAsString(QString::fromLatin1(Rooms[i % 8]));
        // Quantity ranges over 1 to 4, TotCost over 10 to 509 and TotValue over 8 to 457.
        inventory.fieldByName("Quantity")->setAsInteger(1 + i % 4);
        inventory.fieldByName("TotCost")->setValue(10.0 + i % 500);
        inventory.fieldByName("TotValue")->setValue(8.0 + i % 450);
        inventory.post();
    }
    scope.commit();
}

// ru_maxrss is the high-water mark of the resident set, so a call at the end of a run reports the
// largest size reached, not the current one.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Processor time of this process so far, in milliseconds: the machine may be shared, which the
// wall-clock figures show and this does not.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Converts nanoseconds to milliseconds with the fraction kept, so 1,500,000 ns gives 1.5.
double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Looks the layout up by name in the repository that main packs into the program directory and
// parses its JSON; a missing layout ends the process with status 1, which inChild returns as the
// child's status.
dw::report::Report stored(const QString& directory, const char* name)
{
    const auto layout = dw::reports::ReportRepository(directory).findLayout(QString::fromLatin1(name));
    if (!layout) {
        std::fprintf(stderr, "no layout %s\n", name);
        std::exit(1);
    }
    return dw::report::ReportJson::read(layout->layout);
}

// Lays out until the first page is complete and paints it as the preview's page view does, on a
// page-sized picture at screen resolution.
double firstPageShown(dw::report::Layouter& layouter)
{
    QElapsedTimer timer;
    timer.start();
    // Stops at the first complete page or when step returns false, whichever comes first, so the
    // time covers only the layout needed for one page.
    while (layouter.document()->pageCount() < 1 && layouter.step()) {
    }
    dw::report::PageRenderer renderer(layouter.document());
    // 850 by 1100 pixels is an 8.5 by 11 inch page at 100 pixels per inch.
    QImage screen(850, 1100, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    // Paints page index 0 over the whole picture.
    renderer.paint(painter, 0, QRectF(0, 0, screen.width(), screen.height()));
    painter.end();
    return ms(timer);
}

int recipeIndex(const QString& dir, const QString& pdf)
{
    dw::reports::EngineDataProvider data(dir, nullptr);
    const dw::report::Report report = stored(dir, "RecipieIndex");
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuMs();
    // The layouter is built inside the timed span, so its construction counts towards both the
    // first-page and the whole-report figures.
    dw::report::Layouter layouter(report, data);
    const double first = firstPageShown(layouter);
    // run continues from where firstPageShown stopped, and the timer is not restarted, so "all"
    // includes the first page.
    layouter.run();
    const double all = ms(timer), allCpu = cpuMs() - cpu;
    timer.restart();
    cpu = cpuMs();
    dw::report::ReportExport::pdf(layouter.document(), pdf);
    const double saved = ms(timer), savedCpu = cpuMs() - cpu;
    std::printf("RecipieIndex: first page shown in %.0f ms (target < 500 ms)\n", first);
    std::printf("RecipieIndex: %d pages laid out in %.2f s (target < 5 s; processor time %.2f s)\n",
                layouter.document()->pageCount(), all / 1000.0, allCpu / 1000.0);
    std::printf("RecipieIndex: saved as PDF in %.2f s (target < 20 s; processor time %.2f s), %.1f MiB\n",
                saved / 1000.0, savedCpu / 1000.0, double(QFile(pdf).size()) / 1048576.0);
    std::printf("RecipieIndex: peak memory %.1f MiB (target < 400 MiB)\n", peakMiB());
    QFile::remove(pdf);
    return 0;
}

int cookBook(const QString& dir, bool full)
{
    dw::reports::EngineDataProvider data(dir, nullptr);
    const dw::report::Report report = stored(dir, "Recipie");
    QElapsedTimer timer;
    timer.start();
    dw::report::Layouter layouter(report, data);
    const double first = firstPageShown(layouter);
    // The time check comes before step, so no further step runs once the stretch has passed; the
    // stretch counts from before the layouter was built and so includes the first page.
    while ((full || ms(timer) < CookBookStretchMs) && layouter.step()) {
    }
    const double all = ms(timer);
    const int pages = layouter.document()->pageCount();
    std::printf("Recipie: first page shown in %.0f ms (target < 500 ms)\n", first);
    // isFinished tells whether the book was finished or cut off. The rate divides in double: for
    // example, 400 pages in 20,000 ms give 20 pages a second.
    std::printf("Recipie: %d pages laid out in %.1f s%s = %.0f pages a second\n", pages, all / 1000.0,
                layouter.isFinished() ? " (the whole book)" : " (a stretch of the book; --full for all)",
                pages / all * 1000.0);
    std::printf("Recipie: peak memory %.1f MiB (target < 400 MiB)\n", peakMiB());
    return 0;
}

int inventoryByCategory(const QString& dir)
{
    dw::reports::EngineDataProvider data(dir, nullptr);
    const dw::report::Report report = stored(dir, "InventoryByCategory");
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuMs();
    // Lays out the whole report in one call, so no first-page figure and no peak memory is printed
    // for this report.
    const auto document = dw::report::Layouter::layout(report, data);
    std::printf(
        "InventoryByCategory: %d items, %d pages laid out in %.2f s (target < 2 s; processor time %.2f s)\n",
        Items, document->pageCount(), ms(timer) / 1000.0, (cpuMs() - cpu) / 1000.0);
    return 0;
}

// Runs `work` in a child process with its own application object; its exit status.
int inChild(int argc, char* argv[], const std::function<int()>& work)
{
    // Flushes before forking so that text still buffered is not written twice, once by each
    // process.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        // Only the child creates an application object; the parent never does, so each report
        // starts with its own.
        QGuiApplication app(argc, argv);
        const int rc = work();
        // _exit skips the flushing of stdio buffers, so the child flushes its output itself first.
        std::fflush(stdout);
        _exit(rc);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal counts as status 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Arguments: --full lays out the whole cook book; index, book or inventory runs only that report.
    bool full = false;
    QString only;
    // Any argument other than --full becomes the single report to run, and the last one wins; a
    // name matching no report runs none.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full") == 0)
            full = true;
        else
            only = QString::fromLocal8Bit(argv[i]);
    }
    // An empty selection runs all three reports.
    auto wanted = [&only](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    const BenchProgramDirectory program;
    QElapsedTimer timer;
    timer.start();
    // The timer also covers the fork of this child, which builds the tables and packs the layouts
    // into program.path, where stored finds them.
    int rc = inChild(argc, argv, [&] {
        program.createTables();
        fillTables(program.path);
        dw::reportpack::pack(dw::reportpack::readLayouts(QStringLiteral(DW_REPORT_LAYOUTS)),
                             dw::reportpack::readDictionary(QStringLiteral(DW_REPORT_DICTIONARY)),
                             program.path);
        return 0;
    });
    if (rc != 0) {
        std::fprintf(stderr, "making the tables failed\n");
        return 1;
    }
    std::printf(
        "report_layouts_bench: %d recipes with %d ingredient lines, %d inventory items (made in %.1f s)\n",
        Recipes, Recipes * LinesPerRecipe, Items, ms(timer) / 1000.0);
    const QString pdf = program.path + QStringLiteral("index.pdf");
    // ORing the statuses leaves rc non-zero if any report's child fails.
    if (wanted("index"))
        rc |= inChild(argc, argv, [&] { return recipeIndex(program.path, pdf); });
    if (wanted("book"))
        rc |= inChild(argc, argv, [&] { return cookBook(program.path, full); });
    if (wanted("inventory"))
        rc |= inChild(argc, argv, [&] { return inventoryByCategory(program.path); });
    return rc;
}
