#pragma once

#include <QDir>
#include <QString>

// The keys of dwell.ini, the settings file that DWELL and dwbackup share in their program directory.
namespace dw::settings {

inline constexpr const char* FileName = "dwell.ini";

inline constexpr const char* FormPosition = "Form Position";
inline constexpr const char* Top = "Top";
inline constexpr const char* Left = "Left";

// The report designer's window size, kept from one run to the next.
inline constexpr const char* ReportBuilder = "ReportBuilder";
inline constexpr const char* Width = "Width";
inline constexpr const char* Height = "Height";

inline constexpr const char* FileLocations = "FileLocations";
inline constexpr const char* Backup = "Backup";

inline constexpr const char* BackupSettings = "BackupSettings";
inline constexpr const char* BackupInterval = "BackupInterval";
inline constexpr const char* LastBackup = "LastBackup";

inline constexpr const char* DefaultBackupInterval = "7";

// The reminders window at DWELL's start: the day (yyyy-MM-dd) on which the user asked not to see it
// again; empty or another day shows it.
inline constexpr const char* Reminders = "Reminders";
inline constexpr const char* NotShownOn = "NotShownOn";

// The settings file beside a program whose directory is given.
inline QString filePath(const QString& programDirectory)
{
    return QDir(programDirectory).filePath(QString::fromLatin1(FileName));
}

} // namespace dw::settings
