#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Packs the layouts and the data dictionary supplied with the program into the report repository's
// tables, which the program directory holds beside the program.
namespace dw::reportpack {

// One field of the dictionary as report authors see it. The data type is not written in the
// dictionary's file: it follows from the table's definition.
struct DictionaryField
{
    QString field;
    QString alias;
    bool selectable = true;
    bool searchable = true;
    bool sortable = true;
    bool autoSearch = false;
    bool mandatory = false;
};

struct DictionaryTable
{
    QString table;
    QString alias;
    QList<DictionaryField> fields;
};

// Reads the dictionary file and checks it against the thirty tables' definitions: every table and
// every field once, spelt as the definitions spell them. Throws dw::Error naming what is wrong.
QList<DictionaryTable> readDictionary(const QString& path);
// A first dictionary of the thirty tables with every field under its own name, searchable and
// sortable unless it is a memo or blob, the key's fields mandatory; for writing aliases into.
QList<DictionaryTable> defaultDictionary();
QByteArray dictionaryJson(const QList<DictionaryTable>& tables); // one line per field

// The layouts of `layoutDirectory`: every *.json file in name order, named after its report (the file
// name without the extension), stored byte for byte.
struct Layout
{
    QString name;
    QByteArray bytes;
};
QList<Layout> readLayouts(const QString& layoutDirectory);

// Writes rbItem.DB (the layouts in folder 0 as report layouts, numbered from 1 in the order given),
// rbFolder.db (empty: folder 0 is the root), rbTable.db, rbField.db and rbJoin.db (empty) into
// `outputDirectory`, replacing the files there (in any letter case of their names) only once all five
// are complete.
void pack(const QList<Layout>& layouts, const QList<DictionaryTable>& dictionary,
          const QString& outputDirectory);

} // namespace dw::reportpack
