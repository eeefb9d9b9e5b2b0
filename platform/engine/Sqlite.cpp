/*
 * Wraps the SQLite C API with three pieces: prepared statements with typed binding and reading,
 * connections that cache statements and wait out other programs' locks, and write transactions
 * that roll back unless committed. Every failing result code goes through fail(), which throws an
 * Error with readable text. A Connection owns its cached statements and finalizes them before it
 * closes the handle. A WriteTransaction joins a transaction that is already open instead of
 * beginning another.
 */
#include "Sqlite.h"

#include "Messages.h"
#include "TurnMarker.h"

#include <QDate>
#include <sqlite3.h>
#include <unistd.h>

namespace dw::sql {

namespace {
constexpr qint64 LockWaitMs = 5000;

// Registered under ContainsFoldedFunction; only the first argument is folded here, so the second
// must arrive already folded. A NULL in either argument gives 0. Lengths come from
// sqlite3_value_bytes rather than from a terminator.
void containsFolded(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const auto* folded = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    if (!text || !folded) {
        sqlite3_result_int(context, 0);
        return;
    }
    const QString haystack = QString::fromUtf8(text, sqlite3_value_bytes(args[0])).toCaseFolded();
    const QString needle = QString::fromUtf8(folded, sqlite3_value_bytes(args[1]));
    sqlite3_result_int(context, haystack.contains(needle) ? 1 : 0);
}

constexpr useconds_t LockPollUs = 200;
} // namespace

QString quoted(const QString& identifier)
{
    QString out = identifier;
    // A double quote is escaped by doubling it inside a quoted identifier, so a"b becomes "a""b".
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool isConstraintViolation(int code)
{
    // The low byte holds the primary code, so extended constraint codes, such as unique or primary
    // key failures, match too.
    return (code & 0xff) == SQLITE_CONSTRAINT;
}

void fail(sqlite3* db, int code, const QString& context)
{
    if (isConstraintViolation(code))
        throw Error(QString::fromLatin1(msg::KeyViolation));
    // With a handle, the connection's last message is used; otherwise the generic text for the
    // code. Busy and locked codes, and damaged-file codes, then get their own wording.
    QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        text = QStringLiteral("The table is in use by another program and could not be locked.");
    else if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
        text = QStringLiteral("The table file is damaged: %1").arg(text);
    throw Error(context.isEmpty() ? text : context + QStringLiteral(": ") + text);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, nullptr);
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds NULL. Integral and boolean types bind as 64-bit integers,
    // dates as ISO text (yyyy-MM-dd), and any other type as its string form.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is destroyed
            // at the end of the case.
            rc = sqlite3_bind_blob64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray iso = value.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(stmt_, position, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting before the throw leaves the statement reusable from the cache.
    sqlite3_reset(stmt_);
    fail(db_, rc);
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::exec()
{
    // The guard resets the statement and clears its bindings even when step() throws, so a cached
    // statement is never left mid-run.
    struct Resetter
    {
        Statement* s;
        ~Resetter() { s->reset(); }
    } resetter{this};
    while (step()) {
    }
}

void Statement::bindTextInPlace(int position, const QByteArray& utf8)
{
    const int rc = sqlite3_bind_text(stmt_, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

void Statement::bindBlobInPlace(int position, const QByteArray& bytes)
{
    const int rc =
        sqlite3_bind_blob64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

void Statement::bindDouble(int position, double value)
{
    const int rc = sqlite3_bind_double(stmt_, position, value);
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

void Statement::bindNull(int position)
{
    const int rc = sqlite3_bind_null(stmt_, position);
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

void Statement::run()
{
    struct Resetter
    {
        sqlite3_stmt* s;
        ~Resetter() { sqlite3_reset(s); }
    } resetter{stmt_};
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QByteArray Statement::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

QVariant Statement::value(int column, FieldType type) const
{
    // NULL is checked first, so a null column gives an invalid QVariant whatever the type. Short
    // narrows the 64-bit value to int, and Logical maps any non-zero integer to true.
    if (isNull(column))
        return {};
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return text(column);
    case FieldType::Number:
    case FieldType::Money:
        return real(column);
    case FieldType::Date:
        return QDate::fromString(text(column), Qt::ISODate);
    case FieldType::Short:
        return int(int64(column));
    case FieldType::Logical:
        return int64(column) != 0;
    case FieldType::Blob:
        return blob(column);
    }
    return {};
}

Connection::Connection(const QString& path, bool create) : path_(path)
{
    // With NOMUTEX the handle does no locking of its own, so a Connection must be used from one
    // thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text =
            QStringLiteral("Cannot open table %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
        // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed
        // before the throw.
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(text);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_create_function_v2(db_, ContainsFoldedFunction, 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &containsFolded, nullptr, nullptr, nullptr);
    // Other programs (dwbackup, a second DWELL) may hold a lock for a moment; wait rather than fail.
    sqlite3_busy_handler(db_, &Connection::onBusy, this);
}

Connection::~Connection()
{
    // The cached statements are finalized first; otherwise sqlite3_close_v2 would defer the close
    // while statements remain open.
    cache_.clear();
    sqlite3_close_v2(db_);
}

int Connection::onBusy(void* connection, int attempt)
{
    // Returning 1 asks SQLite to retry, and 0 gives up with SQLITE_BUSY. The timer starts on the
    // first attempt; with 200 µs sleeps and a 5000 ms limit, retries continue for about five
    // seconds, and each one tells every turn marker that this connection is waiting.
    auto* self = static_cast<Connection*>(connection);
    if (attempt == 0)
        self->waitingSince_.start();
    else if (self->waitingSince_.elapsed() >= LockWaitMs)
        return 0;
    if (self->turns_)
        self->turns_->noteWaiting();
    for (TurnMarker* marker : std::as_const(self->attachedTurns_))
        marker->noteWaiting();
    ::usleep(LockPollUs);
    return 1;
}

void Connection::commit()
{
    // The markers give way only after COMMIT succeeds; a failing COMMIT throws before reaching
    // them.
    exec(QStringLiteral("COMMIT"));
    if (turns_)
        turns_->giveWay();
    for (TurnMarker* marker : std::as_const(attachedTurns_))
        marker->giveWay();
}

void Connection::setTurnMarker(std::unique_ptr<TurnMarker> marker)
{
    turns_ = std::move(marker);
}

void Connection::addAttachedTurns(TurnMarker* marker)
{
    if (marker)
        attachedTurns_.append(marker);
}

void Connection::removeAttachedTurns(TurnMarker* marker)
{
    attachedTurns_.removeOne(marker);
}

WriteTransaction::WriteTransaction(Connection& connection) : connection_(connection)
{
    // Inside an open transaction nothing is begun and began_ stays false, so commit() and the
    // destructor leave the outer transaction alone. BEGIN IMMEDIATE takes the write lock at once,
    // waiting through onBusy if needed.
    if (!connection_.inTransaction()) {
        connection_.exec(QStringLiteral("BEGIN IMMEDIATE"));
        began_ = true;
    }
}

WriteTransaction::~WriteTransaction()
{
    if (!began_)
        return;
    // Errors from ROLLBACK are swallowed because this runs in a destructor, often while another
    // exception is unwinding.
    try {
        connection_.exec(QStringLiteral("ROLLBACK"));
    } catch (const Error&) {
        // SQLite rolls a failed commit's journal back when the file is next opened.
    }
}

void WriteTransaction::commit()
{
    if (!began_)
        return;
    connection_.commit();
    began_ = false;
}

void Connection::exec(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free(error);
        fail(db_, rc);
    }
}

Statement& Connection::cached(const QString& sql)
{
    auto it = cache_.find(sql);
    // The SQL text is the cache key, so queries of the same shape share one prepared statement. A
    // returned reference stays valid until clearCache() or the connection's destruction.
    if (it == cache_.end())
        it = cache_.insert(sql, std::make_shared<Statement>(db_, sql));
    return **it;
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const
{
    return sqlite3_changes(db_);
}

qint64 Connection::totalChanges() const
{
    return sqlite3_total_changes64(db_);
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

} // namespace dw::sql
