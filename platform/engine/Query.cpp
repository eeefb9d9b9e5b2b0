/*
 * Builds the SQL text of a SELECT, UPDATE or DELETE over one table from conditions, an order and a
 * limit, while the condition values are kept apart in values_ and bound later by bind().
 * Conditions and their values are appended in the same order, so the i-th '?' of the WHERE clause
 * matches values_[i].
 */
#include "Query.h"

#include "Sqlite.h"

namespace dw {

Query& Query::where(const QString& condition, const QVariantList& values)
{
    // The parentheses keep an OR inside one condition from binding more loosely than the AND that
    // joins the conditions.
    conditions_ << QLatin1Char('(') + condition + QLatin1Char(')');
    values_ << values;
    return *this;
}

Query& Query::whereIs(const QString& column, const QVariant& value)
{
    return where(sql::quoted(column) + QStringLiteral(" IS ?"), {value});
}

Query& Query::orderBy(const QStringList& terms)
{
    order_ = terms;
    return *this;
}

Query& Query::limit(int rows)
{
    limit_ = rows;
    return *this;
}

QString Query::whereClause() const
{
    return conditions_.isEmpty() ? QString()
                                 : QStringLiteral(" WHERE ") + conditions_.join(QStringLiteral(" AND "));
}

QString Query::select(const QString& columns) const
{
    QString text = QStringLiteral("SELECT %1 FROM %2").arg(columns, table_) + whereClause();
    if (!order_.isEmpty())
        text += QStringLiteral(" ORDER BY ") + order_.join(QLatin1Char(','));
    // A negative limit, such as the default -1, adds no LIMIT clause.
    if (limit_ >= 0)
        text += QStringLiteral(" LIMIT %1").arg(limit_);
    return text;
}

QString Query::update(const QStringList& columns) const
{
    QStringList sets;
    for (const QString& column : columns)
        sets << sql::quoted(column) + QStringLiteral("=?");
    return QStringLiteral("UPDATE %1 SET %2").arg(table_, sets.join(QLatin1Char(','))) + whereClause();
}

QString Query::remove() const
{
    return QStringLiteral("DELETE FROM %1").arg(table_) + whereClause();
}

void Query::bind(sql::Statement& statement, int firstPosition) const
{
    for (int i = 0; i < values_.size(); ++i)
        statement.bind(firstPosition + i, values_[i]);
}

} // namespace dw
