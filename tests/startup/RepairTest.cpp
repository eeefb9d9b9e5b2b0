// A damaged table is found, the user is asked, and the rebuilt table keeps every row that can be read.
#include "CheckerDriver.h"
#include "TableRows.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace dw;
using namespace dw::test;

namespace {

// Enough rows with their memo text to spread dw_rows over many pages, so one spoiled page loses
// only part of the table.
constexpr int RowCount = 3000;

TableDef recipesDef()
{
    TableDef def;
    def.name = QStringLiteral("Recipes.DB");
    def.languageDriver = AsciiDriver;
    def.fields = {
        {"RecID", FieldType::Number, 1}, {"Title", FieldType::Alpha, 70}, {"Mix", FieldType::Memo, 1}};
    // A primary key on field 1 and a secondary index idxtitle on field 2, so the file holds both
    // row pages and index pages.
    def.indexes = {{QString(), 0, {1}}, {QStringLiteral("idxtitle"), 256, {2}}};
    return def;
}

QString mixOf(int n)
{
    // Six copies of a sentence carrying n give each row a memo text that is unique and can be
    // found as bytes in the file.
    return QStringLiteral("Stir recipe %1 well. ").arg(n).repeated(6);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Every row of a damaged file that a lookup by its own row id can still read: the most that any
// repair can save.
QMap<qint64, QString> readableRows(const QString& path)
{
    // Keyed by row id, with the title as value, so rows can be compared one by one with the
    // rebuilt table.
    QMap<qint64, QString> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Title FROM dw_rows WHERE rowid = ?", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        // Probes ids 1 to RowCount one by one, so a lookup through an intact page still succeeds
        // when another page is spoiled.
        for (qint64 id = 1; id <= RowCount; ++id) {
            sqlite3_bind_int64(stmt, 1, id);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                rows.insert(id,
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class RepairTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgressLog::instance().reset();
        TableFile::create(dir.path(), recipesDef());
        QList<QVariantList> rows;
        for (int n = 1; n <= RowCount; ++n)
            rows.append({double(n), QStringLiteral("Recipe %1").arg(n), mixOf(n)});
        sql::Connection connection(path());
        // One transaction for all 3000 inserts, so the rows are committed together.
        connection.exec("BEGIN");
        sql::Statement insert(connection.handle(), "INSERT INTO dw_rows(RecID, Title, Mix) VALUES(?,?,?)");
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                insert.bind(i + 1, row[i]);
            insert.exec();
        }
        connection.exec("COMMIT");
    }

    QString path() const { return dir.filePath("Recipes.DB"); }

    // Overwrites one page: the page that holds the middle row, or the page in the middle of the file.
    void damage(bool pageOfTheMiddleRow)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Assumes 4096-byte pages when rounding to a page start.
        const qint64 page = 4096;
        qint64 at = file.size() / 2;
        if (pageOfTheMiddleRow) {
            // The first place where the middle row's memo bytes occur in the file; the page around
            // them is the one spoiled.
            at = file.readAll().indexOf(mixOf(RowCount / 2).toUtf8());
            ASSERT_GT(at, 0);
        }
        // Rounds down to the start of the page. Example: at 1234567 gives 301 * 4096 = 1232896,
        // and 4096 bytes of 0x55 are written from there.
        file.seek((at / page) * page);
        file.write(QByteArray(int(page), '\x55'));
    }
    void damageTheMiddle() { damage(false); }

    QString safetyCopy() const
    {
        // The safety copy lies somewhere below .dwsafety; the first Recipes.DB found is taken, and
        // an empty path means none was kept.
        QDirIterator it(dir.filePath(".dwsafety"), {"Recipes.DB"}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    QTemporaryDir dir;
    CheckerLibrary checker;
};

// Answers the repair question as a test wants, through the progress callback.
bool answerYes(scan::TableCheckProgress* p)
{
    return recordProgress(p);
}
bool answerNo(scan::TableCheckProgress* p)
{
    const bool goOn = recordProgress(p);
    // Goes on with every record except the one of kind Fix, which asks whether to repair; refusing
    // it makes the checker stop.
    return goOn && p->kind != std::uint8_t(scan::ProgressKind::Fix);
}

class DamagedPageTest : public RepairTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DamagedPageTest, ADamagedTableIsRebuiltWithEveryRowThatCanBeRead)
{
    const bool rowsPage = GetParam();
    damage(rowsPage);
    const QString text = checker.run(dir.path(), {recipesDef()}, &answerYes);
    // The table's last entry is the repair question, kind 6, answered yes through answerYes.
    EXPECT_EQ(ProgressLog::instance().lastKindOf("Recipes.DB"), 6) << text.toStdString();

    const QString copy = safetyCopy();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_NE(contents(copy), contents(path())); // the damaged file is what was kept
    // The rows readable in the kept damaged copy are the measure that the rebuilt table must meet.
    const QMap<qint64, QString> readable = readableRows(copy);
    EXPECT_GT(readable.size(), RowCount / 2);

    // The rebuilt table is sound, defined as wanted, and holds every row that could be read.
    EXPECT_TRUE(TableFile::readDefinition(path()).sameStructure(recipesDef()));
    sql::Connection connection(path());
    sql::Statement check(connection.handle(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), "ok");
    sql::Statement select(connection.handle(), "SELECT rowid, RecID, Title, Mix FROM dw_rows ORDER BY rowid");
    QMap<qint64, QString> rebuilt;
    while (select.step()) {
        rebuilt.insert(select.int64(0), select.text(2));
        // RecID was stored as the row number, so each rebuilt row must carry its own id and memo
        // text.
        EXPECT_EQ(select.real(1), double(select.int64(0)));
        EXPECT_EQ(select.text(3), mixOf(int(select.int64(0))));
    }
    for (auto it = readable.cbegin(); it != readable.cend(); ++it)
        EXPECT_EQ(rebuilt.value(it.key()), it.value()) << "row " << it.key();
    EXPECT_GE(rebuilt.size(), readable.size());

    if (rowsPage) {
        // One bad page costs the rows stored in it, not the rows after it.
        EXPECT_LT(rebuilt.size(), RowCount);
        EXPECT_GT(rebuilt.size(), RowCount - 100);
        EXPECT_TRUE(rebuilt.contains(RowCount));
        EXPECT_TRUE(text.contains("could not be read")) << text.toStdString();
    } else {
        EXPECT_EQ(rebuilt.size(), RowCount); // the page held index entries, which are rebuilt
        // With no row lost, the checker gives no text at all.
        EXPECT_EQ(text, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DamagedPageTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "RowsPage" : "MiddleOfTheFile"; });

TEST_F(RepairTest, NoToTheQuestionLeavesTheFileAsItIs)
{
    damageTheMiddle();
    const QByteArray before = contents(path());
    const QString text = checker.run(dir.path(), {recipesDef()}, &answerNo);
    // Opening, the table's kind 2 entry, the repair question of kind 6 that answerNo refuses, and
    // the closing entry.
    EXPECT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 2, 6, 1}));
    EXPECT_TRUE(text.contains("stopped")) << text.toStdString();
    // Refusing leaves the file byte for byte as it was damaged, and no safety copy is made.
    EXPECT_EQ(contents(path()), before);
    EXPECT_FALSE(QDir(dir.path()).exists(".dwsafety"));
}

TEST_F(RepairTest, AFileThatIsNoTableAtAllBecomesAnEmptyTable)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Bytes with no SQLite header at all, so nothing in the file can be read as rows.
    file.write("These are not the rows you are looking for.");
    file.close();

    EXPECT_TRUE(checker.run(dir.path(), {recipesDef()}, &answerYes).contains("could not be read"));
    EXPECT_EQ(ProgressLog::instance().lastKindOf("Recipes.DB"), 6);
    EXPECT_TRUE(TableFile::readDefinition(path()).sameStructure(recipesDef()));
    // The kept copy holds the original bytes, while the table file itself now has the wanted
    // structure.
    EXPECT_EQ(contents(safetyCopy()), QByteArray("These are not the rows you are looking for."));
}

} // namespace
