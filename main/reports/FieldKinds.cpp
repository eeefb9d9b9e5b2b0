/*
 * Decides how each stored field appears to a report layout and turns stored values into what a
 * layout reads. fieldKind first checks two fixed lists of table and field names, so the listed
 * rich-text and time-stamp fields override their storage type, and only then maps the storage
 * type. fieldInfo wraps that kind with the field's name and a width. reportValue converts a raw
 * value according to the chosen kind. kindName and kindFromName translate kinds in both directions
 * through one shared name table.
 */
#include "FieldKinds.h"

#include "RepositoryTables.h"

#include <QDateTime>

#include <array>
#include <optional>

namespace dw::reports {

using report::FieldKind;

namespace {
struct Named
{
    const char* table;
    const char* field;
};

// The fields that the rich-text editor writes, as HTML; everything else in a memo is plain text.
constexpr Named RichTextFields[] = {{"Homeinv.db", "Desc"},
                                    {"Addr.DB", "Notes"},
                                    {"cbook.DB", "Mix"},
                                    {"books.DB", "Abstract"},
                                    {"MRDoctors.db", "Notes"}};

constexpr Named TimeStampFields[] = {{repository::ItemFile, "Modified"}, {repository::ItemFile, "Deleted"}};

// A linear scan that compares the table and the field of the same entry without regard to case.
// For example, "HOMEINV.DB" with "desc" matches the first rich-text entry, but a table from one
// entry and a field from another never match.
template <std::size_t N> bool listed(const Named (&list)[N], const QString& table, const QString& field)
{
    for (const Named& n : list)
        if (table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0 &&
            field.compare(QLatin1String(n.field), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

constexpr std::array<std::pair<FieldKind, const char*>, 11> KindNames = {{
    {FieldKind::Text, "Text"},
    {FieldKind::Number, "Number"},
    {FieldKind::Money, "Money"},
    {FieldKind::Integer, "Integer"},
    {FieldKind::Date, "Date"},
    {FieldKind::Time, "Time"},
    {FieldKind::DateTime, "DateTime"},
    {FieldKind::Logical, "Logical"},
    {FieldKind::Memo, "Memo"},
    {FieldKind::RichText, "RichText"},
    {FieldKind::Blob, "Blob"},
}};
} // namespace

FieldKind fieldKind(const QString& tableName, const FieldDef& field)
{
    // The name lists win over the storage type: a listed memo or blob field reports RichText
    // rather than Memo or Blob. The item file's Modified and Deleted fields, which this program
    // writes as formatted text, report DateTime.
    if (listed(RichTextFields, tableName, field.name))
        return FieldKind::RichText;
    if (listed(TimeStampFields, tableName, field.name))
        return FieldKind::DateTime;
    switch (field.type) {
    case FieldType::Alpha:
        return FieldKind::Text;
    case FieldType::Number:
        return FieldKind::Number;
    case FieldType::Money:
        return FieldKind::Money;
    case FieldType::Date:
        return FieldKind::Date;
    case FieldType::Short:
        return FieldKind::Integer;
    case FieldType::Memo:
        return FieldKind::Memo;
    case FieldType::Blob:
        return FieldKind::Blob;
    case FieldType::Logical:
        return FieldKind::Logical;
    }
    // A type value that none of the cases handles falls back to Blob.
    return FieldKind::Blob;
}

report::FieldInfo fieldInfo(const QString& tableName, const FieldDef& field)
{
    const FieldKind kind = fieldKind(tableName, field);
    // Only text keeps a width: an Alpha field 40 wide reports 40, while a Number or Memo field
    // reports 0.
    return {field.name, kind, kind == FieldKind::Text ? field.width : 0};
}

QVariant reportValue(FieldKind kind, const QVariant& stored)
{
    // A null value passes through unchanged for every kind, so an empty field stays null.
    if (stored.isNull())
        return stored;
    switch (kind) {
    case FieldKind::RichText:
    case FieldKind::Memo:
        // Memo text that the engine hands over as bytes is decoded as UTF-8. A value that already
        // arrives as a string is returned as it is.
        return stored.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(stored.toByteArray()))
                                                        : stored;
    case FieldKind::DateTime: {
        // A stamp that does not parse with the repository's format becomes a null QVariant rather
        // than an invalid QDateTime.
        const QDateTime at =
            QDateTime::fromString(stored.toString(), QString::fromLatin1(repository::TimeStampFormat));
        return at.isValid() ? QVariant(at) : QVariant();
    }
    default:
        return stored;
    }
}

QString kindName(FieldKind kind)
{
    // A kind missing from KindNames gives an empty string.
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return QString::fromLatin1(name);
    return {};
}

std::optional<FieldKind> kindFromName(const QString& name)
{
    // Matches without regard to case, so "memo" and "MEMO" both give Memo.
    for (const auto& [k, n] : KindNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

} // namespace dw::reports
