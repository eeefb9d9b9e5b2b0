/*
 * Keeps folders and item rows in lists and layouts in a hash keyed by item id. Ids come from two
 * counters that start at 1 and only grow, so 0 stays free for the root. Folder methods quietly
 * ignore unknown ids, while the item methods that change a row go through item(), which throws
 * dw::Error for them.
 */
#include "report/design/ReportStore.h"

#include "base/Error.h"

namespace dw::report {

qint64 MemoryReportStore::addFolder(const QString& name, qint64 parentId)
{
    folders_.append({nextFolder_, name, parentId});
    return nextFolder_++;
}

void MemoryReportStore::renameFolder(qint64 folderId, const QString& name)
{
    for (StoredFolder& f : folders_)
        if (f.id == folderId)
            f.name = name;
}

void MemoryReportStore::removeFolder(qint64 folderId)
{
    // Only the folder's own row goes; its sub-folders and reports keep their parentId.
    folders_.removeIf([&](const StoredFolder& f) { return f.id == folderId; });
}

qint64 MemoryReportStore::addItem(qint64 folderId, const QString& name, const QByteArray& layout)
{
    StoredItem i;
    i.id = nextItem_++;
    i.folderId = folderId;
    i.name = name;
    // size is the layout's byte count. deleted stays invalid, so the item starts outside the
    // recycle bin.
    i.size = layout.size();
    i.modified = QDateTime::currentDateTime();
    items_.append(i);
    layouts_.insert(i.id, layout);
    return i.id;
}

StoredItem& MemoryReportStore::item(qint64 itemId)
{
    for (StoredItem& i : items_)
        if (i.id == itemId)
            return i;
    throw Error(QStringLiteral("The report was removed meanwhile."));
}

void MemoryReportStore::renameItem(qint64 itemId, const QString& name)
{
    item(itemId).name = name;
}

void MemoryReportStore::moveItem(qint64 itemId, qint64 folderId)
{
    item(itemId).folderId = folderId;
}

void MemoryReportStore::setDeleted(qint64 itemId, const QDateTime& deleted)
{
    item(itemId).deleted = deleted;
}

void MemoryReportStore::removeItem(qint64 itemId)
{
    items_.removeIf([&](const StoredItem& i) { return i.id == itemId; });
    layouts_.remove(itemId);
}

void MemoryReportStore::saveLayout(qint64 itemId, const QByteArray& layout)
{
    StoredItem& i = item(itemId);
    i.size = layout.size();
    i.modified = QDateTime::currentDateTime();
    // insert() replaces the earlier layout stored under the same id.
    layouts_.insert(itemId, layout);
}

} // namespace dw::report
