#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dw {

namespace sql {
class Statement;
}

// One statement over a table's rows put together from parts: conditions joined by AND, each with the
// values of its parameters, an order and a limit. Values travel as bound parameters, never as SQL text;
// the text of a query depends only on its shape, so that its prepared statement can be reused.
class Query
{
public:
    explicit Query(const QString& table) : table_(table) {}

    // A condition with '?' for each of `values`, in order.
    Query& where(const QString& condition, const QVariantList& values = {});
    // `column IS value`: equal, with an empty value equal to an empty value.
    Query& whereIs(const QString& column, const QVariant& value);
    Query& orderBy(const QStringList& terms);
    Query& limit(int rows);

    QString select(const QString& columns) const;
    // UPDATE … SET column=? for each column: the caller binds the new values first, then bind(…, n + 1).
    QString update(const QStringList& columns) const;
    QString remove() const;

    const QVariantList& values() const { return values_; }
    void bind(sql::Statement& statement, int firstPosition = 1) const;

private:
    QString whereClause() const;

    QString table_;
    QStringList conditions_;
    QVariantList values_;
    QStringList order_;
    int limit_ = -1;
};

} // namespace dw
