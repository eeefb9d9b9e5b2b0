#pragma once

#include "TableDef.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dw::sql {

// Quotes a name as an SQL identifier; names only ever come from table definitions.
QString quoted(const QString& identifier);

class Statement
{
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int position, const QVariant& value); // 1-based; a null QVariant binds NULL
    bool step();                                    // true while a row is there
    void reset();
    void exec(); // step to the end, then reset

    int columnCount() const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    QVariant value(int column, FieldType type) const; // null, or the type's QVariant

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One SQLite connection with a cache of prepared statements.
class Connection
{
public:
    explicit Connection(const QString& path, bool create = false);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    void exec(const QString& sql);
    Statement& cached(const QString& sql);
    void clearCache() { cache_.clear(); }
    qint64 lastInsertRowId() const;
    int changes() const; // rows changed by the last statement
    bool inTransaction() const;

private:
    sqlite3* db_ = nullptr;
    QString path_;
    QHash<QString, std::shared_ptr<Statement>> cache_;
};

// Throws dw::Error with SQLite's text; key conflicts become the engine's key-violation text.
[[noreturn]] void fail(sqlite3* db, int code, const QString& context = {});
bool isConstraintViolation(int code);

} // namespace dw::sql
