/*
 * Converts one stored value from its field type to a target field, returning nullopt when the
 * value cannot be represented, and an empty value for an empty input. Helpers pull text, a number,
 * a logical or a date out of the source type. convertValue then applies the target's own limits:
 * Alpha width and the Short range. textOfValue renders a value as text for these conversions and
 * for naming keys.
 */
#include "ValueConverter.h"

#include "base/Clock.h"

#include <QStringDecoder>

#include <cmath>

namespace dw::scan {

namespace {
constexpr double ShortMin = -32768;
constexpr double ShortMax = 32767;

bool isNumeric(FieldType type)
{
    return type == FieldType::Number || type == FieldType::Money || type == FieldType::Short;
}

std::optional<QString> textOf(const QVariant& value, FieldType type)
{
    // Blob bytes count as text only when they hold no NUL and are valid UTF-8; otherwise the value
    // is lost.
    if (type == FieldType::Blob) {
        const QByteArray bytes = value.toByteArray();
        if (bytes.contains('\0'))
            return std::nullopt;
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(bytes);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    return textOfValue(value, type);
}

std::optional<double> numberOf(const QVariant& value, FieldType type)
{
    if (isNumeric(type))
        return value.toDouble();
    if (type == FieldType::Logical)
        return value.toBool() ? 1.0 : 0.0;
    // Text is trimmed before parsing, so " 12.5 " gives 12.5. Non-finite results are rejected, and
    // date sources give nullopt.
    if (type == FieldType::Alpha || type == FieldType::Memo) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<QVariant> logicalOf(const QVariant& value, FieldType type)
{
    if (type == FieldType::Logical)
        return value.toBool();
    if (isNumeric(type))
        return value.toDouble() != 0;
    // Words are matched after trimming and lowering; any other text, such as "maybe", gives
    // nullopt.
    if (type == FieldType::Alpha || type == FieldType::Memo) {
        const QString s = value.toString().trimmed().toLower();
        if (s == "true" || s == "t" || s == "yes" || s == "y" || s == "1")
            return true;
        if (s == "false" || s == "f" || s == "no" || s == "n" || s == "0")
            return false;
    }
    return std::nullopt;
}

std::optional<QVariant> dateOf(const QVariant& value, FieldType type)
{
    if (type == FieldType::Date)
        return value;
    if (type == FieldType::Alpha || type == FieldType::Memo) {
        const QString s = value.toString().trimmed();
        // ISO form first, then the Clock's own date format.
        QDate date = QDate::fromString(s, Qt::ISODate);
        if (!date.isValid())
            date = Clock::parseDate(s);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// An empty text is an empty field.
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}
} // namespace

QString textOfValue(const QVariant& value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Number:
    case FieldType::Money:
        // At most 15 significant digits, e.g. 0.1 gives "0.1".
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Date:
        return Clock::formatDate(value.toDate());
    case FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

std::optional<QVariant> convertValue(const QVariant& value, FieldType from, const FieldDef& to)
{
    // An empty value is never counted as lost.
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Alpha is carried on even between the same types, so that it is cut to the new width.
    if (from == to.type && to.type != FieldType::Alpha)
        return value;

    switch (to.type) {
    case FieldType::Alpha: {
        std::optional<QString> text = textOf(value, from);
        if (!text)
            return std::nullopt;
        // For example, "abcdef" into width 4 becomes "abcd".
        if (text->size() > to.width)
            text->truncate(to.width);
        return textValue(*text);
    }
    case FieldType::Memo: {
        const std::optional<QString> text = textOf(value, from);
        if (!text)
            return std::nullopt;
        return textValue(*text);
    }
    case FieldType::Blob: {
        // A Blob target never loses a value; an empty rendering becomes an empty field.
        const QByteArray bytes = textOfValue(value, from).toUtf8();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    case FieldType::Number:
    case FieldType::Money: {
        const std::optional<double> d = numberOf(value, from);
        if (!d)
            return std::nullopt;
        return *d;
    }
    case FieldType::Short: {
        const std::optional<double> d = numberOf(value, from);
        if (!d)
            return std::nullopt;
        // Rounding comes before the range test: 32767.4 becomes 32767 and is kept, while 32767.6
        // becomes 32768 and is lost.
        const double whole = std::round(*d);
        if (whole < ShortMin || whole > ShortMax)
            return std::nullopt;
        return int(whole);
    }
    case FieldType::Date:
        return dateOf(value, from);
    case FieldType::Logical:
        return logicalOf(value, from);
    }
    return std::nullopt;
}

} // namespace dw::scan
