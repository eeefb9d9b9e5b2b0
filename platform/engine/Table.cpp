#include "Table.h"

#include "CascadeScope.h"
#include "DataSource.h"
#include "Field.h"
#include "Messages.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TurnMarker.h"

#include "Query.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>
#include <vector>

namespace dw {

namespace {
constexpr int RowCacheLimit = 512;

QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}
} // namespace

Table::Table(const TableDef& def, QObject* parent) : QObject(parent), def_(def), tableName_(def.name)
{
    for (int i = 0; i < def_.fields.size(); ++i)
        fields_.append(new Field(this, def_.fields[i], i));
    for (int i = 0; i < def_.indexes.size(); ++i)
        if (def_.indexes[i].isPrimary())
            indexPos_ = i;
    buffer_.resize(fields_.size());
}

Table::~Table()
{
    state_ = TableState::Inactive;
}

void Table::setDirectory(const QString& directory)
{
    if (isActive())
        throw Error(QStringLiteral("Cannot change the directory of an open table"));
    directory_ = directory;
}

void Table::setTableName(const QString& name)
{
    if (isActive())
        throw Error(QStringLiteral("Cannot change the name of an open table"));
    tableName_ = name;
}

QString Table::filePath() const
{
    return TableFile::resolve(directory_, tableName_);
}

void Table::setExclusive(bool exclusive)
{
    if (isActive())
        throw Error(QStringLiteral("Cannot change the access mode of an open table"));
    exclusive_ = exclusive;
}

// ---- opening and closing -------------------------------------------------------------------------

void Table::open()
{
    if (isActive())
        return;
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Table does not exist: %1").arg(QDir::toNativeSeparators(path)));
    auto lock = std::make_unique<AccessLock>(directory_, QFileInfo(path).fileName(), exclusive_);
    auto connection = std::make_unique<sql::Connection>(path);
    connection->setTurnMarker(std::make_unique<TurnMarker>(directory_, QFileInfo(path).fileName()));
    TableDef fileDef = TableFile::readDefinition(*connection);
    for (const FieldDef& f : def_.fields) {
        const int at = fileDef.fieldIndex(f.name);
        if (at < 0 || fileDef.fields[at].type != f.type)
            throw Error(QStringLiteral("Field '%1' of table %2 does not match the program's definition; the "
                                       "table's structure is checked when the program version changes.")
                            .arg(f.name, tableName_));
    }
    lock_ = std::move(lock);
    connection_ = std::move(connection);
    if (cacheKib_ > 0)
        connection_->exec(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKib_));
    route(connection_.get(), QStringLiteral("main"));
    state_ = TableState::Browse;
    modified_ = false;
    invalidate();
    if (master_)
        masterValues_ = masterValues();
    locateFirst();
    notifyState();
    notifyDataSet();
}

void Table::setCacheSize(int kib)
{
    cacheKib_ = std::max(kib, 0);
    if (connection_)
        connection_->exec(cacheKib_ > 0 ? QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKib_)
                                        : QStringLiteral("PRAGMA cache_size=-2000"));
}

void Table::close()
{
    if (!isActive())
        return;
    state_ = TableState::Inactive;
    modified_ = false;
    rows_.clear();
    rowCache_.clear();
    rowsStale_ = true;
    currentRowId_ = 0;
    outside_ = false;
    bufferRowId_ = -1;
    bof_ = eof_ = true;
    active_ = nullptr;
    connection_.reset();
    lock_.reset();
    notifyState();
    notifyDataSet();
}

void Table::emptyTable()
{
    checkActive();
    if (isEditing())
        cancel();
    sql::WriteTransaction transaction(*active_);
    active_->cached(keepRowIdMarkSql_).exec();
    active_->exec(QStringLiteral("DELETE FROM %1").arg(rowsTable()));
    transaction.commit();
    invalidate();
    locateFirst();
    notifyDataSet();
}

void Table::checkActive() const
{
    if (!isActive())
        throw Error(QString::fromLatin1(msg::ClosedDataset));
}

void Table::checkEditing() const
{
    if (!isEditing())
        throw Error(QString::fromLatin1(msg::NotEditing));
}

// ---- SQL of the view ------------------------------------------------------------------------------

QString Table::rowsTable() const
{
    return sql::quoted(schema_) + QLatin1Char('.') + QLatin1String(TableFile::RowsTable);
}

void Table::route(sql::Connection* connection, const QString& schema)
{
    active_ = connection;
    schema_ = schema;
    QStringList columns, marks, sets;
    for (const FieldDef& f : def_.fields) {
        columns << sql::quoted(f.name);
        marks << QStringLiteral("?");
        sets << sql::quoted(f.name) + QStringLiteral("=?");
    }
    const QString table = rowsTable();
    selectSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(columns.join(','), table);
    insertSql_ = QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(%3,%4)")
                     .arg(table, columns.join(','), TableFile::newRowIdSql(schema), marks.join(','));
    insertWithIdSql_ = QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(?,%3)")
                           .arg(table, columns.join(','), marks.join(','));
    updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(','));
    deleteSql_ = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table);
    keepRowIdMarkSql_ = TableFile::keepRowIdMarkSql(schema);
    // Built once: a bulk append of rows whose key has an empty field asks this for every row.
    keyTakenSql_.clear();
    if (const IndexDef* primary = def_.primaryKey()) {
        Query query(table);
        for (int n : primary->fields)
            query.whereIs(def_.fields[n - 1].name, QVariant());
        query.where(QStringLiteral("rowid IS NOT ?"), {QVariant()}).limit(1);
        keyTakenSql_ = query.select(QStringLiteral("rowid"));
    }
}

const IndexDef& Table::currentIndex() const
{
    static const IndexDef none;
    return indexPos_ >= 0 ? def_.indexes[indexPos_] : none;
}

Query Table::rowsQuery() const
{
    return Query(rowsTable());
}

void Table::addMasterConditions(Query& query) const
{
    if (!master_)
        return;
    if (masterValues_.isEmpty()) {
        query.where(QStringLiteral("0"));
        return;
    }
    const IndexDef& index = currentIndex();
    for (int i = 0; i < masterValues_.size() && i < index.fields.size(); ++i)
        query.whereIs(def_.fields[index.fields[i] - 1].name, masterValues_[i]);
}

void Table::addViewConditions(Query& query) const
{
    addMasterConditions(query);
    if (filtered_ && !compiledFilter_.condition.isEmpty())
        query.where(compiledFilter_.condition, compiledFilter_.bindings);
    addContainsCondition(query);
}

void Table::addContainsCondition(Query& query) const
{
    if (containsField_ < 0)
        return;
    const QString column = sql::quoted(def_.fields[containsField_].name);
    // SQLite's LIKE ignores the case of A to Z only, which is all a text of plain ASCII needs, and is
    // fast enough for a box that filters on every keystroke; other texts are folded in full.
    bool ascii = true;
    for (const QChar c : containsFolded_)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QString pattern = containsFolded_;
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        query.where(QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column),
                    {QLatin1Char('%') + pattern + QLatin1Char('%')});
    } else {
        query.where(QStringLiteral("%1(%2,?)").arg(QLatin1String(sql::ContainsFoldedFunction), column),
                    {containsFolded_});
    }
}

QList<int> Table::orderFieldNumbers() const
{
    return indexPos_ >= 0 ? def_.orderFields(def_.indexes[indexPos_]) : QList<int>{};
}

QStringList Table::orderTerms(bool descending, bool alongIndex) const
{
    // Row identity breaks ties, so that every query agrees on one order.
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    // A contains condition reads every row whatever the plan: walking the order's index would fetch
    // each row from the table in that order, while sorting the few that pass after a scan of a smaller
    // covering index is many times faster. A unary plus keeps the order (and the column's collation)
    // but keeps the index from being used for it.
    const QString use = containsField_ >= 0 && !alongIndex ? QStringLiteral("+") : QString();
    QStringList terms;
    for (int n : orderFieldNumbers())
        terms << use + sql::quoted(def_.fields[n - 1].name) + direction;
    terms << QStringLiteral("rowid") + direction;
    return terms;
}

namespace {
// Resets a statement however its use ends.
struct Running
{
    sql::Statement& statement;
    ~Running() { statement.reset(); }
};
} // namespace

qint64 Table::firstRowId(const Query& query)
{
    sql::Statement& select = active_->cached(query.select(QStringLiteral("rowid")));
    const Running running{select};
    query.bind(select);
    return select.step() ? select.int64(0) : 0;
}

// ---- the view's rows ------------------------------------------------------------------------------

void Table::invalidate()
{
    rowsStale_ = true;
    rowCache_.clear();
    if (!isEditing())
        bufferRowId_ = -1;
}

void Table::ensureRows()
{
    if (!rowsStale_)
        return;
    QVector<qint64> rows;
    if (containsField_ >= 0) {
        rows = readRowsContaining();
    } else {
        Query query = rowsQuery();
        addViewConditions(query);
        query.orderBy(orderTerms());
        sql::Statement& select = active_->cached(query.select(QStringLiteral("rowid")));
        const Running running{select};
        query.bind(select);
        while (select.step())
            rows.append(select.int64(0));
    }
    rows_ = std::move(rows);
    rowsStale_ = false;
    placeCurrent(pos_);
}

// The view's rows under a contains condition (or those of `within` that meet it, in their order), from
// two plain scans instead of one that sorts: the
// rows that meet the condition (along the smallest index that holds the field, in no particular
// order), and the rows of the view without it in the view's order (along the order's index); the
// second kept where the first has them. Neither scan fetches a row from the table, and nothing is
// sorted but the matching row ids, however many rows match.
QVector<qint64> Table::readRowsContaining(const QVector<qint64>* within)
{
    // Row ids are mostly dense: a map of one byte per id up to the highest tells a match at once;
    // ids spread too far apart are sorted and searched instead.
    constexpr qint64 MapLimit = 16 * 1024 * 1024;
    QVector<qint64> matching;
    qint64 highest = 0, lowest = 0;
    {
        Query query = rowsQuery();
        addContainsCondition(query);
        sql::Statement& select = active_->cached(query.select(QStringLiteral("rowid")));
        const Running running{select};
        query.bind(select);
        while (select.step()) {
            const qint64 id = select.int64(0);
            lowest = matching.isEmpty() ? id : std::min(lowest, id);
            matching.append(id);
            highest = std::max(highest, id);
        }
    }
    QVector<qint64> rows;
    if (matching.isEmpty())
        return rows;
    std::vector<char> map;
    const bool mapped = highest < MapLimit && lowest > 0;
    if (mapped) {
        map.assign(size_t(highest) + 1, 0);
        for (const qint64 id : matching)
            map[size_t(id)] = 1;
    } else {
        std::sort(matching.begin(), matching.end());
    }
    auto matches = [&](qint64 id) {
        if (mapped)
            return id > 0 && id <= highest && map[size_t(id)];
        return std::binary_search(matching.cbegin(), matching.cend(), id);
    };
    rows.reserve(matching.size());
    if (within) {
        for (const qint64 id : *within)
            if (matches(id))
                rows.append(id);
        return rows;
    }
    Query query = rowsQuery();
    addMasterConditions(query);
    if (filtered_ && !compiledFilter_.condition.isEmpty())
        query.where(compiledFilter_.condition, compiledFilter_.bindings);
    query.orderBy(orderTerms(false, true));
    sql::Statement& select = active_->cached(query.select(QStringLiteral("rowid")));
    const Running running{select};
    query.bind(select);
    while (select.step()) {
        const qint64 id = select.int64(0);
        if (matches(id))
            rows.append(id);
    }
    return rows;
}

// Finds the current row's place in freshly read rows; a row that left the view stays current where it
// would stand only while it is a posted row outside the view, otherwise the place nearest the old one
// becomes current.
void Table::placeCurrent(int oldPos)
{
    if (currentRowId_) {
        const int at = int(rows_.indexOf(currentRowId_));
        if (at >= 0) {
            pos_ = at;
            outside_ = false;
            return;
        }
        if (outside_ && !readStored(currentRowId_).isEmpty()) {
            pos_ = placeOf(currentRowId_);
            return;
        }
    }
    outside_ = false;
    if (rows_.isEmpty()) {
        pos_ = -1;
        currentRowId_ = 0;
    } else {
        pos_ = std::clamp(oldPos, 0, int(rows_.size()) - 1);
        currentRowId_ = rows_[pos_];
    }
}

void Table::locateFirst()
{
    outside_ = false;
    if (rowsStale_) {
        // Only the first row is needed; the whole view is read when someone walks it.
        Query query = rowsQuery();
        addViewConditions(query);
        query.orderBy(orderTerms()).limit(1);
        currentRowId_ = firstRowId(query);
        pos_ = currentRowId_ ? 0 : -1;
    } else {
        pos_ = rows_.isEmpty() ? -1 : 0;
        currentRowId_ = rows_.isEmpty() ? 0 : rows_[0];
    }
    bof_ = true;
    eof_ = currentRowId_ == 0;
}

// Whether row `a` comes before row `b` in the view's order, as the database sorts them (its
// collations, empty values first), so that a row placed by this never disagrees with a fresh read.
bool Table::comesBefore(qint64 a, qint64 b)
{
    Query query = rowsQuery();
    query.where(QStringLiteral("rowid IN (?,?)"), {a, b}).orderBy(orderTerms()).limit(1);
    return firstRowId(query) == a;
}

// The place a row takes among the view's rows (leaving out the row at `without`), by binary search.
int Table::placeOf(qint64 rowId, int without)
{
    const int count = int(rows_.size()) - (without >= 0 ? 1 : 0);
    auto at = [&](int i) { return rows_[without >= 0 && i >= without ? i + 1 : i]; };
    int low = 0, high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (comesBefore(at(middle), rowId))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool Table::belongsToView(qint64 rowId)
{
    Query query = rowsQuery();
    query.where(QStringLiteral("rowid=?"), {rowId});
    addViewConditions(query);
    return firstRowId(query) != 0;
}

void Table::emitRowChange(const RowChange& change, const std::function<void()>& apply)
{
    const bool tell = !disabled_;
    if (tell)
        emit rowAboutToChange(change);
    apply();
    if (tell)
        emit rowChanged(change);
}

// Puts a just written row where the view's order and conditions want it and tells the views; the row
// stays current even when the view leaves it out.
void Table::placePosted(qint64 rowId, bool inserted)
{
    rowCache_.remove(rowId);
    if (rowsStale_) {
        state_ = TableState::Browse;
        currentRowId_ = rowId;
        outside_ = true; // found, or placed, when the rows are read
        bof_ = eof_ = false;
        notifyDataSet();
        return;
    }
    int from = -1;
    if (!inserted && !outside_)
        from = pos_ >= 0 && pos_ < rows_.size() && rows_[pos_] == rowId ? pos_ : int(rows_.indexOf(rowId));
    const bool belongs = belongsToView(rowId);
    // Most edits leave the row where it was: two neighbours tell, without a search.
    const int last = int(rows_.size()) - 1;
    const bool stays = from >= 0 && (from == 0 || comesBefore(rows_[from - 1], rowId)) &&
                       (from == last || comesBefore(rowId, rows_[from + 1]));
    const int to = stays ? from : placeOf(rowId, from);

    RowChange change;
    change.fromNewRow = inserted;
    change.from = from;
    change.to = belongs ? to : -1;
    if (belongs)
        change.kind = from < 0 ? RowChange::Inserted : (from == to ? RowChange::Updated : RowChange::Moved);
    else
        change.kind = RowChange::Removed;
    auto apply = [&] {
        if (!(belongs && from == to)) {
            if (from >= 0)
                rows_.remove(from);
            if (belongs)
                rows_.insert(to, rowId);
        }
        state_ = TableState::Browse;
        currentRowId_ = rowId;
        pos_ = to;
        outside_ = !belongs;
        bof_ = eof_ = false;
    };
    if (from < 0 && !belongs && !inserted)
        apply(); // neither in the view before nor now: no view sees a change
    else
        emitRowChange(change, apply);
}

QVector<QVariant> Table::fetchRow(qint64 rowId)
{
    const auto cached = rowCache_.constFind(rowId);
    if (cached != rowCache_.constEnd())
        return *cached;
    QVector<QVariant> values = readStored(rowId);
    if (values.isEmpty())
        return QVector<QVariant>(fields_.size());
    if (rowCache_.size() >= RowCacheLimit)
        rowCache_.clear();
    rowCache_.insert(rowId, values);
    return values;
}

// The row as stored now, bypassing the cache; empty when there is no such row.
QVector<QVariant> Table::readStored(qint64 rowId)
{
    sql::Statement& select = active_->cached(selectSql_);
    const Running running{select};
    select.bind(1, rowId);
    if (!select.step())
        return {};
    QVector<QVariant> values(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        values[i] = select.value(i, def_.fields[i].type);
    return values;
}

void Table::loadCurrent()
{
    if (isEditing() || bufferRowId_ == currentRowId_)
        return;
    if (currentRowId_ == 0)
        buffer_ = QVector<QVariant>(fields_.size());
    else
        buffer_ = fetchRow(currentRowId_);
    bufferRowId_ = currentRowId_;
}

QVariant Table::currentValue(int field)
{
    if (!isActive())
        return {};
    loadCurrent();
    return buffer_.value(field);
}

void Table::setCurrentValue(int field, const QVariant& value)
{
    checkActive();
    checkEditing();
    buffer_[field] = value;
    modified_ = true;
    if (!disabled_)
        emit fieldChanged(fields_[field]);
}

// ---- cursor ---------------------------------------------------------------------------------------

void Table::setMoved(bool movedRow)
{
    if (movedRow && !disabled_)
        emit recordMoved();
}

void Table::first()
{
    checkActive();
    checkBrowseMode();
    locateFirst();
    setMoved(true);
}

void Table::last()
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    outside_ = false;
    pos_ = int(rows_.size()) - 1;
    currentRowId_ = pos_ >= 0 ? rows_[pos_] : 0;
    eof_ = true;
    bof_ = rows_.isEmpty();
    setMoved(true);
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

void Table::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    if (rows_.isEmpty())
        return;
    // A current row outside the view stands between pos_ - 1 and pos_.
    const int target = outside_ ? (distance > 0 ? pos_ + distance - 1 : pos_ + distance) : pos_ + distance;
    const int count = int(rows_.size());
    if (!outside_ && distance > 0 && pos_ + 1 >= count) {
        eof_ = true;
        return;
    }
    if (!outside_ && distance < 0 && pos_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = target < 0;
    eof_ = target >= count;
    pos_ = std::clamp(target, 0, count - 1);
    currentRowId_ = rows_[pos_];
    outside_ = false;
    setMoved(true);
}

bool Table::isEmpty()
{
    checkActive();
    if (state_ == TableState::Insert)
        return false;
    if (!rowsStale_)
        return rows_.isEmpty();
    Query query = rowsQuery();
    addViewConditions(query);
    query.limit(1);
    return firstRowId(query) == 0;
}

int Table::recNo()
{
    checkActive();
    if (state_ == TableState::Insert)
        return 0;
    ensureRows();
    return outside_ ? 0 : pos_ + 1;
}

void Table::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    if (rows_.isEmpty())
        return;
    pos_ = std::clamp(recNo - 1, 0, int(rows_.size()) - 1);
    currentRowId_ = rows_[pos_];
    outside_ = false;
    bof_ = eof_ = false;
    setMoved(true);
}

int Table::recordCount()
{
    checkActive();
    ensureRows();
    return int(rows_.size());
}

bool Table::gotoRowId(qint64 rowId)
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    const int at = int(rows_.indexOf(rowId));
    if (at < 0)
        return false;
    pos_ = at;
    currentRowId_ = rowId;
    outside_ = false;
    bof_ = eof_ = false;
    setMoved(true);
    return true;
}

qint64 Table::rowIdAt(int row)
{
    checkActive();
    ensureRows();
    return row >= 0 && row < rows_.size() ? rows_[row] : 0;
}

QVariant Table::valueAt(int row, int field)
{
    checkActive();
    ensureRows();
    if (row < 0 || row >= rows_.size())
        return {};
    if (state_ == TableState::Edit && rows_[row] == currentRowId_)
        return buffer_.value(field);
    return fetchRow(rows_[row]).value(field);
}

bool Table::findKey(const QVariantList& values)
{
    checkActive();
    checkBrowseMode();
    const IndexDef& index = currentIndex();
    if (values.isEmpty() || values.size() > index.fields.size())
        throw Error(QStringLiteral("The key search on %1 needs 1 to %2 values")
                        .arg(tableName_)
                        .arg(index.fields.size()));
    Query query = rowsQuery();
    addViewConditions(query);
    for (int i = 0; i < values.size(); ++i) {
        const int at = index.fields[i] - 1;
        query.whereIs(def_.fields[at].name, fields_[at]->converted(values[i]));
    }
    query.orderBy(orderTerms()).limit(1);
    const qint64 found = firstRowId(query);
    return found && gotoRowId(found);
}

bool Table::locate(const QString& fieldName, const QVariant& value)
{
    checkActive();
    checkBrowseMode();
    const Field* field = fieldByName(fieldName);
    Query query = rowsQuery();
    addViewConditions(query);
    query.whereIs(field->fieldName(), field->converted(value));
    query.orderBy(orderTerms()).limit(1);
    const qint64 found = firstRowId(query);
    return found && gotoRowId(found);
}

QVariantList Table::distinctValues(const QString& fieldName, RowScope scope)
{
    checkActive();
    const Field* field = fieldByName(fieldName);
    const QString column = sql::quoted(field->fieldName());
    auto addViewConditions = [this, scope](Query& query) {
        if (scope == RowScope::View)
            this->addViewConditions(query);
    };

    // The distinct values first (an index on the field serves this without touching the rows) ...
    QVariantList values;
    {
        Query query = rowsQuery();
        addViewConditions(query);
        sql::Statement& select = active_->cached(query.select(QStringLiteral("DISTINCT ") + column));
        const Running running{select};
        query.bind(select);
        while (select.step())
            values << select.value(0, field->type());
    }
    // ... then the first row of each in the view's order (an index that begins with the field and goes
    // on in that order finds it at once), which also gives the first spelling where the field's
    // collation ignores case ...
    QStringList firstRows;
    QHash<qint64, QVariant> spelling;
    for (const QVariant& value : values) {
        Query query = rowsQuery();
        addViewConditions(query);
        query.whereIs(field->fieldName(), value).orderBy(orderTerms(false, true)).limit(1);
        sql::Statement& select = active_->cached(query.select(QStringLiteral("rowid, ") + column));
        const Running running{select};
        query.bind(select);
        if (select.step()) {
            firstRows << QString::number(select.int64(0));
            spelling.insert(select.int64(0), select.value(1, field->type()));
        }
    }
    // ... and those rows put in the view's order.
    Query query = rowsQuery();
    query.where(QStringLiteral("rowid IN (SELECT value FROM json_each(?))"),
                {QLatin1Char('[') + firstRows.join(QLatin1Char(',')) + QLatin1Char(']')});
    query.orderBy(orderTerms(false, true));
    sql::Statement& select = active_->cached(query.select(QStringLiteral("rowid")));
    const Running running{select};
    query.bind(select);
    QVariantList out;
    while (select.step())
        out << spelling.value(select.int64(0));
    return out;
}

QVariant Table::valueBefore(const Field* field)
{
    checkActive();
    if (!field || state_ == TableState::Insert || currentRowId_ == 0)
        return {};
    const QVector<QVariant> row = readStored(currentRowId_);
    if (row.isEmpty())
        return {};
    // The order's fields that the master link does not already fix.
    QList<int> order = orderFieldNumbers();
    if (master_)
        order = order.mid(std::min(int(masterValues_.size()), int(currentIndex().fields.size())));

    // "Comes before" as ORDER BY sorts, empty values first, built from the last field back.
    QString before = QStringLiteral("rowid < ?");
    QVariantList values{currentRowId_};
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        const QString column = sql::quoted(def_.fields[order[i] - 1].name);
        const QVariant& value = row[order[i] - 1];
        if (value.isNull()) {
            before = QStringLiteral("%1 IS NULL AND (%2)").arg(column, before);
        } else {
            before = QStringLiteral("%1 IS NULL OR %1 < ? OR (%1 = ? AND (%2))").arg(column, before);
            values = QVariantList{value, value} + values;
        }
    }
    const QString fetch = sql::quoted(field->fieldName());
    auto lookUp = [&](const std::function<void(Query&)>& narrow) -> std::optional<QVariant> {
        Query query = rowsQuery();
        addMasterConditions(query);
        query.where(before, values);
        narrow(query);
        query.orderBy(orderTerms(true, true)).limit(1);
        sql::Statement& select = active_->cached(query.select(fetch));
        const Running running{select};
        query.bind(select);
        if (!select.step())
            return std::nullopt;
        return select.value(0, field->type());
    };
    if (order.isEmpty() || row[order[0] - 1].isNull())
        return lookUp([](Query&) {}).value_or(QVariant());
    // A range on the leading field lets the index find the neighbour without a scan; the rows whose
    // leading field is empty come before all others and are looked at only when no other row is before.
    const QString lead = sql::quoted(def_.fields[order[0] - 1].name);
    const QVariant leadValue = row[order[0] - 1];
    if (auto found = lookUp([&](Query& q) { q.where(lead + QStringLiteral(" <= ?"), {leadValue}); }))
        return *found;
    return lookUp([&](Query& q) { q.where(lead + QStringLiteral(" IS NULL")); }).value_or(QVariant());
}

// ---- order, master link, filter -------------------------------------------------------------------

void Table::setIndexFieldNames(const QString& names)
{
    const QStringList wanted = splitNames(names);
    int chosen = -1;
    if (wanted.isEmpty()) {
        for (int i = 0; i < def_.indexes.size(); ++i)
            if (def_.indexes[i].isPrimary())
                chosen = i;
    } else {
        auto begins = [&](const IndexDef& index) {
            if (index.fields.size() < wanted.size())
                return false;
            for (int i = 0; i < wanted.size(); ++i)
                if (def_.fields[index.fields[i] - 1].name.compare(wanted[i], Qt::CaseInsensitive) != 0)
                    return false;
            return true;
        };
        // The key first, then the secondary indexes in their defined order.
        for (int i = 0; i < def_.indexes.size() && chosen < 0; ++i)
            if (def_.indexes[i].isPrimary() && begins(def_.indexes[i]))
                chosen = i;
        for (int i = 0; i < def_.indexes.size() && chosen < 0; ++i)
            if (!def_.indexes[i].isPrimary() && begins(def_.indexes[i]))
                chosen = i;
        if (chosen < 0)
            throw Error(QStringLiteral("No index for fields '%1' in table %2.").arg(names, tableName_));
    }
    if (isActive())
        checkBrowseMode();
    indexPos_ = chosen;
    indexFieldNames_ = names;
    if (isActive()) {
        invalidate();
        notifyDataSet();
    }
}

void Table::setIndexName(const QString& name)
{
    for (const IndexDef& index : def_.indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
            QStringList names;
            for (int n : index.fields)
                names << def_.fields[n - 1].name;
            if (index.isPrimary()) {
                setIndexFieldNames(QString());
            } else {
                // Names that begin the key would pick the key; choose this index directly.
                if (isActive())
                    checkBrowseMode();
                indexPos_ = int(&index - def_.indexes.constData());
                indexFieldNames_ = names.join(';');
                if (isActive()) {
                    invalidate();
                    notifyDataSet();
                }
            }
            return;
        }
    throw Error(QStringLiteral("Index '%1' not found in table %2.").arg(name, tableName_));
}

void Table::setMasterSource(DataSource* master, const QString& masterFields)
{
    if (master_)
        disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    masterFields_ = splitNames(masterFields);
    if (master_) {
        connect(master_, &DataSource::recordMoved, this, &Table::onMasterChanged);
        connect(master_, &DataSource::dataSetChanged, this, &Table::onMasterChanged);
        connect(master_, &DataSource::stateChanged, this, &Table::onMasterChanged);
        connect(master_, &DataSource::fieldChanged, this, [this](Field* f) {
            for (const QString& name : masterFields_)
                if (f && f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                    return onMasterChanged();
        });
    }
    masterValues_.clear();
    if (isActive()) {
        masterValues_ = masterValues();
        invalidate();
        locateFirst();
        setMoved(true);
        notifyDataSet();
    }
}

DataSource* Table::masterSource() const
{
    return master_;
}

QVariantList Table::masterValues() const
{
    Table* master = master_ ? master_->dataSet() : nullptr;
    if (!master || !master->isActive())
        return {};
    if (master->state_ != TableState::Insert && master->currentRowId_ == 0)
        return {};
    QVariantList values;
    for (const QString& name : masterFields_) {
        QVariant v = master->fieldByName(name)->value();
        values << v;
    }
    return values;
}

void Table::onMasterChanged()
{
    if (!isActive())
        return;
    const QVariantList values = masterValues();
    if (values == masterValues_ && values.size() == masterValues_.size())
        return;
    const Table* master = master_ ? master_->dataSet() : nullptr;
    if (master && master->cancelling_ && state_ == TableState::Insert) {
        // A new detail row started under a master row that is being abandoned (a new master, or a
        // changed key put back) would be stored under a key no master row has: it goes with it.
        cancel();
    } else {
        checkBrowseMode();
    }
    masterValues_ = values;
    invalidate();
    locateFirst();
    setMoved(true);
    notifyDataSet();
}

void Table::setFilter(const QString& expression)
{
    CompiledFilter compiled = compileFilter(expression, def_, filterOptions_);
    filterText_ = expression;
    compiledFilter_ = std::move(compiled);
    if (isActive() && filtered_) {
        checkBrowseMode();
        invalidate();
        locateFirst();
        setMoved(true);
        notifyDataSet();
    }
}

void Table::setContainsFilter(const QString& fieldName, const QString& text)
{
    int field = -1;
    if (!text.isEmpty()) {
        const Field* f = fieldByName(fieldName);
        if (f->type() != FieldType::Alpha && f->type() != FieldType::Memo)
            throw Error(QStringLiteral("Field '%1' of table %2 holds no text to search")
                            .arg(f->fieldName(), tableName_));
        field = f->index();
    }
    if (field == containsField_ && text == containsText_)
        return;
    if (isActive())
        checkBrowseMode();
    const QString folded = field >= 0 ? text.toCaseFolded() : QString();
    auto ascii = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 128; });
    };
    // Typing on narrows the view: a row that holds the longer text holds the shorter one too, so the
    // rows in view now are the only ones to look at, in the order they stand.
    const bool narrowing = isActive() && !rowsStale_ && !outside_ && field >= 0 && field == containsField_ &&
                           folded.contains(containsFolded_) && ascii(folded) == ascii(containsFolded_);
    containsField_ = field;
    containsText_ = field >= 0 ? text : QString();
    containsFolded_ = folded;
    if (isActive()) {
        // The views read every row of the new view at once, so the rows are read in one go rather
        // than looking for the first row on its own beforehand.
        if (narrowing) {
            QVector<qint64> rows = readRowsContaining(&rows_);
            rows_ = std::move(rows);
            placeCurrent(pos_);
        } else {
            invalidate();
            ensureRows();
        }
        locateFirst();
        setMoved(true);
        notifyDataSet();
    }
}

int Table::setFieldInView(const QString& fieldName, const QVariant& value, const QString& onlyWhere)
{
    checkActive();
    checkBrowseMode();
    const Field* field = fieldByName(fieldName);
    const int number = field->index() + 1;
    const IndexDef* primary = def_.primaryKey();
    bool heldOn = primary && primary->fields.contains(number);
    for (const Cascade& cascade : cascades_)
        for (const QString& name : cascade.masterFields)
            heldOn = heldOn || name.compare(field->fieldName(), Qt::CaseInsensitive) == 0;
    if (heldOn)
        throw Error(QStringLiteral("Field '%1' of table %2 is a key and cannot be set in every row at once")
                        .arg(field->fieldName(), tableName_));
    const QVariant stored = field->converted(value);
    if (field->isRequired() && stored.isNull())
        throw Error(QString::fromLatin1(msg::RequiredField).arg(field->displayLabel()));

    Query query = rowsQuery();
    addViewConditions(query);
    if (!onlyWhere.trimmed().isEmpty()) {
        const CompiledFilter only = compileFilter(onlyWhere, def_, filterOptions_);
        query.where(only.condition, only.bindings);
    }
    query.where(QStringLiteral("%1 IS NOT ?").arg(sql::quoted(field->fieldName())), {stored});
    int changed = 0;
    {
        sql::WriteTransaction transaction(*active_);
        sql::Statement& update = active_->cached(query.update({field->fieldName()}));
        const Running running{update};
        update.bind(1, stored);
        query.bind(update, 2);
        update.exec();
        changed = active_->changes();
        transaction.commit();
    }
    // The field may take part in the view's conditions: the view is read again when next needed, and
    // the current row stays current wherever it is.
    invalidate();
    ensureRows();
    bof_ = eof_ = rows_.isEmpty() && !outside_;
    notifyDataSet();
    setMoved(true);
    return changed;
}

void Table::setFiltered(bool on)
{
    if (filtered_ == on)
        return;
    if (isActive())
        checkBrowseMode();
    filtered_ = on;
    if (isActive()) {
        invalidate();
        locateFirst();
        setMoved(true);
        notifyDataSet();
    }
}

void Table::setFilterOptions(const FilterOptions& options)
{
    filterOptions_ = options;
    setFilter(filterText_);
}

void Table::refresh()
{
    checkActive();
    checkBrowseMode();
    invalidate();
    ensureRows();
    bof_ = eof_ = rows_.isEmpty() && !outside_;
    setMoved(true);
    notifyDataSet();
}

// ---- changes --------------------------------------------------------------------------------------

void Table::edit()
{
    checkActive();
    if (isEditing())
        return;
    // A posted row that the view leaves out is still the current row, and that row is edited.
    if (!outside_ && isEmpty()) {
        append();
        return;
    }
    if (currentRowId_ == 0)
        ensureRows();
    // Start from the row as stored now: another program may have changed it since it was read.
    rowCache_.remove(currentRowId_);
    bufferRowId_ = -1;
    loadCurrent();
    editOriginal_ = buffer_;
    state_ = TableState::Edit;
    modified_ = false;
    notifyState();
}

void Table::append()
{
    beginNewRow();
}

void Table::insert()
{
    beginNewRow();
}

void Table::beginNewRow()
{
    checkActive();
    checkBrowseMode();
    buffer_ = QVector<QVariant>(fields_.size());
    bufferRowId_ = -1;
    if (master_ && !masterValues_.isEmpty()) {
        const IndexDef& index = currentIndex();
        for (int i = 0; i < masterValues_.size() && i < index.fields.size(); ++i) {
            const int at = index.fields[i] - 1;
            buffer_[at] = fields_[at]->converted(masterValues_[i]);
        }
    }
    state_ = TableState::Insert;
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        state_ = TableState::Browse;
        modified_ = false;
        bufferRowId_ = -1;
        notifyState();
        throw;
    }
    modified_ = false;
    notifyState();
    setMoved(true);
}

bool Table::keyTaken(const QVariantList& key, qint64 exceptRowId)
{
    sql::Statement& select = active_->cached(keyTakenSql_);
    const Running running{select};
    int at = 1;
    for (const QVariant& value : key)
        select.bind(at++, value);
    select.bind(at, exceptRowId);
    return select.step() && select.int64(0) != 0;
}

void Table::writeRow()
{
    const IndexDef* primary = def_.primaryKey();
    QVariantList key;
    bool keyHasEmpty = false;
    if (primary)
        for (int n : primary->fields) {
            key << buffer_[n - 1];
            keyHasEmpty = keyHasEmpty || buffer_[n - 1].isNull();
        }
    const bool inserting = state_ == TableState::Insert;
    sql::WriteTransaction transaction(*active_);
    if (!inserting)
        checkUnchanged(editOriginal_);
    // The unique index treats empty values as distinct; the engine counts them as equal, so rows with
    // an empty key field are checked by hand inside the same write transaction.
    if (keyHasEmpty && keyTaken(key, inserting ? 0 : currentRowId_))
        throw Error(QString::fromLatin1(msg::KeyViolation));
    // Inside a transaction scope nobody else writes the file, so after the first new row the next id
    // is known without looking.
    const bool idKnown = inserting && scopeNextRowId_ > 0;
    sql::Statement& write =
        active_->cached(inserting ? (idKnown ? insertWithIdSql_ : insertSql_) : updateSql_);
    int i = 1;
    if (idKnown)
        write.bind(i++, scopeNextRowId_);
    for (const QVariant& v : buffer_)
        write.bind(i++, v);
    if (!inserting)
        write.bind(i, currentRowId_);
    write.exec();
    if (inserting) {
        currentRowId_ = active_->lastInsertRowId();
        if (inScope_)
            scopeNextRowId_ = currentRowId_ + 1;
    }
    transaction.commit();
}

// A change applies only to the row as this table read it: another program may have changed or
// deleted it since (and row ids are never handed out again, so the id cannot name another row).
// Called inside the write transaction, so that nobody changes the row between this look and the write.
void Table::checkUnchanged(const QVector<QVariant>& asRead)
{
    const QVector<QVariant> stored = readStored(currentRowId_);
    if (stored.isEmpty())
        throw Error(QString::fromLatin1(msg::RecordDeleted));
    if (stored != asRead)
        throw Error(QString::fromLatin1(msg::RecordChanged));
}

// The current row's values as this table last showed them.
QVector<QVariant> Table::rowAsRead()
{
    if (state_ == TableState::Edit)
        return editOriginal_;
    if (bufferRowId_ == currentRowId_)
        return buffer_;
    return fetchRow(currentRowId_);
}

// ---- cascades to detail tables -------------------------------------------------------------------

void Table::addCascade(Table* detail, const QString& masterFields, const QString& detailFields)
{
    const QStringList from = splitNames(masterFields), to = splitNames(detailFields);
    if (!detail || from.isEmpty() || from.size() != to.size())
        throw Error(QStringLiteral("A cascade from %1 needs a detail table and field pairs").arg(tableName_));
    for (const QString& name : from)
        fieldByName(name);
    for (const QString& name : to)
        detail->fieldByName(name);
    cascades_ << Cascade{detail, from, to};
}

QVariantList Table::keyOf(const QVector<QVariant>& row, const QStringList& fieldNames) const
{
    QVariantList out;
    for (const QString& name : fieldNames)
        out << row.value(fieldByName(name)->index());
    return out;
}

// Writes the row being edited; when it changes values that detail rows hang on, those rows follow in
// the same transaction, and a failure there leaves the master row unchanged too.
void Table::writePosted()
{
    bool carries = false;
    if (state_ == TableState::Edit)
        for (const Cascade& cascade : cascades_)
            carries =
                carries || keyOf(buffer_, cascade.masterFields) != keyOf(editOriginal_, cascade.masterFields);
    if (!carries) {
        writeRow();
        return;
    }
    CascadeScope scope(*this);
    const QVector<QVariant> stored = readStored(currentRowId_);
    writeRow();
    if (!stored.isEmpty())
        scope.apply(stored, &buffer_);
    scope.commit();
}

// Deletes the current row, and with it the detail rows that hang on it.
void Table::removeStored()
{
    const QVector<QVariant> asRead = rowAsRead();
    std::optional<CascadeScope> scope;
    if (!cascades_.isEmpty())
        scope.emplace(*this);
    sql::WriteTransaction transaction(*active_);
    checkUnchanged(asRead);
    active_->cached(keepRowIdMarkSql_).exec();
    sql::Statement& remove = active_->cached(deleteSql_);
    remove.bind(1, currentRowId_);
    remove.exec();
    if (scope) {
        scope->apply(asRead, nullptr);
        scope->commit();
    }
    transaction.commit();
}

void Table::resyncDetails()
{
    const QList<QPointer<Table>> details = std::exchange(detailsToResync_, {});
    for (const QPointer<Table>& detail : details)
        if (detail)
            detail->resync();
}

// Reads the rows again after another table changed them underneath this one.
void Table::resync()
{
    if (!isActive())
        return;
    if (master_)
        masterValues_ = masterValues();
    invalidate();
    ensureRows();
    bof_ = eof_ = rows_.isEmpty() && !outside_;
    notifyDataSet();
    setMoved(true);
}

// ---- posting and deleting -------------------------------------------------------------------------

void Table::post()
{
    checkActive();
    checkEditing();
    emit updateRecordRequested();
    if (beforePost)
        beforePost(*this);
    for (Field* f : fields_)
        if (f->isRequired() && buffer_[f->index()].isNull())
            throw Error(QString::fromLatin1(msg::RequiredField).arg(f->displayLabel()));
    const bool inserted = state_ == TableState::Insert;
    try {
        writePosted();
    } catch (...) {
        detailsToResync_.clear();
        throw;
    }
    modified_ = false;
    bufferRowId_ = -1;
    placePosted(currentRowId_, inserted);
    notifyState();
    setMoved(true);
    resyncDetails();
    if (afterPost)
        afterPost(*this);
}

void Table::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    state_ = TableState::Browse;
    modified_ = false;
    bufferRowId_ = -1;
    const QScopedValueRollback<bool> telling(cancelling_, true);
    notifyState();
    notifyDataSet();
}

void Table::deleteRecord()
{
    checkActive();
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    if (!outside_ && isEmpty())
        throw Error(QString::fromLatin1(msg::EmptyDataset));
    ensureRows();
    try {
        removeStored();
    } catch (...) {
        detailsToResync_.clear();
        throw;
    }
    const qint64 removed = currentRowId_;
    rowCache_.remove(removed);
    bufferRowId_ = -1;
    state_ = TableState::Browse;
    modified_ = false;
    const int from = !outside_ && pos_ >= 0 && pos_ < rows_.size() && rows_[pos_] == removed ? pos_ : -1;
    const int place = pos_;
    auto apply = [&] {
        if (from >= 0)
            rows_.remove(from);
        outside_ = false;
        pos_ = std::min(place, int(rows_.size()) - 1);
        currentRowId_ = pos_ >= 0 ? rows_[pos_] : 0;
    };
    if (from >= 0) {
        RowChange change;
        change.kind = RowChange::Removed;
        change.from = from;
        emitRowChange(change, apply);
    } else {
        apply();
    }
    bof_ = pos_ <= 0;
    eof_ = rows_.isEmpty();
    notifyState();
    setMoved(true);
    resyncDetails();
}

void Table::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    emit updateRecordRequested();
    if (modified_)
        post();
    else
        cancel();
}

// ---- notifications --------------------------------------------------------------------------------

void Table::disableControls()
{
    ++disabled_;
}

void Table::enableControls()
{
    if (disabled_ > 0 && --disabled_ == 0) {
        emit stateChanged();
        emit dataSetChanged();
        emit recordMoved();
    }
}

void Table::notifyState()
{
    if (!disabled_)
        emit stateChanged();
}

void Table::notifyDataSet()
{
    if (!disabled_)
        emit dataSetChanged();
}

Field* Table::findField(const QString& name) const
{
    for (Field* f : fields_)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

void Table::setDisplayOrder(const QStringList& fieldNames)
{
    QVector<Field*> order;
    for (const QString& name : fieldNames)
        order << fieldByName(name);
    for (Field* f : fields_)
        if (!order.contains(f))
            order << f;
    displayOrder_ = order;
}

QVector<Field*> Table::displayFields() const
{
    return displayOrder_.isEmpty() ? fields_ : displayOrder_;
}

Field* Table::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw Error(QStringLiteral("Field '%1' not found in table %2").arg(name, tableName_));
    return f;
}

} // namespace dw
