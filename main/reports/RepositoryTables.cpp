/*
 * Builds the table definitions for the report repository and data dictionary files. One helper
 * makes a field with a width of 1 unless one is given. Another names the table, sets the WinUs
 * language driver and adds an unnamed primary index over the first N fields in order. Each public
 * function passes its field list and key count, and allTables gathers the five definitions.
 */
#include "RepositoryTables.h"

namespace dw::reports::repository {

namespace {
// Alpha fields pass their length as the width, for example 60 for Name; Number, Short and Logical
// fields use the default of 1.
FieldDef field(const char* name, FieldType type, int width = 1)
{
    return {QString::fromLatin1(name), type, width};
}

// Names are compared without regard to case, as report authors and the lookup compare them.
TableDef table(const char* name, const QList<FieldDef>& fields, int keyFields)
{
    TableDef def;
    def.name = QString::fromLatin1(name);
    def.languageDriver = QString::fromLatin1(WinUsDriver);
    def.fields = fields;
    // Field numbers in an index are 1-based. keyFields 2 gives the key {1, 2}, and 0 leaves the
    // table with no index at all.
    if (keyFields > 0) {
        IndexDef key;
        for (int i = 1; i <= keyFields; ++i)
            key.fields << i;
        def.indexes << key;
    }
    return def;
}
} // namespace

TableDef itemTable()
{
    // The primary key is ItemId alone. The FolderName index added below covers field 2 then field
    // 3, which are FolderId and Name.
    TableDef def = table(ItemFile,
                         {field("ItemId", FieldType::Number), field("FolderId", FieldType::Number),
                          field("Name", FieldType::Alpha, 60), field("Size", FieldType::Number),
                          field("ItemType", FieldType::Short), field("Modified", FieldType::Alpha, 19),
                          field("Deleted", FieldType::Alpha, 19), field("Template", FieldType::Blob, 10)},
                         1);
    // Finds the items of a folder by name.
    def.indexes << IndexDef{QStringLiteral("FolderName"), 256, {2, 3}};
    return def;
}

TableDef folderTable()
{
    return table(FolderFile,
                 {field("FolderId", FieldType::Number), field("Name", FieldType::Alpha, 60),
                  field("ParentId", FieldType::Number)},
                 1);
}

TableDef dictionaryTable()
{
    return table(TableFile,
                 {field("TableName", FieldType::Alpha, 60), field("TableAlias", FieldType::Alpha, 60)}, 1);
}

TableDef fieldTable()
{
    // The key spans two fields, TableName and FieldName, so the same field name can appear once
    // under each table.
    return table(FieldFile,
                 {field("TableName", FieldType::Alpha, 60), field("FieldName", FieldType::Alpha, 60),
                  field("FieldAlias", FieldType::Alpha, 60), field("DataType", FieldType::Alpha, 20),
                  field("Selectable", FieldType::Logical), field("Searchable", FieldType::Logical),
                  field("Sortable", FieldType::Logical), field("AutoSearch", FieldType::Logical),
                  field("Mandatory", FieldType::Logical)},
                 2);
}

TableDef joinTable()
{
    // The key is the pair TableName1 and TableName2, so there is one row per ordered pair of
    // tables.
    return table(JoinFile,
                 {field("TableName1", FieldType::Alpha, 60), field("TableName2", FieldType::Alpha, 60),
                  field("JoinType", FieldType::Alpha, 20), field("FieldNames1", FieldType::Alpha, 254),
                  field("FieldNames2", FieldType::Alpha, 254), field("Operators", FieldType::Alpha, 60)},
                 2);
}

QList<TableDef> allTables()
{
    // The order here matches the order of the declarations in the header.
    return {itemTable(), folderTable(), dictionaryTable(), fieldTable(), joinTable()};
}

} // namespace dw::reports::repository
