#pragma once

#include "engine/TableDef.h"

#include <QList>
#include <QMap>
#include <QString>

namespace dw {

// What the filter dialog asks of one field: a value compared exactly, at the beginning or anywhere
// in the field, optionally case-sensitive and optionally inverted, or a range of values.
struct FilterCriterion
{
    enum class Match { Exact, Beginning, Anywhere, Range };

    QString field;
    Match match = Match::Beginning;
    QString value;
    QString from, to; // a range; either end may be open
    bool caseSensitive = false;
    bool nonMatching = false;

    bool isEmpty() const;
    bool operator==(const FilterCriterion&) const = default;
};

struct FilterSettings
{
    // Read the words "or", "and" and "null" in a typed value: "red or blue", "null".
    bool smartFilter = true;
    // How dates are typed into the dialog; two-digit years fall in 1950..2049.
    QString dateFormat = QStringLiteral("MM/dd/yyyy");
};

// The filter expression (in the engine's grammar) that keeps the rows meeting every criterion. User
// text only ever appears as quoted texts, with quotes doubled; the engine binds them as parameters.
// Texts compare case-sensitively unless a criterion says otherwise, so the table's filter options
// must compare exactly (see filterOptionsForCriteria). Throws dw::Error for a value that the field's
// type cannot hold, naming the field.
QString filterExpression(const QList<FilterCriterion>& criteria, const TableDef& def,
                         const FilterSettings& settings = {});

// A line per criterion, for showing the user what the filter holds; fields are named by their labels
// (keyed by the field name in upper case) where given.
QString filterSummary(const QList<FilterCriterion>& criteria, const QMap<QString, QString>& labels = {});

} // namespace dw
