/*
 * Implements the report store over the repository's item and folder tables. Reads go through fresh
 * TableReaders over the files. A change to an existing row first goes through itemRow or
 * folderRow, which refresh the bound table and position it on the key, and then through changeRow,
 * which edits, applies the change and posts, cancelling on any failure. New folders are added
 * through the repository, while new items number themselves from the highest stored ItemId.
 */
#include "RepositoryReportStore.h"

#include "base/Clock.h"
#include "base/Error.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableReader.h"

#include <functional>

namespace dw::reports {

namespace {
QString stamp(const QDateTime& time)
{
    // An invalid time gives an empty string, so setDeleted with an invalid QDateTime clears the
    // recycle-bin mark.
    return time.isValid() ? time.toString(QString::fromLatin1(repository::TimeStampFormat)) : QString();
}

QDateTime readStamp(const QVariant& value)
{
    // An empty or unparsable field gives an invalid QDateTime, so an item that is not in the
    // recycle bin has an invalid deleted.
    return QDateTime::fromString(value.toString(), QString::fromLatin1(repository::TimeStampFormat));
}

QString now()
{
    return stamp(QDateTime(Clock::today(), QTime::currentTime()));
}

// One change of the current row, posted, or cancelled when any part of it fails.
void changeRow(Table* table, const std::function<void()>& change)
{
    // The edit call sits outside the try, so a failing edit throws without cancelling anything.
    table->edit();
    try {
        change();
        table->post();
    } catch (...) {
        table->cancel();
        throw;
    }
}
} // namespace

QList<report::StoredFolder> RepositoryReportStore::folders() const
{
    QList<report::StoredFolder> out;
    for (const ReportFolder& f : repository_.folders())
        out.append({f.folderId, f.name, f.parentId});
    return out;
}

QList<report::StoredItem> RepositoryReportStore::items() const
{
    TableReader reader(repository_.directory(), QString::fromLatin1(repository::ItemFile));
    reader.setFields({QStringLiteral("ItemId"), QStringLiteral("FolderId"), QStringLiteral("Name"),
                      QStringLiteral("Size"), QStringLiteral("ItemType"), QStringLiteral("Modified"),
                      QStringLiteral("Deleted")});
    QList<report::StoredItem> out;
    for (reader.start(); !reader.atEnd(); reader.next()) {
        // Rows of any other item type are skipped. Rows in the recycle bin are kept here, unlike
        // in findLayout.
        if (reader.value(4).toInt() != repository::LayoutItemType)
            continue;
        report::StoredItem item;
        item.id = qint64(reader.value(0).toDouble());
        item.folderId = qint64(reader.value(1).toDouble());
        item.name = reader.value(2).toString();
        item.size = qint64(reader.value(3).toDouble());
        item.itemType = reader.value(4).toInt();
        item.modified = readStamp(reader.value(5));
        item.deleted = readStamp(reader.value(6));
        out.append(item);
    }
    return out;
}

QByteArray RepositoryReportStore::layout(qint64 itemId) const
{
    TableReader reader(repository_.directory(), QString::fromLatin1(repository::ItemFile));
    reader.setFields({QStringLiteral("Template")});
    reader.setMatchFields({QStringLiteral("ItemId")});
    reader.start({double(itemId)});
    // A missing row throws an Error rather than returning empty bytes.
    if (reader.atEnd())
        throw Error(QStringLiteral("The report was removed by another program."));
    return reader.value(0).toByteArray();
}

Table* RepositoryReportStore::itemRow(qint64 itemId)
{
    Table* items = repository_.tblItem();
    items->checkBrowseMode();
    // The refresh picks up rows that other programs added or removed since the table was opened,
    // before the key is looked up.
    items->refresh();
    if (!items->findKey({double(itemId)}))
        throw Error(QStringLiteral("The report was removed by another program."));
    return items;
}

Table* RepositoryReportStore::folderRow(qint64 folderId)
{
    Table* folders = repository_.tblFolder();
    folders->checkBrowseMode();
    folders->refresh();
    if (!folders->findKey({double(folderId)}))
        throw Error(QStringLiteral("The folder was removed by another program."));
    return folders;
}

qint64 RepositoryReportStore::addFolder(const QString& name, qint64 parentId)
{
    return repository_.addFolder(name, parentId);
}

void RepositoryReportStore::renameFolder(qint64 folderId, const QString& name)
{
    Table* folders = folderRow(folderId);
    // The lambda captures by reference, which is fine because changeRow runs it at once.
    changeRow(folders, [&] { folders->fieldByName(QStringLiteral("Name"))->setAsString(name); });
}

void RepositoryReportStore::removeFolder(qint64 folderId)
{
    // Only the folder's own row is deleted; items filed under it are not touched here.
    folderRow(folderId)->deleteRecord();
}

qint64 RepositoryReportStore::addItem(qint64 folderId, const QString& name, const QByteArray& layout)
{
    Table* items = repository_.tblItem();
    items->checkBrowseMode();
    TableReader last(repository_.directory(), QString::fromLatin1(repository::ItemFile));
    last.setFields({QStringLiteral("ItemId")});
    last.setOrder({{QStringLiteral("ItemId"), true}});
    last.start();
    // The same rule as the repository's numbering with a floor of 1: an empty file gives 1, and a
    // highest ItemId of 7 gives 8.
    const qint64 id = last.atEnd() ? 1 : std::max<qint64>(qint64(last.value(0).toDouble()) + 1, 1);
    // The number is taken before the append, and any failure after the append cancels the new row.
    items->append();
    try {
        items->fieldByName(QStringLiteral("ItemId"))->setValue(double(id));
        items->fieldByName(QStringLiteral("FolderId"))->setValue(double(folderId));
        items->fieldByName(QStringLiteral("Name"))->setAsString(name);
        items->fieldByName(QStringLiteral("ItemType"))->setValue(repository::LayoutItemType);
        items->fieldByName(QStringLiteral("Template"))->setAsBytes(layout);
        items->fieldByName(QStringLiteral("Size"))->setValue(double(layout.size()));
        items->fieldByName(QStringLiteral("Modified"))->setAsString(now());
        items->post();
    } catch (...) {
        items->cancel();
        throw;
    }
    return id;
}

void RepositoryReportStore::renameItem(qint64 itemId, const QString& name)
{
    Table* items = itemRow(itemId);
    changeRow(items, [&] { items->fieldByName(QStringLiteral("Name"))->setAsString(name); });
}

void RepositoryReportStore::moveItem(qint64 itemId, qint64 folderId)
{
    Table* items = itemRow(itemId);
    changeRow(items, [&] { items->fieldByName(QStringLiteral("FolderId"))->setValue(double(folderId)); });
}

void RepositoryReportStore::setDeleted(qint64 itemId, const QDateTime& deleted)
{
    Table* items = itemRow(itemId);
    // A set Deleted stamp puts the item in the recycle bin, where findLayout no longer finds it.
    changeRow(items, [&] { items->fieldByName(QStringLiteral("Deleted"))->setAsString(stamp(deleted)); });
}

void RepositoryReportStore::removeItem(qint64 itemId)
{
    // Unlike setDeleted, this removes the row for good.
    itemRow(itemId)->deleteRecord();
}

void RepositoryReportStore::saveLayout(qint64 itemId, const QByteArray& layout)
{
    Table* items = itemRow(itemId);
    changeRow(items, [&] {
        items->fieldByName(QStringLiteral("Template"))->setAsBytes(layout);
        items->fieldByName(QStringLiteral("Size"))->setValue(double(layout.size()));
        // Size and Modified are updated together with the template, as they are in addItem.
        items->fieldByName(QStringLiteral("Modified"))->setAsString(now());
    });
}

} // namespace dw::reports
