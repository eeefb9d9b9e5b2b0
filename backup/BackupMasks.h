#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file-name masks by which dwbackup archives and restores the table files of its program directory.
namespace dwbackup {

// The backup masks, in the order in which they are archived. Every mask ends in ".*" so that all files of
// a table go together.
const QStringList& backupMasks();

// Files that a mask may take but that are never archived nor restored: the journals SQLite keeps beside a
// table for a moment while it commits. Archived, a journal would be a torn half of a change; restored beside
// a table, SQLite would roll it into that table as if it belonged to it.
const QStringList& journalMasks();

// One check box of the restore window.
struct RestoreGroup
{
    QString box;     // the object name, e.g. "cbAccounts"
    QString caption; // e.g. "Accounts"
    QString mask;    // e.g. "account.*"
    int column;      // 1 to 3
};

// In the window's order, column by column, top to bottom; restored in this order too.
const QList<RestoreGroup>& restoreGroups();

// The boxes that "Select All" and the main window's "Restore" button leave as they are.
bool keepsItsState(const RestoreGroup& group);

} // namespace dwbackup
