// The checker driven through DEF and GET with argument lists as the program sends them.
#include "CheckerDriver.h"
#include "TestTables.h"
#include "engine/TableFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;
using namespace dw::scan;
using namespace dw::test;

namespace {

// Gives each test an empty temporary directory and a fresh progress log, and reaches the checker
// library through CheckerLibrary.
class ProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The log is one shared instance, so entries from an earlier test would otherwise be
        // counted here.
        ProgressLog::instance().reset();
    }

    // Only plain files are listed; a .dwsafety directory would not appear, which is why tests
    // check for it separately.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    CheckerLibrary checker;
};

TEST_F(ProtocolTest, FirstRunCreatesTheTablesAndReportsEachInOrder)
{
    EXPECT_EQ(checker.run(dir.path(), {pantryDef(), notesDef()}), QString());

    const QList<ProgressEntry>& log = ProgressLog::instance().entries;
    // One opening entry, one entry of kind 3 for each table as it is created, and a closing entry,
    // in that order.
    ASSERT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 3, 3, 1}));
    // The opening entry carries the number of tables in the run.
    EXPECT_EQ(log[0].count, 2);
    EXPECT_EQ(log[1].table, "Pantry.DB");
    // Tables are numbered from 1 in the order of the definitions, and each table entry repeats the
    // total count.
    EXPECT_EQ(log[1].number, 1);
    EXPECT_EQ(log[2].table, "notes.db");
    EXPECT_EQ(log[2].number, 2);
    EXPECT_EQ(log[2].count, 2);

    // Reading each file back shows the definition came through the argument lists field for field
    // and index for index.
    for (const TableDef& def : {pantryDef(), notesDef()}) {
        const TableDef stored = TableFile::readDefinition(QDir(dir.path()).filePath(def.name));
        EXPECT_EQ(stored.fields, def.fields) << def.name.toStdString();
        EXPECT_EQ(stored.indexes, def.indexes) << def.name.toStdString();
        EXPECT_EQ(stored.languageDriver, def.languageDriver);
    }
}

TEST_F(ProtocolTest, UnchangedTablesAreVerifiedAndLeftAlone)
{
    ASSERT_EQ(checker.run(dir.path(), {pantryDef(), notesDef()}), QString());
    const QStringList before = files();
    ProgressLog::instance().reset();

    EXPECT_EQ(checker.run(dir.path(), {pantryDef(), notesDef()}), QString());
    // Each table gets kind 2 in place of kind 3, and the directory holds exactly the same files.
    EXPECT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 2, 2, 1}));
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(QDir(dir.path()).exists(".dwsafety")); // nothing changed, so nothing kept
}

TEST_F(ProtocolTest, TableNamesMatchWithoutRegardToCase)
{
    TableDef lower = pantryDef();
    // Created under a lower-case name, then checked under the mixed-case one: the second run must
    // find the file, report it unchanged and add no second file.
    lower.name = "pantry.db";
    ASSERT_EQ(checker.run(dir.path(), {lower}), QString());
    ProgressLog::instance().reset();
    EXPECT_EQ(checker.run(dir.path(), {pantryDef()}), QString());
    EXPECT_EQ(ProgressLog::instance().lastKindOf("Pantry.DB"), 2);
    EXPECT_EQ(files(), QStringList{"pantry.db"});
}

// Each row spoils one list of an otherwise correct run; the checker must refuse it with a text and
// touch no file.
struct MalformedRun
{
    // Also used as the test's printed name, through PrintTo and the name generator of the
    // instantiation.
    const char* name;
    // Edits a copy of the correct lists; the second argument lets a replacement short string be
    // made for a spoiled entry.
    std::function<void(std::vector<std::vector<Arg>>& lists, DefinitionLists& strings)> spoil;
    // Matched without regard to case anywhere in the error text.
    const char* textContains;
};

void PrintTo(const MalformedRun& run, std::ostream* os)
{
    *os << run.name;
}

class MalformedDefinitionTest : public ProtocolTest, public ::testing::WithParamInterface<MalformedRun>
{
};

TEST_P(MalformedDefinitionTest, IsRefusedWithAnErrorText)
{
    DefinitionLists pantry(pantryDef());
    std::vector<std::vector<Arg>> lists = pantry.lists;
    // The spoiled copy is sent in place of the lists that pantry made, while the table name still
    // comes from the first argument of run.
    GetParam().spoil(lists, pantry);
    const QString text = checker.run(dir.path(), {"Pantry.DB"}, {lists});
    EXPECT_TRUE(text.contains(QLatin1String(GetParam().textContains), Qt::CaseInsensitive))
        << text.toStdString();
    // A refused definition must leave no file at all in the directory.
    EXPECT_TRUE(files().isEmpty());
}

// Each case names one list by position: lists[0] is the header, whose second entry is the table
// name, and the field and index lists follow it.
INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedDefinitionTest,
    ::testing::Values(
        MalformedRun{"NoDefinition", [](auto& lists, auto&) { lists.clear(); }, "no definition"},
        MalformedRun{"HeaderOfAnotherTable",
                     [](auto& lists, auto& s) { lists[0][1] = Arg::ofShortString(s.string("Other.DB")); },
                     "another table"},
        MalformedRun{"UnknownDriver",
                     [](auto& lists, auto& s) { lists[0][3] = Arg::ofShortString(s.string("KLINGON")); },
                     "language driver"},
        MalformedRun{"UnknownFieldType", [](auto& lists, auto&) { lists[1][2] = Arg::ofInteger(300); },
                     "unknown type"},
        MalformedRun{"AlphaWithoutWidth", [](auto& lists, auto&) { lists[2][4] = Arg::ofInteger(0); },
                     "width"},
        MalformedRun{"FieldMissing", [](auto& lists, auto&) { lists.erase(lists.begin() + 3); }, "fields"},
        MalformedRun{"IndexMissing", [](auto& lists, auto&) { lists.pop_back(); }, "indexes"},
        MalformedRun{"FieldNumberOutOfRange", [](auto& lists, auto&) { lists[7][5] = Arg::ofInteger(9); },
                     "field number"},
        MalformedRun{"KeyNotLeading", [](auto& lists, auto&) { lists[6][5] = Arg::ofInteger(2); }, "leading"},
        MalformedRun{"SortFlagOfAnotherDriver",
                     [](auto& lists, auto&) { lists[6][10] = Arg::ofInteger(WinUsSortFlag); }, "sort"},
        MalformedRun{"NameAsInteger", [](auto& lists, auto&) { lists[1][1] = Arg::ofInteger(5); },
                     "not a string"},
        MalformedRun{"ShortHeader", [](auto& lists, auto&) { lists[0].pop_back(); }, "elements"},
        MalformedRun{"FieldTwice", [](auto& lists, auto&) { lists[2][1] = lists[1][1]; }, "twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, CommandsOutOfPlaceAreRefused)
{
    // Its address serves as the session pointer that the opening command hands over.
    int session = 0;
    const std::vector<Arg> opening{Arg::ofInteger(OpeningCommand), Arg::ofAddress(&session)};
    const std::vector<Arg> run{Arg::ofInteger(RunCommand)};

    struct Row
    {
        const char* name;
        std::vector<std::vector<Arg>> lists;
        const char* textContains;
    };
    // A path inside the temporary directory that is never created, for the missing-directory case.
    const CountedText gone(dir.filePath("gone"));
    const ShortString empty = shortString("");
    const ShortString pantry = shortString("Pantry.DB");
    // Each row is a sequence of DEF calls from a fresh opening, ending in the state whose error
    // text must appear.
    const std::vector<Row> rows{
        {"RunWithoutOpening", {run}, "not opened"},
        {"RunWithoutSettings", {opening, run}, "no settings"},
        {"UnknownCommand", {opening, {Arg::ofInteger(77)}}, "Unknown command 77"},
        {"EntryOutsideProvider", {opening, {Arg::ofInteger(FieldEntry)}}, "outside"},
        {"DirectoryAsString",
         {opening,
          {Arg::ofBoolean(false), Arg::ofShortString(pantry.data()), Arg::ofRoutine(&recordProgress)}},
         "not a text"},
        {"OpeningWithoutSession",
         {{Arg::ofInteger(OpeningCommand), Arg::ofAddress(nullptr)}},
         "empty address"},
        {"RegistrationWithoutName",
         {opening, {Arg::ofAddress(&session), Arg::ofShortString(empty.data())}},
         "without a name"},
        {"RegistrationWithoutProvider",
         {opening, {Arg::ofAddress(nullptr), Arg::ofShortString(pantry.data())}},
         "empty address"},
        {"MissingDirectory",
         {opening,
          {Arg::ofBoolean(false), Arg::ofCountedText(gone.data()), Arg::ofRoutine(&recordProgress)},
          run},
         "does not exist"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::vector<Arg>& list : row.lists)
            checker.def(list);
        // Only the text after the row's last call is checked; earlier calls in the row, such as
        // the opening, may succeed.
        EXPECT_TRUE(checker.errorText().contains(QLatin1String(row.textContains)))
            << checker.errorText().toStdString();
        // The next opening starts afresh.
        checker.def(opening);
        // An empty text here shows that the failed row left nothing behind for the next row to
        // trip over.
        EXPECT_EQ(checker.errorText(), QString());
    }
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ProtocolTest, AnEmptyListIsRefused)
{
    Arg one = Arg::ofInteger(RunCommand);
    // A count of -1, and a null list with a count of 0, are each refused with a text rather than
    // read.
    checker.defRaw(&one, -1);
    EXPECT_FALSE(checker.errorText().isEmpty());
    checker.defRaw(nullptr, 0);
    EXPECT_FALSE(checker.errorText().isEmpty());
}

TEST_F(ProtocolTest, ErrorTextIsALengthPrefixedStringWithinTheCapacity)
{
    // A run over a missing directory with a long name gives a text longer than any buffer.
    const QString deep = dir.filePath(QString(300, QLatin1Char('x')));
    // The text is cut to 255 characters, the most that a one-byte length prefix can state.
    EXPECT_EQ(checker.run(deep, {pantryDef()}).size(), 255);
    // A smaller capacity cuts the text to that size, and a capacity of 0 gives an empty text.
    EXPECT_EQ(checker.errorText(10).size(), 10);
    EXPECT_EQ(checker.errorText(0), QString());
}

TEST_F(ProtocolTest, StopAtTheOpeningRecordTouchesNothingAndStillCloses)
{
    // The progress callback refuses the opening record, so the checker stops before any table.
    ProgressLog::instance().refuseKind = 0;
    const QString text = checker.run(dir.path(), {pantryDef()});
    EXPECT_TRUE(text.contains("stopped")) << text.toStdString();
    // The closing entry still follows the refused opening entry.
    EXPECT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 1}));
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
