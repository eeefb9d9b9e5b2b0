#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dw::report {

// One sort term of a dataset: a field, ascending unless said otherwise.
struct SortTerm
{
    QString field;
    bool descending = false;

    friend bool operator==(const SortTerm&, const SortTerm&) = default;
};

// A detail dataset follows its master: its rows are those whose `detailField` equals the master's
// current `masterField`, for every pair.
struct FieldLink
{
    QString masterField;
    QString detailField;

    friend bool operator==(const FieldLink&, const FieldLink&) = default;
};

// What a layout asks of the program's data. Either a named pipeline that the program publishes
// ("plInven", "plCbooki", …) or a table of the program with the fields, order and filter chosen.
// The report libraries never interpret these beyond passing them to the program's data provider;
// the filter uses the table engine's filter syntax and is never turned into SQL text.
struct DatasetSpec
{
    QString name;           // how bands and items of the layout refer to this dataset
    QString pipeline;       // a published pipeline; when set, table/fields/order/filter are unused
    QString table;          // a table file name such as "Homeinv.DB"
    QStringList fields;     // empty: every field of the table
    QList<SortTerm> order;  // empty: the table's key order
    QString filter;         // the engine's filter syntax; empty: every row
    QString master;         // name of the master dataset; empty for a top-level dataset
    QList<FieldLink> links; // how a detail follows its master

    bool isDetail() const { return !master.isEmpty(); }

    friend bool operator==(const DatasetSpec&, const DatasetSpec&) = default;
};

} // namespace dw::report
