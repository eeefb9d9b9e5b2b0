// A table file that a killed start left half made is made afresh when it holds nothing, and repaired
// after the question when it holds rows; what killed runs left elsewhere is cleared away.
#include "CheckerDriver.h"
#include "TableRows.h"
#include "TestTables.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"
#include "engine/TableFileBuilder.h"
#include "tblscn/ScanProtocol.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace dw;
using namespace dw::test;

namespace {

// SQLite names a database file's rollback journal by adding "-journal" to its path.
QString journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What a program killed in the middle of creating a table in place left: the file and its journal as
// they were while the definition was being written and not yet committed.
void killedCreation(const QString& path, bool keepFile, bool keepJournal)
{
    // The table is built in a scratch directory inside a write transaction that is never
    // committed, so the journal exists. Copying the file, the journal or both then recreates what
    // a killed creation left behind.
    QTemporaryDir scratch;
    const QString at = scratch.filePath(pantryDef().name);
    sql::Connection connection(at, true);
    connection.exec("BEGIN IMMEDIATE");
    TableFile::writeSchema(connection, pantryDef());
    ASSERT_TRUE(QFile::exists(journalOf(at)));
    if (keepFile) {
        ASSERT_TRUE(QFile::copy(at, path));
    }
    if (keepJournal) {
        ASSERT_TRUE(QFile::copy(journalOf(at), journalOf(path)));
    }
}

// A complete table file, then with one of its own tables dropped.
void withoutTable(const QString& path, const char* table, int rows)
{
    // A complete Pantry table with `rows` rows, then one of its internal tables, dw_meta or
    // dw_rows, is dropped through SQL. Row i holds Id i, "Item i" and Count i, with Bought and
    // Notes null.
    TableFile::create(QFileInfo(path).absolutePath(), pantryDef());
    QList<QVariantList> values;
    for (int i = 1; i <= rows; ++i)
        values.append({double(i), QStringLiteral("Item %1").arg(i), i, QVariant(), QVariant()});
    writeRows(QFileInfo(path).absolutePath(), pantryDef(), values);
    sql::Connection connection(path);
    connection.exec(QStringLiteral("DROP TABLE %1").arg(table));
}

struct LeftoverCase
{
    const char* name;
    std::function<void(const QString& path)> make;
    // The progress kinds of the whole run, in order.
    QList<int> kinds; // the records of the run
};

void PrintTo(const LeftoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnfinishedTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgressLog::instance().reset();
    }
    QString path() const { return dir.filePath(pantryDef().name); }
    // Lists files relative to the data directory, sorted. Hidden files are included because
    // leftover and safety names start with a dot, and lock files under .dwlocks are dropped.
    QStringList entries(const QString& sub = {}) const
    {
        QStringList out;
        QDirIterator it(sub.isEmpty() ? dir.path() : dir.filePath(sub), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(dir.path()).relativeFilePath(it.next());
        out.removeIf([](const QString& e) { return e.startsWith(".dwlocks/"); });
        out.sort();
        return out;
    }

    QTemporaryDir dir;
    CheckerLibrary checker;
};

class HalfMadeTableTest : public UnfinishedTableTest, public ::testing::WithParamInterface<LeftoverCase>
{
};

TEST_P(HalfMadeTableTest, IsMadeAfreshWithoutAQuestion)
{
    GetParam().make(path());
    EXPECT_EQ(checker.run(dir.path(), {pantryDef()}), QString());
    EXPECT_EQ(ProgressLog::instance().kinds(), GetParam().kinds);
    // The record just before the closing one is the creation record.
    const ProgressEntry& create = ProgressLog::instance().entries.at(GetParam().kinds.size() - 2);
    EXPECT_EQ(create.table, "Pantry.DB");
    // Only when a verify record (2) comes first was the file found, and then the creation must say
    // "afresh". JournalAlone has no file, so its run has no 2.
    if (GetParam().kinds.contains(2)) { // found and made anew: the record says so
        EXPECT_TRUE(create.action.contains("afresh")) << create.action.toStdString();
    }

    EXPECT_TRUE(TableFile::readDefinition(path()).sameStructure(pantryDef()));
    EXPECT_EQ(rowTexts(dir.path(), pantryDef()), QStringList());
    EXPECT_EQ(entries(), QStringList{"Pantry.DB"}); // no journal, no safety copy, nothing half made

    // Checked again, the table is as it should be.
    ProgressLog::instance().reset();
    EXPECT_EQ(checker.run(dir.path(), {pantryDef()}), QString());
    // A second check finds a sound table and makes nothing: only the opening, a verify and the
    // closing record.
    EXPECT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 2, 1}));
}

// A file that is empty, uncommitted or missing dw_meta or dw_rows, holding no rows, is rebuilt
// without a question. A journal with no file is simply created, so that run has no verify record.
INSTANTIATE_TEST_SUITE_P(
    Leftovers, HalfMadeTableTest,
    ::testing::Values(
        LeftoverCase{"EmptyFile", [](const QString& p) { writeFile(p, {}); }, {0, 2, 3, 1}},
        LeftoverCase{"FileAndJournal", [](const QString& p) { killedCreation(p, true, true); }, {0, 2, 3, 1}},
        LeftoverCase{"JournalAlone", [](const QString& p) { killedCreation(p, false, true); }, {0, 3, 1}},
        LeftoverCase{
            "NoDefinitionTable", [](const QString& p) { withoutTable(p, "dw_meta", 0); }, {0, 2, 3, 1}},
        LeftoverCase{"NoRowsTable", [](const QString& p) { withoutTable(p, "dw_rows", 0); }, {0, 2, 3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnfinishedTableTest, RowsWithoutADefinitionAreRepairedAfterTheQuestion)
{
    // With 3 rows present but no dw_meta, the run must repair the table (kind 6) instead of
    // creating it (3), and keep all three rows.
    withoutTable(path(), "dw_meta", 3);
    const QString text = checker.run(dir.path(), {pantryDef()});
    EXPECT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 2, 6, 1})) << text.toStdString();
    EXPECT_TRUE(TableFile::readDefinition(path()).sameStructure(pantryDef()));
    EXPECT_EQ(rowTexts(dir.path(), pantryDef()),
              (QStringList{"1|Item 1|1||", "2|Item 2|2||", "3|Item 3|3||"}));
}

TEST_F(UnfinishedTableTest, NoToTheQuestionLeavesRowsWithoutADefinitionAlone)
{
    withoutTable(path(), "dw_meta", 3);
    QFile before(path());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray contents = before.readAll();
    // Refusing the Fix record answers No to the repair question, and the file must stay byte for
    // byte as it was.
    ProgressLog::instance().refuseKind = int(scan::ProgressKind::Fix);
    EXPECT_TRUE(checker.run(dir.path(), {pantryDef()}).contains("stopped"));
    QFile after(path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), contents);
}

TEST_F(UnfinishedTableTest, LeftoversOfKilledRunsAreRemovedAndSafetyCopiesKept)
{
    // An hour back marks "aged" leftovers; the others keep the current time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    auto leftover = [&](const QString& name, bool aged) {
        writeFile(dir.filePath(name), "half made");
        if (aged) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    // The first safety folder gets only .new partial copies and must vanish entirely. The second
    // holds real copies, which must stay.
    ASSERT_TRUE(QDir(dir.path()).mkpath(".dwsafety/20240101-120000/set aside"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(".dwsafety/20240102-120000/set aside"));
    leftover(".dwnew-1-0000abcd-Pantry.DB", true);         // a creation killed long ago
    leftover(".dwnew-1-0000abcd-Pantry.DB-journal", true); // and its journal
    leftover(".dwnew-2-0000abcd-notes.db", false);         // one that may just have begun
    leftover(".dwsafety/20240101-120000/Pantry.DB.new", false);
    leftover(".dwsafety/20240101-120000/set aside/Pantry.DB.new", false);
    leftover(".dwsafety/20240102-120000/Pantry.DB", false);
    leftover(".dwsafety/20240102-120000/set aside/Pantry.DB", false);
    leftover(".dwsafety/20240102-120000/notes.db.new", false);

    // A creation at work right now keeps its file.
    TableFileBuilder working(dir.path(), notesDef());
    QString workingName;
    for (const QString& e : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        if (e.startsWith(".dwnew-") && e.endsWith("-notes.db") && e != ".dwnew-2-0000abcd-notes.db")
            workingName = e;
    ASSERT_FALSE(workingName.isEmpty());
    {
        QFile file(dir.filePath(workingName));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // A conversion at work holds its table for exclusive use; its partial copy stays too.
    const AccessLock converting(dir.path(), "notes.db", true);

    // Kept: the fresh .dwnew-2 file, the builder's file despite its age, the second folder's
    // copies, and notes.db.new, whose table is locked exclusively. Removed: the aged .dwnew-1 file
    // with its journal, and the first safety folder with its .new files.
    EXPECT_EQ(checker.run(dir.path(), {pantryDef()}), QString());
    QStringList kept{".dwnew-2-0000abcd-notes.db",
                     ".dwsafety/20240102-120000/Pantry.DB",
                     ".dwsafety/20240102-120000/notes.db.new",
                     ".dwsafety/20240102-120000/set aside/Pantry.DB",
                     "Pantry.DB",
                     workingName};
    kept.sort();
    EXPECT_EQ(entries(), kept);
    EXPECT_FALSE(QDir(dir.path()).exists(".dwsafety/20240101-120000"));
}

} // namespace
