#pragma once

#include <QList>
#include <QString>

namespace dw::test {

// The kinds of damage a table file meets in the wild, each done to a sound file in a way that can be
// repeated exactly.
enum class Damage {
    ZeroedPage,         // the second-to-last page of rows (in row order) overwritten with zeros
    Truncated,          // the file cut to half its size
    DamagedHeader,      // the file header overwritten, so that the file no longer reads as a database
    DamagedRootPage,    // the first page of the rows table overwritten with zeros
    GarbageInTheMiddle, // a run of random bytes across several pages in the middle of the file
};

QList<Damage> allDamages();
QString damageName(Damage damage);

// Damages the table file at `path` (a sound SQLite file with a rows table). Returns the number of its
// rows that lie wholly outside the damaged pages (leaf cell and overflow chain): what a repair can keep.
qint64 applyDamage(const QString& path, Damage damage);

// What the sqlite3 command-line tool gets back from a damaged file. ".recover": the rows it puts back
// into the rows table plus the rows with `columnCount` fields that it can only put into its
// lost-and-found table; `recoverError` is what the tool said when it failed. ".dump": the rows it
// still writes out before it gives up.
struct ToolRecovery
{
    qint64 recovered = 0;
    qint64 dumped = 0;
    QString recoverError;
    qint64 best() const { return qMax(recovered, dumped); }
};
ToolRecovery recoverWithSqliteTool(const QString& path, int columnCount);

// The rows of a file that SQLite itself still finds by their row id (1 to `highestRowId`).
qint64 rowsReadableById(const QString& path, qint64 highestRowId);

} // namespace dw::test
