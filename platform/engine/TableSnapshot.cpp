#include "TableSnapshot.h"

#include "base/Error.h"
#include "TableFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace dw {

namespace {

constexpr qint64 ChunkSize = 1 << 20;
// Taking the read locks of a group: each attempt waits this long for a table that is committing, then lets
// go of the others for a moment. A writer that keeps the tables through every attempt makes the copy fail
// rather than wait for ever.
constexpr int LockAttemptMs = 250;
constexpr int LockAttempts = 40;
constexpr int LockPauseMs = 20;
constexpr int SwapBusyTimeoutMs = 5000;

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

bool looksLikeSqlite(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3\0", 16);
    return file.read(16) == magic;
}

bool isBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

bool isDamaged(int code)
{
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

struct DbCloser
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Opens an existing file for reading and writing (so that a journal left by a crashed writer can be
// rolled back), never creating one.
Db openExisting(const QString& path, int* code)
{
    sqlite3* raw = nullptr;
    *code = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (*code != SQLITE_OK)
        return nullptr;
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

// A program that posts without pause frees its table only for a moment between two commits; SQLite's own
// waiting, which sleeps longer and longer, would hardly ever meet such a moment. This looks every few
// tenths of a millisecond until the deadline.
struct BusyWait
{
    QElapsedTimer since;
    int limitMs = 0;
};

int busyHandler(void* argument, int)
{
    auto* wait = static_cast<BusyWait*>(argument);
    if (wait->since.elapsed() >= wait->limitMs)
        return 0;
    ::usleep(200);
    return 1;
}

int exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Starts a read transaction and reads the header, which takes the file's shared lock until the
// transaction ends.
int holdReadLock(sqlite3* db)
{
    int rc = exec(db, "BEGIN");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = SQLITE_OK;
        else
            rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        exec(db, "ROLLBACK");
    return rc;
}

class Output
{
public:
    explicit Output(const QString& path) : file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("Cannot write the copy %1: %2")
                            .arg(QDir::toNativeSeparators(path), file_.errorString()));
    }
    void write(const char* data, qint64 size)
    {
        if (file_.write(data, size) != size)
            throw Error(QStringLiteral("Cannot write the copy %1: %2")
                            .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
    }
    void finish()
    {
        if (!file_.flush())
            throw Error(QStringLiteral("Cannot write the copy %1: %2")
                            .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
        file_.close();
    }

private:
    QFile file_;
};

// Reads the database through SQLite's own file handle: the bytes come from under the lock that the
// connection holds, and no second descriptor is opened whose closing could drop this process's locks.
void copyLockedDatabase(sqlite3* db, const QString& source, const QString& destination)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        throw Error(QStringLiteral("Cannot read %1.").arg(fileNameOf(source)));
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw Error(QStringLiteral("Cannot read %1.").arg(fileNameOf(source)));
    Output out(destination);
    QByteArray buffer(int(qMin<qint64>(ChunkSize, qMax<qint64>(size, 1))), Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = int(qMin<sqlite3_int64>(buffer.size(), size - offset));
        if (file->pMethods->xRead(file, buffer.data(), n, offset) != SQLITE_OK)
            throw Error(QStringLiteral("Cannot read %1.").arg(fileNameOf(source)));
        out.write(buffer.constData(), n);
        offset += n;
    }
    out.finish();
}

void copyPlainFile(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(fileNameOf(source), in.errorString()));
    Output out(destination);
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            throw Error(QStringLiteral("Cannot read %1: %2").arg(fileNameOf(source), in.errorString()));
        if (n == 0)
            break;
        out.write(buffer.constData(), n);
    }
    out.finish();
}

struct LockedSource
{
    Db db;
    QString source;
    QString destination;
};

int tryReadLock(sqlite3* db, BusyWait* wait, int limitMs)
{
    wait->limitMs = limitMs;
    wait->since.start();
    sqlite3_busy_handler(db, &busyHandler, wait);
    const int rc = holdReadLock(db);
    sqlite3_busy_handler(db, nullptr, nullptr);
    return rc;
}

} // namespace

void snapshotTableFile(const QString& source, const QString& destination)
{
    snapshotTableFiles({{source, destination}});
}

void snapshotTableFiles(const QList<QPair<QString, QString>>& sourceAndCopy)
{
    for (int attempt = 1;; ++attempt) {
        // Take every read lock first; if one table is in the middle of a commit, let go of all of them so
        // that the writer is never kept waiting on us, and try again a moment later.
        std::vector<LockedSource> locked;
        QList<QPair<QString, QString>> plain;
        QString busyTable;
        for (const auto& [source, destination] : sourceAndCopy) {
            if (!looksLikeSqlite(source)) {
                plain.append({source, destination});
                continue;
            }
            int rc = SQLITE_OK;
            BusyWait wait;
            Db db = openExisting(source, &rc);
            if (db)
                rc = tryReadLock(db.get(), &wait, LockAttemptMs);
            if (rc == SQLITE_OK) {
                locked.push_back({std::move(db), source, destination});
            } else if (isBusy(rc)) {
                busyTable = fileNameOf(source);
                break;
            } else if (isDamaged(rc)) {
                plain.append({source, destination}); // kept as it is: a damaged table is still worth having
            } else {
                throw Error(QStringLiteral("Cannot read %1: %2")
                                .arg(fileNameOf(source), QString::fromUtf8(sqlite3_errstr(rc))));
            }
        }
        if (!busyTable.isEmpty()) {
            locked.clear();
            if (attempt >= LockAttempts)
                throw Error(QStringLiteral("%1 is being changed by another program and could not be copied. "
                                           "Please try again.")
                                .arg(busyTable));
            QThread::msleep(LockPauseMs);
            continue;
        }
        for (const LockedSource& s : locked)
            copyLockedDatabase(s.db.get(), s.source, s.destination);
        for (const LockedSource& s : locked)
            exec(s.db.get(), "COMMIT");
        locked.clear();
        for (const auto& [source, destination] : plain)
            copyPlainFile(source, destination);
        return;
    }
}

void replaceTableFile(const QString& completeFile, const QString& destination)
{
    const QFileInfo info(destination);
    const QString name = info.fileName();
    std::unique_ptr<AccessLock> access;
    try {
        access = std::make_unique<AccessLock>(info.absolutePath(), name, true);
    } catch (const Error&) {
        throw Error(
            QStringLiteral("%1 is open in another program. Close Dwellkeeper and restore again.").arg(name));
    }

    BusyWait wait; // outlives the connection that calls it
    Db db;
    if (info.exists() && looksLikeSqlite(destination)) {
        int rc = SQLITE_OK;
        db = openExisting(destination, &rc);
        if (db) {
            wait.limitMs = SwapBusyTimeoutMs;
            wait.since.start();
            sqlite3_busy_handler(db.get(), &busyHandler, &wait);
            rc = exec(db.get(), "BEGIN EXCLUSIVE");
        }
        if (isBusy(rc))
            throw Error(
                QStringLiteral("%1 is in use by another program and could not be replaced.").arg(name));
        if (rc != SQLITE_OK)
            db.reset(); // a file SQLite cannot lock is replaced as it is
    }
    // Under the exclusive lock any journal of a crashed writer has been rolled back into the old file; what
    // is left beside it (or beside no file at all) must not meet the new file, which it does not belong to.
    const QString journal = destination + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::remove(journal))
        throw Error(
            QStringLiteral("%1 could not be replaced: its journal file cannot be removed.").arg(name));
    if (std::rename(QFile::encodeName(completeFile).constData(),
                    QFile::encodeName(destination).constData()) != 0)
        throw Error(QStringLiteral("%1 could not be replaced: %2")
                        .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    db.reset(); // the lock was on the old file, which is gone now
}

} // namespace dw
