// The reports' data over a cook book of 100,000 recipes with 1,000,000 ingredient lines: the recipes
// streamed in title order through the program's data provider, then every recipe with its
// ingredients as a report with a detail dataset reads them. Prints rows per second, the time to the
// first row and the peak memory of the reading process.
#include "BenchProgramDirectory.h"
#include "EngineDataProvider.h"
#include "MakeDB.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Recipes = 100000;
constexpr int LinesPerRecipe = 10;

void fillCookBook(const QString& dir)
{
    dw::Table cbook(dw::schema::table("cbook.DB")), cbooki(dw::schema::table("Cbooki.db"));
    for (dw::Table* t : {&cbook, &cbooki}) {
        t->setDirectory(dir);
        t->open();
    }
    const char* const groups[] = {"", "Sauce", "Dough"};
    dw::TransactionScope scope({&cbook, &cbooki});
    for (int r = 1; r <= Recipes; ++r) {
        cbook.append();
        cbook.fieldByName("RecID")->setAsInteger(r);
        // Titles in another order than the numbers, as imported collections have them.
        cbook.fieldByName("Title")->setAsString(
            QStringLiteral("Recipe %1").arg((r * 7919) % Recipes, 6, 10, QLatin1Char('0')));
        cbook.fieldByName("Category")->setAsString(QStringLiteral("Soups, Collection %1").arg(r % 40));
        cbook.fieldByName("Mix")->setAsString(
            QStringLiteral("<p>Mix everything and cook for %1 minutes.</p>").arg(r % 90));
        cbook.post();
        for (int i = 1; i <= LinesPerRecipe; ++i) {
            cbooki.append();
            cbooki.fieldByName("RecID")->setAsInteger(r);
            cbooki.fieldByName("Group")->setAsString(QString::fromLatin1(groups[i % 3]));
            cbooki.fieldByName("IngredNo")->setAsInteger(i);
            cbooki.fieldByName("Qty")->setAsString(QStringLiteral("%1").arg(i));
            cbooki.fieldByName("Measure")->setAsString(QStringLiteral("cup"));
            cbooki.fieldByName("Ingred")->setAsString(
                QStringLiteral("ingredient %1 of recipe %2").arg(i).arg(r));
            cbooki.post();
        }
    }
    scope.commit();
}

// Processor time of this process so far (user and system), in milliseconds: the machine may be shared,
// which the wall-clock figures show and these do not.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Touches every value of the current row, as a layouter printing each field does.
qint64 readRow(const dw::report::ReportData& data, const QList<dw::report::FieldInfo>& fields)
{
    qint64 size = 0;
    for (const dw::report::FieldInfo& f : fields)
        size += data.value(f.name).toString().size();
    return size;
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchProgramDirectory program;
    // The cook book is written by a child process, so that the peak memory printed is the reading's.
    if (const pid_t child = fork(); child == 0) {
        QCoreApplication app(argc, argv);
        program.createTables();
        fillCookBook(program.path);
        _exit(0);
    } else {
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "filling the cook book failed\n");
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    const double baseline = peakMiB();
    dw::reports::EngineDataProvider provider(program.path, nullptr);

    dw::report::DatasetSpec recipes;
    recipes.name = QStringLiteral("recipes");
    recipes.table = QStringLiteral("cbook.DB");
    recipes.fields = {QStringLiteral("RecID"), QStringLiteral("Title"), QStringLiteral("Category")};
    recipes.order = {{QStringLiteral("Title"), false}};

    // 1. The recipes alone in title order, as a cook book index reads them.
    QElapsedTimer timer;
    timer.start();
    double cpuStart = cpuMs();
    auto index = provider.open(recipes, nullptr);
    index->first();
    const double firstRow = double(timer.nsecsElapsed()) / 1e6;
    const QList<dw::report::FieldInfo> indexFields = index->fields();
    qint64 rows = 0, chars = 0;
    for (; !index->atEnd(); index->next(), ++rows)
        chars += readRow(*index, indexFields);
    const double indexMs = double(timer.nsecsElapsed()) / 1e6;
    const double indexCpu = cpuMs() - cpuStart;
    index.reset();

    // 2. Every recipe (all its fields) with its ingredients through a detail dataset linked by RecID.
    recipes.fields.clear();
    dw::report::DatasetSpec ingredients;
    ingredients.name = QStringLiteral("ingredients");
    ingredients.table = QStringLiteral("Cbooki.db");
    ingredients.master = recipes.name;
    ingredients.links = {{QStringLiteral("RecID"), QStringLiteral("RecID")}};
    timer.restart();
    cpuStart = cpuMs();
    auto book = provider.open(recipes, nullptr);
    const QList<dw::report::FieldInfo> bookFields = book->fields();
    qint64 masters = 0, details = 0;
    for (book->first(); !book->atEnd(); book->next(), ++masters) {
        chars += readRow(*book, bookFields);
        auto lines = provider.open(ingredients, book.get());
        const QList<dw::report::FieldInfo> lineFields = lines->fields();
        for (lines->first(); !lines->atEnd(); lines->next(), ++details)
            chars += readRow(*lines, lineFields);
    }
    const double bookMs = double(timer.nsecsElapsed()) / 1e6;
    const double bookCpu = cpuMs() - cpuStart;

    std::printf("report data over %d recipes with %d ingredient lines\n", Recipes, Recipes * LinesPerRecipe);
    std::printf(
        "  recipes in title order (3 fields): first row after %.1f ms, %lld rows in %.0f ms = %.0f rows/s "
        "(processor time %.0f ms)\n",
        firstRow, qlonglong(rows), indexMs, double(rows) / indexMs * 1000.0, indexCpu);
    std::printf(
        "  recipes (all fields) with their ingredients as a detail dataset: %lld + %lld rows in %.0f ms "
        "= %.0f rows/s (processor time %.0f ms)\n",
        qlonglong(masters), qlonglong(details), bookMs, double(masters + details) / bookMs * 1000.0, bookCpu);
    std::printf(
        "  peak memory of the reading process: %.1f MiB (%.1f MiB before reading; characters read: %lld)\n",
        peakMiB(), baseline, qlonglong(chars));
    return rows == Recipes && details == qint64(Recipes) * LinesPerRecipe ? 0 : 1;
}
