/*
 * Serves report rows from table readers and from one record held in memory. A TableDataset owns a
 * reader and starts it with the match values when it is built. It restarts the reader on first()
 * only after next() has moved it. When the dataset is destroyed, the reader goes back to the
 * shared ReaderPool under its shape string, where a later dataset of the same shape can take it.
 * RecordDataset holds a single row and finds fields by name without regard to case.
 */
#include "TableDataset.h"

#include "FieldKinds.h"
#include "engine/TableReader.h"

namespace dw::reports {

// take hands out the reader given back most recently. It returns null when no reader is kept for
// that shape, and the caller must then make its own.
std::unique_ptr<TableReader> ReaderPool::take(const QString& shape)
{
    auto it = free_.find(shape);
    if (it == free_.end() || it->second.empty())
        return nullptr;
    std::unique_ptr<TableReader> reader = std::move(it->second.back());
    it->second.pop_back();
    return reader;
}

void ReaderPool::give(const QString& shape, std::unique_ptr<TableReader> reader)
{
    free_[shape].push_back(std::move(reader));
}

TableDataset::TableDataset(std::shared_ptr<ReaderPool> pool, QString shape,
                           std::unique_ptr<TableReader> reader, QList<report::FieldInfo> fields,
                           QVariantList matchValues)
    : pool_(std::move(pool)), shape_(std::move(shape)), reader_(std::move(reader)),
      fields_(std::move(fields)), matchValues_(std::move(matchValues))
{
    // Each name is stored both as spelled and in lower case. For "CustNo", a lookup of "CUSTNO"
    // misses the exact entry and then finds "custno". If two fields differ only in case, the later
    // one owns the lower-case entry.
    for (int i = 0; i < fields_.size(); ++i) {
        columns_.insert(fields_[i].name, i);
        columns_.insert(fields_[i].name.toLower(), i);
    }
    reader_->start(matchValues_);
}

TableDataset::~TableDataset()
{
    // Without a pool, the reader is destroyed together with the dataset.
    if (pool_ && reader_)
        pool_->give(shape_, std::move(reader_));
}

void TableDataset::first()
{
    // first() straight after construction does not restart the run, because the constructor
    // already started it.
    if (moved_)
        reader_->start(matchValues_);
    moved_ = false;
}

void TableDataset::next()
{
    moved_ = true;
    reader_->next();
}

bool TableDataset::atEnd() const
{
    return reader_->atEnd();
}

int TableDataset::columnOf(const QString& field) const
{
    const auto exact = columns_.constFind(field);
    if (exact != columns_.constEnd())
        return *exact;
    return columns_.value(field.toLower(), -1);
}

QVariant TableDataset::value(const QString& field) const
{
    const int column = columnOf(field);
    if (column < 0)
        return {};
    // A name that matches no column gives an empty QVariant. Otherwise the raw value is converted
    // by the field's kind.
    return reportValue(fields_[column].kind, reader_->value(column));
}

qint64 TableDataset::rowCountHint() const
{
    return reader_->count();
}

RecordDataset::RecordDataset(QList<report::FieldInfo> fields, QList<QVariant> values, bool hasRow)
    : fields_(std::move(fields)), values_(std::move(values)), hasRow_(hasRow)
{
}

// After next(), or when there is no row, every field reads as empty.
QVariant RecordDataset::value(const QString& field) const
{
    if (atEnd())
        return {};
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return values_.value(i);
    return {};
}

} // namespace dw::reports
