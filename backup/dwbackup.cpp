// The backup utility dwbackup: backs up the table files of its program directory into a ZIP archive and
// restores chosen groups of them. With --backup it does the backup without windows.
#include "BackupWindows.h"
#include "CommandLine.h"
#include "uMain.h"

#include "kit/DialogService.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QString unknownOption;
    const dwbackup::CommandLineAction action = dwbackup::commandLineAction(argc, argv, &unknownOption);
    if (action != dwbackup::CommandLineAction::Windows) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        switch (action) {
        case dwbackup::CommandLineAction::Help:
            out << dwbackup::usageText();
            return 0;
        case dwbackup::CommandLineAction::Backup:
            return dwbackup::runBackupCommand(out, err);
        default:
            err << "dwbackup: unknown option " << unknownOption << "\n\n" << dwbackup::usageText();
            return 2;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dwellkeeper"));
    dw::DialogService::setApplicationTitle(QStringLiteral("Dwellkeeper"));
    BackupWindows windows;
    fmMain->show();
    return app.exec();
}
