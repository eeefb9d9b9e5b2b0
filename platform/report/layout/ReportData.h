#pragma once

#include "report/model/Dataset.h"

#include <QStringList>
#include <QVariant>

#include <memory>

namespace dw::report {

// The kind of a field as far as a layout cares: how a value is formatted and printed.
enum class FieldKind { Text, Number, Money, Integer, Date, Time, DateTime, Logical, Memo, RichText, Blob };

struct FieldInfo
{
    QString name;
    FieldKind kind = FieldKind::Text;
    int width = 0; // characters for text fields, else 0
};

// A forward cursor over the rows of one dataset, as the layouter reads it. The program adapts its
// tables to this; tests use rows kept in memory. Values: text as QString, numbers as double,
// integers as int, dates as QDate, times as QTime / QDateTime, logicals as bool, memos as QString
// (plain or rich text), blobs as QByteArray; an empty field is a null QVariant.
class ReportData
{
public:
    virtual ~ReportData() = default;

    virtual QList<FieldInfo> fields() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool atEnd() const = 0;
    virtual QVariant value(const QString& field) const = 0;
    // How many rows there are, when the source knows it cheaply; -1 otherwise.
    virtual qint64 rowCountHint() const { return -1; }
};

// Gives the layouter the data of a layout's datasets. For a detail dataset, `master` is the master's
// cursor standing on the row whose details are wanted; the provider returns only the linked rows.
// Throws dw::Error with a message for the user when a dataset names a table, field or pipeline that
// does not exist, or its filter does not parse.
class ReportDataProvider
{
public:
    virtual ~ReportDataProvider() = default;

    virtual std::unique_ptr<ReportData> open(const DatasetSpec& dataset, const ReportData* master) = 0;
};

} // namespace dw::report
