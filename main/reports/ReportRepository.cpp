/*
 * Gives access to the report repository's four tables in the data directory, and reads and writes
 * stored layouts and folders. Each table is bound to a Table and DataSource pair once, on first
 * request, and is opened whenever an accessor asks for it. Lookups instead use short-lived
 * TableReaders over the files, so they read what is on disk rather than following the bound
 * table's cursor. storeLayout and addFolder write through the bound tables, take a number one
 * above the highest stored one, and cancel the pending row if any field assignment or the post
 * fails.
 */
#include "ReportRepository.h"

#include "base/Clock.h"
#include "base/Error.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableReader.h"

namespace dw::reports {

namespace {
// These values index bound_, TableNames and SourceNames, so the three must keep this same order.
enum Which { Item, Folder, Dictionary, Fields };

TableDef definitionOf(int which)
{
    switch (which) {
    case Item:
        return repository::itemTable();
    case Folder:
        return repository::folderTable();
    case Dictionary:
        return repository::dictionaryTable();
    default:
        return repository::fieldTable();
    }
}

const char* const TableNames[] = {"tblItem", "tblFolder", "tblTable", "tblField"};
const char* const SourceNames[] = {"dsItem", "dsFolder", "dsTable", "dsField"};

QString now()
{
    // Combines Clock::today() with the current time of day and formats the result with the
    // repository's stamp format. findLayout and the store parse stamps back with that same format.
    return QDateTime(Clock::today(), QTime::currentTime())
        .toString(QString::fromLatin1(repository::TimeStampFormat));
}
} // namespace

// Pairs a table with the data source that points at it. Because the source holds the table's
// address, each pair lives behind its own unique_ptr in bound_.
struct ReportRepository::Bound
{
    Table table;
    DataSource source;
    explicit Bound(const TableDef& def) : table(def) {}
};

ReportRepository::ReportRepository(const QString& dataDirectory) : directory_(dataDirectory) {}

ReportRepository::~ReportRepository() = default;

ReportRepository::Bound& ReportRepository::bound(int which)
{
    // The pair is built once per table, and its directory is set before any open.
    if (!bound_[which]) {
        auto b = std::make_unique<Bound>(definitionOf(which));
        b->table.setObjectName(QString::fromLatin1(TableNames[which]));
        b->table.setDirectory(directory_);
        b->source.setObjectName(QString::fromLatin1(SourceNames[which]));
        b->source.setDataSet(&b->table);
        bound_[which] = std::move(b);
    }
    return *bound_[which];
}

Table* ReportRepository::opened(int which)
{
    Table& table = bound(which).table;
    // The table is opened on every call, not only when it is created.
    table.open();
    return &table;
}

Table* ReportRepository::tblItem()
{
    return opened(Item);
}
Table* ReportRepository::tblFolder()
{
    return opened(Folder);
}
Table* ReportRepository::tblTable()
{
    return opened(Dictionary);
}
Table* ReportRepository::tblField()
{
    return opened(Fields);
}
DataSource* ReportRepository::dsItem()
{
    // Each data-source accessor opens its table first, so the source it returns always sits on an
    // opened table.
    opened(Item);
    return &bound(Item).source;
}
DataSource* ReportRepository::dsFolder()
{
    opened(Folder);
    return &bound(Folder).source;
}
DataSource* ReportRepository::dsTable()
{
    opened(Dictionary);
    return &bound(Dictionary).source;
}
DataSource* ReportRepository::dsField()
{
    opened(Fields);
    return &bound(Fields).source;
}

std::optional<StoredLayout> ReportRepository::findLayout(const QString& name, qint64 folderId) const
{
    // The folder's layouts by number and name, then the one row's template: the names are compared
    // here, so that any text of the user's is only ever compared, never part of a query.
    // A layout in the explorer's recycle bin (Deleted set) is not found: a new layout of the same name
    // takes its place.
    TableReader names(directory_, QString::fromLatin1(repository::ItemFile));
    // Reads only the number, name and Deleted columns of the rows that match the folder and the
    // layout item type.
    names.setFields({QStringLiteral("ItemId"), QStringLiteral("Name"), QStringLiteral("Deleted")});
    names.setMatchFields({QStringLiteral("FolderId"), QStringLiteral("ItemType")});
    std::optional<qint64> found;
    for (names.start({double(folderId), repository::LayoutItemType}); !names.atEnd(); names.next())
        if (names.value(2).toString().isEmpty() &&
            names.value(1).toString().compare(name, Qt::CaseInsensitive) == 0) {
            // Numbers are read as doubles and truncated to integers, here and elsewhere in this
            // file.
            found = qint64(names.value(0).toDouble());
            break;
        }
    if (!found)
        return std::nullopt;

    // A second read, by key, fetches the template only for the single row that was found.
    TableReader row(directory_, QString::fromLatin1(repository::ItemFile));
    row.setFields({QStringLiteral("Name"), QStringLiteral("Template"), QStringLiteral("Modified")});
    row.setMatchFields({QStringLiteral("ItemId")});
    row.start({double(*found)});
    if (row.atEnd())
        return std::nullopt; // removed by another program meanwhile
    StoredLayout layout;
    layout.itemId = *found;
    layout.folderId = folderId;
    layout.name = row.value(0).toString();
    layout.layout = row.value(1).toByteArray();
    // A stamp that does not parse leaves modified as an invalid QDateTime.
    layout.modified =
        QDateTime::fromString(row.value(2).toString(), QString::fromLatin1(repository::TimeStampFormat));
    return layout;
}

qint64 ReportRepository::nextNumber(const char* fileName, const char* keyField) const
{
    TableReader last(directory_, QString::fromLatin1(fileName));
    last.setFields({QString::fromLatin1(keyField)});
    // The first row in this order is taken as the highest key. An empty file gives 1, and a
    // highest ItemId of 41 gives 42.
    last.setOrder({{QString::fromLatin1(keyField), true}});
    last.start();
    return last.atEnd() ? 1 : qint64(last.value(0).toDouble()) + 1;
}

qint64 ReportRepository::storeLayout(const QString& name, const QByteArray& layout, qint64 folderId)
{
    Table* items = tblItem();
    // The table is brought to browse mode before the row is looked up, edited or appended.
    items->checkBrowseMode();
    const std::optional<StoredLayout> existing = findLayout(name, folderId);
    qint64 itemId = 0;
    if (existing) {
        itemId = existing->itemId;
        // findLayout located the row through a separate reader, so the bound table must be
        // positioned on it by key. A row deleted in between throws an Error.
        if (!items->findKey({double(itemId)}))
            throw Error(QStringLiteral("The report '%1' was removed by another program.").arg(name));
        items->edit();
    } else {
        // The floor of 1 keeps new numbers positive: a highest stored ItemId of -5 would give -4
        // and becomes 1.
        itemId = std::max<qint64>(nextNumber(repository::ItemFile, "ItemId"), 1);
        items->append();
        items->fieldByName(QStringLiteral("ItemId"))->setValue(double(itemId));
        items->fieldByName(QStringLiteral("FolderId"))->setValue(double(folderId));
        items->fieldByName(QStringLiteral("Name"))->setAsString(name);
        items->fieldByName(QStringLiteral("ItemType"))->setValue(repository::LayoutItemType);
    }
    // The template, size and stamp are written for both new and existing rows. Any failure cancels
    // the row so the table does not remain in edit or append state, and the exception is then
    // rethrown.
    try {
        items->fieldByName(QStringLiteral("Template"))->setAsBytes(layout);
        items->fieldByName(QStringLiteral("Size"))->setValue(double(layout.size()));
        items->fieldByName(QStringLiteral("Modified"))->setAsString(now());
        items->post();
    } catch (...) {
        items->cancel();
        throw;
    }
    return itemId;
}

QList<ReportFolder> ReportRepository::folders() const
{
    TableReader reader(directory_, QString::fromLatin1(repository::FolderFile));
    QList<ReportFolder> out;
    // Columns are taken by position as number, name and parent, in the order the reader returns
    // rows.
    for (reader.start(); !reader.atEnd(); reader.next())
        out.append({qint64(reader.value(0).toDouble()), reader.value(1).toString(),
                    qint64(reader.value(2).toDouble())});
    return out;
}

qint64 ReportRepository::addFolder(const QString& name, qint64 parentId)
{
    Table* table = tblFolder();
    table->checkBrowseMode();
    // The number is computed before the append. Unlike storeLayout it has no floor of 1, though an
    // empty file still gives 1.
    const qint64 id = nextNumber(repository::FolderFile, "FolderId");
    table->append();
    try {
        table->fieldByName(QStringLiteral("FolderId"))->setValue(double(id));
        table->fieldByName(QStringLiteral("Name"))->setAsString(name);
        table->fieldByName(QStringLiteral("ParentId"))->setValue(double(parentId));
        table->post();
    } catch (...) {
        table->cancel();
        throw;
    }
    return id;
}

} // namespace dw::reports
