/*
 * Opens one table file under a shared access mark and reads runs of its rows. The setters record
 * fields, order, filter and match fields and clear the cached SQL. `prepareSql` rebuilds that SQL
 * when the next run begins. `start` first tries to read the whole run with one statement limited
 * to a batch plus one row. A longer run falls back to reading every matching rowid, then fetching
 * the rows by id in batches as `next` walks past the end of `batch_`.
 */
#include "TableReader.h"

#include "Query.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "base/Error.h"

#include <QDir>
#include <QFileInfo>

namespace dw {

namespace {
// The most rows `readWhole` keeps, and the most ids one `loadBatch` statement fetches.
constexpr qsizetype BatchRows = 256;

// Resets a statement however its use ends, so that it holds no lock afterwards.
struct Running
{
    sql::Statement& statement;
    ~Running() { statement.reset(); }
};

// Always the `main` schema of this reader's own connection.
QString rowsTable()
{
    return QStringLiteral("\"main\".") + QLatin1String(TableFile::RowsTable);
}
} // namespace

TableReader::TableReader(const QString& directory, const QString& fileName)
{
    const QString path = TableFile::resolve(directory, fileName);
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Table does not exist: %1").arg(QDir::toNativeSeparators(path)));
    // The name as found on disk, whatever case the caller used; the lock and error messages use
    // it.
    fileName_ = QFileInfo(path).fileName();
    // Taken before the connection opens. `lock_` is declared before `connection_`, so the
    // connection is also closed before the mark goes away.
    lock_ = std::make_unique<AccessLock>(directory, fileName_, false);
    connection_ = std::make_unique<sql::Connection>(path);
    def_ = TableFile::readDefinition(*connection_);
    // The default selection is every field in physical order.
    setFields({});
}

TableReader::~TableReader() = default;

int TableReader::fieldNumber(const QString& name) const
{
    // Surrounding blanks are ignored when looking up the name, but the error quotes it as given.
    const int at = def_.fieldIndex(name.trimmed());
    if (at < 0)
        throw Error(QStringLiteral("Field '%1' not found in table %2").arg(name, fileName_));
    return at;
}

void TableReader::setFields(const QStringList& names)
{
    // An empty `wholeSql_` tells `prepareSql` to rebuild everything at the next run.
    wholeSql_.clear();
    QList<FieldDef> fields;
    QList<int> numbers;
    if (names.isEmpty()) {
        for (int i = 0; i < def_.fields.size(); ++i)
            numbers << i;
    } else {
        for (const QString& name : names)
            numbers << fieldNumber(name);
    }
    for (int n : numbers)
        fields << def_.fields[n];
    // Assigned only after every name has been checked, so an unknown name leaves the previous
    // selection in place.
    fields_ = fields;
    fieldNumbers_ = numbers;
}

int TableReader::column(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TableReader::setOrder(const QList<SortTerm>& order)
{
    wholeSql_.clear();
    QStringList terms;
    for (const SortTerm& term : order)
        terms << sql::quoted(def_.fields[fieldNumber(term.field)].name) +
                     (term.descending ? QStringLiteral(" DESC") : QString());
    orderTerms_ = terms;
}

void TableReader::setFilter(const QString& expression, const FilterOptions& options)
{
    wholeSql_.clear();
    filter_ = compileFilter(expression, def_, options);
}

void TableReader::setMatchFields(const QStringList& names)
{
    wholeSql_.clear();
    QList<int> numbers;
    for (const QString& name : names)
        numbers << fieldNumber(name);
    matchNumbers_ = numbers;
}

QStringList TableReader::orderSql() const
{
    QStringList order = orderTerms_;
    if (order.isEmpty())
        if (const IndexDef* key = def_.primaryKey())
            for (int n : key->fields)
                order << sql::quoted(def_.fields[n - 1].name);
    // A final `rowid` term makes the order total, so ties always come out the same way in every
    // batch and every run.
    order << QStringLiteral("rowid");
    return order;
}

void TableReader::prepareSql()
{
    if (!wholeSql_.isEmpty())
        return;
    Query query(rowsTable());
    // Adds one condition for each match field. The real values are bound later by
    // `bindConditions`, in this same order and ahead of the filter's bindings.
    for (int number : std::as_const(matchNumbers_))
        query.whereIs(def_.fields[number].name, QVariant());
    if (!filter_.condition.isEmpty())
        query.where(filter_.condition, filter_.bindings);
    query.orderBy(orderSql());
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldDef& f : std::as_const(fields_))
        columns << sql::quoted(f.name);
    columnsSql_ = columns.join(QLatin1Char(','));
    // Built before the limit is set, so the id query returns every matching row.
    idsSql_ = query.select(QStringLiteral("rowid"));
    // One row more than a batch tells a short run from a long one.
    query.limit(int(BatchRows) + 1);
    wholeSql_ = query.select(columnsSql_);
}

void TableReader::bindConditions(sql::Statement& statement, const QVariantList& matchValues) const
{
    int position = 1;
    for (const QVariant& value : matchValues)
        statement.bind(position++, value);
    for (const QVariant& value : filter_.bindings)
        statement.bind(position++, value);
}

void TableReader::start(const QVariantList& matchValues)
{
    // The count must match because values are bound by position against the match fields.
    if (matchValues.size() != matchNumbers_.size())
        throw Error(QStringLiteral("%1 values given for %2 match fields of table %3")
                        .arg(matchValues.size())
                        .arg(matchNumbers_.size())
                        .arg(fileName_));
    beginRun();
    if (readWhole(matchValues))
        return;
    readIds(matchValues);
    loadBatch();
}

void TableReader::startAny(const QVariantList& values)
{
    if (matchNumbers_.size() != 1)
        throw Error(QStringLiteral("Reading the rows of several values needs one match field in table %1")
                        .arg(fileName_));
    beginRun();
    QVariantList wanted;
    for (const QVariant& value : values)
        if (!value.isNull())
            wanted.append(value);
    if (!wanted.isEmpty()) {
        // A statement for a power of two of values, padded with the last, so that a handful of
        // statements serves every count.
        qsizetype places = 1;
        while (places < wanted.size())
            places *= 2;
        Query query(rowsTable());
        query.where(sql::quoted(def_.fields[matchNumbers_[0]].name) + QStringLiteral(" IN (") +
                    QStringList(places, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'));
        if (!filter_.condition.isEmpty())
            query.where(filter_.condition, filter_.bindings);
        query.orderBy(orderSql());
        sql::Statement& select = connection_->cached(query.select(columnsSql_));
        const Running running{select};
        int position = 1;
        for (qsizetype i = 0; i < places; ++i)
            select.bind(position++, wanted[std::min(i, wanted.size() - 1)]);
        for (const QVariant& value : filter_.bindings)
            select.bind(position++, value);
        while (select.step()) {
            QVector<QVariant> row(fields_.size());
            for (int c = 0; c < fields_.size(); ++c)
                row[c] = select.value(c + 1, fields_[c].type);
            batch_.append(std::move(row));
        }
    }
    // `ids_` stays empty here, so once `next` passes the last row, `loadBatch` finds nothing and
    // the run ends.
    count_ = batch_.size();
}

void TableReader::startRows(const QVector<qint64>& rowIds)
{
    beginRun();
    // `count_` includes ids whose rows may no longer exist.
    ids_ = rowIds;
    count_ = ids_.size();
    loadBatch();
}

// A new run of rows starts with nothing of the last one.
void TableReader::beginRun()
{
    // Also needed by `startRows`, which uses `columnsSql_`.
    prepareSql();
    ids_.clear();
    nextId_ = 0;
    batch_.clear();
    batchPos_ = 0;
}

bool TableReader::readWhole(const QVariantList& matchValues)
{
    sql::Statement& select = connection_->cached(wholeSql_);
    const Running running{select};
    bindConditions(select, matchValues);
    while (select.step()) {
        // The 257th row arrived. The partial batch is dropped, and `start` reads the run again by
        // ids.
        if (batch_.size() == BatchRows) {
            batch_.clear();
            return false;
        }
        QVector<QVariant> row(fields_.size());
        for (int c = 0; c < fields_.size(); ++c)
            row[c] = select.value(c + 1, fields_[c].type);
        batch_.append(std::move(row));
    }
    count_ = batch_.size();
    return true;
}

void TableReader::readIds(const QVariantList& matchValues)
{
    sql::Statement& select = connection_->cached(idsSql_);
    {
        const Running running{select};
        bindConditions(select, matchValues);
        while (select.step())
            ids_.append(select.int64(0));
    }
    count_ = ids_.size();
}

void TableReader::next()
{
    if (atEnd())
        return;
    // Once the batch is used up, the next one is fetched; if no ids remain, `batch_` stays empty
    // and `atEnd` holds.
    if (++batchPos_ >= batch_.size())
        loadBatch();
}

void TableReader::loadBatch()
{
    batch_.clear();
    batchPos_ = 0;
    // A batch is fetched with a statement for a power of two of ids, padded with the last id, so that
    // a handful of statements serves every batch size.
    while (batch_.isEmpty() && nextId_ < ids_.size()) {
        const qsizetype count = std::min(BatchRows, ids_.size() - nextId_);
        qsizetype places = 1;
        // Example: for 300 ids, the first batch binds 256 places. The second has 44 ids, bound to
        // 64 places with the last id repeated 20 times.
        while (places < count)
            places *= 2;
        QStringList marks(places, QStringLiteral("?"));
        sql::Statement& select =
            connection_->cached(QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                                    .arg(columnsSql_, rowsTable(), marks.join(QLatin1Char(','))));
        // `IN` returns rows in no set order, so they are keyed by rowid and put back in the order
        // of `ids_`.
        QHash<qint64, QVector<QVariant>> found;
        found.reserve(count);
        {
            const Running running{select};
            for (qsizetype i = 0; i < places; ++i)
                select.bind(int(i + 1), ids_[nextId_ + std::min(i, count - 1)]);
            while (select.step()) {
                QVector<QVariant> row(fields_.size());
                for (int c = 0; c < fields_.size(); ++c)
                    row[c] = select.value(c + 1, fields_[c].type);
                found.insert(select.int64(0), std::move(row));
            }
        }
        for (qsizetype i = 0; i < count; ++i) {
            auto it = found.find(ids_[nextId_ + i]);
            // An id with no row (deleted since the ids were read) is skipped.
            if (it != found.end())
                batch_.append(std::move(*it));
        }
        nextId_ += count;
    }
}

QVariant TableReader::value(int column) const
{
    // Past the end, or with a column outside `fields()`, the result is a null QVariant.
    if (atEnd() || column < 0 || column >= fields_.size())
        return {};
    return batch_[batchPos_][column];
}

} // namespace dw
