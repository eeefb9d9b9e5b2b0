#pragma once

#include "TableDef.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <QElapsedTimer>
#include <QList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dw {
class TurnMarker;
}

namespace dw::sql {

// Quotes a name as an SQL identifier; names only ever come from table definitions.
QString quoted(const QString& identifier);

// The SQL function that every connection knows: name(text, folded) is 1 when `text`, case-folded as
// Unicode folds it, holds `folded` (already folded) somewhere; 0 otherwise, and for an empty text.
inline constexpr const char* ContainsFoldedFunction = "dw_contains_folded";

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
    // For a statement run over and over with every parameter bound anew each time: text bound without
    // a copy (the bytes must stay as they are until the statement has run), and a run that keeps the
    // bindings, which the next run replaces anyway.
    void bindTextInPlace(int position, const QByteArray& utf8);
    void bindBlobInPlace(int position, const QByteArray& bytes);
    void bindDouble(int position, double value);
    void bindNull(int position);
    void run(); // step to the end, then reset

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
//
// A lock that another program holds is waited for in short, even steps for up to five seconds:
// SQLite's own waiting sleeps longer and longer and so hardly ever meets the moment between two
// commits of a program that posts without pause. With turn markers, a waiting connection says so,
// and a committing one gives way to another program that waits.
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
    void commit(); // COMMIT, then gives way to a program waiting for one of the files
    Statement& cached(const QString& sql);
    void clearCache() { cache_.clear(); }
    qint64 lastInsertRowId() const;
    int changes() const;
    qint64 totalChanges()
        const; // rows changed through this connection since it opened // rows changed by the last statement
    bool inTransaction() const;

    // The markers of the files this connection writes: its own file's, and those of files attached
    // for a while (not owned).
    void setTurnMarker(std::unique_ptr<TurnMarker> marker);
    TurnMarker* turnMarker() const { return turns_.get(); }
    void addAttachedTurns(TurnMarker* marker);
    void removeAttachedTurns(TurnMarker* marker);

private:
    static int onBusy(void* connection, int attempt);

    sqlite3* db_ = nullptr;
    QString path_;
    QHash<QString, std::shared_ptr<Statement>> cache_;
    std::unique_ptr<TurnMarker> turns_;
    QList<TurnMarker*> attachedTurns_;
    QElapsedTimer waitingSince_;
};

// A write transaction for one change: begins one (taking the write lock at once) unless the
// connection is already in a transaction, whose part it then is; rolls back unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(Connection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool began_ = false;
};

// Throws dw::Error with SQLite's text; key conflicts become the engine's key-violation text.
[[noreturn]] void fail(sqlite3* db, int code, const QString& context = {});
bool isConstraintViolation(int code);

} // namespace dw::sql
