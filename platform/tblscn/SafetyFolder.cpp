/*
 * Manages the folder of one run's safety copies under the data directory. path makes the folder on
 * its first call and caches its name in name_; filePath, asidePath and keep all go through path,
 * so whichever of them runs first makes the folder. removeIfEmpty takes the folder away again if
 * nothing was kept in it. The static removeUnfinished clears the partial files that earlier runs
 * left behind.
 */
#include "SafetyFolder.h"

#include "base/Error.h"
#include "engine/TableFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dw::scan {

SafetyFolder::SafetyFolder(const QString& dataDirectory) : dataDirectory_(dataDirectory) {}

QString SafetyFolder::path()
{
    if (name_.isEmpty()) {
        QDir root(QDir(dataDirectory_).filePath(rootName()));
        // Runs started in the same second get "-2", "-3", ... appended to the stamp, so each run
        // has its own folder; mkpath makes the root folder too.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString name = stamp;
        for (int n = 2; root.exists(name); ++n)
            name = QStringLiteral("%1-%2").arg(stamp).arg(n);
        if (!root.mkpath(name))
            throw Error(QStringLiteral("Cannot make the folder for safety copies in %1.")
                            .arg(QDir::toNativeSeparators(root.path())));
        name_ = name;
    }
    return QDir(dataDirectory_).filePath(rootName() + QLatin1Char('/') + name_);
}

// Does not make the folder; before path() has been called it names only the root followed by a
// slash.
QString SafetyFolder::relativePath() const
{
    return rootName() + QLatin1Char('/') + name_;
}

QString SafetyFolder::filePath(const QString& name)
{
    return QDir(path()).filePath(name);
}

QString SafetyFolder::asidePath()
{
    const QString aside = filePath(QStringLiteral("set aside"));
    if (!QDir().mkpath(aside))
        throw Error(QStringLiteral("Cannot make the folder %1.").arg(QDir::toNativeSeparators(aside)));
    return aside;
}

void SafetyFolder::keep(const QString& tableFile)
{
    const QString name = QFileInfo(tableFile).fileName();
    const QString copy = filePath(name);
    const QByteArray from = QFile::encodeName(tableFile);
    // A hard link costs no space or copying time. errno is saved before QFile::copy can change it,
    // so the message gives the link's error.
    if (::link(from.constData(), QFile::encodeName(copy).constData()) != 0) {
        const int linkError = errno;
        if (!QFile::copy(tableFile, copy))
            throw Error(QStringLiteral("Cannot keep a safety copy of %1: %2")
                            .arg(name, QString::fromLocal8Bit(std::strerror(linkError))));
    }
    // A journal left by a program that stopped in the middle of a change belongs to the old file.
    const QString journal = tableFile + QStringLiteral("-journal");
    // Renaming rather than copying also leaves the table file without a journal beside it.
    if (QFileInfo::exists(journal) && !QFile::rename(journal, copy + QStringLiteral("-journal")))
        throw Error(QStringLiteral("Cannot move the journal of %1 aside.").arg(name));
}

void SafetyFolder::removeUnfinished(const QString& dataDirectory)
{
    QDir root(QDir(dataDirectory).filePath(rootName()));
    if (!root.exists())
        return;
    const QString suffix = unfinishedSuffix();
    for (const QString& run : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir runDir(root.filePath(run));
        QDir asideDir(runDir.filePath(QStringLiteral("set aside")));
        for (QDir* dir : {&runDir, &asideDir}) {
            for (const QString& name :
                 dir->entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden)) {
                // A run at work on the table holds it for exclusive use; its files are not leftovers.
                try {
                    // The file name without the suffix names the table, so "X.new" gives "X". When
                    // the exclusive AccessLock cannot be had it throws, and the file stays.
                    const AccessLock exclusive(dataDirectory, name.chopped(suffix.size()), true);
                    dir->remove(name);
                } catch (const Error&) {
                }
            }
        }
        // rmdir removes only empty folders, so a run folder goes only when nothing kept is left in
        // it; the same holds for the root below.
        runDir.rmdir(QStringLiteral("set aside"));
        root.rmdir(run);
    }
    QDir(dataDirectory).rmdir(rootName());
}

void SafetyFolder::removeIfEmpty()
{
    if (name_.isEmpty())
        return;
    QDir dir(path());
    // path() here returns the cached folder. "set aside" is removed first because, while it
    // exists, the run folder is not empty.
    dir.rmdir(QStringLiteral("set aside"));
    if (dir.isEmpty()) {
        QDir(dataDirectory_).rmdir(relativePath());
        QDir(dataDirectory_).rmdir(rootName()); // only when no earlier run kept anything
        // Cleared so that a later path() makes a fresh folder instead of naming the removed one.
        name_.clear();
    }
}

} // namespace dw::scan
