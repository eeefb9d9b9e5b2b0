#pragma once

#include "FilterExpression.h"
#include "TableDef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace dw {

class AccessLock;
namespace sql {
class Connection;
class Statement;
} // namespace sql

// Reads the rows of one table file front to back, for reports and other read-only passes over many
// rows: no states, no views to tell, no row kept once the reader has moved past it.
//
// A run of at most one batch of rows (the details of one master row, say) is read by one statement.
// A longer run first reads the row identities in the order asked for (eight bytes a row), then the
// rows themselves in batches. No database lock is held between batches, so a program that posts
// while a long report is laid out waits for one batch at most, never for the whole report. A row
// deleted meanwhile is skipped; a row changed meanwhile is read as it is when its batch comes.
//
// Field names come from the caller (a stored layout) and are checked against the table's stored
// definition; they are written into the query from that definition, never as given. Values of the
// match fields travel as bound parameters.
class TableReader
{
public:
    struct SortTerm
    {
        QString field;
        bool descending = false;
    };

    // Opens the table's file in `directory`, its name matched without regard to case; throws dw::Error
    // naming the file when it does not exist or holds no table.
    TableReader(const QString& directory, const QString& fileName);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    const TableDef& definition() const { return def_; }

    // The fields a run reads, in this order; empty: every field in physical order. Unknown names throw.
    void setFields(const QStringList& names);
    const QList<FieldDef>& fields() const { return fields_; }
    int column(const QString& name) const; // of fields(); -1 when not read; without regard to case

    // Empty: the primary key's order (the stored order for a table without a key). Ties keep the
    // order in which the rows were added. Unknown names throw.
    void setOrder(const QList<SortTerm>& order);
    // An expression in the engine's filter syntax; empty: every row. Throws when it cannot be read.
    void setFilter(const QString& expression, const FilterOptions& options = {});
    // Limits a run to the rows whose fields equal the values passed to start(), field by field
    // (an empty value matches an empty field). Unknown names throw.
    void setMatchFields(const QStringList& names);

    // Starts a run over the rows that match; `matchValues` pair with the match fields.
    void start(const QVariantList& matchValues = {});
    // Starts a run over the rows whose one match field equals any of `values` (the details of many
    // master rows at once), in the run's order; an empty value matches nothing. Read by one statement
    // whole: meant for a bounded number of values.
    void startAny(const QVariantList& values);
    // Starts a run over the rows with these identities, in this order (the rows of a cursor's view,
    // say); match fields, filter and order play no part. A row deleted meanwhile is skipped.
    void startRows(const QVector<qint64>& rowIds);
    bool atEnd() const { return batchPos_ >= batch_.size(); }
    void next();
    // The value of column `column` of the current row: null when empty, else the field type's value
    // (QString, double, int, QDate, bool, QByteArray).
    QVariant value(int column) const;
    qint64 count() const { return count_; } // rows of the run, as they were when it started

private:
    int fieldNumber(const QString& name) const; // index into def_.fields; throws when unknown
    QStringList orderSql() const;
    void prepareSql();
    void beginRun();
    bool readWhole(const QVariantList& matchValues); // false when the run is longer than a batch
    void readIds(const QVariantList& matchValues);
    void bindConditions(sql::Statement& statement, const QVariantList& matchValues) const;
    void loadBatch();

    TableDef def_;
    QString fileName_;
    std::unique_ptr<AccessLock> lock_;
    std::unique_ptr<sql::Connection> connection_;
    QList<FieldDef> fields_;
    QList<int> fieldNumbers_; // into def_.fields
    QStringList orderTerms_;
    CompiledFilter filter_;
    QList<int> matchNumbers_;

    QString wholeSql_, idsSql_, columnsSql_; // built from the set-up when a run starts; empty when stale
    QVector<qint64> ids_;
    qint64 count_ = 0;
    qsizetype nextId_ = 0;             // the first of ids_ not fetched yet
    QVector<QVector<QVariant>> batch_; // the rows fetched last that still exist, in the run's order
    qsizetype batchPos_ = 0;
};

} // namespace dw
