#pragma once

#include "report/layout/ReportData.h"

#include <QHash>

namespace dw::report {

// Rows kept in memory, for tests, previews of sample data and tools.
class MemoryReportData : public ReportData
{
public:
    MemoryReportData(QList<FieldInfo> fields, QList<QVariantList> rows);

    QList<FieldInfo> fields() const override { return fields_; }
    void first() override { row_ = 0; }
    void next() override { ++row_; }
    bool atEnd() const override { return row_ >= rows_.size(); }
    QVariant value(const QString& field) const override;
    qint64 rowCountHint() const override { return rows_.size(); }

private:
    QList<FieldInfo> fields_;
    QHash<QString, int> index_;
    QList<QVariantList> rows_;
    qsizetype row_ = 0;
};

// Tables in memory by dataset name; a detail dataset gets the rows whose link fields equal the
// master's current values.
class MemoryDataProvider : public ReportDataProvider
{
public:
    void addTable(const QString& dataset, QList<FieldInfo> fields, QList<QVariantList> rows);
    std::unique_ptr<ReportData> open(const DatasetSpec& dataset, const ReportData* master) override;

private:
    struct Table
    {
        QList<FieldInfo> fields;
        QList<QVariantList> rows;
    };
    QHash<QString, Table> tables_;
};

} // namespace dw::report
