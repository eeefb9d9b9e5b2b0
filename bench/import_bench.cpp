// Measures the Meal-Master import: import_bench [FILE.mmf] [--into DIR]
//
// Imports FILE (without one: a generated file of 100,000 recipes with about 1,000,000 ingredients)
// through the importer that the Import button runs, over the data module's tables, into the program
// directory DIR (a temporary one when omitted; DIR stays for inspection, its tables created if
// missing). Prints lines, recipes, ingredients, seconds and peak memory, and beside them the
// yardstick: plain prepared SQLite inserts of the same parsed rows into fresh table files in one
// transaction. Without FILE it also imports 10,000 recipes into the cook book of 100,000 and into an
// empty one, to show that the cost per recipe does not grow with the book.
#include "BenchProgramDirectory.h"
#include "BenchTiming.h"
#include "MakeDB.h"
#include "MealMasterFile.h"
#include "MealMasterGenerator.h"
#include "MealMasterParser.h"
#include "RecipeImporter.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/Session.h"
#include "engine/TableFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <vector>

using cookbook::RecipeImporter;

namespace {

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Processor time of this thread: on a machine that others share, steadier than the clock on the wall.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Imported
{
    RecipeImporter::Result result;
    double seconds = 0;
    double cpu = 0;
};

// The import as the program runs it: the data module over the directory, its two recipe tables.
Imported importInto(const QString& directory, const QString& file)
{
    dw::schema::createMissingTables(directory);
    auto& session = dw::Session::instance();
    // As an earlier run of the program would have left it, so that no first-run message stops the run.
    if (!session.isAlias(QString::fromLatin1(TdataMod::AliasName))) {
        session.addStandardAlias(QString::fromLatin1(TdataMod::AliasName), directory,
                                 QStringLiteral("PARADOX"));
        session.saveConfigFile();
    }
    TdataMod module(directory);
    dataMod = &module;
    module.DataModuleCreate();
    RecipeImporter importer(*module.tbCbook, *module.tbCbooki);
    Imported out;
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    out.result = importer.run(file);
    out.seconds = seconds(timer);
    out.cpu = cpuSeconds() - cpu;
    dataMod = nullptr;
    if (!out.result.completed) {
        std::fprintf(stderr, "import stopped at line %lld: %s\n",
                     static_cast<long long>(out.result.stoppedAtLine), qPrintable(out.result.error));
        std::exit(1);
    }
    return out;
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt* statement, int at, const QString& text, QByteArray& holder)
{
    if (text.isEmpty()) {
        sqlite3_bind_null(statement, at);
        return;
    }
    holder = text.toUtf8();
    sqlite3_bind_text(statement, at, holder.constData(), int(holder.size()), SQLITE_STATIC);
}

// The yardstick: the rows the parser gives, inserted with plain prepared statements into fresh table
// files in one transaction. Only the inserts are timed, not the reading of the file.
struct Timing
{
    double seconds = 0;
    double cpu = 0;
};

// With `book`, into copies of that directory's two recipe table files rather than fresh ones.
Timing yardstick(const QString& file, double firstNumber, const QString& book = {})
{
    QTemporaryDir dir;
    if (book.isEmpty()) {
        dw::schema::createMissingTables(dir.path());
    } else {
        for (const char* name : {"cbook.DB", "Cbooki.db"})
            QFile::copy(dw::TableFile::resolve(book, QString::fromLatin1(name)),
                        QDir(dir.path()).filePath(QString::fromLatin1(name)));
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(QDir(dir.path()).filePath("cbook.DB").toUtf8().constData(), &db), db);
    const QByteArray attach = "ATTACH '" + QDir(dir.path()).filePath("Cbooki.db").toUtf8() + "' AS i";
    check(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), db);
    sqlite3_stmt* recipe = nullptr;
    sqlite3_stmt* ingredient = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO main.dw_rows(RecID,Title,Category,Yeild,Contrib,PrepTime,Mix,Calories,"
              "Fat,Tag,Rating) VALUES(?,?,?,?,NULL,NULL,?,NULL,NULL,NULL,NULL)",
              -1, &recipe, nullptr),
          db);
    check(sqlite3_prepare_v2(
              db, "INSERT INTO i.dw_rows(RecID,\"Group\",IngredNo,Qty,Measure,Ingred) VALUES(?,?,?,?,?,?)",
              -1, &ingredient, nullptr),
          db);

    cookbook::MealMasterFile source(file);
    source.countLines();
    source.open();
    cookbook::MealMasterParser parser(source);
    cookbook::ParsedRecipe parsed;
    QByteArray a, b, c, d;
    double number = firstNumber;
    QElapsedTimer timer;
    qint64 inserting = 0;
    double cpu = 0;
    timer.start();
    double cpuFrom = cpuSeconds();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    inserting += timer.nsecsElapsed();
    cpu += cpuSeconds() - cpuFrom;
    while (parser.next(parsed)) {
        timer.restart();
        cpuFrom = cpuSeconds();
        sqlite3_bind_double(recipe, 1, number);
        bindText(recipe, 2, parsed.title, a);
        bindText(recipe, 3, parsed.categories, b);
        bindText(recipe, 4, parsed.yield, c);
        d = parsed.directions.toUtf8();
        if (d.isEmpty())
            sqlite3_bind_null(recipe, 5);
        else
            sqlite3_bind_blob(recipe, 5, d.constData(), int(d.size()), SQLITE_STATIC);
        check(sqlite3_step(recipe), db);
        sqlite3_reset(recipe);
        int no = 0;
        for (const cookbook::ParsedIngredient& row : parsed.ingredients) {
            sqlite3_bind_double(ingredient, 1, number);
            bindText(ingredient, 2, row.group, a);
            sqlite3_bind_double(ingredient, 3, ++no);
            bindText(ingredient, 4, row.quantity, b);
            bindText(ingredient, 5, row.measure, c);
            bindText(ingredient, 6, row.text, d);
            check(sqlite3_step(ingredient), db);
            sqlite3_reset(ingredient);
        }
        number += 1;
        inserting += timer.nsecsElapsed();
        cpu += cpuSeconds() - cpuFrom;
    }
    timer.restart();
    cpuFrom = cpuSeconds();
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    inserting += timer.nsecsElapsed();
    cpu += cpuSeconds() - cpuFrom;
    sqlite3_finalize(recipe);
    sqlite3_finalize(ingredient);
    sqlite3_close(db);
    return {double(inserting) / 1e9, cpu};
}

} // namespace

int main(int argc, char* argv[])
{
    BenchProgramDirectory program;
    QApplication app(argc, argv);
    program.createTables();
    QString file, into;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--into") && i + 1 < args.size())
            into = args[++i];
        else
            file = args[i];
    }
    const bool generated = file.isEmpty();
    QTemporaryDir work;
    try {
        if (generated) {
            file = QDir(work.path()).filePath(QStringLiteral("generated.mmf"));
            QElapsedTimer timer;
            timer.start();
            const qint64 ingredients = writeMealMasterFile(file, 100000);
            std::printf("generated 100,000 recipes with %lld ingredients (%.0f MiB) in %.1f s\n",
                        static_cast<long long>(ingredients), double(QFileInfo(file).size()) / (1 << 20),
                        seconds(timer));
        }
        const QString directory = into.isEmpty() ? program.path : QDir(into).absolutePath();
        QDir().mkpath(directory);

        const Imported run = importInto(directory, file);
        const double peak = peakMemoryMiB();
        const RecipeImporter::Result& r = run.result;
        std::printf(
            "import: %lld lines, %d recipes, %lld ingredients in %.2f s (processor %.2f s); peak memory "
            "(VmHWM) %.1f MiB (target < 120 MiB)\n",
            static_cast<long long>(r.linesRead), r.recipes, static_cast<long long>(r.ingredients),
            run.seconds, run.cpu, peak);
        {
            // What reading and parsing alone take, within the import's time.
            QElapsedTimer timer;
            timer.start();
            const double cpu = cpuSeconds();
            cookbook::MealMasterFile source(file);
            source.countLines();
            source.open();
            cookbook::MealMasterParser parser(source);
            cookbook::ParsedRecipe parsed;
            int count = 0;
            while (parser.next(parsed))
                ++count;
            std::printf("of which reading the file twice and parsing %d recipes: %.2f s (processor %.2f s)\n",
                        count, seconds(timer), cpuSeconds() - cpu);
        }
        const Timing plain = yardstick(file, 1);
        std::printf("yardstick, plain prepared SQLite inserts of the same rows in one transaction: %.2f s "
                    "(processor %.2f s)\n",
                    plain.seconds, plain.cpu);
        std::printf("import / yardstick: %.2f (processor %.2f; target <= 1.25); import under 4 s: %s\n",
                    run.seconds / plain.seconds, run.cpu / plain.cpu, run.seconds < 4 ? "yes" : "no");
        {
            // The speed of a shared machine drifts from one second to the next, and a single pair of runs
            // says as much about the drift as about the import: two more pairs, each import right beside
            // its yardstick into a fresh directory, and the median of the three ratios.
            std::vector<double> ratios{run.seconds / plain.seconds};
            std::vector<double> imports{run.seconds};
            for (int round = 0; round < 2; ++round) {
                QTemporaryDir fresh;
                const Imported again = importInto(fresh.path(), file);
                const Timing beside = yardstick(file, 1);
                ratios.push_back(again.seconds / beside.seconds);
                imports.push_back(again.seconds);
            }
            std::sort(ratios.begin(), ratios.end());
            std::sort(imports.begin(), imports.end());
            std::printf("three pairs: import %.2f / %.2f / %.2f s; import / yardstick %.2f / %.2f / %.2f, "
                        "median %.2f (target <= 1.25)\n",
                        imports[0], imports[1], imports[2], ratios[0], ratios[1], ratios[2], ratios[1]);
        }

        if (generated) {
            const QString small = QDir(work.path()).filePath(QStringLiteral("small.mmf"));
            writeMealMasterFile(small, 10000, 7);
            // Twice each, alternating, the better of the two counting: the machine is shared.
            Imported intoEmpty, intoFull;
            for (int round = 0; round < 2; ++round) {
                QTemporaryDir empty;
                const Imported e = importInto(empty.path(), small);
                const Imported f = importInto(directory, small);
                if (round == 0 || e.cpu < intoEmpty.cpu)
                    intoEmpty = e;
                if (round == 0 || f.cpu < intoFull.cpu)
                    intoFull = f;
            }
            auto micro = [](double s, const Imported& i) { return s / i.result.recipes * 1e6; };
            // The same rows by plain inserts, into an empty book and into a copy of the full one: what the
            // storage itself asks more of a bigger book.
            const Timing plainEmpty = yardstick(small, 1);
            const Timing plainFull = yardstick(small, 1e7, directory);
            std::printf(
                "yardstick for the 10,000 recipes: into an empty book %.0f us per recipe (processor %.0f "
                "us), into the full book %.0f us (processor %.0f us) = %.2fx\n",
                plainEmpty.seconds / 1e4 * 1e6, plainEmpty.cpu / 1e4 * 1e6, plainFull.seconds / 1e4 * 1e6,
                plainFull.cpu / 1e4 * 1e6, plainFull.cpu / plainEmpty.cpu);
            std::printf(
                "10,000 recipes into an empty cook book: %.2f s = %.0f us per recipe (processor %.0f us)\n",
                intoEmpty.seconds, micro(intoEmpty.seconds, intoEmpty), micro(intoEmpty.cpu, intoEmpty));
            std::printf(
                "10,000 recipes into a cook book of %d or more: %.2f s = %.0f us per recipe (processor "
                "%.0f us); per recipe %.2fx the empty book's, by processor time %.2fx (target <= 1x)\n",
                r.recipes, intoFull.seconds, micro(intoFull.seconds, intoFull), micro(intoFull.cpu, intoFull),
                intoFull.seconds / intoEmpty.seconds, intoFull.cpu / intoEmpty.cpu);
            // What the importer spends above the plain inserts of the same rows: the share that is the
            // program's own, apart from what a bigger b-tree asks of the storage.
            std::printf(
                "the importer's own processor time above the yardstick's, per recipe: %.0f us into the "
                "empty book, %.0f us into the full one\n",
                micro(intoEmpty.cpu, intoEmpty) - plainEmpty.cpu / 1e4 * 1e6,
                micro(intoFull.cpu, intoFull) - plainFull.cpu / 1e4 * 1e6);
        }
    } catch (const dw::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    if (!into.isEmpty())
        std::printf("the cook book stays in %s\n", qPrintable(QDir::toNativeSeparators(into)));
    return 0;
}
