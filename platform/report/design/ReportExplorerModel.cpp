/*
 * Applies the explorer's rules on top of a ReportStore. Each query reads the whole folder or item
 * list from the store and filters and sorts it in memory. Each change first checks the name and
 * the target, throwing dw::Error with a message for the user, and only then calls one store
 * method. Names are trimmed and compared without regard to case, and only among the entries of one
 * folder. Reports in the recycle bin do not block a name but still keep their folder from being
 * deleted. Deleting a report only stamps a time; removeForGood drops the row.
 */
#include "report/design/ReportExplorerModel.h"

#include "base/Error.h"

#include <algorithm>

namespace dw::report {

namespace {
// std::sort is not stable, so names that differ only in case may come out in either order.
template <typename T> void byName(QList<T>& list)
{
    std::sort(list.begin(), list.end(),
              [](const T& a, const T& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
}
} // namespace

QList<StoredFolder> ReportExplorerModel::childFolders(qint64 parentId) const
{
    QList<StoredFolder> out;
    // A folder that names itself as its parent is left out, so it never lists itself as its own
    // child.
    for (const StoredFolder& f : store_.folders())
        if (f.parentId == parentId && f.id != parentId)
            out.append(f);
    byName(out);
    return out;
}

std::optional<StoredFolder> ReportExplorerModel::folder(qint64 folderId) const
{
    for (const StoredFolder& f : store_.folders())
        if (f.id == folderId)
            return f;
    return std::nullopt;
}

QString ReportExplorerModel::folderName(qint64 folderId) const
{
    // The root has no row in the store, so its name is fixed here. An unknown id gives an empty
    // string.
    if (folderId == RootFolder)
        return QStringLiteral("Reports");
    const auto f = folder(folderId);
    return f ? f->name : QString();
}

QList<StoredItem> ReportExplorerModel::reports(qint64 folderId) const
{
    QList<StoredItem> out;
    for (const StoredItem& i : store_.items())
        if (i.folderId == folderId && !i.isDeleted())
            out.append(i);
    byName(out);
    return out;
}

QList<StoredItem> ReportExplorerModel::recycleBin() const
{
    QList<StoredItem> out;
    for (const StoredItem& i : store_.items())
        if (i.isDeleted())
            out.append(i);
    // Sorted by deletion time, most recent first.
    std::sort(out.begin(), out.end(),
              [](const StoredItem& a, const StoredItem& b) { return a.deleted > b.deleted; });
    return out;
}

std::optional<StoredItem> ReportExplorerModel::report(qint64 itemId) const
{
    for (const StoredItem& i : store_.items())
        if (i.id == itemId)
            return i;
    return std::nullopt;
}

QString ReportExplorerModel::checkedName(const QString& name) const
{
    // Surrounding spaces are dropped before the checks and in the returned name, so "  Sales " is
    // stored as "Sales".
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw Error(QStringLiteral("Please enter a name."));
    if (trimmed.size() > MaxNameLength)
        throw Error(QStringLiteral("A name can be at most %1 characters long.").arg(MaxNameLength));
    return trimmed;
}

bool ReportExplorerModel::reportNameTaken(qint64 folderId, const QString& name, qint64 except) const
{
    // Reports in the recycle bin are ignored. except lets a rename or restore skip the report's
    // own row.
    for (const StoredItem& i : store_.items())
        if (i.folderId == folderId && !i.isDeleted() && i.id != except &&
            i.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ReportExplorerModel::folderNameTaken(qint64 parentId, const QString& name, qint64 except) const
{
    for (const StoredFolder& f : store_.folders())
        if (f.parentId == parentId && f.id != except && f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint64 ReportExplorerModel::createFolder(qint64 parentId, const QString& name)
{
    const QString n = checkedName(name);
    if (folderNameTaken(parentId, n))
        throw Error(
            QStringLiteral("There is already a folder named \"%1\" in \"%2\".").arg(n, folderName(parentId)));
    return store_.addFolder(n, parentId);
}

void ReportExplorerModel::renameFolder(qint64 folderId, const QString& name)
{
    const auto f = folder(folderId);
    // The root also ends here, because it has no row that folder() could find.
    if (!f)
        throw Error(QStringLiteral("The folder cannot be renamed."));
    const QString n = checkedName(name);
    if (folderNameTaken(f->parentId, n, folderId))
        throw Error(QStringLiteral("There is already a folder named \"%1\" in \"%2\".")
                        .arg(n, folderName(f->parentId)));
    store_.renameFolder(folderId, n);
}

bool ReportExplorerModel::isFolderEmpty(qint64 folderId) const
{
    // Items are counted without filtering out deleted ones, so a report in the recycle bin keeps
    // its folder from counting as empty.
    if (!childFolders(folderId).isEmpty())
        return false;
    for (const StoredItem& i : store_.items())
        if (i.folderId == folderId)
            return false;
    return true;
}

void ReportExplorerModel::deleteFolder(qint64 folderId)
{
    const auto f = folder(folderId);
    // Only the root, or an id that no longer exists, fails the lookup; hence the message names
    // Reports.
    if (!f)
        throw Error(QStringLiteral("The folder \"Reports\" cannot be deleted."));
    if (!isFolderEmpty(folderId))
        throw Error(QStringLiteral("The folder \"%1\" is not empty. Move or delete its folders and reports "
                                   "first (reports in the recycle bin count too).")
                        .arg(f->name));
    store_.removeFolder(folderId);
}

qint64 ReportExplorerModel::createReport(qint64 folderId, const QString& name, const QByteArray& layout)
{
    const QString n = checkedName(name);
    if (reportNameTaken(folderId, n))
        throw Error(
            QStringLiteral("There is already a report named \"%1\" in \"%2\".").arg(n, folderName(folderId)));
    return store_.addItem(folderId, n, layout);
}

void ReportExplorerModel::renameReport(qint64 itemId, const QString& name)
{
    const auto item = report(itemId);
    if (!item)
        throw Error(QStringLiteral("The report was removed meanwhile."));
    const QString n = checkedName(name);
    if (reportNameTaken(item->folderId, n, itemId))
        throw Error(QStringLiteral("There is already a report named \"%1\" in \"%2\".")
                        .arg(n, folderName(item->folderId)));
    store_.renameItem(itemId, n);
}

void ReportExplorerModel::moveReport(qint64 itemId, qint64 folderId)
{
    const auto item = report(itemId);
    if (!item)
        throw Error(QStringLiteral("The report was removed meanwhile."));
    // Returning before the name check matters: no except is passed below, so the report would
    // otherwise clash with its own name.
    if (item->folderId == folderId)
        return;
    // The root is always a valid target even though it has no folder row.
    if (folderId != RootFolder && !folder(folderId))
        throw Error(QStringLiteral("The folder was removed meanwhile."));
    if (reportNameTaken(folderId, item->name))
        throw Error(QStringLiteral("There is already a report named \"%1\" in \"%2\".")
                        .arg(item->name, folderName(folderId)));
    store_.moveItem(itemId, folderId);
}

void ReportExplorerModel::deleteReport(qint64 itemId, const QDateTime& now)
{
    // Only stamps the time. The item keeps its folder, leaves reports(), and appears in
    // recycleBin().
    store_.setDeleted(itemId, now);
}

void ReportExplorerModel::restoreReport(qint64 itemId)
{
    const auto item = report(itemId);
    if (!item)
        throw Error(QStringLiteral("The report was removed meanwhile."));
    // The report returns to its old folder if that folder still exists, otherwise to the root. It
    // is moved before the mark is cleared, and the empty QDateTime is what clears the mark.
    qint64 target = item->folderId;
    if (target != RootFolder && !folder(target))
        target = RootFolder;
    if (reportNameTaken(target, item->name, itemId))
        throw Error(QStringLiteral("There is already a report named \"%1\" in \"%2\". Rename that one first.")
                        .arg(item->name, folderName(target)));
    if (target != item->folderId)
        store_.moveItem(itemId, target);
    store_.setDeleted(itemId, {});
}

void ReportExplorerModel::removeForGood(qint64 itemId)
{
    store_.removeItem(itemId);
}

QString ReportExplorerModel::freeReportName(qint64 folderId, const QString& base) const
{
    QString name = base;
    // Tries base, then "base 2", "base 3" and so on: with New Report and New Report 2 taken, the
    // result is New Report 3. Deleted reports do not count, so their names can be reused.
    for (int n = 2; reportNameTaken(folderId, name); ++n)
        name = QStringLiteral("%1 %2").arg(base).arg(n);
    return name;
}

QString ReportExplorerModel::freeFolderName(qint64 parentId, const QString& base) const
{
    QString name = base;
    for (int n = 2; folderNameTaken(parentId, name); ++n)
        name = QStringLiteral("%1 %2").arg(base).arg(n);
    return name;
}

} // namespace dw::report
