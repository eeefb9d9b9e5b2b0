#pragma once

#include "archive/Archiver.h"

#include <QList>
#include <QString>
#include <QStringList>

// The backup and the restore themselves, shared by the windows and the command line.
namespace dwbackup {

// Points the archiver at the program directory, lets it read every table as a consistent copy even while
// DWELL is posting, makes it accept for restore only sound table files of the table they replace, and
// makes it put restored tables in place only under the table's own lock.
void prepareArchiver(dw::Archiver& archiver);

// Archives the files of every backup mask into the archive. False when it was cancelled, in which case
// nothing was written. Throws dw::Error when it fails, leaving an earlier file of that name as it was.
bool backUpTables(dw::Archiver& archiver, const QString& archivePath);

// Writes today's date, in the short date format, as the date of the last backup.
void recordBackupDate();

struct RestoreResult
{
    bool cancelled = false;
    QList<dw::SkippedEntry> skipped; // entries that matched a mask and cannot be restored
    QStringList restored;            // entries put in place
    QString safetyFolder;            // where the files they replaced are kept
};

// All or nothing: extracts and checks the entries of every mask first, and only when each of them is a
// sound table file of its table puts them in place, keeping the files they replace in a safety folder.
// A cancel, an entry that cannot be restored or a failed replacement leaves every table as it was.
RestoreResult restoreTables(dw::Archiver& archiver, const QString& archivePath, const QStringList& masks);

// What the user is told after a restore: a short text naming the first files, and the whole account
// as detail.
struct RestoreReport
{
    QString text;
    QString detail;
};
RestoreReport notRestoredReport(const RestoreResult& result);
RestoreReport cancelledReport();
RestoreReport restoredReport(const RestoreResult& result);

// The success message of a restore, as it has always read.
inline constexpr const char* RestoredMessage = "Selected files were restored successfully.";

} // namespace dwbackup
