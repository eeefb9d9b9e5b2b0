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
    return {archiver.wasCancelled(), archiver.skippedEntries(), archiver.extractedEntries()};
}

namespace {

constexpr int NamesInSummary = 3;

// "a.DB, b.DB, c.DB and 4 more": the start of a list that may be long.
QString shortList(const QStringList& names)
{
    QString text = names.mid(0, NamesInSummary).join(QStringLiteral(", "));
    if (names.size() > NamesInSummary)
        text += QStringLiteral(" and %1 more").arg(names.size() - NamesInSummary);
    return text;
}

QString restoredLines(const QStringList& restored)
{
    if (restored.isEmpty())
        return QStringLiteral("No file was restored.");
    return QStringLiteral("These files were restored:\n") + restored.join(QLatin1Char('\n'));
}

} // namespace

RestoreReport notRestoredReport(const RestoreResult& result)
{
    QStringList names, reasons;
    for (const dw::SkippedEntry& entry : result.skipped) {
        names << entry.name;
        reasons << QStringLiteral("%1: %2").arg(entry.name, entry.reason);
    }
    return {QStringLiteral("These files were not restored:\n") + shortList(names) +
                QStringLiteral("\nThe details say why, and which files were restored."),
            QStringLiteral("These files were not restored:\n") + reasons.join(QLatin1Char('\n')) +
                QStringLiteral("\n\n") + restoredLines(result.restored)};
}

RestoreReport cancelledReport(const RestoreResult& result)
{
    if (result.restored.isEmpty())
        return {QStringLiteral("The restore was cancelled before any file was replaced."), QString()};
    return {QStringLiteral("The restore was cancelled. These files had already been restored and stay "
                           "restored:\n") +
                shortList(result.restored),
            restoredLines(result.restored)};
}

} // namespace dwbackup
