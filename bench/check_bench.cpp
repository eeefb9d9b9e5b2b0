// Measures the table structure check over the thirty tables with a cook book of 100,000 recipes and
// ten ingredients each: a run that only verifies unchanged tables, and a run that restructures the
// recipe table from the layout of an older version. Prints its figures.
#include "MakeDB.h"
#include "engine/Session.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace dw;

namespace {

constexpr int Recipes = 100000;
constexpr int IngredientsPerRecipe = 10;

int records = 0;
// Counts every progress record the check sends back and returns true each time. It has C linkage
// so that it can be passed to the scanner as a routine.
extern "C" bool countProgress(scan::TableCheckProgress*)
{
    ++records;
    return true;
}

// The recipe table as an older version laid it out: a shorter title and no rating yet.
TableDef olderRecipeTable()
{
    TableDef def = schema::table("cbook.DB");
    // The title is narrowed to 60 and the last field is dropped. A check against the current
    // layout then has to restructure this table.
    def.fields[1].width = 60;
    def.fields.removeLast();
    return def;
}

void fillRecipes(const QString& dir, const TableDef& def)
{
    // Rows go straight into the table's SQLite file, bypassing the engine, so that filling 100,000
    // rows takes little of the run.
    sql::Connection c(TableFile::resolve(dir, def.name));
    c.exec("BEGIN");
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : def.fields) {
        columns << sql::quoted(f.name);
        marks << "?";
    }
    sql::Statement insert(
        c.handle(),
        QStringLiteral("INSERT INTO dw_rows(%1) VALUES(%2)").arg(columns.join(','), marks.join(',')));
    const QByteArray mix =
        QByteArray("Combine the flour and the butter, then stir in the milk. ").repeated(8);
    for (int i = 1; i <= Recipes; ++i) {
        // Eleven values are listed in field order. With the older layout the loop binds only the
        // first ten, so the trailing 4.5 is left out.
        const QVariantList values{double(i),
                                  QStringLiteral("Recipe number %1").arg(i),
                                  QStringLiteral("Category %1").arg(i % 40),
                                  QStringLiteral("4 servings"),
                                  QStringLiteral("Contributor"),
                                  30.0,
                                  mix,
                                  250,
                                  12,
                                  false,
                                  4.5};
        for (int f = 0; f < def.fields.size(); ++f)
            insert.bind(f + 1, values[f]);
        insert.exec();
    }
    c.exec("COMMIT");
}

void fillIngredients(const QString& dir)
{
    sql::Connection c(TableFile::resolve(dir, "Cbooki.db"));
    c.exec("BEGIN");
    // The six placeholders match the six values bound below, in column order.
    sql::Statement insert(c.handle(), "INSERT INTO dw_rows VALUES(?,?,?,?,?,?)");
    for (int i = 1; i <= Recipes; ++i)
        for (int n = 1; n <= IngredientsPerRecipe; ++n) {
            const QVariantList values{double(i),
                                      QStringLiteral("Main"),
                                      double(n),
                                      QStringLiteral("1 1/2"),
                                      QStringLiteral("cups"),
                                      QStringLiteral("all-purpose flour, sifted")};
            for (int f = 0; f < values.size(); ++f)
                insert.bind(f + 1, values[f]);
            insert.exec();
        }
    c.exec("COMMIT");
}

// Processor time of this process; on a busy machine it says more than the clock on the wall.
double cpuSeconds()
{
    timespec t{};
    // CLOCK_PROCESS_CPUTIME_ID counts the processor time of every thread in this process.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
double lastCpu = 0;

double check(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    // The buffer holds a 32-bit count followed by the path bytes, which is the layout
    // writeCountedText fills, e.g. 4 + 20 bytes for a 20-byte path.
    QByteArray block(qsizetype(sizeof(std::int32_t)) + path.size(), '\0');
    scan::writeCountedText(block.data(), std::string_view(path.constData(), std::size_t(path.size())));
    const scan::Arg args[] = {scan::Arg::ofBoolean(false), scan::Arg::ofCountedText(block.constData()),
                              scan::Arg::ofRoutine(&countProgress)};
    // The counter is reset so that each run reports only its own progress records.
    records = 0;
    QElapsedTimer timer;
    const double cpu = cpuSeconds();
    timer.start();
    schema::CheckTables(args, QString());
    // The processor time is left in lastCpu as a side effect, and the wall time is returned.
    // Callers read both right after the call.
    lastCpu = cpuSeconds() - cpu;
    return double(timer.nsecsElapsed()) / 1e9;
}

double megabytes(const QString& dir, const QString& table)
{
    return double(QFileInfo(TableFile::resolve(dir, table)).size()) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    // The engine settings file must be chosen before the application and session start, so it is
    // set first.
    qputenv("DWELL_ENGINE_CONFIG", config.filePath("engine.ini").toUtf8());
    QCoreApplication app(argc, argv);
    // The structure checker is looked for in the folder of TBLSCN_PATH, which is turned into an
    // absolute path.
    Session::instance().setConfigParameter(Session::StructureChecker, Session::DllPath,
                                           QFileInfo(QString::fromUtf8(TBLSCN_PATH)).absolutePath());
    QTemporaryDir data;

    QElapsedTimer setup;
    setup.start();
    for (const TableDef& def : schema::allTables())
        TableFile::create(data.path(), def);
    fillRecipes(data.path(), schema::table("cbook.DB"));
    fillIngredients(data.path());
    std::printf("check_bench: %d recipes (%.1f MB), %d ingredients (%.1f MB), filled in %.1f s\n", Recipes,
                megabytes(data.path(), "cbook.DB"), Recipes * IngredientsPerRecipe,
                megabytes(data.path(), "Cbooki.db"), double(setup.elapsed()) / 1000.0);

    const double verify = check(data.path());
    std::printf(
        "verify run over 30 unchanged tables:        %.2f s, %.2f s of processor time (%d progress records; "
        "target < 2 s)\n",
        verify, lastCpu, records);
    // The same check runs a second time on unchanged tables, so its figure shows the cost once the
    // files have already been read.
    const double again = check(data.path());
    std::printf("the same run again:                         %.2f s, %.2f s of processor time\n", again,
                lastCpu);

    // The recipe file is deleted and recreated in the older layout. The next check finds 29 tables
    // unchanged and one to restructure.
    QFile::remove(TableFile::resolve(data.path(), "cbook.DB"));
    TableFile::create(data.path(), olderRecipeTable());
    fillRecipes(data.path(), olderRecipeTable());
    const double restructure = check(data.path());
    std::printf(
        "restructure of cbook.DB, %d rows, with the other 29 verified: %.2f s, %.2f s of processor time "
        "(%d progress records; target < 5 s)\n",
        Recipes, restructure, lastCpu, records);
    // After the restructure, all 30 tables should again only be verified.
    const double after = check(data.path());
    std::printf("verify run after the restructure:           %.2f s, %.2f s of processor time\n", after,
                lastCpu);
    return 0;
}
