// Measures the table engine on a cook book of 100,000 recipes with ten ingredients each, beside
// plain prepared SQLite inserts of the same rows as the yardstick, and the cost of one post with a
// grid following the table. Prints its figures.
#include "MakeDB.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"
#include "engine/TransactionScope.h"

#include "kit/DBGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace dw;

namespace {

constexpr int Recipes = 100000;
constexpr int IngredientsPerRecipe = 10;
// With category(i) taking i % 8, the entries "Soups" and "Vegetable soup, Italian" (indexes 0 and
// 5) match the case-ignoring "soup" filter in main. That is 2 of every 8 recipes: 25,000 of
// 100,000.
const char* const Categories[] = {"Soups",     "Main dish", "Desserts",
                                  "Breads",    "Salads",    "Vegetable soup, Italian",
                                  "Beverages", "Appetizers"};

QString category(int i)
{
    // For example, recipe 1 gets "Main dish", recipe 8 gets "Soups", and recipe 13 gets "Vegetable
    // soup, Italian".
    return QString::fromLatin1(Categories[i % 8]);
}

// Builds a table from its schema definition, points it at dir and opens it. An empty order leaves
// the index field names empty; "Title" sorts by title.
std::unique_ptr<Table> open(const QString& dir, const QString& name, const QString& order = {})
{
    auto t = std::make_unique<Table>(schema::table(name));
    t->setDirectory(dir);
    t->setIndexFieldNames(order);
    t->open();
    return t;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The Field pointers are fetched once before the timer starts, so the loop times only append,
// value setting and post. The loop writes 100,000 cook book rows and 1,000,000 ingredient rows
// inside one scope over both tables.
double engineBulk(const QString& dir)
{
    auto cbook = open(dir, "cbook.DB");
    auto cbooki = open(dir, "Cbooki.db");
    Field* recId = cbook->fieldByName("RecID");
    Field* title = cbook->fieldByName("Title");
    Field* cat = cbook->fieldByName("Category");
    Field* yield = cbook->fieldByName("Yeild");
    Field* iRec = cbooki->fieldByName("RecID");
    Field* iGroup = cbooki->fieldByName("Group");
    Field* iNo = cbooki->fieldByName("IngredNo");
    Field* iQty = cbooki->fieldByName("Qty");
    Field* iMeasure = cbooki->fieldByName("Measure");
    Field* iName = cbooki->fieldByName("Ingred");
    QElapsedTimer timer;
    timer.start();
    TransactionScope scope({cbook.get(), cbooki.get()});
    for (int r = 1; r <= Recipes; ++r) {
        cbook->append();
        recId->setAsInteger(r);
        title->setAsString(QStringLiteral("Recipe number %1").arg(r));
        cat->setAsString(category(r));
        yield->setAsString(QStringLiteral("4 servings"));
        cbook->post();
        for (int i = 1; i <= IngredientsPerRecipe; ++i) {
            cbooki->append();
            iRec->setAsInteger(r);
            iGroup->setAsString(QStringLiteral("Main"));
            iNo->setAsInteger(i);
            iQty->setAsString(QStringLiteral("1 1/2"));
            iMeasure->setAsString(QStringLiteral("cups"));
            iName->setAsString(QStringLiteral("ingredient %1 of recipe %2").arg(i).arg(r));
            cbooki->post();
        }
    }
    scope.commit();
    return seconds(timer);
}

// Any SQLite result other than OK, DONE or ROW prints the connection's error message and ends the
// process with status 1.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Cbooki.db is attached as schema "i" on the same connection, so one transaction spans both files,
// as the engine's scope does. The columns the engine run never sets are inserted as NULL.
double yardstick(const QString& dir)
{
    // The same rows through plain prepared statements: one connection, the other file attached.
    sqlite3* db = nullptr;
    check(sqlite3_open(QDir(dir).filePath("cbook.DB").toUtf8().constData(), &db), db);
    const QByteArray attach = "ATTACH '" + QDir(dir).filePath("Cbooki.db").toUtf8() + "' AS i";
    check(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), db);
    sqlite3_stmt* recipe = nullptr;
    sqlite3_stmt* ingredient = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO main.dw_rows(RecID,Title,Category,Yeild,Contrib,PrepTime,Mix,Calories,Fat,"
              "Tag,Rating) VALUES(?,?,?,?,NULL,NULL,NULL,NULL,NULL,NULL,NULL)",
              -1, &recipe, nullptr),
          db);
    check(sqlite3_prepare_v2(
              db, "INSERT INTO i.dw_rows(RecID,\"Group\",IngredNo,Qty,Measure,Ingred) VALUES(?,?,?,?,?,?)",
              -1, &ingredient, nullptr),
          db);
    QElapsedTimer timer;
    timer.start();
    // BEGIN IMMEDIATE takes the write lock at once. All 1,100,000 inserts then commit together at
    // the end, the same grouping as engineBulk.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (int r = 1; r <= Recipes; ++r) {
        const QByteArray t = QStringLiteral("Recipe number %1").arg(r).toUtf8();
        const QByteArray c = category(r).toUtf8();
        sqlite3_bind_double(recipe, 1, r);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the per-row buffers. SQLITE_STATIC is
        // used only for string literals, which outlive the statement.
        sqlite3_bind_text(recipe, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(recipe, 3, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(recipe, 4, "4 servings", -1, SQLITE_STATIC);
        check(sqlite3_step(recipe), db);
        // Reset makes the statement ready to step again. Every parameter is bound afresh on the
        // next row.
        sqlite3_reset(recipe);
        for (int i = 1; i <= IngredientsPerRecipe; ++i) {
            const QByteArray n = QStringLiteral("ingredient %1 of recipe %2").arg(i).arg(r).toUtf8();
            sqlite3_bind_double(ingredient, 1, r);
            sqlite3_bind_text(ingredient, 2, "Main", -1, SQLITE_STATIC);
            sqlite3_bind_double(ingredient, 3, i);
            sqlite3_bind_text(ingredient, 4, "1 1/2", -1, SQLITE_STATIC);
            sqlite3_bind_text(ingredient, 5, "cups", -1, SQLITE_STATIC);
            sqlite3_bind_text(ingredient, 6, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(ingredient), db);
            sqlite3_reset(ingredient);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const double elapsed = seconds(timer);
    // The statements are finalized and the connection closed after the clock is read, so cleanup
    // is not counted.
    sqlite3_finalize(recipe);
    sqlite3_finalize(ingredient);
    sqlite3_close(db);
    return elapsed;
}

// A cook book of `count` recipes in its own directory, ordered by title.
void fillCookBook(const QString& dir, int count)
{
    auto cbook = open(dir, "cbook.DB");
    TransactionScope scope({cbook.get()});
    for (int r = 1; r <= count; ++r) {
        cbook->append();
        cbook->fieldByName("RecID")->setAsInteger(r);
        cbook->fieldByName("Title")->setAsString(
            QStringLiteral("Recipe number %1").arg(r, 6, 10, QLatin1Char('0')));
        cbook->fieldByName("Category")->setAsString(category(r));
        cbook->post();
    }
    scope.commit();
}

// Milliseconds for one edit and post of a recipe somewhere in the table, durable on disk. Only the
// edit and the post are timed, not the move to the row.
double timedPost(Table& cbook, const char* fieldName, int i)
{
    Field* field = cbook.fieldByName(fieldName);
    // Picks a 1-based row spread over the table. With 10,000 recipes: i = 1 gives 7919 + 1 = row
    // 7920, and i = 2 gives 15838 % 10000 + 1 = row 5839.
    cbook.setRecNo(1 + int((qint64(i) * 7919) % cbook.recordCount()));
    // Pending events from the move, such as a grid repaint, are handled before the timer starts,
    // so they do not count toward the post.
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    cbook.edit();
    if (QByteArray(fieldName) == "Title")
        field->setAsString(field->asString() + QLatin1Char('x')); // the row moves on in the order
    else
        field->setAsString(category(i));
    cbook.post();
    return seconds(timer) * 1000;
}

// Sorts a copy and takes the element at size / 2. For an even count that is the upper of the two
// middle values: with 150 posts, index 75, the 76th smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Opens two tables over one file in title order. One has no view; the other drives a shown grid
// through a DataSource. Each round times three posts, with offsets i, i + 1 and i + 2 so they hit
// different rows: bare category, grid category, and a grid title edit that moves the row.
void postWithAGrid(int recipes)
{
    QTemporaryDir dir;
    schema::createMissingTables(dir.path());
    fillCookBook(dir.path(), recipes);
    auto bareTable = open(dir.path(), "cbook.DB", "Title");
    auto cbook = open(dir.path(), "cbook.DB", "Title");
    DataSource source;
    source.setDataSet(cbook.get());
    DBGrid grid;
    grid.resize(800, 600);
    grid.setDataSource(&source);
    grid.show();
    // Lets the grid finish showing and its first paint before any post is timed.
    QCoreApplication::processEvents();
    // The two alternate post by post, so that the disk's moods fall on both alike; medians, because a
    // flush now and then waits for the other programs on the machine.
    constexpr int Posts = 150;
    std::vector<double> bare, withGrid, moving;
    for (int i = 0; i < Posts; ++i) {
        bare.push_back(timedPost(*bareTable, "Category", i));
        withGrid.push_back(timedPost(*cbook, "Category", i + 1));
        moving.push_back(timedPost(*cbook, "Title", i + 2));
    }
    std::printf(
        "one edit+post, %d recipes in title order (median of %d): no view %.2f ms, grid bound %.2f ms "
        "= %.2fx (target <= 1.5x); grid bound, the row moving in the order: %.2f ms\n",
        recipes, Posts, median(bare), median(withGrid), median(withGrid) / median(bare), median(moving));
}

double categoryScan(Table& cbook)
{
    QElapsedTimer timer;
    timer.start();
    // Reads the distinct Category values of the title-ordered table. With the eight categories
    // that should be 8 texts.
    const QVariantList texts = cbook.distinctValues("Category");
    const double ms = seconds(timer) * 1000;
    std::printf(
        "distinct category texts of %d recipes in title order: %d texts in %.1f ms (target < 150 ms)\n",
        cbook.recordCount(), int(texts.size()), ms);
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    // Uses the offscreen platform unless the caller chose one, so the grid can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int recipes : {10000, 100000})
        postWithAGrid(recipes);
    // With --posts-only the run ends after the grid measurements.
    if (app.arguments().contains(QStringLiteral("--posts-only")))
        return 0;

    // Separate fresh directories keep the engine run and the SQLite yardstick from writing into
    // each other's files.
    QTemporaryDir engineDir, plainDir;
    schema::createMissingTables(engineDir.path());
    schema::createMissingTables(plainDir.path());
    // 100,000 recipes times (1 + 10) rows each gives 1,100,000 rows.
    const double rows = Recipes * (1.0 + IngredientsPerRecipe);

    const double bulk = engineBulk(engineDir.path());
    const double plain = yardstick(plainDir.path());
    std::printf("bulk append+post in one transaction scope: %.0f rows in %.2f s = %.0f rows/s\n", rows, bulk,
                rows / bulk);
    std::printf("plain prepared SQLite inserts (yardstick): %.0f rows in %.2f s = %.0f rows/s\n", rows, plain,
                rows / plain);
    // Ratio of engine throughput to yardstick throughput. For example, 2 s plain and 4 s bulk
    // gives 0.50.
    std::printf("engine bulk path / yardstick: %.2f (target >= 0.50)\n", plain / bulk);

    {
        // Posts with no transaction scope around them, so each of the 1,000 posts is timed on its
        // own.
        auto options = open(engineDir.path(), "Coupon.db");
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= 1000; ++i) {
            options->append();
            options->fieldByName("CouponID")->setAsInteger(i);
            options->fieldByName("CouponItem")->setAsString(QStringLiteral("coupon %1").arg(i));
            options->post();
        }
        const double t = seconds(timer);
        std::printf("1,000 rows, one post each (each durable on disk): %.2f s = %.0f posts/s\n", t, 1000 / t);
    }

    {
        QElapsedTimer timer;
        timer.start();
        std::vector<std::unique_ptr<Table>> tables;
        // Opens every table the schema lists, after the bulk fill, so the cook book holds 100,000
        // recipes. The vector frees them when the block ends, after the timer was read.
        for (const TableDef& def : schema::allTables()) {
            auto t = std::make_unique<Table>(def);
            t->setDirectory(engineDir.path());
            if (def.name == "cbook.DB")
                t->setIndexFieldNames("Title");
            t->open();
            tables.push_back(std::move(t));
        }
        std::printf("opening the thirty tables (cook book of %d recipes): %.1f ms (target < 100 ms)\n",
                    Recipes, seconds(timer) * 1000);
    }

    // Reopens the filled cook book in title order for the scan, walk and filter.
    auto cbook = open(engineDir.path(), "cbook.DB", "Title");
    categoryScan(*cbook);
    {
        QElapsedTimer timer;
        timer.start();
        int count = 0;
        double sum = 0;
        Field* id = cbook->fieldByName("RecID");
        // Every row is visited once, so the checksum is the sum of RecIDs 1 to 100,000:
        // 5,000,050,000.
        for (cbook->first(); !cbook->eof(); cbook->next()) {
            sum += id->asFloat();
            ++count;
        }
        std::printf(
            "walking %d rows first to last in title order, reading a field: %.1f ms (checksum %.0f)\n", count,
            seconds(timer) * 1000, sum);
    }
    {
        cbook->setFilterOptions({true, true});
        cbook->setFilter("Category LIKE '%soup%'");
        QElapsedTimer timer;
        timer.start();
        cbook->setFiltered(true);
        // recordCount is read inside the timed span, so counting the filtered rows is part of the
        // figure. The category cycle predicts 25,000.
        const int matched = cbook->recordCount();
        std::printf("filter \"Category contains 'soup', ignoring case\" over %d recipes: %d rows in %.1f ms "
                    "(target < 50 ms)\n",
                    Recipes, matched, seconds(timer) * 1000);
    }
    return 0;
}
