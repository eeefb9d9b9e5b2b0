#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace dw {

// Copies a table file as one consistent state while other programs may be posting to it. An SQLite table
// file is read while its read lock is held, so no commit can land in the middle of the copy; the copy is
// byte for byte what the file held at that moment. Any other file (or one too damaged for SQLite to lock)
// is copied as it is. Throws dw::Error when the table stays locked by a writer or a file cannot be copied.
void snapshotTableFile(const QString& source, const QString& destination);

// The same for several files at one moment: the read locks of all of them are held together while all are
// copied, so that a change spanning tables (a recipe with its ingredients) is in every copy or in none.
void snapshotTableFiles(const QList<QPair<QString, QString>>& sourceAndCopy);

// Puts a complete file in place of a table file (which may or may not exist), renaming it over the old one.
// While the swap happens the table's write lock is held, so it never lands inside another program's commit,
// and a journal left beside the old file is settled against the old file and removed rather than being
// rolled into the new one. Refuses (dw::Error) while another program has the table open.
void replaceTableFile(const QString& completeFile, const QString& destination);

// Why a file cannot be put in place as the table file `tableName`, in words for the user: it is no
// table file, SQLite finds it damaged, it holds no table definition or the definition of another
// table. Empty when it is a sound file of that table. The file is only read.
QString tableFileProblem(const QString& file, const QString& tableName);

} // namespace dw
