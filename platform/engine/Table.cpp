#include "Table.h"

#include "DataSource.h"
#include "Messages.h"
#include "Field.h"
#include "Sqlite.h"
#include "TableFile.h"

#include <QDir>
#include <QFileInfo>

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
    active_->exec(QStringLiteral("DELETE FROM %1").arg(rowsTable()));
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
    insertSql_ =
        QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, columns.join(','), marks.join(','));
    updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(','));
    deleteSql_ = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table);
}

const IndexDef& Table::currentIndex() const
{
    static const IndexDef none;
    return indexPos_ >= 0 ? def_.indexes[indexPos_] : none;
}

QString Table::viewSql(bool firstOnly) const
{
    QStringList conditions;
    if (master_) {
        if (masterValues_.isEmpty()) {
            conditions << QStringLiteral("0");
        } else {
            const IndexDef& index = currentIndex();
            for (int i = 0; i < masterValues_.size() && i < index.fields.size(); ++i)
                conditions << sql::quoted(def_.fields[index.fields[i] - 1].name) + QStringLiteral(" IS ?");
        }
    }
    if (filtered_ && !compiledFilter_.condition.isEmpty())
        conditions << compiledFilter_.condition;

    QStringList order;
    if (indexPos_ >= 0) {
        for (int n : def_.orderFields(def_.indexes[indexPos_]))
            order << sql::quoted(def_.fields[n - 1].name);
    }
    order << QStringLiteral("rowid");

    QString sqlText = QStringLiteral("SELECT rowid FROM %1").arg(rowsTable());
    if (!conditions.isEmpty())
        sqlText += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sqlText += QStringLiteral(" ORDER BY ") + order.join(',');
    if (firstOnly)
        sqlText += QStringLiteral(" LIMIT 1");
    return sqlText;
}

QVariantList Table::viewBindings() const
{
    QVariantList out;
    if (master_ && !masterValues_.isEmpty())
        out << masterValues_.mid(0, currentIndex().fields.size());
    if (filtered_)
        out << compiledFilter_.bindings;
    return out;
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
    sql::Statement& select = active_->cached(viewSql(false));
    const QVariantList bindings = viewBindings();
    for (int i = 0; i < bindings.size(); ++i)
        select.bind(i + 1, bindings[i]);
    QVector<qint64> rows;
    try {
        while (select.step())
            rows.append(select.int64(0));
    } catch (...) {
        select.reset();
        throw;
    }
    select.reset();
    rows_ = std::move(rows);
    rowsStale_ = false;
    const int oldPos = pos_;
    pos_ = currentRowId_ ? int(rows_.indexOf(currentRowId_)) : -1;
    if (pos_ < 0 && !rows_.isEmpty()) {
        pos_ = std::clamp(oldPos, 0, int(rows_.size()) - 1);
        currentRowId_ = rows_[pos_];
    } else if (rows_.isEmpty()) {
        currentRowId_ = 0;
    }
}

void Table::locateFirst()
{
    if (rowsStale_) {
        // Only the first row is needed; the whole view is read when someone walks it.
        sql::Statement& select = active_->cached(viewSql(true));
        const QVariantList bindings = viewBindings();
        for (int i = 0; i < bindings.size(); ++i)
            select.bind(i + 1, bindings[i]);
        currentRowId_ = select.step() ? select.int64(0) : 0;
        select.reset();
        pos_ = currentRowId_ ? 0 : -1;
    } else {
        pos_ = rows_.isEmpty() ? -1 : 0;
        currentRowId_ = rows_.isEmpty() ? 0 : rows_[0];
    }
    bof_ = true;
    eof_ = currentRowId_ == 0;
}

QVector<QVariant> Table::fetchRow(qint64 rowId)
{
    const auto cached = rowCache_.constFind(rowId);
    if (cached != rowCache_.constEnd())
        return *cached;
    QVector<QVariant> values(fields_.size());
    sql::Statement& select = active_->cached(selectSql_);
    select.bind(1, rowId);
    bool found = false;
    try {
        found = select.step();
        if (found)
            for (int i = 0; i < fields_.size(); ++i)
                values[i] = select.value(i, def_.fields[i].type);
    } catch (...) {
        select.reset();
        throw;
    }
    select.reset();
    if (found) {
        if (rowCache_.size() >= RowCacheLimit)
            rowCache_.clear();
        rowCache_.insert(rowId, values);
    }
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
    pos_ = int(rows_.size()) - 1;
    currentRowId_ = pos_ >= 0 ? rows_[pos_] : 0;
    eof_ = true;
    bof_ = rows_.isEmpty();
    setMoved(true);
}

void Table::next()
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    if (pos_ + 1 < rows_.size()) {
        currentRowId_ = rows_[++pos_];
        bof_ = eof_ = false;
        setMoved(true);
    } else {
        eof_ = true;
    }
}

void Table::prior()
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    if (pos_ > 0) {
        currentRowId_ = rows_[--pos_];
        bof_ = eof_ = false;
        setMoved(true);
    } else {
        bof_ = true;
    }
}

void Table::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    ensureRows();
    if (rows_.isEmpty())
        return;
    const int target = pos_ + distance;
    bof_ = target < 0;
    eof_ = target >= rows_.size();
    pos_ = std::clamp(target, 0, int(rows_.size()) - 1);
    currentRowId_ = rows_[pos_];
    setMoved(true);
}

bool Table::isEmpty()
{
    checkActive();
    if (state_ == TableState::Insert)
        return false;
    if (!rowsStale_)
        return rows_.isEmpty();
    sql::Statement& select = active_->cached(viewSql(true));
    const QVariantList bindings = viewBindings();
    for (int i = 0; i < bindings.size(); ++i)
        select.bind(i + 1, bindings[i]);
    const bool any = select.step();
    select.reset();
    return !any;
}

int Table::recNo()
{
    checkActive();
    if (state_ == TableState::Insert)
        return 0;
    ensureRows();
    return pos_ + 1;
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
    QString sqlText = viewSql(true);
    const QString marker = QStringLiteral(" ORDER BY ");
    const int at = int(sqlText.lastIndexOf(marker));
    QStringList tests;
    for (int i = 0; i < values.size(); ++i)
        tests << sql::quoted(def_.fields[index.fields[i] - 1].name) + QStringLiteral(" IS ?");
    const bool hasWhere = sqlText.contains(QStringLiteral(" WHERE "));
    sqlText.insert(at, (hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
                           tests.join(QStringLiteral(" AND ")));
    sql::Statement& select = active_->cached(sqlText);
    QVariantList bindings = viewBindings();
    for (int i = 0; i < values.size(); ++i)
        bindings << fields_[index.fields[i] - 1]->converted(values[i]);
    for (int i = 0; i < bindings.size(); ++i)
        select.bind(i + 1, bindings[i]);
    const qint64 found = select.step() ? select.int64(0) : 0;
    select.reset();
    if (!found)
        return false;
    return gotoRowId(found);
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
    checkBrowseMode();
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
    bof_ = eof_ = rows_.isEmpty();
    setMoved(true);
    notifyDataSet();
}

// ---- changes --------------------------------------------------------------------------------------

void Table::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (isEmpty()) {
        append();
        return;
    }
    if (currentRowId_ == 0)
        ensureRows();
    // Start from the row as stored now: another program may have changed it since it was read.
    rowCache_.remove(currentRowId_);
    bufferRowId_ = -1;
    loadCurrent();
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
    const IndexDef* primary = def_.primaryKey();
    QStringList tests;
    for (int n : primary->fields)
        tests << sql::quoted(def_.fields[n - 1].name) + QStringLiteral(" IS ?");
    sql::Statement& select =
        active_->cached(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid IS NOT ? LIMIT 1")
                            .arg(rowsTable(), tests.join(QStringLiteral(" AND "))));
    int i = 1;
    for (const QVariant& v : key)
        select.bind(i++, v);
    select.bind(i, exceptRowId);
    const bool taken = select.step();
    select.reset();
    return taken;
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
    // The unique index treats empty values as distinct; the engine counts them as equal, so rows with
    // an empty key field are checked by hand inside the same write transaction.
    const bool guard = keyHasEmpty && !active_->inTransaction();
    if (guard)
        active_->exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (keyHasEmpty && keyTaken(key, inserting ? 0 : currentRowId_))
            throw Error(QString::fromLatin1(msg::KeyViolation));
        sql::Statement& write = active_->cached(inserting ? insertSql_ : updateSql_);
        int i = 1;
        for (const QVariant& v : buffer_)
            write.bind(i++, v);
        if (!inserting)
            write.bind(i, currentRowId_);
        write.exec();
        if (inserting)
            currentRowId_ = active_->lastInsertRowId();
        else if (active_->changes() == 0)
            throw Error(QStringLiteral("The record was deleted by another program."));
        if (guard)
            active_->exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (guard)
            active_->exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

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
    writeRow();
    state_ = TableState::Browse;
    modified_ = false;
    invalidate();
    notifyState();
    notifyDataSet();
    setMoved(true);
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
    if (isEmpty())
        throw Error(QString::fromLatin1(msg::EmptyDataset));
    ensureRows();
    sql::Statement& remove = active_->cached(deleteSql_);
    remove.bind(1, currentRowId_);
    remove.exec();
    rowCache_.remove(currentRowId_);
    if (pos_ >= 0 && pos_ < rows_.size())
        rows_.remove(pos_);
    pos_ = std::min(pos_, int(rows_.size()) - 1);
    currentRowId_ = pos_ >= 0 ? rows_[pos_] : 0;
    bufferRowId_ = -1;
    state_ = TableState::Browse;
    modified_ = false;
    bof_ = pos_ <= 0;
    eof_ = rows_.isEmpty();
    notifyState();
    notifyDataSet();
    setMoved(true);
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
