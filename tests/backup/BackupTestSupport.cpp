/*
 * Builds sample table files through the engine, plus helpers that snapshot, empty and list
 * directories and archives. createProgramDirectory creates every schema table and five repository
 * tables, fills each with deterministic rows from sampleValue, and adds a dwell.ini and an empty
 * .dwlocks folder. Only table names are returned, not dwell.ini.
 */
#include "BackupTestSupport.h"

#include "MakeDB.h"

#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"

#include <QDir>
#include <QFileInfo>

namespace dw::test {

namespace {

// Each value depends only on the row and field, so repeated runs give equal bytes. For row 2, an
// Alpha field "Name" of width 3 gives "2 N", and a Money field gives 3.0.
QVariant sampleValue(const FieldDef& field, int row, int blobBytes)
{
    switch (field.type) {
    case FieldType::Alpha:
        return QStringLiteral("%1 %2").arg(row).arg(field.name).left(field.width);
    case FieldType::Number:
    case FieldType::Money:
        return row * 1.5;
    case FieldType::Date:
        return QDate(2004, 3, 1).addDays(row);
    case FieldType::Short:
        return row;
    case FieldType::Memo:
        // The text is repeated before arg is applied, so all twenty "%1" become the row number.
        return QStringLiteral("Notes on row %1. ").repeated(20).arg(row);
    case FieldType::Blob:
        // Seeding with the row makes blobs differ between rows yet stay the same between runs.
        return randomData(blobBytes, quint32(row));
    case FieldType::Logical:
        return row % 2 == 0;
    }
    // Types not listed above get an invalid QVariant.
    return {};
}

} // namespace

void createTable(const QString& directory, const TableDef& def, int rows, int blobBytes)
{
    TableFile::create(directory, def);
    Table table(def);
    table.setDirectory(directory);
    table.open();
    // Rows are numbered from 1. The field index follows def.fields, so the table's fields must be
    // in definition order.
    for (int row = 1; row <= rows; ++row) {
        table.append();
        for (int i = 0; i < table.fieldCount(); ++i)
            table.field(i)->setValue(sampleValue(def.fields[i], row, blobBytes));
        table.post();
    }
    table.close();
}

QStringList createProgramDirectory(const QString& directory)
{
    QStringList names;
    for (const TableDef& def : dw::schema::allTables()) {
        // Tables with a primary key get three rows; the others get one.
        createTable(directory, def, def.primaryKey() ? 3 : 1);
        names << def.name;
    }
    const char* repository[] = {"rbItem.DB", "rbFolder.db", "rbTable.db", "rbField.db", "rbJoin.db"};
    for (const char* name : repository) {
        TableDef def;
        def.name = QString::fromLatin1(name);
        def.fields = {{QStringLiteral("ItemId"), FieldType::Number, 1},
                      {QStringLiteral("Name"), FieldType::Alpha, 40},
                      {QStringLiteral("Template"), FieldType::Blob, 10}};
        def.indexes = {{QString(), 0, {1}}};
        // Each repository row holds 5000 blob bytes.
        createTable(directory, def, 4, 5000);
        names << def.name;
    }
    writeFile(QDir(directory).filePath(QStringLiteral("dwell.ini")),
              "[Form Position]\r\nTop=10\r\nLeft=20\r\n");
    QDir(directory).mkpath(QStringLiteral(".dwlocks"));
    return names;
}

QMap<QString, QByteArray> directoryContents(const QString& directory)
{
    QMap<QString, QByteArray> contents;
    // Only files, hidden ones included, are read, so the .dwlocks folder is never part of a
    // snapshot.
    for (const QFileInfo& info : QDir(directory).entryInfoList(QDir::Files | QDir::Hidden))
        contents.insert(info.fileName(), readFile(info.absoluteFilePath()));
    return contents;
}

void emptyDirectory(const QString& directory)
{
    for (const QFileInfo& info : QDir(directory).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::remove(info.absoluteFilePath());
}

QStringList archiveEntries(const QString& archive)
{
    QStringList names;
    for (const QString& line : pythonEntries(archive))
        names << line.section(QLatin1Char('|'), 0, 0);
    return names;
}

} // namespace dw::test
