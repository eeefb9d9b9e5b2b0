#pragma once

#include "report/layout/ReportData.h"

#include <QString>
#include <QStringList>

#include <memory>

class TdataMod;

namespace dw::reports {

class ReaderPool;

// The program's data as report layouts see it.
//
// A dataset over a table names one of the thirty tables by file name (any letter case), the fields
// to read (none: all, in physical order), sort terms (none: the key's order), a filter in the table
// engine's filter syntax and, for a detail dataset, the links by which its rows follow the master's
// current row. Names are checked against the table's definition; neither names nor filter values
// ever become query text as given.
//
// The named pipelines:
//  - "plInven": the data module's current household inventory item, as on screen (one row or none);
//  - "plInvenPic": the pictures of that item (InvID equal to the master's InvID, ascending);
//  - "plCbook": the data module's current recipe (one row or none);
//  - "plCbooki": the ingredients of that recipe (RecID equal to the master's RecID, in key order);
//  - "plItem", "plFolder", "Table", "Field": every row of the report repository's tables.
// "plInvenPic" and "plCbooki" follow the master dataset given to them (by the links of the dataset,
// else by InvID or RecID); without one, the data module's current item or recipe.
//
// Rows are read forward from the table files in batches; a detail dataset's rows are found through
// the table's key or an index on its link fields.
class EngineDataProvider : public report::ReportDataProvider
{
public:
    // `dataDirectory` holds the tables; `module` (may be none) gives the current item and recipe.
    EngineDataProvider(const QString& dataDirectory, const TdataMod* module);
    ~EngineDataProvider() override;

    std::unique_ptr<report::ReportData> open(const report::DatasetSpec& dataset,
                                             const report::ReportData* master) override;

    static QStringList pipelineNames();
    // The fields "plInven" publishes, in their order.
    static QStringList inventoryPipelineFields();

private:
    std::unique_ptr<report::ReportData> openTable(const report::DatasetSpec& dataset,
                                                  const report::ReportData* master);
    std::unique_ptr<report::ReportData> openPipeline(const report::DatasetSpec& dataset,
                                                     const report::ReportData* master);
    std::unique_ptr<report::ReportData> currentRecord(const char* tableComponent,
                                                      const QStringList& fields) const;
    std::unique_ptr<report::ReportData> linkedRows(const QString& fileName,
                                                   const report::DatasetSpec& dataset,
                                                   const report::ReportData* master, const QString& linkField,
                                                   const char* masterComponent);
    std::unique_ptr<report::ReportData> wholeTable(const QString& fileName);
    // A dataset over a table file with the reader set up as asked; `matchFields` pair with `matchValues`.
    std::unique_ptr<report::ReportData> tableRows(const QString& fileName, const QStringList& fields,
                                                  const QList<report::SortTerm>& order, const QString& filter,
                                                  const QStringList& matchFields,
                                                  const QVariantList& matchValues);

    QString directory_;
    const TdataMod* module_;
    std::shared_ptr<ReaderPool> pool_;
};

} // namespace dw::reports
