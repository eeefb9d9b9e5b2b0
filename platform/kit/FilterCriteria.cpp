/*
 * Turns the filter dialog's criteria into one expression in the engine's grammar, and into a
 * readable summary. filterExpression skips empty criteria, finds each field's definition and hands
 * both to CriterionWriter, which splits a typed value on or/and, builds one comparison per part
 * and brackets them. The criteria's expressions are then ANDed together. Text fields compare with
 * = or LIKE, with UPPER() on both sides unless the criterion is case-sensitive. Other types have
 * each part parsed into a literal of their type, and a value that does not parse throws dw::Error.
 */
#include "FilterCriteria.h"

#include "DBDatePicker.h"
#include "base/Error.h"

#include <QRegularExpression>

namespace dw {

namespace {

QString quoted(const QString& text)
{
    QString out = text;
    // Doubling each quote keeps user text inside one literal: O'Neil becomes 'O''Neil'.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// The engine's UPPER() changes only the letters a to z, so the typed text is raised the same way.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool isTextType(FieldType type)
{
    return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::Blob;
}

class CriterionWriter
{
public:
    CriterionWriter(const FilterCriterion& c, const FieldDef& f, const FilterSettings& s)
        : c_(c), f_(f), s_(s)
    {
        // Column names are bracketed, as in [Last Name], so names with spaces still form one
        // column reference.
        column_ = QLatin1Char('[') + f_.name + QLatin1Char(']');
        text_ = isTextType(f_.type);
        // Only text columns are raised to upper case; case sensitivity has no meaning for numbers,
        // dates or logicals.
        upper_ = text_ && !c_.caseSensitive;
    }

    QString write() const
    {
        if (c_.match == FilterCriterion::Match::Range)
            return invert(range());
        QStringList parts;
        QStringList joins;
        split(c_.value.trimmed(), parts, joins);
        QString out;
        for (int i = 0; i < parts.size(); ++i) {
            // With smart filter on, the word null in any case becomes an IS NULL test instead of a
            // comparison.
            const bool isNull =
                s_.smartFilter && parts[i].compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
            const QString term = isNull ? QStringLiteral("%1 IS NULL").arg(column_) : compare(parts[i]);
            // Inverted, an empty field must count as "not matching": each comparison is made
            // definite so that NOT does not meet an unknown.
            const QString safe = c_.nonMatching && !isNull
                                     ? QStringLiteral("(%1 IS NOT NULL AND %2)").arg(column_, term)
                                     : QStringLiteral("(%1)").arg(term);
            // Parts fold left to right: A or B and C gives (((A) OR (B)) AND (C)), so the joins
            // apply in typed order, not by AND binding tighter.
            out = i == 0 ? safe : QStringLiteral("(%1 %2 %3)").arg(out, joins[i - 1], safe);
        }
        return invert(out);
    }

private:
    QString invert(const QString& condition) const
    {
        if (!c_.nonMatching)
            return condition;
        return QStringLiteral("(NOT %1)").arg(condition);
    }

    void split(const QString& value, QStringList& parts, QStringList& joins) const
    {
        // Without smart filter the whole value is one part and joins stays empty, so any or/and in
        // it is searched for literally.
        if (!s_.smartFilter) {
            parts << value;
            return;
        }
        // The words count only with whitespace on both sides, so Orlando stays whole; the value is
        // trimmed, so a leading or is literal too.
        static const QRegularExpression words(QStringLiteral("\\s+(or|and)\\s+"),
                                              QRegularExpression::CaseInsensitiveOption);
        int at = 0;
        for (auto it = words.globalMatch(value); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            parts << value.mid(at, m.capturedStart() - at).trimmed();
            // joins ends up one shorter than parts, each raised to OR or AND for the expression.
            joins << m.captured(1).toUpper();
            at = int(m.capturedEnd());
        }
        parts << value.mid(at).trimmed();
    }

    QString fieldSide() const { return upper_ ? QStringLiteral("UPPER(%1)").arg(column_) : column_; }

    QString literal(const QString& typed) const
    {
        const QString value = typed.trimmed();
        switch (f_.type) {
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::Blob:
            // Text is raised the same way as UPPER() on the column when the criterion ignores
            // case.
            return quoted(upper_ ? asciiUpper(typed) : typed);
        case FieldType::Number:
        case FieldType::Money:
        case FieldType::Short: {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (!ok)
                refuse(value);
            // 17 significant digits are enough for any double to read back unchanged.
            return QString::number(d, 'g', 17);
        }
        case FieldType::Date: {
            // Dates are read in the configured format and written as a quoted ISO date for the
            // engine.
            const QDate date = DBDatePicker::parseDate(value, s_.dateFormat);
            if (!date.isValid())
                refuse(value);
            return quoted(date.toString(Qt::ISODate));
        }
        case FieldType::Logical: {
            const QString v = value.toLower();
            // The accepted words compare case-insensitively; anything else throws, and refuse
            // never returns, so this case does not fall through.
            if (v == "true" || v == "t" || v == "yes" || v == "y")
                return QStringLiteral("TRUE");
            if (v == "false" || v == "f" || v == "no" || v == "n")
                return QStringLiteral("FALSE");
            refuse(value);
        }
        }
        // Reached only for field types not listed above, which are quoted as typed, trimmed.
        return quoted(value);
    }

    [[noreturn]] void refuse(const QString& value) const
    {
        throw Error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value, f_.name));
    }

    QString compare(const QString& typed) const
    {
        // Non-text types ignore the match mode: every part becomes an equality with a parsed
        // literal.
        if (!text_)
            return QStringLiteral("%1 = %2").arg(column_, literal(typed));
        QString pattern = upper_ ? asciiUpper(typed) : typed;
        // For example, Beginning without case sensitivity and a typed smith on [Name] gives
        // UPPER([Name]) LIKE 'SMITH%'.
        switch (c_.match) {
        case FilterCriterion::Match::Exact:
            return QStringLiteral("%1 = %2").arg(fieldSide(), quoted(pattern));
        case FilterCriterion::Match::Beginning:
            return QStringLiteral("%1 LIKE %2").arg(fieldSide(), quoted(pattern + QLatin1Char('%')));
        case FilterCriterion::Match::Anywhere:
            return QStringLiteral("%1 LIKE %2")
                .arg(fieldSide(), quoted(QLatin1Char('%') + pattern + QLatin1Char('%')));
        case FilterCriterion::Match::Range:
            break;
        }
        return {};
    }

    QString range() const
    {
        QStringList ends;
        // An open end adds no bound; isEmpty() keeps both ends from being open here, so ends never
        // comes out empty from filterExpression.
        if (!c_.from.trimmed().isEmpty())
            ends << QStringLiteral("%1 >= %2").arg(fieldSide(), literal(c_.from));
        if (!c_.to.trimmed().isEmpty())
            ends << QStringLiteral("%1 <= %2").arg(fieldSide(), literal(c_.to));
        QString out = ends.join(QLatin1String(" AND "));
        // Inverted, the null test sits inside the same brackets as the bounds, and write() then
        // wraps the whole in NOT.
        if (c_.nonMatching)
            out = QStringLiteral("%1 IS NOT NULL AND %2").arg(column_, out);
        return QStringLiteral("(%1)").arg(out);
    }

    const FilterCriterion& c_;
    const FieldDef& f_;
    const FilterSettings& s_;
    QString column_;
    bool text_ = false;
    bool upper_ = false;
};

QString matchName(FilterCriterion::Match match)
{
    switch (match) {
    case FilterCriterion::Match::Exact:
        return QStringLiteral("exact match");
    case FilterCriterion::Match::Beginning:
        return QStringLiteral("partial match at beginning");
    case FilterCriterion::Match::Anywhere:
        return QStringLiteral("partial match anywhere");
    case FilterCriterion::Match::Range:
        return QStringLiteral("range");
    }
    return {};
}

} // namespace

bool FilterCriterion::isEmpty() const
{
    // Only the inputs the mode uses count: a range ignores value, and the other modes ignore from
    // and to.
    if (match == Match::Range)
        return from.trimmed().isEmpty() && to.trimmed().isEmpty();
    return value.trimmed().isEmpty();
}

QString filterExpression(const QList<FilterCriterion>& criteria, const TableDef& def,
                         const FilterSettings& settings)
{
    QStringList parts;
    for (const FilterCriterion& c : criteria) {
        if (c.isEmpty())
            continue;
        // An unknown field throws before any expression is returned, naming the field and the
        // table definition.
        const int at = def.fieldIndex(c.field);
        if (at < 0)
            throw Error(QStringLiteral("Field '%1' not found in table %2").arg(c.field, def.name));
        parts << CriterionWriter(c, def.fields[at], settings).write();
    }
    // Criteria on different fields must all hold; no usable criteria give an empty string.
    return parts.join(QLatin1String(" AND "));
}

QString filterSummary(const QList<FilterCriterion>& criteria, const QMap<QString, QString>& labels)
{
    QStringList lines;
    for (const FilterCriterion& c : criteria) {
        if (c.isEmpty())
            continue;
        // Labels are keyed by the upper-case field name; a field without one is shown by its own
        // name.
        const QString name = labels.value(c.field.toUpper(), c.field);
        QString line = c.match == FilterCriterion::Match::Range
                           ? QStringLiteral("%1: from \"%2\" to \"%3\"").arg(name, c.from, c.to)
                           : QStringLiteral("%1: \"%2\" (%3)").arg(name, c.value, matchName(c.match));
        if (c.caseSensitive)
            line += QStringLiteral(", case-sensitive");
        if (c.nonMatching)
            line += QStringLiteral(", non-matching records");
        lines << line;
    }
    return lines.isEmpty() ? QStringLiteral("No search criteria.") : lines.join(QLatin1Char('\n'));
}

} // namespace dw
