#pragma once

#include "EngineDataProvider.h"
#include "ReportPacker.h"
#include "WindowFixture.h"
#include "base/Error.h"
#include "report/layout/ReportData.h"

#include <QStringList>

namespace dw::test {

// The program's windows and data module over a temporary program directory, with helpers that fill
// the inventory and the cook book and pack a report repository into the directory.
class ReportsTest : public WindowTest
{
protected:
    void packRepository(const QList<reportpack::Layout>& layouts)
    {
        reportpack::pack(layouts, reportpack::defaultDictionary(), program->path());
    }

    // An item numbered by the data module, with the given description, category and total value.
    double addItem(const QString& item, const QString& category, int quantity, double valueEach)
    {
        addRow(data().tbHomeInv, {{"Item", item},
                                  {"Category", category},
                                  {"Quantity", quantity},
                                  {"ValueEA", valueEach},
                                  {"CostEA", valueEach / 2}});
        return data().tbHomeInv->fieldByName("InvID")->asFloat();
    }

    void addPicture(double invId, const QString& desc)
    {
        Table* pictures = data().tbHomeInvPic;
        pictures->append();
        pictures->fieldByName("InvID")->setValue(invId);
        pictures->fieldByName("Desc")->setAsString(desc);
        pictures->fieldByName("Pic")->setAsBytes(desc.toUtf8());
        pictures->post();
    }

    // A recipe with its ingredients (group and ingredient text), numbered as given.
    void addRecipe(double recId, const QString& title, const QList<QPair<QString, QString>>& ingredients)
    {
        addRow(data().tbCbook, {{"RecID", recId}, {"Title", title}, {"Category", "Soups"}});
        int number = 0;
        for (const auto& [group, ingredient] : ingredients)
            addRow(data().tbCbooki, {{"Group", group}, {"IngredNo", ++number}, {"Ingred", ingredient}});
    }

    report::ReportDataProvider& provider()
    {
        if (!provider_)
            provider_ = std::make_unique<reports::EngineDataProvider>(program->path(), dataMod);
        return *provider_;
    }

    static report::DatasetSpec tableSpec(const QString& table, const QStringList& fields = {},
                                         const QList<report::SortTerm>& order = {},
                                         const QString& filter = {})
    {
        report::DatasetSpec definition;
        definition.name = QStringLiteral("ds");
        definition.table = table;
        definition.fields = fields;
        definition.order = order;
        definition.filter = filter;
        return definition;
    }

    static report::DatasetSpec pipelineSpec(const QString& pipeline, const QString& master = {})
    {
        report::DatasetSpec definition;
        definition.name = pipeline;
        definition.pipeline = pipeline;
        definition.master = master;
        return definition;
    }

    // One column of every row, read from the start.
    static QStringList column(report::ReportData& data, const QString& field)
    {
        QStringList out;
        for (data.first(); !data.atEnd(); data.next())
            out << data.value(field).toString();
        return out;
    }

    // The message of the error that opening `definition` raises; empty when it opens.
    QString openError(const report::DatasetSpec& definition, const report::ReportData* master = nullptr)
    {
        try {
            provider().open(definition, master);
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    void TearDown() override
    {
        provider_.reset();
        WindowTest::TearDown();
    }

private:
    std::unique_ptr<reports::EngineDataProvider> provider_;
};

} // namespace dw::test
