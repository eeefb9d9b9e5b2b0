/*
 * Tests copying table files with snapshotTableFile(s) and putting a copy back with
 * replaceTableFile. Each test starts from a fresh temporary folder holding Coupon.db, with 20 rows
 * and 30000-byte pictures, and rowsIn counts a file's dw_rows through SQLite directly. Other
 * writers are played by raw SQLite connections that hold an exclusive transaction, which a second
 * thread commits after a short wait, so each copy starts while the file is locked.
 */
#include "BackupTestSupport.h"

#include "base/Error.h"
#include "engine/TableFile.h"
#include "engine/TableSnapshot.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

using namespace dw::test;

class TableSnapshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        def.name = QStringLiteral("Coupon.db");
        def.fields = {{QStringLiteral("CouponID"), dw::FieldType::Number, 1},
                      {QStringLiteral("Item"), dw::FieldType::Alpha, 30},
                      {QStringLiteral("Picture"), dw::FieldType::Blob, 10}};
        def.indexes = {{QString(), 0, {1}}};
        createTable(root.path(), def, 20, 30000);
        table = root.filePath(def.name);
        copy = root.filePath(QStringLiteral("copy.db"));
    }

    // Opens the file read-only and returns -1 when it cannot be opened or the count cannot be
    // read.
    static int rowsIn(const QString& path)
    {
        sqlite3* db = nullptr;
        int rows = -1;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM dw_rows", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                rows = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
        }
        // The handle is closed even when the open failed, because sqlite3_open_v2 can still hand
        // one back.
        sqlite3_close(db);
        return rows;
    }

    QTemporaryDir root;
    dw::TableDef def;
    QString table;
    QString copy;
};

TEST_F(TableSnapshotTest, CopiesATableByteForByte)
{
    dw::snapshotTableFile(table, copy);
    EXPECT_EQ(readFile(copy), readFile(table));
    // The copy leaves no rollback journal beside the source.
    EXPECT_FALSE(QFileInfo::exists(table + "-journal"));
}

TEST_F(TableSnapshotTest, CopiesOtherFilesAsTheyAre)
{
    // A SQLite header followed by random bytes is no readable database; it, a text file and an
    // empty file must all be copied as they are.
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + randomData(5000);
    writeFile(root.filePath("damaged.db"), damaged);
    writeFile(root.filePath("rbItem.txt"), "a report layout");
    writeFile(root.filePath("empty.db"), "");
    dw::snapshotTableFiles({{root.filePath("damaged.db"), root.filePath("c1")},
                            {root.filePath("rbItem.txt"), root.filePath("c2")},
                            {root.filePath("empty.db"), root.filePath("c3")}});
    EXPECT_EQ(readFile(root.filePath("c1")), damaged);
    EXPECT_EQ(readFile(root.filePath("c2")), QByteArray("a report layout"));
    EXPECT_TRUE(QFileInfo::exists(root.filePath("c3")));
    EXPECT_EQ(QFileInfo(root.filePath("c3")).size(), 0);
}

TEST_F(TableSnapshotTest, WaitsForACommitInProgressAndCopiesItsResult)
{
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(table).constData(), &writer), SQLITE_OK);
    // The exclusive transaction deletes rows 11 to 20 and holds its lock for about 300 ms before
    // committing.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; DELETE FROM dw_rows WHERE CouponID > 10", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::thread committer([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    dw::snapshotTableFile(table, copy);
    committer.join();
    sqlite3_close(writer);
    EXPECT_EQ(rowsIn(copy), rowsIn(table));
    // The copy shows the committed deletion: it has fewer than 20 rows and the same bytes as the
    // table.
    EXPECT_LT(rowsIn(copy), 20);
    EXPECT_EQ(readFile(copy), readFile(table));
}

TEST_F(TableSnapshotTest, TakesTheTablesOfAGroupAtOneMoment)
{
    dw::TableDef items = def;
    items.name = QStringLiteral("Cbooki.db");
    createTable(root.path(), items, 20, 100);
    const QString itemsTable = root.filePath(items.name);
    // One commit that spans both files, held open while the copy starts.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(table).constData(), &writer), SQLITE_OK);
    // Attaching the second file lets one transaction and one commit cover both tables.
    const QByteArray attach = "ATTACH '" + QFile::encodeName(itemsTable) + "' AS items";
    ASSERT_EQ(sqlite3_exec(writer, attach.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "BEGIN EXCLUSIVE; DELETE FROM main.dw_rows WHERE CouponID > 5;"
                           "DELETE FROM items.dw_rows WHERE CouponID > 5",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread committer([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The items table is listed first, and the copies must agree either way: both 5 rows or both
    // 20, never 5 and 20.
    dw::snapshotTableFiles({{itemsTable, root.filePath("items copy.db")}, {table, copy}});
    committer.join();
    sqlite3_close(writer);
    EXPECT_EQ(rowsIn(copy), rowsIn(root.filePath("items copy.db")));
}

TEST_F(TableSnapshotTest, ReplacingPutsTheFileInPlaceAndClearsAJournalLeftBeside)
{
    const QString complete = root.filePath(QStringLiteral(".restored"));
    dw::snapshotTableFile(table, complete);
    const QByteArray stored = readFile(complete);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(table).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM dw_rows", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // A leftover journal beside the table must be removed, or SQLite could roll it back into the
    // file put in place.
    writeFile(table + "-journal", randomData(4096));

    dw::replaceTableFile(complete, table);

    EXPECT_EQ(readFile(table), stored);
    EXPECT_FALSE(QFileInfo::exists(table + "-journal"));
    // The complete file is no longer there once it is put in place.
    EXPECT_FALSE(QFileInfo::exists(complete));
    // The table has 20 rows again, although it was emptied.
    EXPECT_EQ(rowsIn(table), 20);

    // A journal beside no table at all never meets the file restored there.
    const QString missing = root.filePath(QStringLiteral("Vehicle.db"));
    writeFile(missing + "-journal", randomData(4096));
    writeFile(complete, stored);
    dw::replaceTableFile(complete, missing);
    EXPECT_FALSE(QFileInfo::exists(missing + "-journal"));
    EXPECT_EQ(rowsIn(missing), 20);
}

TEST_F(TableSnapshotTest, ReplacingRefusesATableThatAnotherProgramHasOpen)
{
    const QString complete = root.filePath(QStringLiteral(".restored"));
    writeFile(complete, "new");
    const QByteArray current = readFile(table);
    // While this lock is held, replaceTableFile must throw dw::Error naming the table.
    dw::AccessLock open(root.path(), def.name, false);
    try {
        dw::replaceTableFile(complete, table);
        FAIL() << "a table in use was replaced";
    } catch (const dw::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Coupon.db is open in another program")))
            << e.message().toStdString();
    }
    EXPECT_EQ(readFile(table), current);
}

} // namespace
