// Damages the recipe table of a program directory in each of the ways table files get damaged, runs the
// table structure check with Yes to its repair question, and prints how many rows the repaired table
// keeps beside what SQLite's own recovery (the sqlite3 tool's ".recover") gets back from the same file.
#include "FileDamage.h"
#include "MakeDB.h"
#include "base/Error.h"
#include "engine/Session.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace dw;

namespace {

// Each damage starts from a file with this many rows, and the closing line quotes it as the count
// every file held before the damage.
constexpr int Recipes = 5000;
constexpr int LongEvery = 25; // every so many recipes has directions longer than a page

// Counts the checker's callbacks of kind Fix; main sets it to zero before each damage so the
// printed count is for that file alone.
int repairQuestions = 0;
// Passed to the checker as a plain routine pointer, hence C linkage; it answers true to every
// question so the check goes on to repair.
extern "C" bool answerYes(scan::TableCheckProgress* progress)
{
    repairQuestions += progress->kind == std::uint8_t(scan::ProgressKind::Fix);
    return true;
}

// Writes straight into the table file through SQLite, bypassing the engine, so the file is full
// before any damage is applied.
void fillRecipes(const QString& dir)
{
    const TableDef& def = schema::table("cbook.DB");
    sql::Connection c(TableFile::resolve(dir, def.name));
    // One transaction around all 5,000 inserts, so they are committed once instead of once per
    // row.
    c.exec("BEGIN");
    sql::Statement insert(c.handle(), "INSERT INTO dw_rows VALUES(?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 1; i <= Recipes; ++i) {
        // The sentence is 57 bytes: i = 25, 50, … repeat it 120 times (6,840 bytes), every other
        // recipe 6 times (342 bytes).
        const QByteArray mix = QByteArray("Combine the flour and the butter, then stir in the milk. ")
                                   .repeated(i % LongEvery == 0 ? 120 : 6);
        // Eleven values in the table's column order, matching the eleven placeholders; for i = 3
        // the number is 3.0, the category "Category 3", the 30 + i % 7 column 33.0 and the flag
        // false.
        const QVariantList values{double(i),
                                  QStringLiteral("Recipe number %1").arg(i),
                                  QStringLiteral("Category %1").arg(i % 40),
                                  QStringLiteral("4 servings"),
                                  QStringLiteral("Contributor"),
                                  30.0 + i % 7,
                                  mix,
                                  250,
                                  12,
                                  i % 2 == 0,
                                  4.5};
        // SQLite placeholders count from 1, hence f + 1.
        for (int f = 0; f < values.size(); ++f)
            insert.bind(f + 1, values[f]);
        insert.exec();
    }
    c.exec("COMMIT");
}

// Runs the structure check on the directory, with Yes to every repair question through answerYes.
void check(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    // A 32-bit count followed by the path bytes, with no terminator; writeCountedText fills it in
    // that form for the checker's counted-text argument.
    QByteArray block(qsizetype(sizeof(std::int32_t)) + path.size(), '\0');
    scan::writeCountedText(block.data(), std::string_view(path.constData(), std::size_t(path.size())));
    const scan::Arg args[] = {scan::Arg::ofBoolean(false), scan::Arg::ofCountedText(block.constData()),
                              scan::Arg::ofRoutine(&answerYes)};
    schema::CheckTables(args, QString());
}

// Gives -1 when the file cannot be opened or counted, so a badly damaged file shows as -1 instead
// of ending the run.
qint64 rowsOf(const QString& path)
{
    try {
        sql::Connection c(path);
        sql::Statement count(c.handle(), "SELECT count(*) FROM dw_rows");
        return count.step() ? count.int64(0) : -1;
    } catch (const Error&) {
        return -1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The engine reads its configuration from DWELL_ENGINE_CONFIG; pointing it into a temporary
    // directory before the application and the session start keeps the run off any real
    // configuration.
    QTemporaryDir config;
    qputenv("DWELL_ENGINE_CONFIG", config.filePath("engine.ini").toUtf8());
    QCoreApplication app(argc, argv);
    Session::instance().setConfigParameter(Session::StructureChecker, Session::DllPath,
                                           QFileInfo(QString::fromUtf8(TBLSCN_PATH)).absolutePath());
    // The table's width, which the sqlite3 recovery counts need in order to pick out
    // lost-and-found rows of the same width.
    const int columns = int(schema::table("cbook.DB").fields.size());

    std::printf("repair_bench: cbook.DB with %d recipes, every %dth with directions longer than a page\n",
                Recipes, LongEvery);
    std::printf("%-20s %8s %8s %8s %10s %9s %7s %8s\n", "damage", "file KB", "outside", "by id", "our repair",
                ".recover", ".dump", "seconds");
    // Each damage gets a fresh temporary directory with every table created and the recipes
    // refilled, so no damage builds on an earlier one.
    for (const test::Damage damage : test::allDamages()) {
        QTemporaryDir data;
        for (const TableDef& def : schema::allTables())
            TableFile::create(data.path(), def);
        fillRecipes(data.path());
        const QString path = TableFile::resolve(data.path(), "cbook.DB");
        const qint64 outside = test::applyDamage(path, damage);
        const qint64 kilobytes = QFileInfo(path).size() / 1024;
        const qint64 readable = test::rowsReadableById(path, Recipes);
        const test::ToolRecovery tool = test::recoverWithSqliteTool(path, columns);

        repairQuestions = 0;
        QString outcome;
        QElapsedTimer timer;
        timer.start();
        // A checker error is kept as the outcome rather than ending the loop; the rows left in the
        // file are still counted below.
        try {
            check(data.path());
        } catch (const Error& e) {
            outcome = e.message();
        }
        const double seconds = double(timer.elapsed()) / 1000.0;
        const qint64 kept = rowsOf(TableFile::resolve(data.path(), "cbook.DB"));
        std::printf("%-20s %8lld %8lld %8lld %10lld %9lld %7lld %8.2f\n",
                    qPrintable(test::damageName(damage)), kilobytes, outside, readable, kept, tool.recovered,
                    tool.dumped, seconds);
        if (!tool.recoverError.isEmpty())
            std::printf("    sqlite3 .recover says: %s\n", qPrintable(tool.recoverError.simplified()));
        std::printf("    repair questions: %d; checker says: %s\n", repairQuestions,
                    outcome.isEmpty() ? "(nothing)" : qPrintable(outcome.left(200)));
    }
    std::printf(
        "of %d rows in every file before the damage. outside: rows wholly outside the damaged pages; by id:\n"
        "rows SQLite still reads by their row id; .recover: its rows table plus its lost-and-found rows\n"
        "of the table's width; .dump: the rows it writes out before it gives up\n",
        Recipes);
    return 0;
}
