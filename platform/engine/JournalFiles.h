#pragma once

#include <QString>
#include <QStringList>

namespace dw {

// The files SQLite keeps beside a table file while it writes: "-journal", "-wal", "-shm", and the
// super-journal "-mj…" of a commit that spans several table files. None of them is a table; a backup
// never takes one.
bool isJournalFileName(const QString& fileName);

// A super-journal is needed while a table's journal names it, so that an interrupted commit across
// several files is rolled back in all of them. One that no journal names and that is older than any
// commit lasts is what a crash left behind; these are removed. Returns the names removed.
QStringList removeStaleSuperJournals(const QString& directory);

} // namespace dw
