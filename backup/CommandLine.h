#pragma once

#include <QString>

class QTextStream;

// dwbackup without windows, for scheduled backups.
namespace dwbackup {

enum class CommandLineAction { Windows, Backup, Help, Unknown };

// What the arguments ask for; options that are not ours but Qt's (single dash) are left to the windows.
CommandLineAction commandLineAction(int argc, const char* const* argv, QString* unknownOption);

QString usageText();

// The backup of the main window's Backup button with the folder and name it would propose: prints the
// archive's path and records the date. Returns the exit code; a failure prints its message.
int runBackupCommand(QTextStream& out, QTextStream& err);

} // namespace dwbackup
