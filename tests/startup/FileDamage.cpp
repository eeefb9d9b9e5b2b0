/*
 * Damages a sound SQLite table file in one of five repeatable ways, measures what a repair could
 * save, and checks what the sqlite3 command-line tool and plain SQLite lookups still get back.
 * applyDamage first asks SQLite for the page size and the root page of dw_rows. It then works out
 * the byte range it will spoil and counts, through the dbstat virtual table, the rows whose leaf
 * cell and overflow chain lie wholly outside the pages of that range. Only after that does it
 * write to the file, so the count comes from the intact file. recoverWithSqliteTool runs the tool
 * on a copy in a temporary directory, and rowsReadableById probes one row id at a time.
 */
#include "FileDamage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <stdexcept>

namespace dw::test {

namespace {

// One number that SQLite answers about a sound file.
qint64 askSqlite(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // -1 is the answer when the file does not open, the statement does not prepare or it yields no
    // row; callers test for it or clamp it to zero.
    qint64 answer = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            answer = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Closed whether or not the open succeeded, since sqlite3_open_v2 can hand back a handle even
    // on failure; closing a null handle does nothing.
    sqlite3_close(db);
    return answer;
}

void overwrite(QFile& file, qint64 at, const QByteArray& bytes)
{
    // A short write counts as a failure just as a failed seek does, so a partly written damage is
    // never returned as done.
    if (!file.seek(at) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot damage the file");
}

// Runs the tool; `said` receives what it wrote to its error output.
bool runTool(const QStringList& args, const QString& input, const QString& output, QString* said)
{
    QProcess tool;
    tool.setProgram(QStringLiteral("sqlite3"));
    tool.setArguments(args);
    // An empty input or output name leaves that stream as a pipe; recoverWithSqliteTool passes a
    // script as input to build a database, and names an output file to catch a script.
    if (!input.isEmpty())
        tool.setStandardInputFile(input);
    if (!output.isEmpty())
        tool.setStandardOutputFile(output);
    tool.start();
    // Waits up to two minutes; a crash or a timeout counts as not run, while a nonzero exit code
    // still counts as run.
    const bool ran = tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit;
    if (said)
        *said = ran ? QString::fromUtf8(tool.readAllStandardError()).trimmed()
                    : QStringLiteral("sqlite3 did not run: %1").arg(tool.errorString());
    return ran;
}

// The rows of a sound table file that lie wholly outside the given pages.
qint64 rowsOutsidePages(const QString& path, const QList<qint64>& pages)
{
    // Page numbers start at 1, the same numbering dbstat uses in pageno.
    const QSet<qint64> damaged(pages.cbegin(), pages.cend());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    qint64 rows = 0;
    QSet<QString> damagedLeaves;
    QSet<QString> brokenChains; // "leaf path + cell" of every row with a damaged overflow page
    if (sqlite3_prepare_v2(db, "SELECT path, pageno, pagetype, ncell FROM dbstat WHERE name = 'dw_rows'", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString pagePath =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            const qint64 page = sqlite3_column_int64(stmt, 1);
            const QString type =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
            if (type == QLatin1String("leaf")) {
                // Every leaf adds its cells as rows, and a damaged leaf takes them off again, so
                // rows ends as the cells of intact leaves.
                rows += sqlite3_column_int64(stmt, 3);
                if (damaged.contains(page)) {
                    rows -= sqlite3_column_int64(stmt, 3);
                    damagedLeaves << pagePath;
                }
            } else if (type == QLatin1String("overflow") && damaged.contains(page)) {
                // dbstat names an overflow page by its leaf's path, a three-digit hex cell number,
                // '+' and the page's place in the chain; the part before '+' identifies the row,
                // so several damaged pages of one chain count once.
                brokenChains << pagePath.section(QLatin1Char('+'), 0, 0);
            }
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // A broken chain costs one row only when its leaf is intact, because a row on a damaged leaf
    // was already taken off. Example: with leaf /00a/ damaged, chain /00a/004 costs nothing more;
    // chain /00b/002 with /00b/ intact costs one.
    for (const QString& chain : brokenChains)
        rows -= !damagedLeaves.contains(chain.left(chain.size() - 3));
    return rows;
}

} // namespace

QList<Damage> allDamages()
{
    // Lists every enumerator in declaration order, so tests over allDamages cover each kind once.
    return {Damage::ZeroedPage, Damage::Truncated, Damage::DamagedHeader, Damage::DamagedRootPage,
            Damage::GarbageInTheMiddle};
}

QString damageName(Damage damage)
{
    switch (damage) {
    case Damage::ZeroedPage:
        return QStringLiteral("ZeroedPage");
    case Damage::Truncated:
        return QStringLiteral("Truncated");
    case Damage::DamagedHeader:
        return QStringLiteral("DamagedHeader");
    case Damage::DamagedRootPage:
        return QStringLiteral("DamagedRootPage");
    case Damage::GarbageInTheMiddle:
        return QStringLiteral("GarbageInTheMiddle");
    }
    // Reached only for a value outside the enumerators; the name is then empty.
    return {};
}

qint64 applyDamage(const QString& path, Damage damage)
{
    // Both answers are read before the file is touched; -1 from either, as for a file that is not
    // SQLite or has no dw_rows table, ends here with an exception.
    const qint64 pageSize = askSqlite(path, "PRAGMA page_size");
    const qint64 rootPage = askSqlite(path, "SELECT rootpage FROM sqlite_schema WHERE name = 'dw_rows'");
    if (pageSize <= 0 || rootPage <= 0)
        throw std::runtime_error("not a sound table file");
    // The size before damage; Truncated and GarbageInTheMiddle place their range by it.
    const qint64 size = QFileInfo(path).size();
    QByteArray bytes; // written at `from`; none: the file is cut there
    qint64 from = 0;
    switch (damage) {
    case Damage::ZeroedPage:
        // The leaves of dw_rows sorted by dbstat path descending, skipping the first, give the
        // second-to-last leaf in row order; its page number becomes a byte offset, with page 1
        // starting at 0.
        from = (askSqlite(path, "SELECT pageno FROM dbstat WHERE name = 'dw_rows' AND pagetype = 'leaf' "
                                "ORDER BY path DESC LIMIT 1 OFFSET 1") -
                1) *
               pageSize;
        bytes = QByteArray(int(pageSize), '\0');
        break;
    case Damage::Truncated:
        from = size / 2;
        break;
    case Damage::DamagedHeader:
        // Only the first 100 bytes, the SQLite file header, are spoiled, from offset 0.
        bytes = QByteArray(100, '\x5a');
        break;
    case Damage::DamagedRootPage:
        from = (rootPage - 1) * pageSize;
        bytes = QByteArray(int(pageSize), '\0');
        break;
    case Damage::GarbageInTheMiddle: {
        // A fixed seed makes the same bytes on each run, so a failing case repeats exactly.
        QRandomGenerator random(20240607);
        // Three pages plus 1000 bytes, which at a 4096-byte page size spans four or five pages,
        // depending on where the middle of the file falls within a page.
        bytes = QByteArray(int(pageSize * 3 + 1000), '\0');
        for (char& c : bytes)
            c = char(random.bounded(256));
        from = size / 2 + 123;
        break;
    }
    }
    // For a cut, every page from the cut point to the old end is lost; otherwise the range ends
    // after the last written byte.
    const qint64 to = bytes.isEmpty() ? size : from + bytes.size();
    QList<qint64> pages;
    // Lists each page that the range [from, to) touches, page n covering bytes (n-1)*pageSize up
    // to n*pageSize. Example: pageSize 4096, from 500123 and to 513411 give pages 123 to 126.
    for (qint64 page = from / pageSize + 1; (page - 1) * pageSize < to; ++page)
        pages << page;
    // Counted now, while the file is still whole; after the write, dbstat could no longer read the
    // damaged pages.
    const qint64 outside = rowsOutsidePages(path, pages);

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open the file");
    if (bytes.isEmpty())
        file.resize(from);
    else
        overwrite(file, from, bytes);
    return outside;
}

ToolRecovery recoverWithSqliteTool(const QString& path, int columnCount)
{
    // The tool works on a copy inside a directory that is removed along with work, so the caller's
    // file stays exactly as it was damaged.
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("damaged.db"));
    ToolRecovery out;
    if (!QFile::copy(path, copy))
        return out;

    const QString recoverScript = work.filePath(QStringLiteral("recovered.sql"));
    const QString recovered = work.filePath(QStringLiteral("recovered.db"));
    QString said;
    // The first run writes the .recover script to a file and the second feeds it to a new
    // database; the counts are read only if both ran.
    if (runTool({copy, QStringLiteral(".recover")}, {}, recoverScript, &said) &&
        runTool({recovered}, recoverScript, {}, nullptr)) {
        // -1 from askSqlite, when dw_rows is missing from the result, is clamped to zero.
        out.recovered = qMax<qint64>(0, askSqlite(recovered, "SELECT count(*) FROM dw_rows"));
        // Rows the tool could not place land in lost_and_found; only those with columnCount fields
        // count as rows of this table.
        const QByteArray lost =
            QStringLiteral("SELECT count(*) FROM lost_and_found WHERE nfield = %1").arg(columnCount).toUtf8();
        out.recovered += qMax<qint64>(0, askSqlite(recovered, lost.constData()));
    }
    out.recoverError = said;

    // A dump of a damaged file ends in a rollback; the rows written out before it count.
    const QString dumpScript = work.filePath(QStringLiteral("dumped.sql"));
    const QString dumped = work.filePath(QStringLiteral("dumped.db"));
    // Only dw_rows is dumped, so the rebuilt database holds just that table's rows.
    if (runTool({copy, QStringLiteral(".dump dw_rows")}, {}, dumpScript, nullptr)) {
        QFile script(dumpScript);
        script.open(QIODevice::ReadWrite);
        QByteArray text = script.readAll();
        // Without this swap, the rebuild would undo every insert that the script wrote before the
        // tool stopped.
        text.replace("ROLLBACK; -- due to errors", "COMMIT;");
        // Emptying the file first drops the old text, which is longer than the new one.
        script.resize(0);
        script.write(text);
        script.close();
        if (runTool({dumped}, dumpScript, {}, nullptr))
            out.dumped = qMax<qint64>(0, askSqlite(dumped, "SELECT count(*) FROM dw_rows"));
    }
    return out;
}

qint64 rowsReadableById(const QString& path, qint64 highestRowId)
{
    qint64 found = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM dw_rows WHERE rowid = ?", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            // Each id is looked up on its own, so a damaged page only fails the lookups that pass
            // through it instead of ending the count.
            for (qint64 id = 1; id <= highestRowId; ++id) {
                sqlite3_bind_int64(stmt, 1, id);
                found += sqlite3_step(stmt) == SQLITE_ROW;
                // Resetting lets the one prepared statement be bound again for the next id.
                sqlite3_reset(stmt);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

} // namespace dw::test
