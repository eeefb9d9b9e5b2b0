#pragma once

#include "TableDef.h"

#include <QString>

namespace dw {
namespace sql {
class Connection;
}

// How one table lies on disk: an SQLite file named after the table, holding the rows in `dw_rows`
// (columns in physical order) and the table's definition in `dw_meta`.
namespace TableFile {

inline const char* const RowsTable = "dw_rows";
inline const char* const MetaTable = "dw_meta";
inline const char* const KeyIndex = "dw_key";

// The path of a table's file: an existing file whose name matches without regard to case, else dir/fileName.
QString resolve(const QString& directory, const QString& fileName);
bool exists(const QString& directory, const QString& fileName);

// Creates the file from its definition; refuses when a file of that name (in any case) exists. The
// file appears under its name only once it is complete.
void create(const QString& directory, const TableDef& def);
// The same, but false instead of an error when a file of that name exists, as when another program
// created the table first; that program's file is left as it is.
bool createIfAbsent(const QString& directory, const TableDef& def);
// Puts a new, empty table in the place of the file at `path` (one that holds no table), dropping any
// journal beside it. The caller holds the table for exclusive use.
void recreate(const QString& path, const TableDef& def);

// Lays the rows table, its indexes and the stored definition into `schema` of an open connection.
void writeSchema(sql::Connection& connection, const TableDef& def,
                 const QString& schema = QStringLiteral("main"));

// The definition stored in an open table file; throws when the file is not a table.
TableDef readDefinition(sql::Connection& connection, const QString& schema = QStringLiteral("main"));
TableDef readDefinition(const QString& path);

QString toJson(const TableDef& def);
TableDef fromJson(const QString& json); // throws when malformed

QString sqlType(FieldType type);

// Row ids are never handed out twice, so that an id one program read never names a row that another
// program added since. Before rows are deleted, the highest id in use is kept as a mark in the meta
// table (in the same transaction); a new row takes the next id above the mark and every present row.
QString newRowIdSql(const QString& schema);      // an expression giving the id for an INSERT
QString keepRowIdMarkSql(const QString& schema); // a statement to run before a delete
} // namespace TableFile

// Marks a table as open by this process for as long as it lives. Any number of processes may hold a
// shared mark; an exclusive one is refused while anyone else holds either kind. The marks live in a
// subfolder of the data directory, so that no backup mask ever takes them.
class AccessLock
{
public:
    AccessLock(const QString& directory, const QString& fileName, bool exclusive);
    ~AccessLock();
    AccessLock(const AccessLock&) = delete;
    AccessLock& operator=(const AccessLock&) = delete;

    static QString lockDirectoryName() { return QStringLiteral(".dwlocks"); }

private:
    int fd_ = -1;
};

} // namespace dw
