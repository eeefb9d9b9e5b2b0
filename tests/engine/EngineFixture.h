/*
 * Shared test setup for the engine. peopleDef and visitsDef describe two small tables, and
 * EngineTest creates both table files in a fresh temporary directory before each test body runs.
 * openTable opens a Table on that directory, and the static helpers post rows and list names
 * through an open Table.
 */
#pragma once

#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace dw::test {

// Small tables of our own that exercise every field type, a compound key and a secondary index.
inline TableDef peopleDef()
{
    TableDef def;
    def.name = QStringLiteral("People.DB");
    def.languageDriver = AsciiDriver;
    def.fields = {{"Id", FieldType::Number, 1},   {"Name", FieldType::Alpha, 10},
                  {"Born", FieldType::Date, 1},   {"Count", FieldType::Short, 1},
                  {"Paid", FieldType::Money, 1},  {"Active", FieldType::Logical, 1},
                  {"Notes", FieldType::Memo, 10}, {"Photo", FieldType::Blob, 10}};
    // Index fields are numbered from 1 in field order (Id is 1, Name is 2). The unnamed index is
    // the key, and byName is the secondary index.
    def.indexes = {{QString(), 0, {1}}, {QStringLiteral("byName"), 256, {2}}};
    return def;
}

inline TableDef visitsDef()
{
    TableDef def;
    def.name = QStringLiteral("visits.db");
    def.languageDriver = WinUsDriver;
    def.fields = {
        {"PersonId", FieldType::Number, 1}, {"Day", FieldType::Date, 1}, {"What", FieldType::Alpha, 20}};
    // The key spans PersonId and Day, so a person can have only one visit per day.
    def.indexes = {{QString(), 0, {1, 2}}};
    return def;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the directory cannot be made, the test stops here before any table file is created.
        ASSERT_TRUE(dir.isValid());
        TableFile::create(dir.path(), peopleDef());
        TableFile::create(dir.path(), visitsDef());
    }

    // The caller owns the returned table, which is already open. order is handed to
    // setIndexFieldNames before open, so the table is opened in that order.
    std::unique_ptr<Table> openTable(const TableDef& def, const QString& order = {})
    {
        auto table = std::make_unique<Table>(def);
        table->setDirectory(dir.path());
        table->setIndexFieldNames(order);
        table->open();
        return table;
    }

    // Appends and posts one person; empty texts leave the field empty.
    static void addPerson(Table& t, const QVariant& id, const QString& name, int count = 0)
    {
        t.append();
        t.fieldByName("Id")->setValue(id);
        t.fieldByName("Name")->setAsString(name);
        t.fieldByName("Count")->setAsInteger(count);
        t.post();
    }

    // Appends and posts one visit.
    static void addVisit(Table& t, const QVariant& personId, const QDate& day, const QString& what)
    {
        t.append();
        t.fieldByName("PersonId")->setValue(personId);
        t.fieldByName("Day")->setAsDate(day);
        t.fieldByName("What")->setAsString(what);
        t.post();
    }

    static QStringList names(Table& t)
    {
        QStringList out;
        // Walks from the first row to the end, leaving the cursor at eof afterwards.
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("Name")->asString();
        return out;
    }

    // Each test gets its own directory, removed together with the fixture, so no table carries
    // over between tests.
    QTemporaryDir dir;
};

} // namespace dw::test
