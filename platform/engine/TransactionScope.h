#pragma once

#include <QList>
#include <QStringList>

namespace dw {

class Table;

// Bulk work: every post to the given tables between construction and commit() becomes durable at
// once, atomically across all of their files, or not at all. Destroyed without commit(), it rolls
// everything back and the tables re-read their rows. At most ten tables, all open, none in edit.
class TransactionScope
{
public:
    explicit TransactionScope(const QList<Table*>& tables);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();

private:
    void release();

    QList<Table*> tables_;
    QStringList attached_;
    bool open_ = false;
};

} // namespace dw
