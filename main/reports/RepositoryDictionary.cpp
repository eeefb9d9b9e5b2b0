/*
 * Builds the designer's data dictionary from the repository's table and field lists and from fixed
 * pipeline definitions. tables() reads the table list, attaches each field row to its table by a
 * name match that ignores case, sorts the tables by alias, and caches the result for every later
 * call. pipelines() builds its field lists from the engine's schema through fieldInfo, so their
 * kinds follow the same rules as FieldKinds.
 */
#include "RepositoryDictionary.h"

#include "EngineDataProvider.h"
#include "FieldKinds.h"
#include "MakeDB.h"
#include "RepositoryTables.h"
#include "engine/TableReader.h"

#include <QHash>

namespace dw::reports {

QList<report::DictionaryTable> RepositoryDictionary::tables() const
{
    // Once the cache is filled, later changes to the files are not seen by this object.
    if (tables_)
        return *tables_;
    QList<report::DictionaryTable> out;
    // Keys are lower-cased so that a field row's table name matches regardless of case. A table
    // name listed twice keeps the later position, so its fields go to that later entry.
    QHash<QString, qsizetype> index; // table name in lower case → place in `out`
    TableReader list(directory_, QString::fromLatin1(repository::TableFile));
    list.setFields({QStringLiteral("TableName"), QStringLiteral("TableAlias")});
    for (list.start(); !list.atEnd(); list.next()) {
        report::DictionaryTable table;
        table.name = list.value(0).toString();
        // An empty alias falls back to the table's name.
        table.alias = list.value(1).toString().isEmpty() ? table.name : list.value(1).toString();
        index.insert(table.name.toLower(), out.size());
        out.append(table);
    }
    TableReader fields(directory_, QString::fromLatin1(repository::FieldFile));
    fields.setFields({QStringLiteral("TableName"), QStringLiteral("FieldName"), QStringLiteral("FieldAlias"),
                      QStringLiteral("DataType"), QStringLiteral("Selectable"), QStringLiteral("Searchable"),
                      QStringLiteral("Sortable"), QStringLiteral("Mandatory")});
    for (fields.start(); !fields.atEnd(); fields.next()) {
        const auto at = index.constFind(fields.value(0).toString().toLower());
        if (at == index.constEnd())
            continue; // a field of a table the list does not offer
        report::DictionaryField f;
        f.name = fields.value(1).toString();
        f.alias = fields.value(2).toString().isEmpty() ? f.name : fields.value(2).toString();
        // An empty or unknown type name gives Text.
        f.kind = kindFromName(fields.value(3).toString()).value_or(report::FieldKind::Text);
        f.selectable = fields.value(4).toBool();
        f.searchable = fields.value(5).toBool();
        f.sortable = fields.value(6).toBool();
        f.mandatory = fields.value(7).toBool();
        out[*at].fields.append(f);
    }
    // Sorting happens only after every field is attached, because the positions stored in index
    // refer to the unsorted order.
    std::sort(out.begin(), out.end(), [](const report::DictionaryTable& a, const report::DictionaryTable& b) {
        return a.alias.compare(b.alias, Qt::CaseInsensitive) < 0;
    });
    tables_ = out;
    return out;
}

QList<report::PipelineInfo> RepositoryDictionary::pipelines() const
{
    // An empty `only` takes every field. Otherwise the listed names are taken, matched without
    // regard to case, in the schema's field order.
    auto fieldsOf = [](const QString& fileName, const QStringList& only = {}) {
        QList<report::FieldInfo> infos;
        const TableDef& def = schema::table(fileName);
        for (const FieldDef& field : def.fields)
            if (only.isEmpty() || only.contains(field.name, Qt::CaseInsensitive))
                infos.append(fieldInfo(def.name, field));
        return infos;
    };
    // The third member names another pipeline from this list; it is empty for plInven and plCbook.
    return {
        {QStringLiteral("plInven"), QStringLiteral("Current inventory item"), QString(),
         fieldsOf(QStringLiteral("Homeinv.DB"), EngineDataProvider::inventoryPipelineFields())},
        {QStringLiteral("plInvenPic"), QStringLiteral("Pictures of the current item"),
         QStringLiteral("plInven"), fieldsOf(QStringLiteral("HomeInvPic.DB"))},
        {QStringLiteral("plCbook"), QStringLiteral("Current recipe"), QString(),
         fieldsOf(QStringLiteral("cbook.DB"))},
        {QStringLiteral("plCbooki"), QStringLiteral("Ingredients of the current recipe"),
         QStringLiteral("plCbook"), fieldsOf(QStringLiteral("Cbooki.db"))},
    };
}

} // namespace dw::reports
