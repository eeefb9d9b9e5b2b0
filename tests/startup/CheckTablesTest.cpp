// CheckTables: finding and loading the checker, the thirty definitions it hands over, and the errors
// it raises.
#include "CheckerDriver.h"
#include "ErrorText.h"
#include "MakeDB.h"
#include "base/Error.h"
#include "engine/Session.h"
#include "engine/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace dw;
using namespace dw::scan;
using namespace dw::test;

namespace {

class CheckTablesTest : public ::testing::Test
{
protected:
    // ProgressLog is one object for the whole process, so it is cleared here. The Session is
    // rebuilt with its settings in the data directory and aimed at the built checker's directory,
    // so a test that moves that setting starts from the same place.
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && elsewhere.isValid());
        Session::instance() = Session(data.filePath("engine.ini"));
        setCheckerDirectory(checkerDirectory());
        ProgressLog::instance().reset();
    }
    // The session is replaced again so that a checker directory a test set does not carry over
    // into the next test.
    void TearDown() override { Session::instance() = Session(data.filePath("engine.ini")); }

    static void setCheckerDirectory(const QString& directory)
    {
        Session::instance().setConfigParameter(Session::StructureChecker, Session::DllPath, directory);
    }

    // CheckTables as the start-up calls it; `beside` takes the place of the program's directory.
    void check(const QString& beside)
    {
        // The arguments are a false boolean, the data directory as counted text and the recording
        // callback.
        const CountedText directory(data.path());
        const Arg args[] = {Arg::ofBoolean(false), Arg::ofCountedText(directory.data()),
                            Arg::ofRoutine(&recordProgress)};
        schema::CheckTables(args, beside);
    }
    // By default the program's directory holds no library, so the checker is found only through
    // the setting.
    void check() { check(elsewhere.path()); }

    static bool checkerLoaded()
    {
        // RTLD_NOLOAD returns a handle only if the library is loaded already, and it never loads
        // it. The handle is closed at once to drop the reference this call added.
        void* handle = dlopen(QFile::encodeName(checkerPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    QTemporaryDir data;
    QTemporaryDir elsewhere; // holds no library
};

TEST_F(CheckTablesTest, FirstRunCreatesTheThirtyTablesAsDefined)
{
    check();
    const QList<TableDef>& tables = schema::allTables();
    // 32 records: a first one carrying the count 30, one per table, and one more. Table i is
    // record i + 1 with number i + 1, so the first table is record 1, number 1.
    ASSERT_EQ(ProgressLog::instance().entries.size(), 32);
    EXPECT_EQ(ProgressLog::instance().entries.first().count, 30);
    for (int i = 0; i < tables.size(); ++i) {
        const TableDef& def = tables[i];
        SCOPED_TRACE(def.name.toStdString());
        const ProgressEntry& entry = ProgressLog::instance().entries[i + 1];
        EXPECT_EQ(entry.kind, 3);
        EXPECT_EQ(entry.number, i + 1);
        EXPECT_EQ(entry.table, def.name); // registered under the name its header repeats
        const TableDef stored = TableFile::readDefinition(TableFile::resolve(data.path(), def.name));
        EXPECT_EQ(stored.fields, def.fields);
        EXPECT_EQ(stored.indexes, def.indexes);
        EXPECT_EQ(stored.languageDriver, def.languageDriver);
    }
    EXPECT_FALSE(checkerLoaded()); // unloaded after the run

    ProgressLog::instance().reset();
    // Once the tables exist, a second run's last kind for each table is 2 instead of 3; lastKindOf
    // ignores kinds below 2.
    check();
    for (const TableDef& def : tables)
        EXPECT_EQ(ProgressLog::instance().lastKindOf(def.name), 2) << def.name.toStdString();
}

TEST_F(CheckTablesTest, AFirstArgumentThatIsNoBooleanFailsBeforeAnyLibraryIsLoaded)
{
    // With the checker loaded already, anything that went on to load it would report it busy.
    void* held = dlopen(QFile::encodeName(checkerPath()).constData(), RTLD_NOW);
    // Any path that went on to load the checker would now fail as busy, so getting "invalid
    // parameter" proves the argument check comes first.
    ASSERT_NE(held, nullptr);
    const CountedText directory(data.path());
    for (const Arg& first :
         {Arg::ofInteger(0), Arg::ofCountedText(directory.data()), Arg::ofAddress(nullptr)}) {
        const Arg args[] = {first, Arg::ofCountedText(directory.data()), Arg::ofRoutine(&recordProgress)};
        EXPECT_EQ(errorOf([&] { schema::CheckTables(args, elsewhere.path()); }),
                  "CheckTables invalid parameter");
    }
    // An empty argument list is refused in the same way.
    EXPECT_EQ(errorOf([&] { schema::CheckTables(std::span<const Arg>(), elsewhere.path()); }),
              "CheckTables invalid parameter");
    dlclose(held);
    // Nothing reached the callback, so no checking began.
    EXPECT_TRUE(ProgressLog::instance().entries.isEmpty());
}

TEST_F(CheckTablesTest, ALoadedLibraryIsBusy)
{
    void* held = dlopen(QFile::encodeName(checkerPath()).constData(), RTLD_NOW);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(errorOf([&] { check(); }), "TBLSCN.DLL is busy");
    dlclose(held);
    EXPECT_TRUE(QDir(data.path()).entryList({"*.DB", "*.db"}, QDir::Files).isEmpty());
}

TEST_F(CheckTablesTest, ALibraryFoundNowhereCannotBeFound)
{
    setCheckerDirectory(elsewhere.path());
    EXPECT_EQ(errorOf([&] { check(); }), "Could not find TBLSCN.DLL");
    setCheckerDirectory(QString());
    // An empty setting gives the same error, because the program's directory in check() holds no
    // library either.
    EXPECT_EQ(errorOf([&] { check(); }), "Could not find TBLSCN.DLL");
}

TEST_F(CheckTablesTest, ASettingThatNamesTheWrongDirectoryFallsBackToTheBareName)
{
    // The bare name is found beside the program, as the system would find it there.
    setCheckerDirectory(elsewhere.path());
    // An empty error text means the run went through: the bare name was loaded from the program's
    // directory and all 32 records came in.
    EXPECT_EQ(errorOf([&] { check(checkerDirectory()); }), QString());
    EXPECT_EQ(ProgressLog::instance().entries.size(), 32);
}

TEST_F(CheckTablesTest, ALibraryWithoutEntryPointsIsAnInvalidVersion)
{
    // A library without DEF and GET, copied under the checker's file name; the error names its
    // full path, and no record arrives.
    ASSERT_TRUE(QFile::copy(libraryWithoutEntriesPath(), elsewhere.filePath("TBLSCN.DLL")));
    setCheckerDirectory(elsewhere.path());
    EXPECT_EQ(errorOf([&] { check(); }), QDir(elsewhere.path()).filePath("TBLSCN.DLL") + " Invalid version");
    EXPECT_TRUE(ProgressLog::instance().entries.isEmpty());
}

TEST_F(CheckTablesTest, TheCheckersErrorTextReplacesAnErrorRaisedDuringTheRun)
{
    // The error raised during the run is replaced by the checker's own error text.
    setCheckerDirectory(QFileInfo(raisingLibraryPath()).absolutePath());
    EXPECT_EQ(errorOf([&] { check(); }), "The checker stopped at table cbook.DB");
}

TEST_F(CheckTablesTest, TheCheckersErrorTextIsRaised)
{
    const CountedText gone(data.filePath("gone"));
    const Arg args[] = {Arg::ofBoolean(false), Arg::ofCountedText(gone.data()),
                        Arg::ofRoutine(&recordProgress)};
    const QString text = errorOf([&] { schema::CheckTables(args, elsewhere.path()); });
    EXPECT_TRUE(text.startsWith("The data directory")) << text.toStdString();
    EXPECT_FALSE(checkerLoaded());
}

TEST_F(CheckTablesTest, AStopByTheUserIsAnError)
{
    // refuseOccurrence was reset to 1, so the first kind-3 record is answered false. The expected
    // kinds 0, 3, 1 then show one kind-1 record after the refusal, and no table file is left.
    ProgressLog::instance().refuseKind = 3;
    const QString text = errorOf([&] { check(); });
    EXPECT_TRUE(text.contains("stopped")) << text.toStdString();
    EXPECT_EQ(ProgressLog::instance().kinds(), (QList<int>{0, 3, 1}));
    EXPECT_TRUE(QDir(data.path()).entryList({"*.DB", "*.db"}, QDir::Files).isEmpty());
}

} // namespace
