#include "TableFileBuilder.h"

#include "Sqlite.h"
#include "TableFile.h"
#include "base/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dw {

namespace {

// A builder sets its lock right after making its file; a file younger than this may be one whose
// builder has not got that far yet.
constexpr qint64 LeftoverAgeSeconds = 60;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void syncDirectory(const QString& directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A journal beside a file that is about to get a new content belongs to the old content; played back
// into the new file it would damage it.
void removeJournal(const QString& tableFile)
{
    QFile::remove(tableFile + QStringLiteral("-journal"));
}

} // namespace

TableFileBuilder::TableFileBuilder(const QString& directory, const TableDef& def)
{
    const QDir dir(directory);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        path_ = dir.filePath(QStringLiteral("%1%2-%3-%4")
                                 .arg(namePrefix())
                                 .arg(::getpid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                 .arg(def.name));
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 10))
            throw Error(QStringLiteral("Cannot create table %1: %2").arg(def.name, systemError()));
    }
    ::flock(fd_, LOCK_EX);
    try {
        sql::Connection connection(path_);
        // Until it is in place the file is nobody's: a failure throws it away, so no journal is needed.
        connection.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        connection.exec(QStringLiteral("BEGIN"));
        TableFile::writeSchema(connection, def);
        connection.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        finish();
        throw;
    }
    // On disk before its name is, so that a crash never leaves the name on an empty file.
    if (::fsync(fd_) != 0) {
        const QString why = systemError();
        finish();
        throw Error(QStringLiteral("Cannot create table %1: %2").arg(def.name, why));
    }
}

TableFileBuilder::~TableFileBuilder()
{
    finish();
}

void TableFileBuilder::finish()
{
    if (fd_ < 0)
        return;
    if (!path_.isEmpty()) // else renamed into place
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

bool TableFileBuilder::placeIfAbsent(const QString& target)
{
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(target);
    // A second name for the file fails when the name is taken, so of two programs creating the same
    // table at once one wins and the other finds the winner's file.
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        // File systems without links: the caller's creation lock keeps others away meanwhile.
        if (QFileInfo::exists(target))
            return false;
        if (std::rename(from.constData(), to.constData()) != 0)
            throw Error(QStringLiteral("Cannot create table %1: %2")
                            .arg(QFileInfo(target).fileName(), systemError()));
        path_.clear();
    }
    finish();
    syncDirectory(QFileInfo(target).absolutePath());
    return true;
}

void TableFileBuilder::replace(const QString& target)
{
    removeJournal(target);
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0)
        throw Error(
            QStringLiteral("Cannot create table %1: %2").arg(QFileInfo(target).fileName(), systemError()));
    path_.clear();
    finish();
    syncDirectory(QFileInfo(target).absolutePath());
}

void TableFileBuilder::removeLeftovers(const QString& directory)
{
    const QDir dir(directory);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-LeftoverAgeSeconds);
    const QFileInfoList entries =
        dir.entryInfoList({namePrefix() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().endsWith(QLatin1String("-journal")) || entry.lastModified() > old)
            continue;
        const QByteArray path = QFile::encodeName(entry.filePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked: a builder is still at work on it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
            removeJournal(entry.filePath());
        }
        ::close(fd);
    }
}

} // namespace dw
