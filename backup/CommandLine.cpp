/*
 * Reads the arguments and runs the backup without windows. commandLineAction chooses between
 * windows, backup, help and an unknown option. runBackupCommand then takes the main window's
 * backup steps in order: it warns about a settings problem, prepares an archiver, backs up to the
 * proposed path, records the date and prints the path.
 */
#include "CommandLine.h"

#include "IniFile.h"

#include "BackupJobs.h"
#include "BackupSettings.h"

#include "base/Clock.h"
#include "base/Error.h"

#include <QDir>
#include <QTextStream>

namespace dwbackup {

CommandLineAction commandLineAction(int argc, const char* const* argv, QString* unknownOption)
{
    CommandLineAction action = CommandLineAction::Windows;
    // Help returns at once wherever it appears, and --backup is remembered. Any other double-dash
    // option stops with Unknown, while single-dash options and plain words pass through. For
    // example, "--backup -style fusion" gives Backup, and "--backup --quiet" gives Unknown with
    // "--quiet".
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return CommandLineAction::Help;
        if (argument == QLatin1String("--backup")) {
            action = CommandLineAction::Backup;
        } else if (argument.startsWith(QLatin1String("--"))) {
            if (unknownOption)
                *unknownOption = argument;
            return CommandLineAction::Unknown;
        }
    }
    return action;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: dwbackup [--backup | --help]\n"
        "\n"
        "Without options dwbackup opens its window, from which the tables of its program directory are\n"
        "backed up into a ZIP archive or restored from one.\n"
        "\n"
        "  --backup  Back up without any window, so that a scheduled job can keep backups current: the\n"
        "            archive Backup_<year>_<month>_<day>.zip is written into the backup folder set in\n"
        "            dwell.ini (the program directory when none is set), with the same files as the\n"
        "            Backup button takes. Prints the archive's path and records the date of the backup.\n"
        "            On failure prints the reason and exits with a non-zero status.\n"
        "  --help    Show this text.\n");
}

int runBackupCommand(QTextStream& out, QTextStream& err)
{
    try {
        // A settings problem is only printed as a warning, and the backup goes on.
        if (const QString problem = dw::IniFile(settingsPath()).problem(); !problem.isEmpty())
            err << "dwbackup: " << problem << Qt::endl;
        dw::Archiver archiver;
        prepareArchiver(archiver);
        const QString archive = archivePathFor(backupFolder(), proposedArchiveName(dw::Clock::today()));
        // A cancel becomes an error, so the exit status is 1 and no date is recorded.
        if (!backUpTables(archiver, archive))
            throw dw::Error(QStringLiteral("The backup was cancelled."));
        // The date is recorded only after the archive has been written.
        recordBackupDate();
        // cleanPath collapses the doubled separator that a folder ending in "/" produces in
        // archivePathFor.
        out << QDir::toNativeSeparators(QDir::cleanPath(archive)) << Qt::endl;
        return 0;
    } catch (const dw::Error& e) {
        err << "dwbackup: " << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        err << "dwbackup: " << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    return 1;
}

} // namespace dwbackup
