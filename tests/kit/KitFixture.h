/*
 * Gives every kit test its own Things.DB table, created in a temporary directory and opened behind
 * one DataSource. It also adds helpers to append named rows and to list names in index order.
 * SetUp must create the file before the table opens it, and TearDown closes the table.
 */
#pragma once

#include "ScriptedDialogs.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"
#include "engine/TransactionScope.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// gtest uses this overload to print QString values in failure messages as quoted text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace dw::test {

// A table of our own with a field of every type, in a temporary directory, behind a data source.
inline TableDef thingsDef()
{
    TableDef def;
    def.name = QStringLiteral("Things.DB");
    def.languageDriver = WinUsDriver;
    def.fields = {{"Name", FieldType::Alpha, 20}, {"Qty", FieldType::Short, 1},
                  {"Price", FieldType::Money, 1}, {"Weight", FieldType::Number, 1},
                  {"Bought", FieldType::Date, 1}, {"Kept", FieldType::Logical, 1},
                  {"Notes", FieldType::Memo, 10}, {"Picture", FieldType::Blob, 10}};
    // The field lists {1} and {5} pick Name and Bought counting from one, which is why the index
    // selector test sees those two labels.
    def.indexes = {{QString(), 0, {1}}, {QStringLiteral("byBought"), 256, {5}}};
    return def;
}

class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TableFile::create(dir.path(), thingsDef());
        table = std::make_unique<Table>(thingsDef());
        table->setObjectName(QStringLiteral("tbThings"));
        table->setDirectory(dir.path());
        table->open();
        source.setDataSet(table.get());
    }

    void TearDown() override { table->close(); }

    Field* field(const char* name) const { return table->fieldByName(QString::fromLatin1(name)); }

    // Appends and posts rows named by the texts, with Qty 1, 2, 3...
    void addRows(const QStringList& names)
    {
        // The rows go in one transaction committed at the end. The table then moves to its first
        // record, so addRows({"anvil", "bucket"}) leaves the cursor on anvil with Qty 1.
        TransactionScope bulk({table.get()});
        int n = 0;
        for (const QString& name : names) {
            table->append();
            field("Name")->setAsString(name);
            field("Qty")->setAsInteger(++n);
            table->post();
        }
        bulk.commit();
        table->first();
    }

    QStringList namesInOrder()
    {
        QStringList out;
        // Column 0 is Name, read row by row in the table's current order.
        for (int i = 0; i < table->recordCount(); ++i)
            out << table->valueAt(i, 0).toString();
        return out;
    }

    ScriptedDialogs dialogs;
    // Declared before the table, so the directory is removed only after the table object is
    // destroyed.
    QTemporaryDir dir;
    std::unique_ptr<Table> table;
    DataSource source;
};

} // namespace dw::test
