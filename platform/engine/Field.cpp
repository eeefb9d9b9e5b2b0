/*
 * Reads and writes one column of the table's current row by asking the owning Table for the value
 * at this field's index; the Field itself keeps only display settings (size, label, width,
 * visibility, required). Every write, whatever typed setter it starts from, passes through
 * converted(), which turns the value into the stored form (null for empty, cut text, rounded short
 * integers, parsed dates and logicals) or throws dw::Error before the table is touched. Reads
 * fetch the stored variant and coerce it, throwing when stored text cannot become the asked type.
 */
#include "Field.h"

#include "base/Clock.h"
#include "Messages.h"
#include "Table.h"

#include <QFile>
#include <cmath>

namespace dw {

namespace {
// Limits of a Short field, the range of a signed 16-bit integer; converted() checks the rounded
// value against them and rangeError quotes them in its message.
constexpr double ShortMin = -32768;
constexpr double ShortMax = 32767;

// Names the field by displayLabel(), so a label set with setDisplayLabel appears in the message
// instead of the stored name.
[[noreturn]] void invalid(const QString& text, const Field& field)
{
    throw Error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(text, field.displayLabel()));
}
} // namespace

// Only Alpha fields have a size, starting at the stored width; the table is the QObject parent and
// so deletes its fields.
Field::Field(Table* table, const FieldDef& def, int index)
    : QObject(table), table_(table), def_(def), index_(index),
      size_(def.type == FieldType::Alpha ? def.width : 0)
{
}

void Field::setSize(int size)
{
    // Ignored for other types; clamping keeps the size within 1..width, e.g. width 20 with
    // setSize(50) gives 20 and setSize(0) gives 1.
    if (def_.type == FieldType::Alpha)
        size_ = std::clamp(size, 1, def_.width);
}

int Field::displayWidth() const
{
    // A width set with setDisplayWidth wins; otherwise the type decides: Short 6 fits "-32768",
    // Logical 5 fits "False".
    if (displayWidth_ > 0)
        return displayWidth_;
    switch (def_.type) {
    case FieldType::Alpha: return size_;
    case FieldType::Short: return 6;
    case FieldType::Logical: return 5;
    default: return 10;
    }
}

bool Field::isNumeric() const
{
    return def_.type == FieldType::Number || def_.type == FieldType::Money || def_.type == FieldType::Short;
}

QVariant Field::value() const
{
    return table_->currentValue(index_);
}

QString Field::textOf(const QVariant& v) const
{
    if (v.isNull())
        return {};
    switch (def_.type) {
    case FieldType::Date:
        return Clock::formatDate(v.toDate());
    case FieldType::Number:
    case FieldType::Money:
        // Fifteen significant digits in 'g' form, so 0.1 shows as "0.1" and 1e20 as "1e+20".
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::asString() const
{
    return textOf(value());
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (isNumeric())
        return qint64(std::llround(v.toDouble()));
    if (def_.type == FieldType::Logical)
        return v.toBool() ? 1 : 0;
    // Every other type is read as trimmed text, so " 42 " gives 42 while "4.2" or a date throws.
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        invalid(v.toString(), *this);
    return n;
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (isNumeric())
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        invalid(v.toString(), *this);
    return d;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    // A non-Logical field goes through asInteger, so text such as "abc" throws rather than giving
    // false; null is false without conversion.
    return !v.isNull() && (def_.type == FieldType::Logical ? v.toBool() : asInteger() != 0);
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // Text is handed to Clock::parseDate; nothing is thrown here when it does not parse.
    return def_.type == FieldType::Date ? v.toDate() : Clock::parseDate(v.toString());
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    // Other types are written as their display text in UTF-8, so a date saves in the short date
    // format.
    return def_.type == FieldType::Blob ? v.toByteArray() : asString().toUtf8();
}

QVariant Field::converted(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    switch (def_.type) {
    case FieldType::Alpha: {
        // A double becomes the same text textOf shows for a Number; the result is cut to size_,
        // e.g. size 3 turns "abcdef" into "abc", and empty text is stored as null.
        QString s = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
        if (s.size() > size_)
            s.truncate(size_);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Memo: {
        const QString s =
            v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Blob: {
        const QByteArray b = isText ? v.toString().toUtf8() : v.toByteArray();
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Short: {
        double d = 0;
        if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            d = s.toDouble(&ok);
            if (!ok)
                invalid(s, *this);
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                invalid(v.toString(), *this);
        }
        if (def_.type != FieldType::Short)
            return d;
        // 32767.4 rounds to 32767 and is kept; 32767.5 rounds to 32768 and throws the range error.
        const double whole = std::round(d);
        if (whole < ShortMin || whole > ShortMax)
            throw Error(msg::rangeError(whole, displayLabel(), ShortMin, ShortMax));
        return int(whole);
    }
    case FieldType::Date: {
        // A QDateTime keeps only its date part.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        const QDate date = Clock::parseDate(s);
        if (!date.isValid())
            throw Error(QStringLiteral("'%1' is not a valid date").arg(s));
        return date;
    }
    case FieldType::Logical: {
        // A non-text value goes through QVariant::toBool, so a double 0 gives false and any other
        // number true.
        if (!isText)
            return v.toBool();
        const QString s = v.toString().trimmed().toLower();
        if (s.isEmpty())
            return {};
        // Words are matched after trimming and lower-casing, so "Yes" is true; anything else, e.g.
        // "2", throws through invalid(), which never returns.
        if (s == "true" || s == "t" || s == "yes" || s == "y" || s == "1")
            return true;
        if (s == "false" || s == "f" || s == "no" || s == "n" || s == "0")
            return false;
        invalid(v.toString(), *this);
    }
    }
    // Reached only by a type the switch does not name; the value passes through unchanged.
    return v;
}

void Field::setValue(const QVariant& v)
{
    // Conversion runs before the table is called, so a refused value throws and leaves the row
    // buffer as it was.
    table_->setCurrentValue(index_, converted(v));
}

void Field::setAsString(const QString& text)
{
    setValue(text);
}

void Field::setAsInteger(qint64 v)
{
    // Going through double makes an integer follow the setAsFloat path: an Alpha field gets the
    // text "42", a Short field is range-checked.
    setValue(QVariant(double(v)));
}

void Field::setAsFloat(double v)
{
    setValue(v);
}

void Field::setAsBoolean(bool v)
{
    // Other fields get 1 or 0 as numbers, which an Alpha field stores as the text "1" or "0".
    setValue(def_.type == FieldType::Logical ? QVariant(v) : QVariant(v ? 1.0 : 0.0));
}

void Field::setAsDate(const QDate& date)
{
    setValue(date.isValid() ? QVariant(date) : QVariant());
}

void Field::setAsBytes(const QByteArray& bytes)
{
    setValue(bytes);
}

void Field::clear()
{
    // Writes null directly, skipping converted().
    table_->setCurrentValue(index_, QVariant());
}

void Field::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // A Memo gets the bytes decoded as UTF-8 text; every other type gets the raw bytes for
    // converted() to turn into its type.
    if (def_.type == FieldType::Memo)
        setValue(QString::fromUtf8(bytes));
    else
        setValue(bytes);
}

void Field::saveToFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = asBytes();
    // Comparing the written count and checking flush makes a short write throw instead of leaving
    // a cut file unnoticed.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
}

} // namespace dw
