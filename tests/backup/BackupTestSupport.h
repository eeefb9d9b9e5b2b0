#pragma once

#include "ArchiveTestSupport.h"

#include "engine/TableDef.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace dw::test {

// Creates a table file from its definition and posts `rows` rows of sample values (pictures for blobs).
void createTable(const QString& directory, const TableDef& def, int rows, int blobBytes = 2000);

// A program directory as DWELL leaves it: the thirty tables of the schema with a few rows each, the report
// repository and dictionary tables rbItem, rbFolder, rbTable, rbField and rbJoin, dwell.ini and the lock
// folder. Returns the names of the table files it made.
QStringList createProgramDirectory(const QString& directory);

// The bytes of every file of a directory (not its subfolders), by name.
QMap<QString, QByteArray> directoryContents(const QString& directory);

// Removes every file of a directory, leaving its subfolders.
void emptyDirectory(const QString& directory);

// The entries of an archive, as stored.
QStringList archiveEntries(const QString& archive);

} // namespace dw::test
