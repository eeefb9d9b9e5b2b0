/*
 * Runs a master row's write and the carrying or deleting of its detail rows in one transaction on
 * the master's active connection. The constructor settles, for each cascade, the schema that names
 * the detail's rows: the detail's own schema when a transaction scope already routes both tables
 * to that connection, otherwise the detail file attached under a numbered name. It then begins an
 * immediate transaction if none is open. apply() runs between construction and commit(), and the
 * destructor rolls back what it began and detaches every attached file.
 */
#include "CascadeScope.h"

#include "Field.h"
#include "Messages.h"
#include "Query.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TurnMarker.h"

#include <QDir>
#include <QFileInfo>

namespace dw {

Table::CascadeScope::CascadeScope(Table& master) : master_(master), host_(master.active_)
{
    // The first table of a transaction scope writes through its own connection, in the scope's
    // transaction; the others are routed to it.
    const bool inScope = master.active_ != master.connection_.get() || master.active_->inTransaction();
    for (const Cascade& cascade : master.cascades_)
        if (cascade.detail && cascade.detail->isActive())
            cascade.detail->checkBrowseMode(); // a pending detail row is written before it is carried
    try {
        for (const Cascade& cascade : master.cascades_) {
            Table* detail = cascade.detail;
            if (!detail) {
                // An empty entry keeps schemas_ aligned by index with cascades_, which apply()
                // relies on.
                schemas_ << QString();
                continue;
            }
            const bool detailInScope = detail->isActive() && (detail->active_ != detail->connection_.get() ||
                                                              detail->active_->inTransaction());
            if (inScope || detailInScope) {
                // Inside a scope every write goes through host_, so a detail that is closed or on
                // another connection cannot join the master's transaction.
                if (!detail->isActive() || detail->active_ != host_)
                    throw Error(QStringLiteral("Table %1 must take part in the transaction of table %2, "
                                               "whose rows it follows.")
                                    .arg(detail->tableName(), master.tableName()));
                schemas_ << detail->schema_;
                continue;
            }
            const QString path = detail->filePath();
            if (!QFileInfo::exists(path))
                throw Error(QStringLiteral("Table does not exist: %1").arg(QDir::toNativeSeparators(path)));
            // Numbered by the files attached so far: the first is dw_cascade_1, the second
            // dw_cascade_2.
            const QString schema = QStringLiteral("dw_cascade_%1").arg(attached_.size() + 1);
            sql::Statement attach(host_->handle(),
                                  QStringLiteral("ATTACH DATABASE ? AS %1").arg(sql::quoted(schema)));
            attach.bind(1, path);
            attach.exec();
            attached_ << schema;
            schemas_ << schema;
            if (detail->isActive() && detail->connection_) {
                turns_ << detail->connection_->turnMarker();
                host_->addAttachedTurns(turns_.last());
            }
        }
        if (!inScope) {
            // IMMEDIATE takes the write lock on the main file and every attached file at once,
            // before any row is changed.
            host_->exec(QStringLiteral("BEGIN IMMEDIATE"));
            began_ = true;
        }
    } catch (...) {
        // Files attached before the failure are detached again; no transaction has begun, since
        // BEGIN is the last step.
        detach();
        throw;
    }
}

Table::CascadeScope::~CascadeScope()
{
    if (began_) {
        try {
            host_->exec(QStringLiteral("ROLLBACK"));
        } catch (const Error&) {
        }
    }
    detach();
}

void Table::CascadeScope::apply(const QVector<QVariant>& oldRow, const QVector<QVariant>* newRow)
{
    for (int i = 0; i < master_.cascades_.size(); ++i) {
        const Cascade& cascade = master_.cascades_[i];
        Table* detail = cascade.detail;
        if (!detail)
            continue;
        const QVariantList oldKey = master_.keyOf(oldRow, cascade.masterFields);
        QVariantList newKey;
        if (newRow) {
            newKey = master_.keyOf(*newRow, cascade.masterFields);
            // An unchanged key leaves that cascade's detail rows as they are.
            if (newKey == oldKey)
                continue;
        }
        const QString rows =
            sql::quoted(schemas_[i]) + QLatin1Char('.') + QLatin1String(TableFile::RowsTable);
        if (!newRow)
            sql::Statement(host_->handle(), TableFile::keepRowIdMarkSql(schemas_[i])).exec();
        Query query(rows);
        for (int k = 0; k < cascade.detailFields.size(); ++k)
            query.whereIs(detail->fieldByName(cascade.detailFields[k])->fieldName(), oldKey[k]);
        QStringList columns;
        for (const QString& name : cascade.detailFields)
            columns << detail->fieldByName(name)->fieldName();
        sql::Statement statement(host_->handle(), newRow ? query.update(columns) : query.remove());
        int position = 1;
        // The update binds the new key first, from 1, and the query's conditions follow: with two
        // detail fields the new values take 1 and 2, and the old key starts at 3.
        if (newRow)
            for (int k = 0; k < columns.size(); ++k)
                statement.bind(position++, detail->fieldByName(columns[k])->converted(newKey[k]));
        query.bind(statement, position);
        statement.exec();
        if (!master_.detailsToResync_.contains(detail))
            master_.detailsToResync_ << detail;
    }
}

void Table::CascadeScope::commit()
{
    // Clearing began_ after the commit keeps the destructor from rolling back; if the commit
    // throws, began_ stays set and the destructor rolls back.
    if (began_)
        host_->commit();
    began_ = false;
}

void Table::CascadeScope::detach()
{
    for (TurnMarker* marker : std::as_const(turns_))
        host_->removeAttachedTurns(marker);
    turns_.clear();
    for (const QString& schema : attached_) {
        // A failed DETACH is ignored so the remaining schemas are still detached and the
        // destructor never throws.
        try {
            host_->exec(QStringLiteral("DETACH DATABASE %1").arg(sql::quoted(schema)));
        } catch (const Error&) {
        }
    }
    attached_.clear();
}

} // namespace dw
