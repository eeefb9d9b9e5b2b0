/*
 * Field and table lookups over a dictionary, and the query rules that turn a requested dataset
 * plus builder conditions into a dataset over one table. filterOf writes conditions into a filter
 * text, and conditionsOf reads them back, accepting only that exact form.
 */
#include "report/design/DataDictionary.h"

#include "base/Error.h"

#include <QRegularExpression>

namespace dw::report {

const DictionaryField* DictionaryTable::field(const QString& fieldName) const
{
    // Names match without regard to case, and the first match wins.
    for (const DictionaryField& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

std::optional<DictionaryTable> DataDictionary::table(const QString& name) const
{
    // The match is returned as a copy of the entry in the list that tables() gives.
    for (const DictionaryTable& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

QStringList QueryRules::selectableFields() const
{
    QStringList out;
    for (const DictionaryField& f : table_.fields)
        if (f.selectable)
            out.append(f.name);
    return out;
}

QStringList QueryRules::searchableFields() const
{
    QStringList out;
    for (const DictionaryField& f : table_.fields)
        if (f.searchable)
            out.append(f.name);
    return out;
}

QStringList QueryRules::sortableFields() const
{
    QStringList out;
    for (const DictionaryField& f : table_.fields)
        if (f.sortable)
            out.append(f.name);
    return out;
}

DatasetSpec QueryRules::shape(DatasetSpec dataset, const QList<Condition>& conditions) const
{
    // The dataset is rebased on this table, so any pipeline it named is dropped.
    dataset.table = table_.name;
    dataset.pipeline.clear();
    QStringList fields;
    for (const DictionaryField& f : table_.fields) {
        const bool chosen = dataset.fields.contains(f.name, Qt::CaseInsensitive);
        // Fields follow the table's order rather than the request's and take the stored spelling;
        // requested names the table lacks are dropped.
        if (f.mandatory || (chosen && f.selectable))
            fields.append(f.name);
    }
    dataset.fields = fields;

    QList<SortTerm> order;
    for (const SortTerm& term : dataset.order)
        if (const DictionaryField* f = table_.field(term.field); f && f->sortable)
            order.append({f->name, term.descending});
    dataset.order = order;

    QList<Condition> checked;
    for (Condition c : conditions) {
        const DictionaryField* f = table_.field(c.field);
        if (!f)
            throw Error(QStringLiteral("The table \"%1\" has no field \"%2\".").arg(table_.alias, c.field));
        if (!f->searchable)
            throw Error(QStringLiteral("\"%1\" cannot be used in a condition.").arg(f->alias));
        // The comparison must match one of operators() exactly, so a lower-case "like" is refused.
        if (!operators().contains(c.op))
            throw Error(QStringLiteral("\"%1\" is not a comparison.").arg(c.op));
        c.field = f->name;
        checked.append(c);
    }
    // The filter is rebuilt from the checked conditions and replaces any filter the dataset had.
    dataset.filter = filterOf(checked);
    return dataset;
}

QStringList QueryRules::operators()
{
    return {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),   QStringLiteral(">"),
            QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("LIKE")};
}

namespace {
bool isNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return number.match(text).hasMatch();
}
} // namespace

QString QueryRules::filterOf(const QList<Condition>& conditions)
{
    QStringList terms;
    for (const Condition& c : conditions) {
        QString value = c.value;
        // Numbers are written bare unless compared with LIKE; any other value is quoted, with
        // inner quotes doubled. {Price, >, 10} gives [Price] > 10, and {Name, =, O'Neil} gives
        // [Name] = 'O''Neil'.
        if (c.op == QLatin1String("LIKE") || !isNumber(value))
            value = QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) +
                    QLatin1Char('\'');
        terms.append(QStringLiteral("[%1] %2 %3").arg(c.field, c.op, value));
    }
    return terms.join(QStringLiteral(" AND "));
}

std::optional<QList<Condition>> QueryRules::conditionsOf(const QString& filter)
{
    QList<Condition> out;
    // A blank filter gives an empty list of conditions, not std::nullopt.
    if (filter.trimmed().isEmpty())
        return out;
    // The \G anchor makes each term start where the last one ended, so unrecognised text anywhere
    // fails the parse; two-character comparisons come first so that "<=" is not read as "<".
    static const QRegularExpression term(QStringLiteral("\\G\\s*\\[([^\\]]+)\\]\\s*(<>|<=|>=|=|<|>|LIKE)\\s*("
                                                        "'(?:[^']|'')*'|-?\\d+(?:\\.\\d+)?)\\s*(AND\\b|$)"));
    qsizetype pos = 0;
    while (pos < filter.size()) {
        const QRegularExpressionMatch m = term.match(filter, pos);
        if (!m.hasMatch())
            return std::nullopt;
        QString value = m.captured(3);
        if (value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        out.append({m.captured(1), m.captured(2), value});
        pos = m.capturedEnd();
        // A term followed by the end of the text rather than by AND ends the list.
        if (m.captured(4).isEmpty())
            break;
    }
    return out;
}

} // namespace dw::report
