/*
 * Reduces an entry name to the part a mask is matched against, and reports why a name may not
 * become a file. The checks run in order, so the first problem found is the one reported.
 */
#include "EntryName.h"

namespace dw {

QString entryFileName(const QString& entryName)
{
    // The later of the two separators wins. With neither, slash is -1 and mid(0) keeps the whole
    // name: "a/b\c.txt" gives "c.txt".
    const qsizetype slash =
        qMax(entryName.lastIndexOf(QLatin1Char('/')), entryName.lastIndexOf(QLatin1Char('\\')));
    return entryName.mid(slash + 1);
}

QString entryNameProblem(const QString& entryName)
{
    if (entryName.isEmpty())
        return QStringLiteral("the entry has no name");
    if (entryName.contains(QLatin1Char('/')) || entryName.contains(QLatin1Char('\\')))
        return QStringLiteral("the name contains a folder");
    if (entryName.contains(QLatin1Char(':')))
        return QStringLiteral("the name contains a drive or stream");
    if (entryName == QLatin1String(".") || entryName == QLatin1String(".."))
        return QStringLiteral("the name is not a file name");
    for (const QChar c : entryName)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("the name contains control characters");
    return {};
}

} // namespace dw
