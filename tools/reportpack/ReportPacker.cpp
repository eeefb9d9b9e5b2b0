/*
 * Turns the report layouts and the data dictionary into the repository tables the program reads:
 * layout items, dictionary tables and dictionary fields. readLayouts collects layout files as raw
 * bytes. readDictionary loads a dictionary file and checks it against the program's schema.
 * defaultDictionary and dictionaryJson produce a starting dictionary in the format readDictionary
 * accepts. pack creates empty tables in a staging folder inside the output folder, fills them in
 * one transaction, and only then moves each table file into the output folder.
 */
#include "ReportPacker.h"

#include "FieldKinds.h"
#include "MakeDB.h"
#include "RepositoryTables.h"
#include "base/Error.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"
#include "engine/TransactionScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

namespace dw::reportpack {

namespace repository = reports::repository;

namespace {
// Primary key entries hold 1-based field numbers, hence the +1: field index 0 is a key field when
// the key lists 1.
bool keyField(const TableDef& def, int fieldIndex)
{
    const IndexDef* key = def.primaryKey();
    return key && key->fields.contains(fieldIndex + 1);
}

bool isBulky(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob;
}

// A missing key, or a value that is not a JSON boolean, gives the fallback rather than an error.
bool flag(const QJsonObject& o, const char* name, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isBool() ? v.toBool() : fallback;
}

QByteArray quoted(const QString& text)
{
    // Serialising a one-element array gives ["text"] with JSON escaping applied; dropping the
    // first and last bytes leaves the quoted string, so a"b becomes "a\"b".
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

void fail(const QString& path, const QString& problem)
{
    throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), problem));
}
} // namespace

// Covers every schema table and field, each aliased by its own name. Memo and blob fields are
// neither searchable nor sortable, primary key fields are mandatory, and selectable and autoSearch
// keep DictionaryField's defaults.
QList<DictionaryTable> defaultDictionary()
{
    QList<DictionaryTable> tables;
    for (const TableDef& def : schema::allTables()) {
        DictionaryTable table{def.name, def.baseName(), {}};
        for (int i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.fields[i];
            DictionaryField field;
            field.field = f.name;
            field.alias = f.name;
            field.searchable = field.sortable = !isBulky(f.type);
            field.mandatory = keyField(def, i);
            table.fields << field;
        }
        tables << table;
    }
    return tables;
}

QByteArray dictionaryJson(const QList<DictionaryTable>& tables)
{
    auto boolean = [](bool b) { return b ? QByteArray("true") : QByteArray("false"); };
    // Written by hand so each field stays on its own line in a fixed key order; format 1 is the
    // only one readDictionary accepts.
    QByteArray out = "{\n  \"format\": 1,\n  \"tables\": [\n";
    for (int t = 0; t < tables.size(); ++t) {
        const DictionaryTable& table = tables[t];
        out += "    {\"table\": " + quoted(table.table) + ", \"alias\": " + quoted(table.alias) +
               ", \"fields\": [\n";
        // A comma follows every entry but the last, both for the fields here and for the tables
        // below.
        for (int i = 0; i < table.fields.size(); ++i) {
            const DictionaryField& f = table.fields[i];
            out += "      {\"field\": " + quoted(f.field) + ", \"alias\": " + quoted(f.alias) +
                   ", \"selectable\": " + boolean(f.selectable) +
                   ", \"searchable\": " + boolean(f.searchable) + ", \"sortable\": " + boolean(f.sortable) +
                   ", \"autoSearch\": " + boolean(f.autoSearch) + ", \"mandatory\": " + boolean(f.mandatory) +
                   "}" + (i + 1 < table.fields.size() ? "," : "") + "\n";
        }
        out += QByteArray("    ]}") + (t + 1 < tables.size() ? "," : "") + "\n";
    }
    out += "  ]\n}\n";
    return out;
}

QList<DictionaryTable> readDictionary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError)
        fail(path, parsed.errorString() + QStringLiteral(" at offset %1").arg(parsed.offset));
    // A missing format reads as 0 and is refused like any other number.
    if (doc.object().value("format").toInt() != 1)
        fail(path, QStringLiteral("unknown format"));

    QList<DictionaryTable> tables;
    QSet<QString> seenTables;
    for (const QJsonValue& tv : doc.object().value("tables").toArray()) {
        const QJsonObject to = tv.toObject();
        const QString name = to.value("table").toString();
        const TableDef* def = nullptr;
        for (const TableDef& d : schema::allTables())
            if (d.name == name)
                def = &d;
        if (!def)
            fail(path,
                 QStringLiteral("'%1' is not a table of the program (names as the definitions spell them)")
                     .arg(name));
        if (seenTables.contains(name))
            fail(path, QStringLiteral("table '%1' appears twice").arg(name));
        seenTables << name;
        DictionaryTable table{name, to.value("alias").toString(), {}};
        if (table.alias.trimmed().isEmpty())
            fail(path, QStringLiteral("table '%1' has no alias").arg(name));
        QSet<QString> seenFields;
        for (const QJsonValue& fv : to.value("fields").toArray()) {
            const QJsonObject fo = fv.toObject();
            DictionaryField field;
            field.field = fo.value("field").toString();
            field.alias = fo.value("alias").toString();
            // Spelt exactly as the definition spells it, so that the dictionary reads like the schema.
            const int at = def->fieldIndex(field.field);
            // fieldIndex can find a field whose stored spelling differs from the one given. Such a
            // match is refused, with the stored spelling quoted, so the file must spell names
            // exactly as the schema does.
            if (at >= 0 && def->fields[at].name != field.field)
                fail(path, QStringLiteral("field '%1' of table '%2' is spelt '%3' there")
                               .arg(field.field, name, def->fields[at].name));
            if (at < 0)
                fail(path, QStringLiteral("'%1' is not a field of table '%2'").arg(field.field, name));
            if (seenFields.contains(field.field))
                fail(path, QStringLiteral("field '%1' of table '%2' appears twice").arg(field.field, name));
            seenFields << field.field;
            if (field.alias.trimmed().isEmpty())
                fail(path, QStringLiteral("field '%1' of table '%2' has no alias").arg(field.field, name));
            // Absent flags default to selectable only.
            field.selectable = flag(fo, "selectable", true);
            field.searchable = flag(fo, "searchable", false);
            field.sortable = flag(fo, "sortable", false);
            field.autoSearch = flag(fo, "autoSearch", false);
            field.mandatory = flag(fo, "mandatory", false);
            table.fields << field;
        }
        // Unknown and repeated fields are already refused, so an equal count means every field of
        // the table is listed.
        if (table.fields.size() != def->fields.size())
            fail(path, QStringLiteral("table '%1' lists %2 of its %3 fields")
                           .arg(name)
                           .arg(table.fields.size())
                           .arg(def->fields.size()));
        tables << table;
    }
    // The same reasoning applies to tables: known, distinct and as many as the schema has means
    // every table is present.
    if (tables.size() != schema::allTables().size())
        fail(path, QStringLiteral("%1 of the program's %2 tables are listed")
                       .arg(tables.size())
                       .arg(schema::allTables().size()));
    return tables;
}

QList<Layout> readLayouts(const QString& layoutDirectory)
{
    QList<Layout> layouts;
    const QDir dir(layoutDirectory);
    // Only .json files directly in the folder are read, in name order, and that order fixes the
    // ItemId numbers fill gives them.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QSet<QString> names;
    for (const QString& fileName : files) {
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            fail(file.fileName(), file.errorString());
        // completeBaseName drops only the last suffix, so "A.b.json" gives the name "A.b".
        const QString name = QFileInfo(fileName).completeBaseName();
        // The limit is the width of the item table's third field; the message states it as 60.
        if (name.size() > repository::itemTable().fields[2].width)
            fail(file.fileName(), QStringLiteral("the report name is longer than 60 characters"));
        // The program finds layouts by name without regard to case: two such names would hide one.
        if (names.contains(name.toLower()))
            fail(file.fileName(), QStringLiteral("another layout has this name in another letter case"));
        names << name.toLower();
        // The bytes are kept as read, without parsing the JSON.
        layouts.append({name, file.readAll()});
    }
    return layouts;
}

namespace {
void set(Table& table, const char* field, const QVariant& value)
{
    table.fieldByName(QString::fromLatin1(field))->setValue(value);
}

// Opens the three repository tables in the given folder and appends every row inside one
// transaction, committed only after the last row.
void fill(const QString& directory, const QList<Layout>& layouts, const QList<DictionaryTable>& dictionary)
{
    Table items(repository::itemTable()), tables(repository::dictionaryTable()),
        fields(repository::fieldTable());
    for (Table* t : {&items, &tables, &fields}) {
        t->setDirectory(directory);
        t->open();
    }
    TransactionScope scope({&items, &tables, &fields});
    // The supplied layouts carry no time of change (Modified stays empty): the same files always pack
    // into the same rows, whenever the build runs.
    qint64 number = 0;
    // ItemIds run 1, 2, 3 in the order readLayouts returned them, so the same files always get the
    // same numbers.
    for (const Layout& layout : layouts) {
        items.append();
        set(items, "ItemId", double(++number));
        set(items, "FolderId", double(repository::ProgramFolder));
        set(items, "Name", layout.name);
        set(items, "Size", double(layout.bytes.size()));
        set(items, "ItemType", repository::LayoutItemType);
        set(items, "Template", layout.bytes);
        items.post();
    }
    for (const DictionaryTable& table : dictionary) {
        // One row for each dictionary table, then one per field, with each field row repeating the
        // table name.
        tables.append();
        set(tables, "TableName", table.table);
        set(tables, "TableAlias", table.alias);
        tables.post();
        const TableDef& def = schema::table(table.table);
        for (const DictionaryField& f : table.fields) {
            // The index is not checked here: readDictionary refuses unknown fields, and
            // defaultDictionary takes its names from the schema.
            const FieldDef& stored = def.fields[def.fieldIndex(f.field)];
            fields.append();
            set(fields, "TableName", table.table);
            set(fields, "FieldName", f.field);
            set(fields, "FieldAlias", f.alias);
            set(fields, "DataType", reports::kindName(reports::fieldKind(table.table, stored)));
            set(fields, "Selectable", f.selectable);
            set(fields, "Searchable", f.searchable);
            set(fields, "Sortable", f.sortable);
            set(fields, "AutoSearch", f.autoSearch);
            set(fields, "Mandatory", f.mandatory);
            fields.post();
        }
    }
    scope.commit();
}
} // namespace

void pack(const QList<Layout>& layouts, const QList<DictionaryTable>& dictionary,
          const QString& outputDirectory)
{
    // The output folder is made first because the staging folder is created inside it.
    QDir().mkpath(outputDirectory);
    // QTemporaryDir replaces XXXXXX with a unique suffix and removes the folder, with anything
    // left in it, when staging goes out of scope.
    QTemporaryDir staging(QDir(outputDirectory).filePath(QStringLiteral(".reportpack-XXXXXX")));
    if (!staging.isValid())
        throw Error(QStringLiteral("Cannot make a folder in %1").arg(outputDirectory));
    const QList<TableDef> defs = repository::allTables();
    for (const TableDef& def : defs)
        TableFile::create(staging.path(), def);
    fill(staging.path(), layouts, dictionary);

    for (const TableDef& def : defs) {
        // QFile::rename does not overwrite, so an existing table file at the path
        // TableFile::resolve gives is removed first. The staged file is then placed under
        // def.name.
        const QString target = TableFile::resolve(outputDirectory, def.name);
        if (QFileInfo::exists(target) && !QFile::remove(target))
            throw Error(QStringLiteral("Cannot replace %1").arg(QDir::toNativeSeparators(target)));
        const QString placed = QDir(outputDirectory).filePath(def.name);
        if (!QFile::rename(QDir(staging.path()).filePath(def.name), placed))
            throw Error(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(placed)));
    }
}

} // namespace dw::reportpack
