/*
 * Turns a report dataset into rows from the program's data: open sends a dataset either to
 * openPipeline, when it names a pipeline, or to openTable, when it names a table. Table datasets,
 * repository tables and linked picture or ingredient rows all end in tableRows, which takes a
 * configured reader from the shared pool by its shape text or builds a new one. The current-item
 * and current-recipe pipelines instead copy the data module's live row into a RecordDataset. Every
 * unknown table, pipeline, link field or missing master is reported by throwing Error.
 */
#include "EngineDataProvider.h"

#include "FieldKinds.h"
#include "MakeDB.h"
#include "RepositoryTables.h"
#include "TableDataset.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableReader.h"

#include <QChar>

namespace dw::reports {

using report::DatasetSpec;
using report::FieldInfo;
using report::ReportData;

namespace {
// Pipeline names as layouts spell them; is compares them without regard to letter case.
const char* const Inven = "plInven";
const char* const InvenPic = "plInvenPic";
const char* const Cbook = "plCbook";
const char* const Cbooki = "plCbooki";

bool is(const QString& name, const char* pipeline)
{
    return name.compare(QLatin1String(pipeline), Qt::CaseInsensitive) == 0;
}

// A text that tells two reader set-ups apart; the parts are separated by a character no name holds.
QString shapeOf(const QString& fileName, const QStringList& fields, const QList<report::SortTerm>& order,
                const QString& filter, const QStringList& matchFields)
{
    // 0x1f joins the items inside a list and 0x1e joins the parts. Names are lowercased but the
    // filter keeps its case, so two filters that differ only in case give two shapes. Example:
    // order InvID descending adds the part "invid-".
    const QChar unit(0x1f);
    QStringList parts{fileName.toLower(), fields.join(unit).toLower(), filter,
                      matchFields.join(unit).toLower()};
    for (const report::SortTerm& term : order)
        parts << term.field.toLower() + (term.descending ? QStringLiteral("-") : QStringLiteral("+"));
    return parts.join(QChar(0x1e));
}

// The master's value of `field`, refusing a field the master does not publish.
QVariant masterValue(const ReportData& master, const QString& field, const QString& dataset)
{
    // Matched without letter case, but the value is read under the master's own spelling of the
    // field name.
    for (const FieldInfo& info : master.fields())
        if (info.name.compare(field, Qt::CaseInsensitive) == 0)
            return master.value(info.name);
    throw Error(QStringLiteral("Dataset '%1' links to field '%2', which its master dataset does not have")
                    .arg(dataset, field));
}
} // namespace

// The pool is held by a shared pointer and handed to every TableDataset, so a dataset that
// outlives this provider still reaches the pool.
EngineDataProvider::EngineDataProvider(const QString& dataDirectory, const TdataMod* module)
    : directory_(dataDirectory), module_(module), pool_(std::make_shared<ReaderPool>())
{
}

EngineDataProvider::~EngineDataProvider() = default;

QStringList EngineDataProvider::pipelineNames()
{
    return {QString::fromLatin1(Inven),  QString::fromLatin1(InvenPic), QString::fromLatin1(Cbook),
            QString::fromLatin1(Cbooki), QStringLiteral("plItem"),      QStringLiteral("plFolder"),
            QStringLiteral("Table"),     QStringLiteral("Field")};
}

QStringList EngineDataProvider::inventoryPipelineFields()
{
    return {QStringLiteral("InvID"),        QStringLiteral("Status"),    QStringLiteral("Item"),
            QStringLiteral("Condition"),    QStringLiteral("Category"),  QStringLiteral("Room"),
            QStringLiteral("Manufact"),     QStringLiteral("Model"),     QStringLiteral("ModelNum"),
            QStringLiteral("SerialNum"),    QStringLiteral("DatePurch"), QStringLiteral("PlacePurch"),
            QStringLiteral("Quantity"),     QStringLiteral("CostEA"),    QStringLiteral("TotCost"),
            QStringLiteral("ValueEA"),      QStringLiteral("TotValue"),  QStringLiteral("Receipt"),
            QStringLiteral("ApprValue"),    QStringLiteral("Insured"),   QStringLiteral("IPolicy"),
            QStringLiteral("Desc"),         QStringLiteral("MarkedEng"), QStringLiteral("WarrantyType"),
            QStringLiteral("WarrandyDate"), QStringLiteral("Photo"),     QStringLiteral("ApprBy"),
            QStringLiteral("ApprDate"),     QStringLiteral("User01"),    QStringLiteral("User02"),
            QStringLiteral("User03"),       QStringLiteral("User04"),    QStringLiteral("User05"),
            QStringLiteral("User06"),       QStringLiteral("User07"),    QStringLiteral("User08")};
}

std::unique_ptr<ReportData> EngineDataProvider::open(const DatasetSpec& dataset, const ReportData* master)
{
    // A pipeline name takes precedence when a dataset gives both a pipeline and a table.
    if (!dataset.pipeline.isEmpty())
        return openPipeline(dataset, master);
    if (dataset.table.isEmpty())
        throw Error(
            QStringLiteral("Dataset '%1' names neither a table nor a data pipeline").arg(dataset.name));
    return openTable(dataset, master);
}

std::unique_ptr<ReportData> EngineDataProvider::openTable(const DatasetSpec& dataset,
                                                          const ReportData* master)
{
    // Only the program's own tables: a layout never reaches another file of the directory.
    const TableDef* def = nullptr;
    // The loop does not stop at a match; the schema's own name, not the layout's spelling, is
    // passed on.
    for (const TableDef& table : schema::allTables())
        if (table.name.compare(dataset.table, Qt::CaseInsensitive) == 0)
            def = &table;
    if (!def)
        throw Error(QStringLiteral("Dataset '%1' names the table '%2', which the program does not have")
                        .arg(dataset.name, dataset.table));

    QStringList matchFields;
    QVariantList matchValues;
    // Link values are taken from the master in the order of the links, so matchFields and
    // matchValues stay paired by index.
    if (dataset.isDetail()) {
        if (!master)
            throw Error(
                QStringLiteral("Dataset '%1' is a detail of '%2' and was opened without its master row")
                    .arg(dataset.name, dataset.master));
        if (dataset.links.isEmpty())
            throw Error(QStringLiteral("Dataset '%1' is a detail of '%2' without link fields")
                            .arg(dataset.name, dataset.master));
        for (const report::FieldLink& link : dataset.links) {
            matchFields << link.detailField;
            matchValues << masterValue(*master, link.masterField, dataset.name);
        }
    }
    return tableRows(def->name, dataset.fields, dataset.order, dataset.filter, matchFields, matchValues);
}

std::unique_ptr<ReportData> EngineDataProvider::tableRows(const QString& fileName, const QStringList& fields,
                                                          const QList<report::SortTerm>& order,
                                                          const QString& filter,
                                                          const QStringList& matchFields,
                                                          const QVariantList& matchValues)
{
    // The match values are not part of the shape, so details of different master rows can share
    // one pooled reader. Their values go to the dataset separately.
    const QString shape = shapeOf(fileName, fields, order, filter, matchFields);
    // A null result means no reader of this shape is pooled, and a new one is built and configured
    // below.
    std::unique_ptr<TableReader> reader = pool_->take(shape);
    if (!reader) {
        // Only a new reader is set up; a pooled reader already carries the set-up its shape
        // describes.
        reader = std::make_unique<TableReader>(directory_, fileName);
        reader->setFields(fields);
        QList<TableReader::SortTerm> terms;
        for (const report::SortTerm& term : order)
            terms.append({term.field, term.descending});
        reader->setOrder(terms);
        reader->setFilter(filter);
        reader->setMatchFields(matchFields);
    }
    QList<FieldInfo> infos;
    for (const FieldDef& field : reader->fields())
        infos << fieldInfo(reader->definition().name, field);
    return std::make_unique<TableDataset>(pool_, shape, std::move(reader), infos, matchValues);
}

std::unique_ptr<ReportData> EngineDataProvider::openPipeline(const DatasetSpec& dataset,
                                                             const ReportData* master)
{
    const QString& name = dataset.pipeline;
    // Names are tried in this order and the first case-insensitive match decides.
    if (is(name, Inven))
        return currentRecord("tbHomeInv", inventoryPipelineFields());
    if (is(name, Cbook))
        return currentRecord("tbCbook", {});
    if (is(name, InvenPic))
        return linkedRows(schema::table(QStringLiteral("HomeInvPic.db")).name, dataset, master,
                          QStringLiteral("InvID"), "tbHomeInv");
    if (is(name, Cbooki))
        return linkedRows(schema::table(QStringLiteral("Cbooki.db")).name, dataset, master,
                          QStringLiteral("RecID"), "tbCbook");
    // The repository's tables are always read whole, with no field list, order, filter or link.
    if (is(name, "plItem"))
        return wholeTable(QString::fromLatin1(repository::ItemFile));
    if (is(name, "plFolder"))
        return wholeTable(QString::fromLatin1(repository::FolderFile));
    if (is(name, "Table"))
        return wholeTable(QString::fromLatin1(repository::TableFile));
    if (is(name, "Field"))
        return wholeTable(QString::fromLatin1(repository::FieldFile));
    // Any other name, including one that differs only in spelling, is rejected here.
    throw Error(
        QStringLiteral("Dataset '%1' names the data pipeline '%2', which the program does not publish")
            .arg(dataset.name, name));
}

namespace {
dw::Table* moduleTable(const TdataMod* module, const char* component)
{
    // A provider built without a module can still serve table datasets; only the current-record
    // pipelines need the module and fail here.
    if (!module)
        throw Error(QStringLiteral("The program's tables are not open"));
    const QString name = QString::fromLatin1(component);
    // Looks the table up by its component name, compared exactly, among the tables the module
    // opens.
    for (dw::Table* table : module->openingOrder())
        if (table->objectName() == name)
            return table;
    throw Error(QStringLiteral("The program's table %1 is missing").arg(name));
}
} // namespace

std::unique_ptr<ReportData> EngineDataProvider::currentRecord(const char* tableComponent,
                                                              const QStringList& fields) const
{
    dw::Table* table = moduleTable(module_, tableComponent);
    QList<dw::Field*> chosen;
    // An empty list, as plCbook passes, publishes every field of the table in the table's own
    // order.
    if (fields.isEmpty())
        for (dw::Field* field : table->fields())
            chosen << field;
    else
        for (const QString& name : fields)
            chosen << table->fieldByName(name);
    // A row exists when the table is open and either a row is being edited, which covers a new
    // unposted row, or the current row id is not 0. Example: a closed table gives hasRow false,
    // and every value is a null QVariant.
    const bool hasRow = table->isActive() && (table->isEditing() || table->currentRowId() != 0);
    QList<FieldInfo> infos;
    QList<QVariant> values;
    for (dw::Field* field : std::as_const(chosen)) {
        const FieldInfo info =
            fieldInfo(table->definition().name, {field->fieldName(), field->type(), field->width()});
        infos << info;
        // reportValue converts the field's value according to the kind that fieldInfo chose for
        // it.
        values << (hasRow ? reportValue(info.kind, field->value()) : QVariant());
    }
    return std::make_unique<RecordDataset>(infos, values, hasRow);
}

std::unique_ptr<ReportData> EngineDataProvider::linkedRows(const QString& fileName,
                                                           const DatasetSpec& dataset,
                                                           const ReportData* master, const QString& linkField,
                                                           const char* masterComponent)
{
    QStringList matchFields;
    QVariantList matchValues;
    // There are three sources for the link: the dataset's own links, else the default link field
    // on the master, else the data module's current row.
    if (master && !dataset.links.isEmpty()) {
        for (const report::FieldLink& link : dataset.links) {
            matchFields << link.detailField;
            matchValues << masterValue(*master, link.masterField, dataset.name);
        }
    } else if (master) {
        matchFields << linkField;
        matchValues << masterValue(*master, linkField, dataset.name);
    } else {
        // On its own: the rows of the data module's current item or recipe, none when there is none.
        dw::Table* current = moduleTable(module_, masterComponent);
        const bool hasRow = current->isActive() && (current->isEditing() || current->currentRowId() != 0);
        const QVariant value = hasRow ? current->fieldByName(linkField)->value() : QVariant();
        // The result keeps the schema's field list but has no rows, so a layout still finds its
        // columns.
        if (value.isNull()) {
            // No item (or one without a number): no rows, rather than the rows that lack a number.
            QList<FieldInfo> infos;
            for (const FieldDef& field : schema::table(fileName).fields)
                infos << fieldInfo(fileName, field);
            return std::make_unique<RecordDataset>(infos, QList<QVariant>(), false);
        }
        matchFields << linkField;
        matchValues << value;
    }
    // Linked rows use all fields, the default order and no filter; only the match narrows them.
    return tableRows(fileName, {}, {}, {}, matchFields, matchValues);
}

std::unique_ptr<ReportData> EngineDataProvider::wholeTable(const QString& fileName)
{
    // No match fields are given, so every row of the file is read.
    return tableRows(fileName, {}, {}, {}, {}, {});
}

} // namespace dw::reports
