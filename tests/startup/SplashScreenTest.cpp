// The version check of the splash window: when it runs the structure check, where it looks, and what
// it records.
#include "AliasDatabase.h"
#include "CheckerDriver.h"
#include "MakeDB.h"
#include "ScriptedDialogs.h"
#include "Status.h"
#include "TempProgramDir.h"
#include "base/Error.h"
#include "engine/Session.h"
#include "engine/TableFile.h"
#include "scrSplashScreen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;
using namespace dw::test;

namespace {

// Each test runs with a scratch program directory made current and the checker's library path
// configured, because the splash window reads version.txt from the current directory.
class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved so TearDown can return to it, and the changed working directory does not carry
        // into later tests.
        previousDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(program.path()));
        Session::instance().setConfigParameter(Session::StructureChecker, Session::DllPath,
                                               checkerDirectory());
    }
    void TearDown() override { QDir::setCurrent(previousDirectory); }

    static void writeVersion(const QString& directory, const QByteArray& contents)
    {
        QFile file(QDir(directory).filePath("version.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    static QByteArray version(const QString& directory)
    {
        QFile file(QDir(directory).filePath("version.txt"));
        // "<missing>" marks an absent file, so a test can tell it apart from an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static int tableCount(const QString& directory)
    {
        // Counts the files of schema::allTables that exist; each bool adds 0 or 1, so the tests
        // compare with 30 or 0.
        int n = 0;
        for (const TableDef& def : schema::allTables())
            n += TableFile::exists(directory, def.name);
        return n;
    }

    // Creates the splash window and runs its creation handler; the error it raised, if any.
    QString startSplash()
    {
        // The window lives only for this call. An Error thrown by FormCreate comes back as its
        // message, and an empty string means the start succeeded.
        TfmSplashScreen splash(program.path());
        try {
            splash.FormCreate();
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    // Records every message box, as texts() and messages() read them back, and answers with
    // whatever setNextAnswer set.
    ScriptedDialogs dialogs;
    TempProgramDir program{false};
    QString previousDirectory;
};

TEST_F(SplashScreenTest, FirstStartInAnEmptyProgramDirectoryCreatesTheThirtyTables)
{
    // A first line holding only a newline is not "4.00", so the check runs. Without a "dw" alias,
    // the tables are checked in the program directory.
    writeVersion(program.path(), "\n");
    ASSERT_FALSE(Session::instance().isAlias("dw"));

    EXPECT_EQ(startSplash(), QString());
    for (const TableDef& def : schema::allTables()) {
        SCOPED_TRACE(def.name.toStdString());
        const TableDef stored = TableFile::readDefinition(TableFile::resolve(program.path(), def.name));
        EXPECT_EQ(stored.fields, def.fields);
        EXPECT_EQ(stored.indexes, def.indexes);
        EXPECT_EQ(stored.languageDriver, def.languageDriver);
    }
    // A successful check shows exactly one information box, writes "4.00\n" and leaves no status
    // window open.
    ASSERT_EQ(dialogs.texts(), QStringList{"Tables Restructured"});
    EXPECT_EQ(dialogs.messages().first().kind, MessageKind::Information);
    EXPECT_EQ(version(program.path()), "4.00\n");
    EXPECT_EQ(FormStatus, nullptr);

    // The second start runs no check: a table removed meanwhile stays missing.
    QFile::remove(program.filePath("Options.DB"));
    dialogs.clear();
    EXPECT_EQ(startSplash(), QString());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(tableCount(program.path()), 29);
}

TEST_F(SplashScreenTest, AFirstStartKilledWhileCreatingTablesIsFinishedByTheNext)
{
    // What the killed start left: tables made, one file still empty, another with its journal only.
    writeVersion(program.path(), "\n");
    // Recreates a killed first start: every table made, then Options.DB and Homeinv.DB replaced by
    // empty files, with a 512-byte zeroed journal beside Homeinv.DB. The next start must rebuild
    // both and remove the journal.
    schema::createMissingTables(program.path());
    for (const char* name : {"Options.DB", "Homeinv.DB"}) {
        QFile::remove(program.filePath(name));
        QFile empty(program.filePath(name));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    QFile journal(program.filePath("Homeinv.DB-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(512, '\0'));
    journal.close();

    EXPECT_EQ(startSplash(), QString());
    EXPECT_EQ(dialogs.texts(), QStringList{"Tables Restructured"});
    EXPECT_EQ(version(program.path()), "4.00\n");
    for (const TableDef& def : schema::allTables())
        EXPECT_TRUE(
            TableFile::readDefinition(TableFile::resolve(program.path(), def.name)).sameStructure(def))
            << def.name.toStdString();
    EXPECT_FALSE(QFile::exists(program.filePath("Homeinv.DB-journal")));
}

TEST_F(SplashScreenTest, OnlyAnExactFirstLineSkipsTheCheck)
{
    // Only an exact first line "4.00" skips the check. A "\n" or "\r\n" ending and any later lines
    // do not matter, but "4.0", a leading or trailing space, a blank first line or an empty file
    // all run it. A skipped check leaves the file byte for byte.
    const struct
    {
        const char* contents;
        bool checks;
    } rows[] = {
        {"4.00\n", false}, {"4.00", false},    {"4.00\r\n", false}, {"4.00\nanything else\n", false},
        {"4.0\n", true},   {"4.00 \n", true},  {"\n", true},        {"", true},
        {" 4.00\n", true}, {"\n4.00\n", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.contents);
        // Every table is removed before each row, so 30 tables afterwards proves the check ran and
        // 0 proves it did not.
        for (const TableDef& def : schema::allTables())
            QFile::remove(TableFile::resolve(program.path(), def.name));
        writeVersion(program.path(), row.contents);
        dialogs.clear();

        EXPECT_EQ(startSplash(), QString());
        EXPECT_EQ(tableCount(program.path()), row.checks ? 30 : 0);
        EXPECT_EQ(dialogs.texts(), row.checks ? QStringList{"Tables Restructured"} : QStringList());
        EXPECT_EQ(version(program.path()), row.checks ? QByteArray("4.00\n") : QByteArray(row.contents));
    }
}

TEST_F(SplashScreenTest, WithoutVersionFileNothingHappens)
{
    // With no version.txt the start fails with "File not found" and creates neither tables nor the
    // file.
    EXPECT_EQ(startSplash(), "File not found");
    EXPECT_EQ(tableCount(program.path()), 0);
    EXPECT_EQ(version(program.path()), "<missing>");
}

TEST_F(SplashScreenTest, VersionFileIsLookedForInTheCurrentDirectory)
{
    QTemporaryDir elsewhere;
    writeVersion(program.path(), "\n");
    writeVersion(elsewhere.path(), "4.00\n");
    // Only the current directory's version.txt counts. "4.00" there skips the check despite the
    // program directory's file. "3.10" runs it, updating only that file while the tables still go
    // to the program directory.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_EQ(startSplash(), QString());
    EXPECT_EQ(tableCount(program.path()), 0);

    writeVersion(elsewhere.path(), "3.10\n");
    EXPECT_EQ(startSplash(), QString());
    EXPECT_EQ(tableCount(program.path()), 30);
    EXPECT_EQ(version(elsewhere.path()), "4.00\n");
    EXPECT_EQ(version(program.path()), "\n");
}

TEST_F(SplashScreenTest, TheAliasDecidesWhereTheTablesAreChecked)
{
    QTemporaryDir data;
    // A "dw" alias moves the check to its directory, and the program directory gets no tables.
    Session::instance().addStandardAlias("dw", data.path(), "PARADOX");
    writeVersion(program.path(), "\n");
    EXPECT_EQ(startSplash(), QString());
    EXPECT_EQ(tableCount(data.path()), 30);
    EXPECT_EQ(tableCount(program.path()), 0);
}

TEST_F(SplashScreenTest, AnAliasToAMissingDirectoryRunsNoCheck)
{
    // An alias to a directory that does not exist makes the start fail before any check, so
    // version.txt is not rewritten.
    Session::instance().addStandardAlias("dw", program.filePath("gone"), "PARADOX");
    writeVersion(program.path(), "\n");
    EXPECT_TRUE(startSplash().startsWith("Directory not found"));
    EXPECT_EQ(tableCount(program.path()), 0);
    EXPECT_EQ(version(program.path()), "\n");
}

TEST_F(SplashScreenTest, AFailedCheckRecordsNothing)
{
    writeVersion(program.path(), "\n");
    QFile damaged(program.filePath("Homeinv.DB"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a table");
    damaged.close();

    // The damaged Homeinv.DB raises the repair question, and No stops the run. That gives two
    // boxes, the question and the stop notice; the version is not recorded and the status window
    // is gone.
    dialogs.setNextAnswer(Answer::No); // to the repair question
    const QString error = startSplash();
    EXPECT_TRUE(error.contains("stopped")) << error.toStdString();
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Table Homeinv seems to be corrupted."));
    EXPECT_EQ(dialogs.texts().last(), "Operation terminated by user");
    EXPECT_EQ(version(program.path()), "\n");
    EXPECT_EQ(FormStatus, nullptr);
}

TEST_F(SplashScreenTest, LooksAsSpecified)
{
    TfmSplashScreen splash(program.path());
    EXPECT_EQ(splash.size(), QSize(381, 379));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.Image2->geometry(), QRect(2, 2, 375, 375));
    EXPECT_FALSE(splash.Image2->pixmap().isNull());
    EXPECT_EQ(splash.Label1->text(), "Dwellkeeper Version 4.0");
    EXPECT_EQ(splash.Label1->pos(), QPoint(96, 316));
    // The hidden programversion label carries the same "4.00" that a successful check writes to
    // version.txt.
    EXPECT_EQ(splash.programversion->text(), "4.00");
    EXPECT_FALSE(splash.programversion->isVisibleTo(&splash));
    EXPECT_EQ(splash.Database1->aliasName(), "DW");
    EXPECT_EQ(splash.Database1->databaseName(), "new");
}

} // namespace
