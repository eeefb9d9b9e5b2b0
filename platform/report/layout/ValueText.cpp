/*
 * Turns a field's value into printed text. valueText resolves Auto from the field's kind first,
 * then from the value's own type. It returns an empty string for nulls, except in the logical
 * formats. Numbers go through a fixed US English locale, so the output is the same on every
 * machine.
 */
#include "report/layout/ValueText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace dw::report {

namespace {

const QLocale& numbers()
{
    // Gives ',' grouping and a '.' decimal point everywhere; number() relies on this when it
    // removes commas.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString number(double v, int decimals, bool grouping)
{
    QString s = numbers().toString(v, 'f', decimals);
    if (!grouping)
        s.remove(QLatin1Char(','));
    // Rounding can turn -0.001 with two decimals into "-0.00"; with the zeros, points and commas
    // stripped nothing is left, so the minus goes.
    if (s.startsWith(QLatin1Char('-')) &&
        s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).remove(QLatin1Char(',')).isEmpty())
        s.remove(0, 1); // no "-0.00"
    return s;
}

QDate dateOf(const QVariant& v)
{
    // Any type other than a date or date-time gives an invalid date, and the Date case then falls
    // back to value.toString().
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return {};
}

ValueFormat autoFormat(FieldKind kind, const QVariant& value)
{
    switch (kind) {
    case FieldKind::Money:
        return ValueFormat::Money;
    case FieldKind::Date:
        return ValueFormat::Date;
    case FieldKind::Time:
        return ValueFormat::Time;
    case FieldKind::DateTime:
        return ValueFormat::DateTime;
    case FieldKind::Logical:
        return ValueFormat::YesNo;
    default:
        break;
    }
    // When the kind says nothing, the value decides: a Text field holding a QDate prints as a
    // date.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return ValueFormat::Date;
    case QMetaType::QDateTime:
        return ValueFormat::DateTime;
    case QMetaType::QTime:
        return ValueFormat::Time;
    case QMetaType::Bool:
        return ValueFormat::YesNo;
    default:
        return ValueFormat::Text;
    }
}

} // namespace

QString valueText(const QVariant& value, ValueFormat format, int decimals, bool grouping, FieldKind kind)
{
    if (format == ValueFormat::Auto)
        format = autoFormat(kind, value);
    // A null prints "No" in YesNo and nothing in CheckMark, since a null converts to false.
    if (value.isNull() && format != ValueFormat::YesNo && format != ValueFormat::CheckMark)
        return {};
    switch (format) {
    case ValueFormat::Number:
        return number(value.toDouble(), decimals, grouping);
    case ValueFormat::Money: {
        const double v = value.toDouble();
        // The sign stays outside the digits: -1234.5 with two decimals gives "-$1,234.50", and a
        // value that rounds to zero gives "$0.00" with no minus. Money is always grouped.
        const QString digits = number(v < 0 ? -v : v, decimals, true);
        return (v < 0 && digits != number(0, decimals, true) ? QStringLiteral("-$") : QStringLiteral("$")) +
               digits;
    }
    case ValueFormat::Date: {
        const QDate d = dateOf(value);
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : value.toString();
    }
    case ValueFormat::Time: {
        const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        return t.isValid() ? t.toString(QStringLiteral("h:mm AP")) : value.toString();
    }
    case ValueFormat::DateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy h:mm AP")) : value.toString();
    }
    case ValueFormat::YesNo:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case ValueFormat::CheckMark:
        return value.toBool() ? QString(QChar(0x2713)) : QString();
    case ValueFormat::Text:
    case ValueFormat::Auto:
        break;
    }
    // Only Text and Auto reach here: 42.0 prints "42", and 2.5 with two decimals prints "2.50",
    // with no grouping.
    if (value.typeId() == QMetaType::Double && kind != FieldKind::Text) {
        // A float field holding a whole number, such as an item number, prints without decimals.
        const double v = value.toDouble();
        if (v == static_cast<double>(static_cast<qint64>(v)))
            return QString::number(static_cast<qint64>(v));
        return QString::number(v, 'f', decimals);
    }
    // Every other type uses QVariant's own conversion.
    return value.toString();
}

} // namespace dw::report
