#include "TableDataset.h"

#include "FieldKinds.h"
#include "engine/TableReader.h"

namespace dw::reports {

DatasetColumns::DatasetColumns(QList<report::FieldInfo> fieldList) : fields(std::move(fieldList))
{
    for (int i = 0; i < fields.size(); ++i) {
        columns.insert(fields[i].name, i);
        columns.insert(fields[i].name.toLower(), i);
    }
}

int DatasetColumns::columnOf(const QString& field) const
{
    // A layout asks again and again with the names it was given by fields(): the same shared text,
    // found without hashing it.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.constData() == field.constData() && fields[i].name.size() == field.size())
            return i;
    const auto exact = columns.constFind(field);
    if (exact != columns.constEnd())
        return *exact;
    return columns.value(field.toLower(), -1);
}

PreparedReader ReaderPool::take(const QString& shape)
{
    auto it = free_.find(shape);
    if (it == free_.end() || it->second.empty())
        return {};
    PreparedReader reader = std::move(it->second.back());
    it->second.pop_back();
    return reader;
}

void ReaderPool::give(const QString& shape, PreparedReader reader)
{
    free_[shape].push_back(std::move(reader));
}

TableDataset::TableDataset(std::shared_ptr<ReaderPool> pool, QString shape, PreparedReader reader,
                           QVariantList matchValues, bool noRows)
    : pool_(std::move(pool)), shape_(std::move(shape)), prepared_(std::move(reader)),
      reader_(prepared_.reader.get()), matchValues_(std::move(matchValues)), noRows_(noRows)
{
    if (!noRows_)
        reader_->start(matchValues_);
}

TableDataset::~TableDataset()
{
    if (pool_)
        pool_->give(shape_, std::move(prepared_));
}

void TableDataset::first()
{
    if (noRows_)
        return;
    if (moved_)
        reader_->start(matchValues_);
    moved_ = false;
}

void TableDataset::next()
{
    if (noRows_)
        return;
    moved_ = true;
    reader_->next();
}

bool TableDataset::atEnd() const
{
    return noRows_ || reader_->atEnd();
}

QVariant TableDataset::value(const QString& field) const
{
    const int column = prepared_.columns->columnOf(field);
    if (column < 0 || noRows_)
        return {};
    return reportValue(prepared_.columns->fields[column].kind, reader_->value(column));
}

qint64 TableDataset::rowCountHint() const
{
    return noRows_ ? 0 : reader_->count();
}

RecordDataset::RecordDataset(QList<report::FieldInfo> fields, QList<QVariant> values, bool hasRow)
    : fields_(std::move(fields)), values_(std::move(values)), hasRow_(hasRow)
{
}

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
