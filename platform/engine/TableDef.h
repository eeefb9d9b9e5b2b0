#pragma once

#include <QList>
#include <QString>

namespace dw {

// Physical field type codes; the structure checker speaks these numbers.
enum class FieldType : int {
    Alpha = 257,
    Number = 258,
    Money = 259,
    Date = 260,
    Short = 261,
    Memo = 262,
    Blob = 263,
    Logical = 270,
};

QString fieldTypeName(FieldType type);
bool isKnownFieldType(int code);

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Alpha;
    int width = 1; // characters for alpha, in-row bytes for memo and blob, 1 for the rest

    bool operator==(const FieldDef&) const = default;
};

// The primary key is the index with number 0 and an empty name; its fields are the table's leading fields.
struct IndexDef
{
    QString name;
    int number = 0;
    QList<int> fields; // 1-based field numbers in key order

    bool isPrimary() const { return number == 0; }
    bool operator==(const IndexDef&) const = default;
};

inline const char* const AsciiDriver = "ascii";
inline const char* const WinUsDriver = "DBWINUS0";

struct TableDef
{
    QString name; // file name, e.g. "Homeinv.DB"
    QString languageDriver = AsciiDriver;
    QList<FieldDef> fields;
    QList<IndexDef> indexes; // primary key first when the table has one

    // "DBWINUS0" tables order and compare their texts without regard to case.
    bool ignoresCase() const { return languageDriver.compare(WinUsDriver, Qt::CaseInsensitive) == 0; }
    const IndexDef* primaryKey() const;
    // The fields that rows in an index's order sort by: the index's own, then the key's that it lacks,
    // so that ties come out in key order.
    QList<int> orderFields(const IndexDef& index) const;
    int fieldIndex(const QString& fieldName) const; // -1 when absent; matched without regard to case
    QString baseName() const;                       // the file name without its extension

    // Equal in everything the storage keeps; names compare without regard to case.
    bool sameStructure(const TableDef& other) const;
};

} // namespace dw
