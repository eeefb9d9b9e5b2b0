#include "TransactionScope.h"

#include "Messages.h"
#include "Sqlite.h"
#include "Table.h"

namespace dw {

namespace {
constexpr int MaxTables = 10; // one file plus SQLite's limit of attached files
}

TransactionScope::TransactionScope(const QList<Table*>& tables) : tables_(tables)
{
    if (tables_.isEmpty())
        return;
    if (tables_.size() > MaxTables)
        throw Error(QStringLiteral("A transaction can span at most %1 tables").arg(MaxTables));
    for (Table* table : tables_) {
        if (!table->isActive())
            throw Error(QString::fromLatin1(msg::ClosedDataset));
        table->checkBrowseMode();
        if (table->active_ != table->connection_.get())
            throw Error(QStringLiteral("Table %1 is already in a transaction").arg(table->tableName()));
    }
    // All tables write through the first one's connection, with the other files attached, so that
    // one COMMIT covers every file (SQLite's super-journal keeps it atomic).
    sql::Connection* host = tables_.first()->connection_.get();
    try {
        for (int i = 1; i < tables_.size(); ++i) {
            const QString schema = QStringLiteral("dw_scope_%1").arg(i);
            sql::Statement attach(host->handle(),
                                  QStringLiteral("ATTACH DATABASE ? AS %1").arg(sql::quoted(schema)));
            attach.bind(1, tables_[i]->filePath());
            attach.exec();
            attached_ << schema;
            // A table's own page cache goes with it into the scope: bulk work that asked for a bigger
            // one (an import into a large book) would otherwise find its indexes evicted at every step.
            if (const int kib = tables_[i]->cacheSize(); kib > 0)
                host->exec(QStringLiteral("PRAGMA %1.cache_size=-%2").arg(sql::quoted(schema)).arg(kib));
            tables_[i]->route(host, schema);
            host->addAttachedTurns(tables_[i]->connection_->turnMarker());
        }
        host->exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (Table* table : tables_) {
            table->inScope_ = true;
            table->scopeNextRowId_ = 0;
        }
    } catch (...) {
        release();
        throw;
    }
    open_ = true;
}

TransactionScope::~TransactionScope()
{
    if (!open_)
        return;
    try {
        tables_.first()->connection_->exec(QStringLiteral("ROLLBACK"));
    } catch (const Error&) {
        // A failed rollback leaves SQLite's own recovery to undo the journal on the next open.
    }
    release();
    for (Table* table : tables_) {
        if (table->isEditing())
            table->cancel();
        table->invalidate();
        table->ensureRows();
        table->notifyDataSet();
    }
}

void TransactionScope::commit()
{
    if (!open_)
        return;
    tables_.first()->connection_->commit();
    open_ = false;
    release();
}

void TransactionScope::release()
{
    if (tables_.isEmpty())
        return;
    for (Table* table : tables_) {
        table->inScope_ = false;
        table->scopeNextRowId_ = 0;
    }
    sql::Connection* host = tables_.first()->connection_.get();
    for (int i = 1; i <= attached_.size(); ++i) {
        tables_[i]->route(tables_[i]->connection_.get(), QStringLiteral("main"));
        host->removeAttachedTurns(tables_[i]->connection_->turnMarker());
    }
    host->clearCache();
    for (const QString& schema : attached_) {
        try {
            host->exec(QStringLiteral("DETACH DATABASE %1").arg(sql::quoted(schema)));
        } catch (const Error&) {
        }
    }
    attached_.clear();
}

} // namespace dw
