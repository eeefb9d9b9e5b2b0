/*
 * Opens a table file with SQLite and sorts it into one of the Inspection verdicts against a wanted
 * definition. inspectTable runs its probes inside one read transaction: the integrity check, the
 * list of tables, the rows table's columns and the stored definition. A DamageFound from any probe
 * is recorded, keeping the first detail, and the later probes still run, so a damaged file still
 * yields whatever columns or definition can be read. Every other SQLite failure leaves through
 * raise as dw::Error. Only without damage does layoutProblem compare the columns and the dw_
 * indexes with what the stored definition implies.
 */
#include "TableExamination.h"

#include "base/Error.h"
#include "engine/TableFile.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace dw::scan {

namespace {

constexpr int BusyTimeoutMs = 5000;
constexpr int ProgressSteps = 20000; // virtual machine steps between calls of the progress handler

// Progress handler for SQLite: the void pointer is the std::function handed to inspectTable, and
// returning 0 lets the statement go on.
int callWhileWorking(void* function)
{
    (*static_cast<std::function<void()>*>(function))();
    return 0;
}

struct DbCloser
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Raised inside this file when SQLite finds the file damaged.
struct DamageFound
{
    QString detail;
};

// Masks the extended code down to its primary code, so that extended damage codes count as damage
// too; extended codes are switched on right after opening.
bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Damage codes become DamageFound, which the attempt wrapper in inspectTable catches. Busy, locked
// and every other code become dw::Error, which passes through that wrapper to the caller. Without
// a connection, the text comes from the code alone.
[[noreturn]] void raise(sqlite3* db, int code, const QString& path)
{
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    if (isDamage(code))
        throw DamageFound{text};
    const QString name = QFileInfo(path).fileName();
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw Error(QStringLiteral("%1 is in use by another program and cannot be checked.").arg(name));
    throw Error(QStringLiteral("Cannot check %1: %2").arg(name, text));
}

// Every row of a query as texts.
QList<QStringList> query(sqlite3* db, const QString& sql, const QString& path)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr);
    if (rc != SQLITE_OK)
        raise(db, rc, path);
    // Finalizes the statement on every way out, including a throw from raise inside the loop.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    QList<QStringList> rows;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(raw); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, i)));
        rows << row;
    }
    // The loop ends on any code other than SQLITE_ROW, so anything but DONE is a failure partway
    // through the rows.
    if (rc != SQLITE_DONE)
        raise(db, sqlite3_extended_errcode(db), path);
    return rows;
}

struct IndexLayout
{
    QStringList columns;
    bool unique = false;
};

// The indexes that the storage lays into a table file of this definition.
QMap<QString, IndexLayout> expectedIndexes(const TableDef& def)
{
    QMap<QString, IndexLayout> out;
    const IndexDef* key = def.primaryKey();
    QList<int> keyFields = key ? key->fields : QList<int>{};
    auto names = [&def](const QList<int>& numbers) {
        QStringList list;
        for (int n : numbers)
            list << def.fields.at(n - 1).name.toLower();
        return list;
    };
    if (key)
        out.insert(QString::fromLatin1(TableFile::KeyIndex), {names(keyFields), true});
    for (const IndexDef& index : def.indexes) {
        if (index.isPrimary())
            continue;
        out.insert(QStringLiteral("dw_index_%1").arg(index.number), {names(def.orderFields(index)), false});
    }
    return out;
}

QMap<QString, IndexLayout> actualIndexes(sqlite3* db, const QString& path)
{
    QMap<QString, IndexLayout> out;
    const QString rows = QString::fromLatin1(TableFile::RowsTable);
    for (const QStringList& index : query(db, QStringLiteral("PRAGMA index_list(\"%1\")").arg(rows), path)) {
        // seq, name, unique, origin, partial
        const QString name = index.value(1);
        // Indexes the storage made itself, and others without the prefix, are not compared.
        if (!name.startsWith(QLatin1String("dw_")))
            continue;
        IndexLayout layout;
        layout.unique = index.value(2) == QLatin1String("1");
        // index_info rows are seqno, cid, name, so value(2) is the column name.
        for (const QStringList& column :
             query(db, QStringLiteral("PRAGMA index_info(\"%1\")").arg(QString(name).replace('"', "\"\"")),
                   path))
            layout.columns << column.value(2).toLower();
        out.insert(name, layout);
    }
    return out;
}

// Returns the first mismatch as a sentence, or empty. For example, 5 columns under 4 stored fields
// gives "its rows have 5 columns for 4 fields.". Columns must follow the fields in order, and the
// dw_ indexes must equal the expected set exactly, with no extra ones.
QString layoutProblem(const TableDef& stored, const QStringList& columns, sqlite3* db, const QString& path)
{
    if (columns.size() != stored.fields.size())
        return QStringLiteral("its rows have %1 columns for %2 fields.")
            .arg(columns.size())
            .arg(stored.fields.size());
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(stored.fields[i].name, Qt::CaseInsensitive) != 0)
            return QStringLiteral("column %1 is not field %2.").arg(columns[i], stored.fields[i].name);
    const auto expected = expectedIndexes(stored);
    const auto actual = actualIndexes(db, path);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const auto found = actual.constFind(it.key());
        if (found == actual.cend() || found->columns != it->columns || found->unique != it->unique)
            return QStringLiteral("index %1 is missing or wrong.").arg(it.key());
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key()))
            return QStringLiteral("index %1 does not belong to the table.").arg(it.key());
    return {};
}

} // namespace

Inspection inspectTable(const QString& path, const TableDef& wanted,
                        const std::function<void()>& whileWorking)
{
    Inspection result;
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails to open instead of being made empty.
    const int openCode = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Wrapped before the code is checked, because SQLite may hand back a connection even when
    // opening fails; raise reads its message and the wrapper closes it.
    Db db(raw);
    if (openCode != SQLITE_OK)
        raise(db.get(), openCode, path);
    sqlite3_extended_result_codes(db.get(), 1);
    // A lock held longer than this ends as SQLITE_BUSY, reported as the file being in use.
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);
    if (whileWorking)
        sqlite3_progress_handler(db.get(), ProgressSteps, &callWhileWorking,
                                 const_cast<std::function<void()>*>(&whileWorking));

    // One read transaction, so that the check and the definition describe the same state. Whatever
    // can still be read of a damaged file is read too: the repair needs it.
    QString damage;
    // Only damage is swallowed; the first detail found is the one reported.
    auto attempt = [&damage](const std::function<void()>& step) {
        try {
            step();
        } catch (const DamageFound& found) {
            if (damage.isEmpty())
                damage = found.detail;
        }
    };
    attempt([&] { query(db.get(), QStringLiteral("BEGIN"), path); });
    bool sound = false;
    attempt([&] {
        const QList<QStringList> check = query(db.get(), QStringLiteral("PRAGMA integrity_check"), path);
        // A sound file answers with a single row "ok"; otherwise the first row names the first
        // fault.
        if (check.isEmpty() || check.first().value(0) != QLatin1String("ok"))
            throw DamageFound{check.isEmpty() ? QStringLiteral("the check gave no answer.")
                                              : check.first().value(0)};
        sound = true;
    });
    // A file whose creation was cut short lacks the tables themselves.
    QStringList tables;
    attempt([&] {
        for (const QStringList& row :
             query(db.get(), QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"), path))
            tables << row.value(0);
    });
    attempt([&] {
        for (const QStringList& column :
             query(db.get(), QStringLiteral("PRAGMA table_info(\"%1\")").arg(TableFile::RowsTable), path))
            result.columns << column.value(1);
        // table_info of an absent table gives no rows.
        if (result.columns.isEmpty())
            throw DamageFound{QStringLiteral("it holds no rows table.")};
    });
    // When the definition is missing or cannot be parsed, `stored` stays empty.
    attempt([&] {
        if (!tables.contains(QLatin1String(TableFile::MetaTable)))
            throw DamageFound{QStringLiteral("its stored definition is missing.")};
        const QList<QStringList> meta =
            query(db.get(),
                  QStringLiteral("SELECT value FROM \"%1\" WHERE key='definition'").arg(TableFile::MetaTable),
                  path);
        if (meta.isEmpty())
            throw DamageFound{QStringLiteral("its stored definition is missing.")};
        try {
            result.stored = TableFile::fromJson(meta.first().value(0));
        } catch (const Error& e) {
            throw DamageFound{e.message()};
        }
    });

    if (!damage.isEmpty()) {
        result.verdict = Inspection::Verdict::Damaged;
        result.detail = damage;
        // Only a file the storage reads without fault can be known to hold nothing.
        if (sound) {
            // No readable columns means no rows table, so no rows.
            bool holdsRows = !result.columns.isEmpty();
            attempt([&] {
                if (holdsRows)
                    holdsRows =
                        !query(db.get(),
                               QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(TableFile::RowsTable), path)
                             .isEmpty();
            });
            result.holdsNothing = !holdsRows;
        }
    } else {
        QString problem;
        attempt([&] { problem = layoutProblem(*result.stored, result.columns, db.get(), path); });
        if (!damage.isEmpty()) {
            result.verdict = Inspection::Verdict::Damaged;
            result.detail = damage;
        } else if (!result.stored->sameStructure(wanted)) {
            result.verdict = Inspection::Verdict::Differs;
        } else if (!problem.isEmpty()) {
            result.verdict = Inspection::Verdict::LayoutDiffers;
            result.detail = problem;
        } else {
            result.verdict = Inspection::Verdict::Matches;
        }
    }
    // Ends the read transaction; nothing was written, so the result is not checked.
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

} // namespace dw::scan
