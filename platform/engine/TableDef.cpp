/*
 * Names field types and answers questions about a table definition: which index is its primary
 * key, which fields an index's rows sort by, where a field stands by case-insensitive name, what
 * the file's base name is, and whether two definitions store the same structure.
 */
#include "TableDef.h"

namespace dw {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
        return QStringLiteral("alpha");
    case FieldType::Number:
        return QStringLiteral("number");
    case FieldType::Money:
        return QStringLiteral("money");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Short:
        return QStringLiteral("short");
    case FieldType::Memo:
        return QStringLiteral("memo");
    case FieldType::Blob:
        return QStringLiteral("blob");
    case FieldType::Logical:
        return QStringLiteral("logical");
    }
    // Reached only for a value outside the enumerators, such as FieldType(300) cast from an
    // unchecked code.
    return QStringLiteral("unknown");
}

bool isKnownFieldType(int code)
{
    // 257 to 263 are Alpha through Blob and 270 is Logical; 264 to 269 name no type.
    return (code >= 257 && code <= 263) || code == 270;
}

const IndexDef* TableDef::primaryKey() const
{
    // Returns the first index numbered 0, and nullptr when no index has that number.
    for (const IndexDef& index : indexes)
        if (index.isPrimary())
            return &index;
    return nullptr;
}

QList<int> TableDef::orderFields(const IndexDef& index) const
{
    // With index fields {3,2} and key fields {1,2}, the result is {3,2,1}: the key's field 2 is
    // already there, so only 1 is appended.
    QList<int> fields = index.fields;
    if (const IndexDef* key = primaryKey())
        for (int n : key->fields)
            if (!fields.contains(n))
                fields.append(n);
    return fields;
}

int TableDef::fieldIndex(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TableDef::baseName() const
{
    // Only the last dot splits, so "a.b.DB" gives "a.b"; a name without a dot comes back whole.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool TableDef::sameStructure(const TableDef& other) const
{
    if (languageDriver.compare(other.languageDriver, Qt::CaseInsensitive) != 0 ||
        fields.size() != other.fields.size() || indexes.size() != other.indexes.size())
        return false;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& a = fields[i];
        const FieldDef& b = other.fields[i];
        // Fields must match position by position, so the same fields in another order count as a
        // different structure.
        if (a.name.compare(b.name, Qt::CaseInsensitive) != 0 || a.type != b.type || a.width != b.width)
            return false;
    }
    for (int i = 0; i < indexes.size(); ++i) {
        const IndexDef& a = indexes[i];
        const IndexDef& b = other.indexes[i];
        // Index fields compare as ordered lists: {1,2} and {2,1} differ.
        if (a.name.compare(b.name, Qt::CaseInsensitive) != 0 || a.number != b.number || a.fields != b.fields)
            return false;
    }
    return true;
}

} // namespace dw
