/*
 * Resolves where dwbackup works and reads its two settings from dwell.ini. Every path starts from
 * programDirectory, which returns the test override when one is set and the executable's directory
 * otherwise. settingsPath, the default folder and both readers are recomputed on every call, so a
 * new override applies at once.
 */
#include "BackupSettings.h"

#include "IniFile.h"
#include "SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dwbackup {

namespace {
QString& directoryOverride()
{
    // Empty means no override is in force.
    static QString directory;
    return directory;
}
} // namespace

QString programDirectory()
{
    return directoryOverride().isEmpty() ? QCoreApplication::applicationDirPath() : directoryOverride();
}

void setProgramDirectory(const QString& directory)
{
    directoryOverride() = directory;
}

QString settingsPath()
{
    return dw::settings::filePath(programDirectory());
}

QString defaultBackupFolder()
{
    QString folder = programDirectory();
    // For example, "/data/dw" becomes "/data/dw/". archivePathFor later adds another separator,
    // and runBackupCommand's cleanPath collapses the pair.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString backupFolder()
{
    return dw::IniFile(settingsPath())
        .readText(QString::fromLatin1(dw::settings::FileLocations), QString::fromLatin1(dw::settings::Backup),
                  defaultBackupFolder());
}

QString backupInterval()
{
    return dw::IniFile(settingsPath())
        .readText(QString::fromLatin1(dw::settings::BackupSettings),
                  QString::fromLatin1(dw::settings::BackupInterval),
                  QString::fromLatin1(dw::settings::DefaultBackupInterval));
}

QString proposedArchiveName(const QDate& date)
{
    // Integer arg adds no padding, so month 3 prints as "3", not "03".
    return QStringLiteral("Backup_%1_%2_%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString archivePathFor(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".zip");
}

QString folderIgnoringCase(const QDir& parent, const QString& name)
{
    // The exact name is tried first, which costs one lookup when the case already matches.
    if (QFileInfo(parent.filePath(name)).isDir())
        return parent.absoluteFilePath(name);
    // Hidden folders are listed too, and the first case-insensitive match in entryList order wins.
    const QStringList folders = parent.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return parent.absoluteFilePath(folder);
    // With no match, the result is the absolute path of a folder that may not exist.
    return parent.absoluteFilePath(name);
}

} // namespace dwbackup
