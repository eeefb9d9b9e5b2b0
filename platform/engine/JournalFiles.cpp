#include "JournalFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dw {

namespace {

// Far longer than any commit takes: a younger super-journal may belong to a commit under way in
// another program that has not yet named it in its journals.
constexpr qint64 StaleAfterSeconds = 60;

// SQLite appends the super-journal's path to the end of each journal of the commit.
constexpr qint64 JournalTailBytes = 64 * 1024;

bool isSuperJournalName(const QString& fileName)
{
    return fileName.contains(QLatin1String("-mj"), Qt::CaseInsensitive) &&
           !fileName.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive);
}

QByteArray tailOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > JournalTailBytes)
        file.seek(file.size() - JournalTailBytes);
    return file.readAll();
}

} // namespace

bool isJournalFileName(const QString& fileName)
{
    for (const char* end : {"-journal", "-wal", "-shm"})
        if (fileName.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    return isSuperJournalName(fileName);
}

QStringList removeStaleSuperJournals(const QString& directory)
{
    const QDir dir(directory);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden);
    QList<QByteArray> journalTails;
    for (const QFileInfo& file : files)
        if (file.fileName().endsWith(QLatin1String("-journal"), Qt::CaseInsensitive))
            journalTails << tailOf(file.absoluteFilePath());

    QStringList removed;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo& file : files) {
        if (!isSuperJournalName(file.fileName()))
            continue;
        if (file.lastModified().toUTC().secsTo(now) < StaleAfterSeconds)
            continue;
        const QByteArray name = QFile::encodeName(file.fileName());
        const bool named = std::any_of(journalTails.cbegin(), journalTails.cend(),
                                       [&name](const QByteArray& tail) { return tail.contains(name); });
        if (!named && QFile::remove(file.absoluteFilePath()))
            removed << file.fileName();
    }
    return removed;
}

} // namespace dw
