#pragma once

#include <QDate>
#include <QDir>
#include <QString>

// Where dwbackup works and what it reads from dwell.ini.
namespace dwbackup {

// The directory of the running program, which holds the table files and dwell.ini.
QString programDirectory();
// Points the program at another directory (tests); empty returns to the program's own.
void setProgramDirectory(const QString& directory);

QString settingsPath();
// The backup folder when dwell.ini names none: the program directory itself, ending in a separator.
QString defaultBackupFolder();
// "FileLocations" / "Backup" and "BackupSettings" / "BackupInterval" of dwell.ini.
QString backupFolder();
QString backupInterval();

// "Backup_" and the year, month and day joined by "_", without leading zeros: Backup_2004_3_9.
QString proposedArchiveName(const QDate& date);
// The backup folder, a separator, the name and ".zip", as typed (a doubled separator is harmless).
QString archivePathFor(const QString& folder, const QString& name);

// The folder of that name in the parent, matched without regard to case as the program's other
// file names are ("Backup" is found as "backup"); the name as given when there is none.
QString folderIgnoringCase(const QDir& parent, const QString& name);

} // namespace dwbackup
