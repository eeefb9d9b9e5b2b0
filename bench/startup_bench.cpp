// DWELL's start with a cook book of 100,000 recipes: from creating the windows and the data module,
// as the program does, to the end of the main window's first activation, which collects the recipe
// categories. The program directory is built once beforehand. Prints its figure.
#include "BenchProgramDirectory.h"
#include "FormCreation.h"
#include "MakeDB.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "kit/DialogService.h"
#include "scrMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Recipes = 100000;

void fillCookBook(const QString& dir)
{
    dw::Table cbook(dw::schema::table("cbook.DB"));
    cbook.setDirectory(dir);
    cbook.open();
    const char* const categories[] = {"Soups",  "Main dish", "Desserts",   "Breads, Quick",
                                      "Salads", "Beverages", "Appetizers", "Vegetables, \"Side dish\""};
    dw::TransactionScope scope({&cbook});
    for (int r = 1; r <= Recipes; ++r) {
        cbook.append();
        cbook.fieldByName("RecID")->setAsInteger(r);
        cbook.fieldByName("Title")->setAsString(QStringLiteral("Recipe number %1").arg(r));
        // A few hundred distinct texts, as collections of imported recipes have.
        cbook.fieldByName("Category")
            ->setAsString(
                QStringLiteral("%1, Collection %2").arg(QLatin1String(categories[r % 8])).arg(r % 40));
        cbook.post();
    }
    scope.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchProgramDirectory program;
    const QString& programDirectory = program.path;
    QApplication app(argc, argv);
    program.createTables();
    fillCookBook(programDirectory);
    program.registerAlias();
    QApplication::setApplicationName(QStringLiteral("Dwellkeeper"));
    dw::DialogService::setApplicationTitle(QStringLiteral("Dwellkeeper"));

    QElapsedTimer timer;
    timer.start();
    FormCreation create;
    createForms(create, programDirectory);
    const double created = double(timer.nsecsElapsed()) / 1e6;
    QWidget* mainWindow = create.mainWindow();
    if (!mainWindow || !fmMain) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    mainWindow->show();
    mainWindow->activateWindow();
    while (!fmMain->cbStartup && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double shown = double(timer.nsecsElapsed()) / 1e6;
    std::printf(
        "start with %d recipes: windows and data module created in %.0f ms; main window shown and its "
        "first activation (category scan) done after %.0f ms (target < 1000 ms)\n",
        Recipes, created, shown);
    return fmMain->cbStartup ? 0 : 1;
}
