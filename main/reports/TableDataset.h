#pragma once

#include "report/layout/ReportData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>
#include <vector>

namespace dw {
class TableReader;
}

namespace dw::reports {

// Keeps the readers of finished datasets for the next dataset of the same shape: a detail dataset is
// opened once for every master row, and a reader with its connection is worth keeping, while the
// query of one row's details is not.
class ReaderPool
{
public:
    std::unique_ptr<TableReader> take(const QString& shape);
    void give(const QString& shape, std::unique_ptr<TableReader> reader);

private:
    std::map<QString, std::vector<std::unique_ptr<TableReader>>> free_;
};

// The rows of one table, or of the part of it that a master row links to, read forward from the
// table file. The run starts when the dataset is opened; first() starts it again once it has moved.
class TableDataset : public report::ReportData
{
public:
    TableDataset(std::shared_ptr<ReaderPool> pool, QString shape, std::unique_ptr<TableReader> reader,
                 QList<report::FieldInfo> fields, QVariantList matchValues);
    ~TableDataset() override;

    QList<report::FieldInfo> fields() const override { return fields_; }
    void first() override;
    void next() override;
    bool atEnd() const override;
    QVariant value(const QString& field) const override;
    qint64 rowCountHint() const override;

private:
    int columnOf(const QString& field) const;

    std::shared_ptr<ReaderPool> pool_;
    QString shape_;
    std::unique_ptr<TableReader> reader_;
    QList<report::FieldInfo> fields_;
    QVariantList matchValues_;
    QHash<QString, int> columns_; // by name as the table spells it and in lower case
    bool moved_ = false;
};

// One row held in memory: the current record of one of the data module's tables, as it stands when
// the dataset is opened (unposted changes included, as on screen); no row when there is none.
class RecordDataset : public report::ReportData
{
public:
    RecordDataset(QList<report::FieldInfo> fields, QList<QVariant> values, bool hasRow);

    QList<report::FieldInfo> fields() const override { return fields_; }
    void first() override { pos_ = 0; }
    void next() override { pos_ = 1; }
    bool atEnd() const override { return !hasRow_ || pos_ > 0; }
    QVariant value(const QString& field) const override;
    qint64 rowCountHint() const override { return hasRow_ ? 1 : 0; }

private:
    QList<report::FieldInfo> fields_;
    QList<QVariant> values_;
    bool hasRow_;
    int pos_ = 0;
};

} // namespace dw::reports
