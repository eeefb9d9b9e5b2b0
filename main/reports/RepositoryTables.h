#pragma once

#include "engine/TableDef.h"

#include <QList>

// The report repository and the data dictionary: the tables beside the thirty of the schema that hold
// the stored layouts, their folders, and the names under which report authors see the program's
// tables and fields. The build packs the supplied layouts and dictionary into them; the program
// neither creates nor checks them.
namespace dw::reports::repository {

inline const char* const ItemFile = "rbItem.DB";
inline const char* const FolderFile = "rbFolder.db";
inline const char* const TableFile = "rbTable.db";
inline const char* const FieldFile = "rbField.db";
inline const char* const JoinFile = "rbJoin.db";

// The folder of the layouts that the program itself prints. It is the root of the folder tree and has
// no row of its own: the folders of the folder table with ParentId 0 are its children.
constexpr int ProgramFolder = 0;
// The kind of item that holds a report layout, the only kind the program looks up.
constexpr int LayoutItemType = 1;

// Time stamps (Modified, Deleted) are kept as text in this form, local time.
inline const char* const TimeStampFormat = "yyyy-MM-ddTHH:mm:ss";

// Item table: ItemId (key), FolderId, Name (60), Size, ItemType, Modified, Deleted, Template (blob).
TableDef itemTable();
// Folder table: FolderId (key), Name (60), ParentId.
TableDef folderTable();
// Table list: TableName (key), TableAlias.
TableDef dictionaryTable();
// Field list: TableName, FieldName (key), FieldAlias, DataType, Selectable, Searchable, Sortable,
// AutoSearch, Mandatory.
TableDef fieldTable();
// Join list: TableName1, TableName2, JoinType, FieldNames1, FieldNames2, Operators. Supplied empty.
TableDef joinTable();

// All five, in the order above.
QList<TableDef> allTables();

} // namespace dw::reports::repository
