// The report engine over a large household, with data the benchmark makes as it is read (nothing is
// kept in memory): 100,000 recipes with 1,000,000 ingredient lines, and 10,000 inventory items.
// Printed figures:
//   the first page of a cook book index and of a full cook book, laid out and painted as the preview
//   shows it; the whole index laid out, and saved as PDF; the cook book laid out, in pages a second;
//   an inventory report grouped by category; the process's peak memory (VmHWM).
#include "report/layout/Layouter.h"
#include "report/render/PageRenderer.h"
#include "report/render/ReportExport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace dw::report;

namespace {

// 100,000 recipes times LinesPerRecipe gives the 1,000,000 ingredient lines.
constexpr int Recipes = 100000;
constexpr int LinesPerRecipe = 10;
constexpr int Items = 10000;

// The makers below index these arrays with literal sizes (17, 16, 12, 11 and 7), so changing the
// length of any array means changing those numbers too.
const char* const Categories[] = {"Appetizers", "Beverages", "Breads", "Cakes", "Candies",   "Casseroles",
                                  "Cookies",    "Desserts",  "Fish",   "Meats", "Pasta",     "Pies",
                                  "Poultry",    "Salads",    "Sauces", "Soups", "Vegetables"};
const char* const Words[] = {"Baked", "Country", "Creamy", "Easy",  "Golden", "Grandma's", "Herbed", "Honey",
                             "Lemon", "Quick",   "Rustic", "Smoky", "Spiced", "Sweet",     "Tangy",  "Zesty"};
const char* const Foods[] = {"Apple Pie", "Bean Soup", "Chicken",  "Chili",  "Cornbread", "Meat Loaf",
                             "Noodles",   "Pot Roast", "Potatoes", "Salmon", "Stew",      "Tart"};
const char* const Ingredients[] = {"flour",         "sugar",        "butter",         "eggs",
                                   "milk",          "salt",         "onion, chopped", "garlic, minced",
                                   "chicken stock", "black pepper", "carrots, sliced"};
const char* const Units[] = {"c", "T", "t", "lb", "oz", "", "pkg"};

// The first letter is 'A' + i * 26 / Recipes and rises with i. For i = 50000 that is 'N', then
// 50000 % 977 = 173, Words[0] and Foods[3125 % 12 = 5], giving "N173 Baked Meat Loaf".
QString recipeTitle(int i)
{
    // Titles come in alphabetical order, under every letter, as the index sorts them.
    const QChar letter(
        QLatin1Char(static_cast<char>('A' + static_cast<int>(static_cast<long long>(i) * 26 / Recipes))));
    return QStringLiteral("%1%2 %3 %4")
        .arg(letter)
        .arg(QString::number(i % 977), QLatin1String(Words[i % 16]), QLatin1String(Foods[(i / 16) % 12]));
}

// Three lines separated by '\n'; for i = 7 they read 375 degrees, 27 minutes and serves 9.
QString directions(int i)
{
    return QStringLiteral(
               "Heat the oven to %1 degrees. Mix the dry ingredients in a large bowl, then stir in the "
               "wet ones until just combined.\nPour into a greased pan and bake for %2 minutes, until "
               "golden. Let it cool for ten minutes before serving.\nServes %3.")
        .arg(325 + (i % 5) * 25)
        .arg(20 + i % 40)
        .arg(2 + i % 8);
}

// Rows made from their number when read.
class GeneratedData : public ReportData
{
public:
    using Maker = std::function<QVariant(qint64 row, int field)>;
    // The rows are the half-open range [first, first + count); row_ starts at first, so the data
    // can be read even if first() is never called.
    GeneratedData(QList<FieldInfo> fields, qint64 first, qint64 count, Maker maker)
        : fields_(std::move(fields)), begin_(first), end_(first + count), row_(first),
          maker_(std::move(maker))
    {
    }
    QList<FieldInfo> fields() const override { return fields_; }
    void first() override { row_ = begin_; }
    void next() override { ++row_; }
    bool atEnd() const override { return row_ >= end_; }
    // Looks up the field by name each time and passes its position to the maker, so the cases of
    // each maker must follow the order of its field list; an unknown name gives a null QVariant.
    QVariant value(const QString& field) const override
    {
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].name == field)
                return maker_(row_, i);
        return {};
    }
    // The count is exact, since the range is fixed when the data is made.
    qint64 rowCountHint() const override { return end_ - begin_; }

private:
    QList<FieldInfo> fields_;
    qint64 begin_, end_, row_;
    Maker maker_;
};

// Chooses the generator by dataset name: Recipe, Ingred, and inventory for any other name.
class BenchData : public ReportDataProvider
{
public:
    std::unique_ptr<ReportData> open(const DatasetSpec& d, const ReportData* master) override
    {
        // Rows 0 to 99,999; RecipeID is the row plus one.
        if (d.name == "Recipe")
            return std::make_unique<GeneratedData>(QList<FieldInfo>{{"RecipeID", FieldKind::Integer},
                                                                    {"Title", FieldKind::Text, 60},
                                                                    {"Category", FieldKind::Text, 25},
                                                                    {"Servings", FieldKind::Integer},
                                                                    {"Directions", FieldKind::Memo}},
                                                   0, Recipes, [](qint64 row, int f) -> QVariant {
                                                       const int i = static_cast<int>(row);
                                                       switch (f) {
                                                       case 0:
                                                           return i + 1;
                                                       case 1:
                                                           return recipeTitle(i);
                                                       case 2:
                                                           return QString::fromLatin1(Categories[i % 17]);
                                                       case 3:
                                                           return 2 + i % 8;
                                                       default:
                                                           return directions(i);
                                                       }
                                                   });
        // Reads the current master row's RecipeID, so this needs a master. The lines of recipe n
        // are rows (n - 1) * 10 to (n - 1) * 10 + 9: for RecipeID 3 that is rows 20 to 29, and
        // case 0 gives back 20 / 10 + 1 = 3.
        if (d.name == "Ingred") {
            const qint64 recipe = master->value("RecipeID").toLongLong() - 1;
            return std::make_unique<GeneratedData>(
                QList<FieldInfo>{{"RecipeID", FieldKind::Integer},
                                 {"Section", FieldKind::Text, 30},
                                 {"Qty", FieldKind::Text, 10},
                                 {"Unit", FieldKind::Text, 10},
                                 {"Ingredient", FieldKind::Text, 60}},
                recipe * LinesPerRecipe, LinesPerRecipe, [](qint64 row, int f) -> QVariant {
                    const int line = static_cast<int>(row % LinesPerRecipe);
                    switch (f) {
                    case 0:
                        return static_cast<int>(row / LinesPerRecipe + 1);
                    case 1:
                        return line < 6 ? QStringLiteral("Filling") : QStringLiteral("Topping");
                    case 2:
                        // Row 21 gives 1 + 21 % 4 = 2, and 21 % 3 == 0 adds " 1/2", so "2 1/2";
                        // row 22 gives plain "3".
                        return QString::number(1 + row % 4) + (row % 3 ? QString() : QStringLiteral(" 1/2"));
                    case 3:
                        return QString::fromLatin1(Units[row % 7]);
                    default:
                        return QString::fromLatin1(Ingredients[row % 11]);
                    }
                });
        }
        // The category is i * 17 / Items, so the categories come in 17 runs of neighbouring items
        // (i = 600 is Beverages). TotValue runs from 10.00 to 633.75 in steps of 1.25.
        return std::make_unique<GeneratedData>(QList<FieldInfo>{{"InvID", FieldKind::Number},
                                                                {"Category", FieldKind::Text, 25},
                                                                {"Item", FieldKind::Text, 50},
                                                                {"Room", FieldKind::Text, 25},
                                                                {"TotValue", FieldKind::Money}},
                                               0, Items, [](qint64 row, int f) -> QVariant {
                                                   const int i = static_cast<int>(row);
                                                   switch (f) {
                                                   case 0:
                                                       return double(i + 1);
                                                   case 1:
                                                       return QString::fromLatin1(Categories[i * 17 / Items]);
                                                   case 2:
                                                       return QStringLiteral("%1 %2").arg(
                                                           QLatin1String(Words[i % 16]),
                                                           QLatin1String(Foods[i % 12]));
                                                   case 3:
                                                       return QStringLiteral("Room %1").arg(i % 12);
                                                   default:
                                                       return 10.0 + (i % 500) * 1.25;
                                                   }
                                               });
    }
};

// Text items hold fieldOrText as their text, and every other kind holds it as a field name; the
// height is fixed at 5000 µm.
Item item(ItemKind kind, const QString& fieldOrText, Micrometres x, Micrometres w, double pt = 10,
          bool bold = false)
{
    Item i;
    i.kind = kind;
    if (kind == ItemKind::Text)
        i.text = fieldOrText;
    else
        i.field = fieldOrText;
    i.x = x;
    i.width = w;
    i.height = 5000;
    i.font.pointSize = pt;
    i.font.bold = bold;
    return i;
}

Band band(Micrometres h, QList<Item> items)
{
    Band b;
    b.height = h;
    b.items = std::move(items);
    return b;
}

// A single centred page-N-of-M item, 203200 µm wide, in an 8000 µm band.
Band pageFooter()
{
    Item n;
    n.kind = ItemKind::PageNofM;
    n.width = 203200;
    n.height = 5000;
    n.align = HAlign::Center;
    return band(8000, {n});
}

// The table has the dataset's name. A dataset with a master is linked to it on RecipeID on both
// sides.
DatasetSpec dataset(const QString& name, const QString& master = {})
{
    DatasetSpec d;
    d.name = name;
    d.table = name;
    d.master = master;
    if (!master.isEmpty())
        d.links = {{"RecipeID", "RecipeID"}};
    return d;
}

// Groups on the expression upper(left(Title, 1)) and prints that same expression in the group
// header, so each first letter heads its run of titles.
Report indexReport()
{
    Report r;
    r.name = "RecipieIndex";
    r.datasets = {dataset("Recipe")};
    r.title = band(12000, {item(ItemKind::Text, "Cook Book Index", 0, 150000, 16, true)});
    r.columnHeader = band(7000, {item(ItemKind::Text, "Title", 0, 100000, 10, true),
                                 item(ItemKind::Text, "Category", 110000, 50000, 10, true),
                                 item(ItemKind::Text, "Recipe ID", 170000, 30000, 10, true)});
    r.body.dataset = "Recipe";
    Group letter;
    letter.name = "Letter";
    letter.expression = "upper(left(Title, 1))";
    Item heading = item(ItemKind::Field, QString(), 0, 20000, 12, true);
    heading.expression = letter.expression;
    letter.header = band(8000, {heading});
    r.body.groups = {letter};
    Item id = item(ItemKind::Field, "RecipeID", 170000, 30000);
    id.align = HAlign::Right;
    r.body.detail = band(4600, {item(ItemKind::Field, "Title", 0, 100000),
                                item(ItemKind::Field, "Category", 110000, 50000), id});
    r.pageFooter = pageFooter();
    return r;
}

// One recipe per pass of the Recipe detail, with the Ingred lines as a subsection grouped by
// Section beneath it.
Report cookBook()
{
    Report r;
    r.name = "Recipie";
    r.datasets = {dataset("Recipe"), dataset("Ingred", "Recipe")};
    r.body.dataset = "Recipe";
    r.body.detail = band(16000, {item(ItemKind::Field, "Title", 0, 200000, 14, true),
                                 item(ItemKind::Field, "Category", 0, 60000),
                                 item(ItemKind::Field, "Servings", 120000, 30000)});
    r.body.detail.items[1].y = r.body.detail.items[2].y = 9000;
    Section ingredients;
    ingredients.dataset = "Ingred";
    Group section;
    section.name = "Section";
    section.field = "Section";
    section.header = band(6000, {item(ItemKind::Field, "Section", 5000, 100000, 10, true)});
    ingredients.groups = {section};
    ingredients.detail =
        band(4600, {item(ItemKind::Field, "Qty", 10000, 20000), item(ItemKind::Field, "Unit", 32000, 15000),
                    item(ItemKind::Field, "Ingredient", 50000, 120000)});
    r.body.subsections.push_back(ingredients);
    // The directions after the ingredients: in the footer of a group that holds one recipe.
    Item memo = item(ItemKind::Memo, "Directions", 5000, 195000);
    memo.y = 2000;
    Group perRecipe;
    perRecipe.name = "Recipe";
    // RecipeID differs on every recipe row, so this footer follows each recipe's ingredients.
    perRecipe.field = "RecipeID";
    perRecipe.footer = band(12000, {memo});
    r.body.groups = {perRecipe};
    r.pageFooter = pageFooter();
    return r;
}

// The Category group's footer sums TotValue over the group, and the summary band sums it over the
// whole report.
Report inventoryByCategory()
{
    Report r;
    r.name = "InventoryByCategory";
    r.datasets = {dataset("Inv")};
    r.title = band(12000, {item(ItemKind::Text, "Inventory by Category", 0, 150000, 16, true)});
    r.body.dataset = "Inv";
    Group g;
    g.name = "Category";
    g.field = "Category";
    g.header = band(8000, {item(ItemKind::Field, "Category", 0, 100000, 12, true)});
    Item sum = item(ItemKind::Calculated, "TotValue", 150000, 50000);
    sum.scope = CalcScope::Group;
    sum.align = HAlign::Right;
    g.footer = band(7000, {item(ItemKind::Text, "Category total", 100000, 50000, 10, true), sum});
    r.body.groups = {g};
    Item value = item(ItemKind::Field, "TotValue", 150000, 50000);
    value.align = HAlign::Right;
    r.body.detail =
        band(4600, {item(ItemKind::Field, "InvID", 0, 20000), item(ItemKind::Field, "Item", 25000, 80000),
                    item(ItemKind::Field, "Room", 110000, 40000), value});
    // The copy keeps the field, position and alignment of the group sum; only the scope changes,
    // to the whole report.
    Item total = sum;
    total.scope = CalcScope::Report;
    r.summary = band(8000, {item(ItemKind::Text, "Grand total", 100000, 50000, 10, true), total});
    r.pageFooter = pageFooter();
    return r;
}

// Processor time of the process: on a busy machine the wall-clock figures grow, these do not.
double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Gives the number on the VmHWM line, which /proc reports in kB; -1 if the file cannot be opened
// or has no such line.
long peakKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The first page as the preview shows it: laid out, then painted at screen resolution.
double firstPageSeconds(const Report& report, BenchData& data)
{
    QElapsedTimer t;
    t.start();
    Layouter layouter(report, data);
    // Steps the layouter only until the first page exists, or until it runs out of steps, so the
    // time covers one page rather than the whole report.
    while (layouter.document()->pageCount() < 1 && layouter.step()) {
    }
    QImage screen(1100, 1400, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    // Paints page 0 into a rectangle 1100 px wide, with its height scaled by 279401 / 215900, and
    // the painting is part of the timed figure.
    PageRenderer(layouter.document()).paint(painter, 0, QRectF(0, 0, 1100, 1100 * 279401.0 / 215900));
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Draws without a display unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchData data;
    QTemporaryDir dir;

    std::printf("report_bench: %d recipes, %d ingredient lines, %d inventory items\n", Recipes,
                Recipes * LinesPerRecipe, Items);
    std::printf("first page of RecipieIndex shown:        %.3f s (target < 0.5 s)\n",
                firstPageSeconds(indexReport(), data));
    std::printf("first page of Recipie shown:             %.3f s (target < 0.5 s)\n",
                firstPageSeconds(cookBook(), data));

    // Wall-clock and processor seconds of one piece of work.
    QElapsedTimer t;
    double cpu = 0;
    // Resets the wall clock and the processor start time together, so seconds() and cpuSeconds() -
    // cpu measure the same piece of work.
    auto start = [&] {
        t.restart();
        cpu = cpuSeconds();
    };
    auto seconds = [&] { return t.nsecsElapsed() / 1e9; };

    start();
    // The whole report is laid out here, and the document is kept for the PDF export before it is
    // released.
    auto index = Layouter::layout(indexReport(), data);
    std::printf(
        "RecipieIndex laid out:                   %.2f s (processor %.2f s), %d pages, %.1f MiB stored "
        "(target < 5 s)\n",
        seconds(), cpuSeconds() - cpu, index->pageCount(), index->storedBytes() / 1048576.0);
    start();
    ReportExport::pdf(index, dir.filePath("index.pdf"));
    std::printf(
        "RecipieIndex saved as PDF:               %.2f s (processor %.2f s), %.1f MiB file (target < 20 s)\n",
        seconds(), cpuSeconds() - cpu, QFile(dir.filePath("index.pdf")).size() / 1048576.0);
    // VmHWM never falls during the run, so this and each later reading is the peak so far, the
    // index included.
    std::printf("peak memory after the index:             %.1f MiB (target < 400 MiB)\n", peakKiB() / 1024.0);
    index.reset();

    start();
    auto book = Layouter::layout(cookBook(), data);
    // Kept so the pages-per-second figures below divide by the time of the layout alone.
    const double bookSeconds = seconds();
    const double bookCpu = cpuSeconds() - cpu;
    std::printf("Recipie laid out:                        %.2f s (processor %.2f s), %d pages: %.0f pages/s "
                "(%.0f a processor second), %.1f MiB stored\n",
                bookSeconds, bookCpu, book->pageCount(), book->pageCount() / bookSeconds,
                book->pageCount() / bookCpu, book->storedBytes() / 1048576.0);
    std::printf("peak memory after the cook book:         %.1f MiB (target < 400 MiB)\n", peakKiB() / 1024.0);
    book.reset();

    start();
    auto inventory = Layouter::layout(inventoryByCategory(), data);
    std::printf(
        "InventoryByCategory (%d items) laid out: %.3f s (processor %.3f s), %d pages (target < 2 s)\n",
        Items, seconds(), cpuSeconds() - cpu, inventory->pageCount());
    std::printf("peak memory (VmHWM):                     %.1f MiB (target < 400 MiB)\n", peakKiB() / 1024.0);
    // argv[1] names a directory; each report is laid out again and its page 0 is saved there as a
    // PNG.
    if (argc > 1) {
        // The first pages as pictures, to look at.
        ReportExport::image(Layouter::layout(indexReport(), data), 0, 100)
            .save(QString(argv[1]) + "/index.png");
        ReportExport::image(Layouter::layout(cookBook(), data), 0, 100)
            .save(QString(argv[1]) + "/cookbook.png");
        ReportExport::image(Layouter::layout(inventoryByCategory(), data), 0, 100)
            .save(QString(argv[1]) + "/inventory.png");
    }
    return 0;
}
