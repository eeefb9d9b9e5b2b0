// Restructuring keeps every value the new definition can hold, converts each table atomically and
// keeps the old file as a safety copy.
#include "CheckerDriver.h"
#include "TableRows.h"
#include "TestTables.h"
#include "engine/Field.h"
#include "engine/Sqlite.h"
#include "engine/Table.h"
#include "engine/TableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;
using namespace dw::test;

namespace {

// Id is the first field of most case tables. table() builds its key from 1-based field positions,
// so with keyFields 1 the key covers Id alone.
const FieldDef Id{"Id", FieldType::Number, 1};

// Builds the Stock.DB definition that every case uses: the given fields and language driver, plus
// one index over the first keyFields positions when keyFields is above zero. With keyFields 2 the
// index is {1, 2}; with 0 the table has no index at all.
TableDef table(const QList<FieldDef>& fields, int keyFields = 1, const char* driver = AsciiDriver)
{
    TableDef def;
    def.name = QStringLiteral("Stock.DB");
    def.languageDriver = QString::fromLatin1(driver);
    def.fields = fields;
    if (keyFields > 0) {
        IndexDef key;
        // Positions are 1-based, so this counts from 1 through keyFields inclusive.
        for (int i = 1; i <= keyFields; ++i)
            key.fields << i;
        def.indexes << key;
    }
    return def;
}

// A SHA-256 of the whole file, so a stopped run can be shown to have left the table byte for byte
// as it was.
QByteArray digest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The files in the safety folders of the data directory, by name.
QStringList safetyFiles(const QString& directory)
{
    QStringList out;
    // Names are made relative to the data directory, so they start with ".dwsafety/" and keep
    // their subfolders. That lets the test tell the whole-table copy from the "set aside" copy by
    // path alone.
    QDirIterator it(QDir(directory).filePath(".dwsafety"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(directory).relativeFilePath(it.next());
    return out;
}

// One scenario: Stock.DB written under `before` with `rows`, checked against `after`, then
// compared with the expected rows, set-aside rows and error words.
struct RestructureCase
{
    const char* name;
    TableDef before;
    QList<QVariantList> rows;
    TableDef after;
    QStringList expected;     // rows of the new table, as rowText gives them, sorted
    QStringList setAside;     // rows kept aside, sorted
    QStringList textContains; // words of the error text; empty: no error
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RestructureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case gets its own temporary data directory and a checker, so files from one case never
// reach another.
class RestructureTest : public ::testing::TestWithParam<RestructureCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // ProgressLog is a singleton; without the reset, lastKindOf and kinds could report records
        // from an earlier test.
        ProgressLog::instance().reset();
    }
    QTemporaryDir dir;
    CheckerLibrary checker;
};

TEST_P(RestructureTest, KeepsWhatTheNewDefinitionCanHold)
{
    const RestructureCase& c = GetParam();
    TableFile::create(dir.path(), c.before);
    writeRows(dir.path(), c.before, c.rows);
    // The old rows, taken before the run, to compare with the safety copy afterwards.
    const QStringList original = rowTexts(dir.path(), c.before);

    // The run returns its error text, and an empty string means it reported nothing.
    const QString text = checker.run(dir.path(), {c.after});
    // The last record for Stock.DB must be kind 4, which the status window labels "Modify", so the
    // table was converted and not merely verified.
    EXPECT_EQ(ProgressLog::instance().lastKindOf("Stock.DB"), 4);
    // A case with no expected words must end with no text at all. A case with words only needs
    // each word to appear somewhere in the text.
    if (c.textContains.isEmpty()) {
        EXPECT_EQ(text, QString());
    }
    for (const QString& word : c.textContains)
        EXPECT_TRUE(text.contains(word)) << text.toStdString();

    const QString path = dir.filePath("Stock.DB");
    // The live file must carry the new structure and exactly the expected rows in sorted rowText
    // form.
    EXPECT_TRUE(TableFile::readDefinition(path).sameStructure(c.after));
    EXPECT_EQ(rowTexts(dir.path(), c.after), c.expected);

    // The old file lies untouched in the safety folder, out of reach of every backup mask.
    const QStringList kept = safetyFiles(dir.path());
    // Picks the copy of the whole old table: a name ending in "/Stock.DB" outside any "set aside"
    // folder. An empty result fails the assertion below, which prints every file that was found.
    const QString copy = [&] {
        for (const QString& f : kept)
            if (f.endsWith("/Stock.DB") && !f.contains("set aside"))
                return f;
        return QString();
    }();
    ASSERT_FALSE(copy.isEmpty()) << kept.join(", ").toStdString();
    // The copy is placed under its table name in a fresh directory, because TableFile and rowTexts
    // find a table by directory plus name.
    QTemporaryDir copyDir;
    ASSERT_TRUE(QFile::copy(dir.filePath(copy), copyDir.filePath("Stock.DB")));
    // Read under the old definition, the copy must still have the old structure and the original
    // rows.
    EXPECT_TRUE(TableFile::readDefinition(copyDir.filePath("Stock.DB")).sameStructure(c.before));
    EXPECT_EQ(rowTexts(copyDir.path(), c.before), original);

    // Only cases whose new key makes rows collide expect a set-aside file.
    if (!c.setAside.isEmpty()) {
        QTemporaryDir asideDir;
        const QString aside = [&] {
            for (const QString& f : kept)
                if (f.endsWith("set aside/Stock.DB"))
                    return f;
            return QString();
        }();
        ASSERT_FALSE(aside.isEmpty());
        ASSERT_TRUE(QFile::copy(dir.filePath(aside), asideDir.filePath("Stock.DB")));
        // The set-aside rows are read with the new fields but without the key, since a row such as
        // "a|3" shares its key value with the kept "a|1".
        TableDef unkeyed = c.after;
        unkeyed.indexes.clear();
        EXPECT_EQ(rowTexts(asideDir.path(), unkeyed), c.setAside);
    }
    // Nothing half-built is left behind.
    for (const QString& f : kept)
        EXPECT_FALSE(f.endsWith(".new")) << f.toStdString();
}

// Each case's name becomes its test name through the lambda at the end. In
// NumberToShortWithValuesOutOfRange, 3.6 becomes 4, 40000 and -50000 fall outside Short and go
// empty, null stays empty and -32768 is kept, so two values did not fit. In NarrowedAlpha, "Hello
// world" is cut to "Hell" at width 4 with no error. In ChangedKeyWithCollidingRows, Name becomes
// the key, so row 3 (a second "a") and row 5 (a second empty name) are set aside. Under
// WinUsDriver, "ABC" collides with "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, RestructureTest,
    ::testing::Values(
        RestructureCase{"AddedField",
                        table({Id, {"Name", FieldType::Alpha, 10}}),
                        {{1.0, "Ann"}, {2.0, "Bob"}},
                        table({Id, {"Name", FieldType::Alpha, 10}, {"Note", FieldType::Alpha, 20}}),
                        {"1|Ann|", "2|Bob|"},
                        {},
                        {}},
        RestructureCase{"RemovedField",
                        table({Id, {"Name", FieldType::Alpha, 10}, {"Extra", FieldType::Memo, 1}}),
                        {{1.0, "Ann", "kept in the safety copy"}},
                        table({Id, {"Name", FieldType::Alpha, 10}}),
                        {"1|Ann"},
                        {},
                        {}},
        RestructureCase{"WidenedAlphaMatchedWithoutRegardToCase",
                        table({Id, {"NAME", FieldType::Alpha, 5}}),
                        {{1.0, "Hello"}, {2.0, QVariant()}},
                        table({Id, {"Name", FieldType::Alpha, 20}}),
                        {"1|Hello", "2|"},
                        {},
                        {}},
        RestructureCase{"NarrowedAlpha",
                        table({Id, {"Name", FieldType::Alpha, 20}}),
                        {{1.0, "Hello world"}, {2.0, "Bo"}},
                        table({Id, {"Name", FieldType::Alpha, 4}}),
                        {"1|Hell", "2|Bo"},
                        {},
                        {}},
        RestructureCase{
            "NumberToShortWithValuesOutOfRange",
            table({Id, {"Count", FieldType::Number, 1}}),
            {{1.0, 12.0}, {2.0, 3.6}, {3.0, 40000.0}, {4.0, -50000.0}, {5.0, QVariant()}, {6.0, -32768.0}},
            table({Id, {"Count", FieldType::Short, 1}}),
            {"1|12", "2|4", "3|", "4|", "5|", "6|-32768"},
            {},
            {"Stock.DB", "2 value(s) did not fit"}},
        RestructureCase{"TextToNumberAndDate",
                        table({Id, {"Qty", FieldType::Alpha, 10}, {"When", FieldType::Alpha, 10}}),
                        {{1.0, "12.5", "2024-03-01"}, {2.0, "a dozen", "soon"}},
                        table({Id, {"Qty", FieldType::Number, 1}, {"When", FieldType::Date, 1}}),
                        {"1|12.5|2024-03-01", "2||"},
                        {},
                        {"2 value(s) did not fit"}},
        RestructureCase{"ChangedKeyWithCollidingRows",
                        table({Id, {"Name", FieldType::Alpha, 10}}),
                        {{1.0, "a"}, {2.0, "b"}, {3.0, "a"}, {4.0, QVariant()}, {5.0, QVariant()}},
                        table({{"Name", FieldType::Alpha, 10}, Id}),
                        {"a|1", "b|2", "|4"},
                        {"a|3", "|5"},
                        {"2 row(s)", "set aside", "Name a"}},
        RestructureCase{"KeyThatIgnoresCaseNow",
                        table({{"Code", FieldType::Alpha, 5}}),
                        {{"abc"}, {"ABC"}, {"xyz"}},
                        table({{"Code", FieldType::Alpha, 5}}, 1, WinUsDriver),
                        {"abc", "xyz"},
                        {"ABC"},
                        {"1 row(s)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stock.DB with two rows whose Name is widened from 10 to 30, so every run against `after` must
// convert the table.
class RestructureSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgressLog::instance().reset();
        TableFile::create(dir.path(), before);
        writeRows(dir.path(), before, {{1.0, "Ann"}, {2.0, "Bob"}});
    }

    const TableDef before = table({Id, {"Name", FieldType::Alpha, 10}});
    const TableDef after = table({Id, {"Name", FieldType::Alpha, 30}});
    QTemporaryDir dir;
    CheckerLibrary checker;
};

TEST_F(RestructureSafetyTest, AStopBeforeTheConversionLeavesTheOldTable)
{
    const QByteArray old = digest(dir.filePath("Stock.DB"));
    // Refusing the first kind-4 record stops the run before any row is copied. The file must keep
    // its hash, and no .dwsafety folder may be made.
    ProgressLog::instance().refuseKind = 4;
    EXPECT_TRUE(checker.run(dir.path(), {after}).contains("stopped"));
    EXPECT_EQ(digest(dir.filePath("Stock.DB")), old);
    EXPECT_FALSE(QDir(dir.path()).exists(".dwsafety"));
}

TEST_F(RestructureSafetyTest, AStopInTheMiddleOfTheConversionLeavesTheOldTable)
{
    {
        // Adds rows 3 through 400000 next to the 2 that SetUp wrote, straight through SQL in one
        // transaction; that is 399998 inserts, for 400000 rows in all.
        sql::Connection connection(dir.filePath("Stock.DB"));
        connection.exec("BEGIN");
        sql::Statement insert(connection.handle(), "INSERT INTO dw_rows(Id, Name) VALUES(?, ?)");
        // Enough rows that copying them outlasts the interval between two progress records.
        for (int n = 3; n <= 400000; ++n) {
            insert.bind(1, double(n));
            insert.bind(2, QStringLiteral("Name %1").arg(n));
            insert.exec();
        }
        connection.exec("COMMIT");
    }
    const QByteArray old = digest(dir.filePath("Stock.DB"));
    // The second record of the conversion reports rows already copied.
    ProgressLog::instance().refuseKind = 4;
    // With occurrence 2, the first kind-4 record passes and the second, sent once copying is under
    // way, is refused.
    ProgressLog::instance().refuseOccurrence = 2;
    EXPECT_TRUE(checker.run(dir.path(), {after}).contains("stopped"));
    // Expected records: 0, a verify (2), the two kind-4 records, then 1 to close. Entry 3 is the
    // refused record, and its action must count copied rows.
    ASSERT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 2, 4, 4, 1}));
    EXPECT_TRUE(ProgressLog::instance().entries[3].action.contains(" rows"));
    EXPECT_EQ(digest(dir.filePath("Stock.DB")), old);
    EXPECT_FALSE(QDir(dir.path()).exists(".dwsafety"));
}

TEST_F(RestructureSafetyTest, ATableOpenInAnotherProgramIsNotTouched)
{
    const QByteArray old = digest(dir.filePath("Stock.DB"));
    {
        // Held until the block ends, this non-exclusive lock stands for another program that has
        // Stock.DB open.
        AccessLock openElsewhere(dir.path(), "Stock.DB", false);
        // notesDef is passed too, to show the run goes on to other tables after the locked one.
        // The error text is prefixed with the locked table's name.
        const QString text = checker.run(dir.path(), {after, notesDef()});
        EXPECT_TRUE(text.startsWith("Stock.DB: ")) << text.toStdString();
        EXPECT_TRUE(text.contains("open in another program")) << text.toStdString();
    }
    EXPECT_EQ(digest(dir.filePath("Stock.DB")), old);
    EXPECT_TRUE(TableFile::exists(dir.path(), "notes.db")); // the other tables are still checked
    EXPECT_TRUE(safetyFiles(dir.path()).isEmpty());

    // Once the lock is released, the same call converts Stock.DB, reports nothing and keeps both
    // rows.
    EXPECT_EQ(checker.run(dir.path(), {after, notesDef()}), QString()); // and next time it works
    EXPECT_EQ(rowTexts(dir.path(), after), (QStringList{"1|Ann", "2|Bob"}));
}

TEST_F(RestructureSafetyTest, MissingIndexesAreRebuilt)
{
    {
        sql::Connection connection(dir.filePath("Stock.DB"));
        // Removes only the key index and leaves the rows in place.
        connection.exec("DROP INDEX dw_key");
    }
    EXPECT_EQ(checker.run(dir.path(), {before}), QString());
    // The unchanged definition must lead to kind 5, labelled "Redo" in the status window, rather
    // than to a conversion.
    EXPECT_EQ(ProgressLog::instance().lastKindOf("Stock.DB"), 5);
    sql::Connection connection(dir.filePath("Stock.DB"));
    // sqlite_schema lists each schema object by name, so a count of 1 means the index exists
    // again.
    sql::Statement index(connection.handle(), "SELECT count(*) FROM sqlite_schema WHERE name='dw_key'");
    ASSERT_TRUE(index.step());
    EXPECT_EQ(index.int64(0), 1);
    EXPECT_EQ(rowTexts(dir.path(), before), (QStringList{"1|Ann", "2|Bob"}));
}

TEST_F(RestructureSafetyTest, ARestructuredTableNeverHandsOutARowIdAgain)
{
    {
        Table stock(before);
        stock.setDirectory(dir.path());
        stock.open();
        stock.last();
        stock.deleteRecord(); // Bob had the highest row id, 2
    }
    // The conversion runs while only row id 1 is present.
    EXPECT_EQ(checker.run(dir.path(), {after}), QString());
    Table stock(after);
    stock.setDirectory(dir.path());
    stock.open();
    stock.append();
    stock.fieldByName("Id")->setAsInteger(3);
    stock.fieldByName("Name")->setAsString("Cy");
    stock.post();
    // After the conversion the first append must get row id 3. A numbering taken from the highest
    // remaining id would hand out 2 again.
    EXPECT_EQ(stock.currentRowId(), 3) << "row id 2 may still be named by a view of another program";
}

} // namespace
