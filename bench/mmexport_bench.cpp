// Measures the Meal-Master export: mmexport_bench [RECIPES] [--into DIR]
//
// Fills a cook book with RECIPES generated recipes (100,000 unless given, about ten ingredient lines
// each) through the import, in DIR when given (a cook book already there is used as it is, so that
// runs can be repeated without filling it again), then exports every recipe in the browser's view, in title
// order, as the recipe browser's "Export to Meal-Master…" does. Prints the seconds of the export (target:
// under 3 s for 100,000 recipes with 1,000,000 ingredient lines), its processor time, the file's size and the
// peak memory of the export alone (VmHWM, reset after the filling).
#include "BenchProgramDirectory.h"
#include "BenchTiming.h"
#include "MakeDB.h"
#include "MealMasterGenerator.h"
#include "RecipeExporter.h"
#include "RecipeImporter.h"
#include "dmDwell.h"
#include "engine/Session.h"
#include "engine/Table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// A figure of /proc/self/status in MiB.
// Starts the peak resident memory afresh from what is resident now (Linux 4.0 and later).
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgramDirectory bench;
    QApplication app(argc, argv);
    int count = 100000;
    QString directory = bench.path;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--into") && i + 1 < argc)
            directory = QDir(QString::fromLocal8Bit(argv[++i])).absolutePath() + QLatin1Char('/');
        else
            count = arg.toInt();
    }
    dw::Session::instance() = dw::Session(bench.config);
    QDir().mkpath(directory);
    dw::schema::createMissingTables(directory);
    dw::Session::instance().addStandardAlias(QString::fromLatin1(TdataMod::AliasName), directory,
                                             QStringLiteral("PARADOX"));
    dw::Session::instance().saveConfigFile();

    TdataMod module(directory);
    dataMod = &module;
    module.DataModuleCreate();
    QElapsedTimer timer;
    if (cookbook::RecipeImporter::highestRecipeNumber(*module.tbCbook) == 0) {
        const QString source = directory + QStringLiteral("generated.mmf");
        const qint64 generated = writeMealMasterFile(source, count);
        timer.start();
        const cookbook::RecipeImporter::Result filled =
            cookbook::RecipeImporter(*module.tbCbook, *module.tbCbooki).run(source);
        if (!filled.completed) {
            std::fprintf(stderr, "the import stopped: %s\n", qPrintable(filled.error));
            return 1;
        }
        std::printf("cook book filled by the import: %d recipes, %lld ingredient lines (%lld generated), "
                    "%.1f s\n",
                    filled.recipes, static_cast<long long>(filled.ingredients),
                    static_cast<long long>(generated), msSince(timer) / 1000);
        QFile::remove(source);
    }
    // As the browser shows it after a start: by title, from the first recipe.
    module.tbCbook->setIndexFieldNames(QStringLiteral("Title"));
    module.tbCbook->first();

    const bool peakReset = resetPeakMemory();
    const double residentBefore = statusMiB("VmRSS:");
    const QString target = directory + QStringLiteral("export.mmf");
    timer.restart();
    const double cpuFrom = processCpuMs();
    const QVector<qint64> rows = cookbook::RecipeExporter::recipesToExport(*module.tbCbook);
    const double selecting = msSince(timer);
    cookbook::RecipeExporter exporter(directory, module.tbCbook->tableName(), module.tbCbooki->tableName());
    const cookbook::RecipeExporter::Result result = exporter.run(rows, target);
    const double total = msSince(timer);
    const double cpu = processCpuMs() - cpuFrom;

    std::printf("export: %d recipes, %lld ingredient lines, %.1f MB written\n", result.recipes,
                static_cast<long long>(result.ingredients), double(QFileInfo(target).size()) / 1e6);
    std::printf(
        "export seconds: %.2f (target under 3 s; the view's recipes found in %.2f s), processor %.2f s\n",
        total / 1000, selecting / 1000, cpu / 1000);
    std::printf("peak memory of the export (VmHWM%s): %.0f MiB, resident before it %.0f MiB\n",
                peakReset ? " reset before it" : ", whole run", statusMiB("VmHWM:"), residentBefore);
    dataMod = nullptr;
    return 0;
}
