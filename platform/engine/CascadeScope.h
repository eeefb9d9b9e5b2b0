#pragma once

#include "Table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace dw {

class TurnMarker;
namespace sql {
class Connection;
}

// The master's write and the detail rows' changes as one transaction across the files: through the
// transaction scope that already routes them all, or through the master's own connection with the
// detail files attached for the moment (SQLite's super-journal keeps the commit atomic). Destroyed
// without commit(), it rolls back what it began.
class Table::CascadeScope
{
public:
    explicit CascadeScope(Table& master);
    ~CascadeScope();
    CascadeScope(const CascadeScope&) = delete;
    CascadeScope& operator=(const CascadeScope&) = delete;

    // Carries the detail rows from the old master values to the new, or deletes them (no new values).
    void apply(const QVector<QVariant>& oldRow, const QVector<QVariant>* newRow);
    void commit();

private:
    void detach();

    Table& master_;
    sql::Connection* host_;
    QStringList schemas_;
    QStringList attached_;
    QList<TurnMarker*> turns_;
    bool began_ = false;
};

} // namespace dw
