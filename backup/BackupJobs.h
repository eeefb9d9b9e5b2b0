#pragma once

#include "archive/Archiver.h"

#include <QList>
#include <QString>
#include <QStringList>

// The backup and the restore themselves, shared by the windows and the command line.
namespace dwbackup {

// Points the archiver at the program directory, lets it read every table as a consistent copy even while
// DWELL is posting, and makes it put restored tables in place only under the table's own lock.
void prepareArchiver(dw::Archiver& archiver);

// Archives the files of every backup mask into the archive. False when it was cancelled, in which case
// nothing was written. Throws dw::Error when it fails, leaving an earlier file of that name as it was.
bool backUpTables(dw::Archiver& archiver, const QString& archivePath);

// Writes today's date, in the short date format, as the date of the last backup.
void recordBackupDate();

struct RestoreResult
{
    bool cancelled = false;
    QList<dw::SkippedEntry> skipped; // entries that matched a mask but were not restored
    QStringList restored;            // entries put in place, also when the restore was cancelled later
};

// Extracts the entries of each mask, in order, into the program directory.
RestoreResult restoreTables(dw::Archiver& archiver, const QString& archivePath, const QStringList& masks);

// What the user is told after a restore that did not restore everything selected: a short text naming
// the first files, and the whole account (each file left alone and why, each file restored) as detail.
struct RestoreReport
{
    QString text;
    QString detail;
};
RestoreReport notRestoredReport(const RestoreResult& result);
RestoreReport cancelledReport(const RestoreResult& result);

} // namespace dwbackup
