// The repair of a table file keeps every row stored outside the damaged pages, and never fewer than
// SQLite's own tools get back from the same file, whatever the damage.
#include "CheckerDriver.h"
#include "FileDamage.h"
#include "TableRows.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;
using namespace dw::test;

namespace {

// Rows get ids 1 through RowCount, and rowsReadableById looks up to this id.
constexpr int RowCount = 2000;

// Every kind of field, a key and a secondary index.
TableDef cellarDef()
{
    TableDef def;
    def.name = QStringLiteral("Cellar.DB");
    def.languageDriver = AsciiDriver;
    def.fields = {{"Id", FieldType::Number, 1},      {"Wine", FieldType::Alpha, 40},
                  {"Bottled", FieldType::Date, 1},   {"Bottles", FieldType::Short, 1},
                  {"Notes", FieldType::Memo, 20},    {"Label", FieldType::Blob, 10},
                  {"Opened", FieldType::Logical, 1}, {"Price", FieldType::Money, 1}};
    // The unnamed index numbered 0 over field 1 is the key; byWine, numbered 256 over field 2, is
    // the secondary index.
    def.indexes = {{QString(), 0, {1}}, {QStringLiteral("byWine"), 256, {2}}};
    return def;
}

// Row n; every 25th carries notes longer than a page, some fields are empty.
QVariantList cellarRow(int n)
{
    // For n = 25, the 17-character "Tasting note 25. " repeated 300 times gives 5,100 characters.
    // Every 11th row has no Bottled date and every 13th no Label. Bottles runs from -100 to 199,
    // and Opened is true on every third row.
    const QString notes = n % 25 == 0 ? QStringLiteral("Tasting note %1. ").arg(n).repeated(300)
                                      : QStringLiteral("Note %1").arg(n);
    return {double(n),
            QStringLiteral("Wine number %1").arg(n),
            n % 11 == 0 ? QVariant() : QVariant(QDate(1990, 1, 1).addDays(n)),
            n % 300 - 100,
            notes,
            n % 13 == 0 ? QVariant() : QVariant(QByteArray::number(n).repeated(3)),
            n % 3 == 0,
            12.25 + n};
}

class DamageSetTest : public ::testing::TestWithParam<Damage>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgressLog::instance().reset();
        // The table is created through TableFile, then filled through SQLite in a single
        // transaction, with rowid = n so every row can be checked later against cellarRow(n).
        TableFile::create(dir.path(), cellarDef());
        sql::Connection connection(path());
        connection.exec("BEGIN");
        // Parameter 1 is the rowid; parameters 2 to 9 are the eight fields in definition order.
        sql::Statement insert(connection.handle(), "INSERT INTO dw_rows(rowid,Id,Wine,Bottled,Bottles,Notes,"
                                                   "Label,Opened,Price) VALUES(?,?,?,?,?,?,?,?,?)");
        for (int n = 1; n <= RowCount; ++n) {
            insert.bind(1, n);
            const QVariantList row = cellarRow(n);
            for (int i = 0; i < row.size(); ++i)
                insert.bind(i + 2, row[i]);
            insert.exec();
        }
        connection.exec("COMMIT");
    }

    QString path() const { return dir.filePath("Cellar.DB"); }

    QTemporaryDir dir;
    CheckerLibrary checker;
};

TEST_P(DamageSetTest, TheRepairKeepsEveryRowOutsideTheDamagedPages)
{
    // The counts taken before the repair are the lower bounds it must meet: rows outside the
    // damage, what the sqlite3 tool recovers or dumps, and rows still readable by id.
    const qint64 outside = applyDamage(path(), GetParam());
    const ToolRecovery tool = recoverWithSqliteTool(path(), int(cellarDef().fields.size()));
    const qint64 byId = rowsReadableById(path(), RowCount);

    const QString text = checker.run(dir.path(), {cellarDef()});
    // The run must end with the Fix kind for the table; the checker's text is printed if it does
    // not.
    EXPECT_EQ(ProgressLog::instance().lastKindOf("Cellar.DB"), int(scan::ProgressKind::Fix))
        << text.toStdString();

    EXPECT_TRUE(TableFile::readDefinition(path()).sameStructure(cellarDef()));
    sql::Connection connection(path());
    sql::Statement check(connection.handle(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), "ok");

    // Every row kept is one of the table's own, unchanged, under its own row id.
    sql::Statement select(connection.handle(), "SELECT rowid, * FROM dw_rows");
    qint64 kept = 0;
    while (select.step()) {
        ++kept;
        QVariantList values;
        for (int i = 0; i < cellarDef().fields.size(); ++i)
            values << select.value(i + 1, cellarDef().fields[i].type);
        // Column 0 is the rowid, so the fields start at column 1. Comparing each row as text with
        // the row first stored under that id catches altered values and rows moved to another id.
        const int n = int(select.int64(0));
        ASSERT_EQ(rowText(values).toStdString(), rowText(cellarRow(n)).toStdString()) << "row " << n;
    }
    EXPECT_GE(kept, outside);
    EXPECT_GE(kept, byId);
    EXPECT_GE(kept, tool.recovered) << "sqlite3 .recover: " << tool.recoverError.toStdString();
    EXPECT_GE(kept, tool.dumped);
    // The damage must leave some rows outside it, or the lower bounds above would prove nothing.
    EXPECT_GT(outside, 0);
}

// One test case per damage, each named by damageName.
INSTANTIATE_TEST_SUITE_P(Damages, DamageSetTest, ::testing::ValuesIn(allDamages()),
                         [](const auto& info) { return damageName(info.param).toStdString(); });

} // namespace
