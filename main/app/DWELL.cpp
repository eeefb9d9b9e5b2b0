// The main program DWELL. For now it prepares the data directory, creates the data module, opens the
// thirty tables and ends; the windows take their places in the start-up sequence as they are built.
#include "MakeDB.h"
#include "dmDwell.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dwellkeeper"));
    dw::DialogService::setApplicationTitle(QStringLiteral("Dwellkeeper"));

    const QString programDirectory = QCoreApplication::applicationDirPath();
    bool opened = dw::guarded([&] { dw::schema::createMissingTables(programDirectory); });

    TdataMod module(programDirectory);
    dataMod = &module;
    opened = dw::guarded([] { dataMod->DataModuleCreate(); }) && opened;

    QTextStream(stdout) << (opened ? "DWELL: the thirty tables are open in " : "DWELL: could not open the tables in ")
                        << programDirectory << Qt::endl;
    return opened ? 0 : 1;
}
