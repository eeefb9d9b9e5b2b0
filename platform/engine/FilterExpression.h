#pragma once

#include "TableDef.h"

#include <QString>
#include <QVariantList>

namespace dw {

// A filter expression turned into an SQL condition. Field names are checked against the table's
// definition and written from it; every value the user typed travels as a bound parameter, never as SQL.
struct CompiledFilter
{
    QString condition;     // empty when the expression is empty
    QVariantList bindings; // in the order of the condition's parameters
};

struct FilterOptions
{
    bool caseInsensitive = false;
    bool partialCompare = true; // a text ending in '*' compared with '=' matches at the beginning
};

// Grammar: comparisons `Field op value` (op one of = <> != < > <= >=), `Field [NOT] LIKE 'pattern'`
// with % and _ wildcards, `Field IS [NOT] NULL`, `Field = NULL`, UPPER()/LOWER() around a field,
// joined by AND, OR, NOT and parentheses. Fields are bare names, [bracketed] or "quoted"; texts are
// 'quoted' with '' for a quote inside; dates are texts in the short date format or yyyy-mm-dd.
// Throws dw::Error naming the problem when the expression cannot be read.
CompiledFilter compileFilter(const QString& expression, const TableDef& def,
                             const FilterOptions& options = {});

} // namespace dw
