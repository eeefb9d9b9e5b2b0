/*
 * Reads the rows table of a table file through SQLite and, when the file is damaged, works round
 * the parts it cannot read. Reader wraps one connection and one prepared query that selects rowid
 * plus one column per field, in rowid order from a given id on; its seek and next answer Row, Done
 * or Failed. On a sound file every failure throws. On a damaged one a failure becomes Failed
 * instead, and readThroughStorage then calls nextReadable to find where reading works again. For a
 * damaged file, read finally lets PageScanner supply the rows the storage pass did not deliver.
 */
#include "RowSource.h"

#include "PageScanner.h"
#include "base/Error.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>

namespace dw::scan {

namespace {

constexpr int BusyTimeoutMs = 5000;

struct DbCloser
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

enum class Step { Row, Done, Failed };

// A NULL column gives an empty QVariant whatever the field type; any other value is read in the
// form its field type calls for.
QVariant valueOf(sqlite3_stmt* stmt, int column, FieldType type)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    default:
        break;
    }
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case FieldType::Number:
    case FieldType::Money:
        return sqlite3_column_double(stmt, column);
    case FieldType::Date: {
        // A text not in ISO form gives an invalid date, and so an empty value rather than a wrong
        // one.
        const QDate date = QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column))), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldType::Short:
        return int(sqlite3_column_int64(stmt, column));
    case FieldType::Logical:
        return sqlite3_column_int64(stmt, column) != 0;
    case FieldType::Blob:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    }
    return {};
}

class Reader
{
public:
    Reader(const QString& path, const QList<FieldDef>& fields, const QStringList& columns, bool damaged)
        : path_(path), fields_(fields), damaged_(damaged), stmt_(nullptr, sqlite3_finalize)
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The handle is owned before the result is checked, so it is closed even when opening
        // failed; fail does not return.
        db_.reset(raw);
        if (rc != SQLITE_OK)
            fail(rc);
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, BusyTimeoutMs);

        // Column 0 is rowid and field i sits in column i + 1, which values() relies on. A field
        // whose name is not among columns (compared without case) is selected as NULL and so
        // always reads empty.
        QStringList select{QStringLiteral("rowid")};
        for (const FieldDef& f : fields) {
            bool present = false;
            for (const QString& c : columns)
                present = present || c.compare(f.name, Qt::CaseInsensitive) == 0;
            select << (present ? sql::quoted(f.name) : QStringLiteral("NULL"));
        }
        sql_ = QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid >= ? ORDER BY rowid")
                   .arg(select.join(QLatin1Char(',')), QLatin1String(TableFile::RowsTable))
                   .toUtf8();
        // On a sound file the whole read runs in one transaction, so every seek sees the same
        // state of the file, and the destructor's ROLLBACK ends it. A damaged file is read without
        // a transaction.
        if (!damaged_)
            exec("BEGIN");
    }
    ~Reader()
    {
        // The statement is finalized first, before the transaction is rolled back and db_ closes
        // the handle.
        stmt_.reset();
        if (db_)
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    qint64 count()
    {
        sqlite3_stmt* raw = nullptr;
        const QByteArray sql =
            QStringLiteral("SELECT count(*) FROM \"%1\"").arg(TableFile::RowsTable).toUtf8();
        if (sqlite3_prepare_v2(db_.get(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
            return -1;
        Stmt stmt(raw, sqlite3_finalize);
        // -1 when the query cannot be prepared or yields no row.
        return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
    }

    // Places the cursor on the first row whose id is at least `from`.
    Step seek(qint64 from)
    {
        // Each seek prepares the query anew, so a statement that failed on a damaged page is
        // dropped rather than reused.
        stmt_.reset();
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db_.get(), sql_.constData(), -1, &raw, nullptr);
        if (rc != SQLITE_OK) {
            if (!damaged_)
                fail(rc);
            return Step::Failed;
        }
        stmt_.reset(raw);
        sqlite3_bind_int64(raw, 1, from);
        return next();
    }

    Step next()
    {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW)
            return Step::Row;
        if (rc == SQLITE_DONE)
            return Step::Done;
        // Only a damaged file turns a step error into Failed; a sound one throws with the extended
        // error code.
        if (!damaged_)
            fail(sqlite3_extended_errcode(db_.get()));
        return Step::Failed;
    }

    qint64 rowId() const { return sqlite3_column_int64(stmt_.get(), 0); }
    QVariantList values() const
    {
        QVariantList out;
        out.reserve(fields_.size());
        for (int i = 0; i < fields_.size(); ++i)
            out << valueOf(stmt_.get(), i + 1, fields_[i].type);
        return out;
    }

private:
    void exec(const char* sql)
    {
        const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(sqlite3_extended_errcode(db_.get()));
    }
    [[noreturn]] void fail(int code) { sql::fail(db_.get(), code, QFileInfo(path_).fileName()); }

    QString path_;
    QList<FieldDef> fields_;
    bool damaged_;
    Db db_;
    Stmt stmt_;
    QByteArray sql_;
};

constexpr qint64 LowestRowId = std::numeric_limits<qint64>::min();
constexpr qint64 HighestRowId = std::numeric_limits<qint64>::max();

// After a failure past row `last`, the smallest row id from which reading works again, or nothing
// when no readable row follows. Probes forward in growing steps, then narrows the gap down.
std::optional<qint64> nextReadable(Reader& reader, qint64 last)
{
    // With last = 100 the probes are 101, 103, 107, 115, ...: each probe starts from the one that
    // failed before it, and the step doubles. If 107 reads, failedAt is 103 and works is 107. The
    // search below then tries 105 and 106 and returns the lowest id from which reading works.
    qint64 step = 1;
    qint64 failedAt = last;
    qint64 works = 0;
    for (;;) {
        // The probe and the step both stop at HighestRowId instead of overflowing. Once a probe of
        // the highest id itself fails, there is nothing further to try.
        const qint64 probe = failedAt > HighestRowId - step ? HighestRowId : failedAt + step;
        const Step s = reader.seek(probe);
        // Done means no row exists from the probe on, so nothing after the damage is left to read.
        if (s == Step::Done)
            return std::nullopt;
        if (s == Step::Row) {
            works = probe;
            break;
        }
        if (probe == HighestRowId)
            return std::nullopt;
        failedAt = probe;
        step = step > HighestRowId / 2 ? HighestRowId : step * 2;
    }
    // Reading from failedAt fails and from works succeeds; find the boundary.
    // The gap may span more than half the range of row ids, so it is measured without sign.
    while (quint64(works) - quint64(failedAt) > 1) {
        // For example, failedAt = LowestRowId and works = 5 differ by more than the largest
        // qint64, which signed subtraction would overflow.
        const qint64 middle = qint64(quint64(failedAt) + (quint64(works) - quint64(failedAt)) / 2);
        const Step s = reader.seek(middle);
        // Done counts as working here, just like Row; only Failed moves the lower bound.
        if (s == Step::Failed)
            failedAt = middle;
        else
            works = middle;
    }
    return works;
}

} // namespace

RowSource::RowSource(const QString& path, const QList<FieldDef>& fields, const QStringList& columns,
                     bool damaged)
    : path_(path), fields_(fields), columns_(columns), damaged_(damaged)
{
}

// The reader is opened as damaged, so a failing count gives -1 through count() and no transaction
// is begun. Only a failed open throws, and that too becomes -1.
qint64 RowSource::estimatedCount() const
{
    try {
        Reader reader(path_, fields_, columns_, true);
        return reader.count();
    } catch (const Error&) {
        return -1;
    }
}

RowSource::Counts RowSource::read(const std::function<bool(qint64, const QVariantList&)>& row) const
{
    // A sound file is read through storage alone, and its failures propagate as Error.
    if (!damaged_) {
        Counts counts;
        readThroughStorage(counts, row);
        return counts;
    }
    // The storage reads what its b-tree still reaches; the pages themselves then give up the rows it
    // no longer reaches (behind a damaged root or interior page, after a lost file header).
    Counts counts;
    // Row ids the storage pass delivered, so the page scan below does not report them twice.
    std::unordered_set<qint64> seen;
    bool stopped = false;
    try {
        readThroughStorage(counts, [&](qint64 rowId, const QVariantList& values) {
            seen.insert(rowId);
            stopped = !row(rowId, values);
            return !stopped;
        });
    } catch (const Error&) {
        counts.skippedDamage = true; // not even opened: the pages are all there is
    }
    // When row asked to stop during the storage pass, the page scan is skipped as well.
    if (stopped)
        return counts;
    const PageScanner scanner(path_, fields_, columns_);
    scanner.scan([&](qint64 rowId, const QVariantList& values) {
        // A row already delivered is passed over without being counted. Every new row is one the
        // storage pass missed, so damage was skipped.
        if (!seen.insert(rowId).second)
            return true;
        counts.skippedDamage = true;
        ++counts.read;
        return row(rowId, values);
    });
    return counts;
}

void RowSource::readThroughStorage(Counts& counts,
                                   const std::function<bool(qint64, const QVariantList&)>& row) const
{
    Reader reader(path_, fields_, columns_, damaged_);
    // last stays LowestRowId until a row is read; if the first seek fails, probing starts just
    // above the lowest id.
    qint64 last = LowestRowId;
    Step s = reader.seek(LowestRowId);
    for (;;) {
        while (s == Step::Row) {
            last = reader.rowId();
            ++counts.read;
            if (!row(last, reader.values()))
                return;
            s = reader.next();
        }
        if (s == Step::Done)
            return;
        // Only a damaged file gets here: the sound one has thrown.
        counts.skippedDamage = true;
        // A failure after the highest possible id leaves no id to resume from.
        if (last == HighestRowId)
            return;
        const std::optional<qint64> resume = nextReadable(reader, last == LowestRowId ? LowestRowId : last);
        if (!resume)
            return;
        // The loop above then reads the resumed row like any other.
        s = reader.seek(*resume);
    }
}

} // namespace dw::scan
