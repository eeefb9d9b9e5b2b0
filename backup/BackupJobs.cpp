/*
 * Runs a backup or a restore through a dw::Archiver and turns a restore's outcome into the text
 * the user sees. Each job first sets the archive file name and base directory, then does its work
 * between opening the archive and closeArchive. A throw in between discards what was partly done
 * and is rethrown. A restore stages every mask's entries before placing any of them, and reads the
 * cancel and skipped state back from the archiver after closing. Only then does it call
 * placeStaged with a timestamped safety folder. The three report functions read the RestoreResult
 * that restoreTables returns.
 */
#include "BackupJobs.h"

#include "BackupMasks.h"
#include "BackupSettings.h"
#include "IniFile.h"
#include "SettingsKeys.h"

#include "base/Clock.h"
#include "base/Error.h"
#include "engine/TableSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace dwbackup {

void prepareArchiver(dw::Archiver& archiver)
{
    // Each job sets the base directory again, so a directory changed through setProgramDirectory
    // after this call still applies.
    archiver.setBaseDir(programDirectory());
    archiver.setSnapshotFunction(&dw::snapshotTableFiles);
    archiver.setPlaceFunction(&dw::replaceTableFile);
    archiver.setEntryCheck(&dw::tableFileProblem);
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
    // A cancel throws nothing and is reported only through this false. The command line turns it
    // into an error itself.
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
            archiver.stageFiles(mask, journalMasks());
        archiver.closeArchive();
    } catch (...) {
        // Staged entries go before the archive itself, so nothing extracted outlives a failed
        // read. An empty archivePath skips the existence check above and goes to the archiver as
        // it is.
        archiver.discardStaged();
        if (!archiver.isBusy())
            archiver.discardArchive();
        throw;
    }
    // restored and safetyFolder start empty and are filled only once every check has passed.
    RestoreResult result{archiver.wasCancelled(), archiver.skippedEntries(), {}, {}};
    // One skipped entry blocks the whole restore. For example, if five entries match and one
    // cannot be restored, none is placed and the four sound ones are dropped with the rest of the
    // stage.
    if (result.cancelled || !result.skipped.isEmpty()) {
        archiver.discardStaged();
        return result;
    }
    // The name is the year, month and day, a dash, then hour, minute and second, each zero-padded,
    // so two restores within the same second share one folder.
    result.safetyFolder =
        QDir(programDirectory())
            .filePath(QStringLiteral(".dwsafety/restore-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // placeStaged returns the names it put in place, and these become the detail of the success
    // report.
    result.restored = archiver.placeStaged(result.safetyFolder);
    // Nothing replaced (the tables were not there): no safety copies to point at.
    if (QDir(result.safetyFolder).isEmpty()) {
        // rmdir removes only this empty restore folder and leaves .dwsafety itself behind.
        QDir().rmdir(result.safetyFolder);
        result.safetyFolder.clear();
    }
    return result;
}

namespace {

// How many names the short text shows before it counts the rest.
constexpr int NamesInSummary = 3;

// "a.DB, b.DB, c.DB and 4 more": the start of a list that may be long.
QString shortList(const QStringList& names)
{
    // mid on a shorter list returns all of it, so two names print as "a.DB, b.DB" with no suffix.
    QString text = names.mid(0, NamesInSummary).join(QStringLiteral(", "));
    // For seven names, three are joined and then " and 4 more" is appended.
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
    // names feed the short text. reasons feed the detail, with one "name: reason" line per skipped
    // entry.
    QStringList names, reasons;
    for (const dw::SkippedEntry& entry : result.skipped) {
        names << entry.name;
        reasons << QStringLiteral("%1: %2").arg(entry.name, entry.reason);
    }
    // Text and detail share the heading. Only the text carries the shortened list and the
    // assurance that nothing was replaced.
    return {
        QStringLiteral("These files cannot be restored:\n") + shortList(names) +
            QStringLiteral("\nNo file was restored, so the tables stay together as they were. The details "
                           "say why."),
        QStringLiteral("These files cannot be restored:\n") + reasons.join(QLatin1Char('\n'))};
}

RestoreReport cancelledReport()
{
    return {QStringLiteral("The restore was cancelled; no file was replaced."), QString()};
}

RestoreReport restoredReport(const RestoreResult& result)
{
    // The safety-folder sentence is added only when restoreTables kept that folder, which means at
    // least one existing file was replaced.
    QString text = QString::fromLatin1(RestoredMessage);
    if (!result.safetyFolder.isEmpty())
        text += QStringLiteral("\nThe files they replaced are kept in %1.")
                    .arg(QDir::toNativeSeparators(result.safetyFolder));
    return {text, restoredLines(result.restored)};
}

} // namespace dwbackup
