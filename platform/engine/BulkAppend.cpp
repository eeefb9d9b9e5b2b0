#include "BulkAppend.h"

#include "Field.h"
#include "Messages.h"
#include "Sqlite.h"
#include "Table.h"
#include "TableFile.h"

namespace dw {

BulkAppend::BulkAppend(Table& table) : table_(table), connection_(table.active_)
{
    if (!table_.isActive())
        throw Error(QString::fromLatin1(msg::ClosedDataset));
    if (!table_.inScope_)
        throw Error(QStringLiteral("Rows of %1 can be appended in bulk only inside a transaction")
                        .arg(table_.tableName()));
    QStringList columns, marks;
    for (int i = 0; i < table_.def_.fields.size(); ++i) {
        columns << sql::quoted(table_.def_.fields[i].name);
        marks << QStringLiteral("?%1").arg(i + 2);
    }
    const QString rows = table_.rowsTable();
    insert_ = std::make_unique<sql::Statement>(connection_->handle(),
                                               QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(?1,%3)")
                                                   .arg(rows, columns.join(','), marks.join(',')));
    // The unique index counts empty values as distinct where the engine counts them as equal: such a
    // key is looked for before the row is written, as a post does.
    if (const IndexDef* primary = table_.def_.primaryKey()) {
        for (int n : primary->fields)
            keyFields_ << n - 1;
        keyTaken_ = std::make_unique<sql::Statement>(connection_->handle(), table_.keyTakenSql_);
        leadTaken_ = std::make_unique<sql::Statement>(
            connection_->handle(),
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS ? LIMIT 1").arg(rows, columns[keyFields_.first()]));
    }
    row_.resize(table_.fieldCount());
    utf8_.resize(table_.fieldCount());
    asGiven_.fill(0, table_.fieldCount());
    isKey_.fill(0, table_.fieldCount());
    for (int n : keyFields_)
        isKey_[n] = 1;
}

BulkAppend::~BulkAppend()
{
    if (appended_ && table_.isActive()) {
        table_.invalidate();
        table_.notifyDataSet();
    }
}

void BulkAppend::checkField(const Field* field) const
{
    if (!field || field->index() >= row_.size() || table_.field(field->index()) != field)
        throw Error(QStringLiteral("The field is not one of table %1").arg(table_.tableName()));
}

void BulkAppend::setValue(const Field* field, const QVariant& value)
{
    checkField(field);
    row_[field->index()] = field->converted(value);
    asGiven_[field->index()] = 0;
}

namespace {

// The length in UTF-16 code units, as QString counts it, of well-formed UTF-8.
qsizetype utf16Length(const QByteArray& utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1; // a four-byte sequence is a surrogate pair
    }
    return units;
}

} // namespace

void BulkAppend::setText(const Field* field, const QByteArray& utf8)
{
    checkField(field);
    const int i = field->index();
    if (utf8.isEmpty()) {
        setValue(field, QVariant());
        return;
    }
    // Where the field would do more than store the text (cut it, read a number or a date from it, or
    // compare it as a key), it takes the text the way setValue does.
    const FieldType type = field->type();
    const bool asItStands =
        !isKey_[i] &&
        (type == FieldType::Memo || type == FieldType::Blob ||
         (type == FieldType::Alpha && (utf8.size() <= field->size() || utf16Length(utf8) <= field->size())));
    if (!asItStands) {
        setValue(field, QString::fromUtf8(utf8));
        return;
    }
    utf8_[i] = utf8;
    asGiven_[i] = 1;
    row_[i] = QVariant(); // the value is in utf8_
}

qint64 BulkAppend::post()
{
    struct Clear
    {
        QVector<QVariant>& values;
        QVector<char>& asGiven;
        ~Clear()
        {
            for (QVariant& value : values)
                value = QVariant();
            asGiven.fill(0);
        }
    } clear{row_, asGiven_};
    const QVector<QVariant>& row = row_;
    if (!table_.isActive())
        throw Error(QString::fromLatin1(msg::ClosedDataset));
    if (!table_.inScope_ || table_.active_ != connection_)
        throw Error(
            QStringLiteral("The transaction of the bulk append to %1 has ended").arg(table_.tableName()));
    for (Field* f : table_.fields())
        if (f->isRequired() && row[f->index()].isNull() && !asGiven_[f->index()])
            throw Error(QString::fromLatin1(msg::RequiredField).arg(f->displayLabel()));

    // The scope holds the file's write lock, so after its first new row the next id is known; the
    // first one goes on from the highest id the file ever handed out (rows deleted since included).
    qint64 id = table_.scopeNextRowId_;
    if (id <= 0) {
        sql::Statement next(connection_->handle(),
                            QStringLiteral("SELECT %1").arg(TableFile::newRowIdSql(table_.schema_)));
        next.step();
        id = next.int64(0);
    }
    bool keyHasEmpty = false;
    for (int n : keyFields_)
        keyHasEmpty = keyHasEmpty || row[n].isNull();
    if (keyHasEmpty && keyTaken(row))
        throw Error(QString::fromLatin1(msg::KeyViolation));
    insert_->bind(1, id);
    for (int i = 0; i < row.size(); ++i) {
        if (asGiven_[i]) {
            if (table_.field(i)->type() == FieldType::Blob)
                insert_->bindBlobInPlace(i + 2, utf8_[i]);
            else
                insert_->bindTextInPlace(i + 2, utf8_[i]);
            continue;
        }
        // The kinds a converted value has most often, bound without going through QVariant's
        // conversions: empty, a number, a text.
        const QVariant& value = row[i];
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            insert_->bindNull(i + 2);
            break;
        case QMetaType::Double:
            insert_->bindDouble(i + 2, *static_cast<const double*>(value.constData()));
            break;
        case QMetaType::QString: {
            const QString& text = *static_cast<const QString*>(value.constData());
            if (text.isNull()) {
                insert_->bindNull(i + 2);
                break;
            }
            utf8_[i] = text.toUtf8();
            insert_->bindTextInPlace(i + 2, utf8_[i]);
            break;
        }
        default:
            insert_->bind(i + 2, value);
        }
    }
    insert_->run();
    if (keyHasEmpty && hasFreshLead_ && row[keyFields_.first()] == freshLead_)
        for (int n : keyFields_)
            freshKeys_ << row[n];
    changesSeen_ = connection_->totalChanges();
    table_.scopeNextRowId_ = id + 1;
    if (!appended_) {
        appended_ = true;
        table_.invalidate();
    }
    table_.rowsStale_ = true;
    return id;
}

// Whether the row's key is one of those appended under the fresh first value; the key's last fields
// tell keys apart soonest.
bool BulkAppend::isFreshKey(const QVector<QVariant>& row) const
{
    const int width = int(keyFields_.size());
    for (qsizetype at = 0; at < freshKeys_.size(); at += width) {
        int i = width - 1;
        while (i > 0 && freshKeys_[at + i] == row[keyFields_[i]])
            --i;
        if (i == 0)
            return true;
    }
    return false;
}

// Rows are mostly appended in runs that share the key's first value, one that no row held before the
// run began (a new master's detail rows): while nothing but this appender has changed the files since,
// every row with that first value is one of its own, so those are looked for here, not in the file.
bool BulkAppend::keyTaken(const QVector<QVariant>& row)
{
    const QVariant& lead = row[keyFields_.first()];
    if (!lead.isNull()) {
        if (hasFreshLead_ && lead == freshLead_ && connection_->totalChanges() == changesSeen_)
            return isFreshKey(row);
        hasFreshLead_ = false;
        freshKeys_.clear();
        leadTaken_->bind(1, lead);
        const bool held = leadTaken_->step();
        leadTaken_->reset();
        if (!held) {
            hasFreshLead_ = true;
            freshLead_ = lead;
            changesSeen_ = connection_->totalChanges();
            return false;
        }
    }
    int at = 1;
    for (int n : keyFields_)
        keyTaken_->bind(at++, row[n]);
    keyTaken_->bind(at, qint64(0));
    const bool taken = keyTaken_->step();
    keyTaken_->reset();
    return taken;
}

} // namespace dw
