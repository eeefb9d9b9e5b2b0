#pragma once

#include "report/layout/ReportData.h"
#include "report/model/Dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dw::report {

// How report authors see one field of the program's tables.
struct DictionaryField
{
    QString name;  // as stored
    QString alias; // as authors read it ("Date Purchased")
    FieldKind kind = FieldKind::Text;
    bool selectable = true; // may be printed
    bool searchable = true; // may be used in a condition
    bool sortable = true;   // may order the rows
    bool mandatory = false; // always in a dataset of its table
};

struct DictionaryTable
{
    QString name;  // the table file ("Homeinv.DB")
    QString alias; // "Household Inventory"
    QList<DictionaryField> fields;

    const DictionaryField* field(const QString& name) const;
};

// A ready dataset that the program publishes: the current inventory item, its pictures, …
struct PipelineInfo
{
    QString name;   // as layouts name it ("plInven")
    QString title;  // as authors read it
    QString master; // the pipeline it follows, if any
    QList<FieldInfo> fields;
};

// The tables and pipelines that the designer offers. The program reads them from its dictionary
// tables; tests and tools fill them in memory. The dictionary defines no joins.
class DataDictionary
{
public:
    virtual ~DataDictionary() = default;
    virtual QList<DictionaryTable> tables() const = 0;
    virtual QList<PipelineInfo> pipelines() const = 0;

    std::optional<DictionaryTable> table(const QString& name) const;
};

class MemoryDictionary : public DataDictionary
{
public:
    QList<DictionaryTable> tables() const override { return tables_; }
    QList<PipelineInfo> pipelines() const override { return pipelines_; }
    void addTable(const DictionaryTable& table) { tables_.append(table); }
    void addPipeline(const PipelineInfo& pipeline) { pipelines_.append(pipeline); }

private:
    QList<DictionaryTable> tables_;
    QList<PipelineInfo> pipelines_;
};

// One condition of the query builder: field, comparison, value. The value is written into the
// filter as a quoted text (or a plain number), so it is data, never part of the filter's syntax.
struct Condition
{
    QString field;
    QString op = QStringLiteral("="); // = <> < > <= >= LIKE
    QString value;

    friend bool operator==(const Condition&, const Condition&) = default;
};

// The rules by which the dictionary shapes a dataset over a table.
class QueryRules
{
public:
    explicit QueryRules(const DictionaryTable& table) : table_(table) {}

    QStringList selectableFields() const;
    QStringList searchableFields() const;
    QStringList sortableFields() const;

    // The dataset as the dictionary allows it: only selectable fields, mandatory ones added (in the
    // table's order), order only on sortable fields, and conditions only on searchable ones; a
    // refused condition or sort term is dropped. Throws dw::Error when a condition's field is not
    // searchable or not in the table, naming it.
    DatasetSpec shape(DatasetSpec dataset, const QList<Condition>& conditions) const;

    static QStringList operators();
    static QString filterOf(const QList<Condition>& conditions);
    // The conditions of a filter that filterOf wrote; std::nullopt for any other filter text.
    static std::optional<QList<Condition>> conditionsOf(const QString& filter);

private:
    const DictionaryTable& table_;
};

} // namespace dw::report
