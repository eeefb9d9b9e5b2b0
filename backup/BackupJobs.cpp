#include "BackupJobs.h"

#include "BackupMasks.h"
#include "BackupSettings.h"
#include "IniFile.h"
#include "SettingsKeys.h"

#include "base/Clock.h"
#include "base/Error.h"
#include "engine/TableSnapshot.h"

#include <QDir>
#include <QFileInfo>

namespace dwbackup {

void prepareArchiver(dw::Archiver& archiver)
{
    archiver.setBaseDir(programDirectory());
    archiver.setSnapshotFunction(&dw::snapshotTableFiles);
    archiver.setPlaceFunction(&dw::replaceTableFile);
}

bool backUpTables(dw::Archiver& archiver, const QString& archivePath)
{
    archiver.setFileName(archivePath);
    archiver.setBaseDir(programDirectory());
    try {
        archiver.createArchive();
        for (const QString& mask : backupMasks())
            archiver.addFiles(mask, journalMasks());
        archiver.closeArchive();
    } catch (...) {
        if (!archiver.isBusy())
            archiver.discardArchive();
        throw;
    }
    return !archiver.wasCancelled();
}

void recordBackupDate()
{
    dw::IniFile(settingsPath())
        .writeText(QString::fromLatin1(dw::settings::BackupSettings),
                   QString::fromLatin1(dw::settings::LastBackup), dw::Clock::formatDate(dw::Clock::today()));
}

RestoreResult restoreTables(dw::Archiver& archiver, const QString& archivePath, const QStringList& masks)
{
    // Opening a missing archive would create an empty one and report a restore that restored nothing.
    if (!archivePath.isEmpty() && !QFileInfo::exists(archivePath))
        throw dw::Error(QStringLiteral("The backup archive %1 does not exist; nothing was restored.")
                            .arg(QDir::toNativeSeparators(archivePath)));
    archiver.setFileName(archivePath);
    archiver.setBaseDir(programDirectory());
    try {
        archiver.openArchive();
        for (const QString& mask : masks)
            archiver.extractFiles(mask, journalMasks());
        archiver.closeArchive();
    } catch (...) {
        if (!archiver.isBusy())
            archiver.discardArchive();
        throw;
    }
    return {archiver.wasCancelled(), archiver.skippedEntries()};
}

QString notRestoredMessage(const QList<dw::SkippedEntry>& skipped)
{
    QStringList lines{QStringLiteral("These files were not restored:")};
    for (const dw::SkippedEntry& entry : skipped)
        lines << QStringLiteral("%1: %2").arg(entry.name, entry.reason);
    return lines.join(QLatin1Char('\n'));
}

} // namespace dwbackup
