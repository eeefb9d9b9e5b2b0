/*
 * Serves report data from tables held in memory, one per dataset name, with dataset and field
 * names matched case-insensitively. The provider keeps the raw tables; each open call builds a
 * fresh MemoryReportData over a copy of either the whole table or, for a linked detail dataset,
 * only the rows matching the master's current row. Each reader indexes its field names once and
 * then answers value lookups by column.
 */
#include "report/layout/MemoryReportData.h"

#include "base/Error.h"

namespace dw::report {

MemoryReportData::MemoryReportData(QList<FieldInfo> fields, QList<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
    // When two fields differ only in case, the later one replaces the earlier in the index, so
    // value() reads the last of them.
    for (int i = 0; i < fields_.size(); ++i)
        index_.insert(fields_[i].name.toLower(), i);
}

QVariant MemoryReportData::value(const QString& field) const
{
    if (atEnd())
        return {};
    // An unknown field or a row shorter than the field list yields an empty QVariant rather than
    // an error.
    const int column = index_.value(field.toLower(), -1);
    const QVariantList& row = rows_.at(row_);
    return column >= 0 && column < row.size() ? row.at(column) : QVariant();
}

void MemoryDataProvider::addTable(const QString& dataset, QList<FieldInfo> fields, QList<QVariantList> rows)
{
    tables_.insert(dataset.toLower(), Table{std::move(fields), std::move(rows)});
}

std::unique_ptr<ReportData> MemoryDataProvider::open(const DatasetSpec& dataset, const ReportData* master)
{
    const auto it = tables_.constFind(dataset.name.toLower());
    if (it == tables_.constEnd())
        throw Error(QStringLiteral("There is no data for \"%1\".").arg(dataset.name));
    // Without a master or without links, the detail sees every row of its table.
    if (!master || dataset.links.isEmpty())
        return std::make_unique<MemoryReportData>(it->fields, it->rows);
    QList<int> columns;
    for (const auto& link : dataset.links) {
        int column = -1;
        // No break here, so the last field with a matching name wins, the same way index_ does.
        for (int i = 0; i < it->fields.size(); ++i)
            if (it->fields[i].name.compare(link.detailField, Qt::CaseInsensitive) == 0)
                column = i;
        if (column < 0)
            throw Error(QStringLiteral("\"%1\" has no field \"%2\".").arg(dataset.name, link.detailField));
        columns.append(column);
    }
    QList<QVariantList> rows;
    for (const auto& row : it->rows) {
        bool match = true;
        for (int l = 0; l < dataset.links.size() && match; ++l)
            match = row.value(columns[l]) == master->value(dataset.links[l].masterField);
        if (match)
            rows.append(row);
    }
    return std::make_unique<MemoryReportData>(it->fields, std::move(rows));
}

} // namespace dw::report
