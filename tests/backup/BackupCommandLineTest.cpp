/*
 * Runs the built dwbackup binary, named by the DWBACKUP macro, as a separate process. Each test
 * first copies it into a temporary program directory holding two tables and an empty journal. Each
 * test then checks what the tool prints, its exit status, the archive it wrote, and the LastBackup
 * value it left in that directory's dwell.ini. The child process runs on the real clock, so the
 * expected names are built from QDate::currentDate().
 */
#include "BackupTestSupport.h"

#include "IniFile.h"
#include "base/Clock.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace dw::test;

// dwbackup copied into a program directory of its own, run as a scheduled job would run it.
class BackupCommandLineTest : public testing::Test
{
protected:
    // The empty journal sits beside the tables so the first test can show it is left out of the
    // archive.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        program = root.filePath(QStringLiteral("Dwell"));
        ASSERT_TRUE(QDir().mkpath(program));
        executable = program + QStringLiteral("/dwbackup");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DWBACKUP), executable));
        writeFile(program + "/Account.DB", textData(5000));
        writeFile(program + "/Homeinv.DB", randomData(5000));
        writeFile(program + "/Homeinv.DB-journal", "");
    }

    // A new IniFile is built on every call, so each read sees what the child process last wrote.
    dw::IniFile ini() const { return dw::IniFile(program + QStringLiteral("/dwell.ini")); }
    QString lastBackup() const
    {
        return ini().readText(QStringLiteral("BackupSettings"), QStringLiteral("LastBackup"),
                              QStringLiteral("<none>"));
    }

    QTemporaryDir root;
    QString program;
    QString executable;
};

TEST_F(BackupCommandLineTest, BacksUpWithoutWindowsIntoTheConfiguredFolder)
{
    const QString folder = root.filePath(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ini().writeText(QStringLiteral("FileLocations"), QStringLiteral("Backup"), folder);

    const ToolResult run = runTool(executable, {QStringLiteral("--backup")});

    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QDate today = QDate::currentDate();
    // Month and day are not zero-padded: 9 March 2004 gives Backup_2004_3_9.zip.
    const QString archive =
        folder + QStringLiteral("/Backup_%1_%2_%3.zip").arg(today.year()).arg(today.month()).arg(today.day());
    // On success stdout carries only the archive's path.
    EXPECT_EQ(run.output.trimmed(), archive);
    // The journal is absent from the archive although its name shares the "Homeinv" stem.
    EXPECT_EQ(archiveEntries(archive), (QStringList{"Account.DB", "Homeinv.DB"}));
    EXPECT_EQ(lastBackup(), dw::Clock::formatDate(today));
}

// Without dwell.ini the archive's folder must equal the program directory itself.
TEST_F(BackupCommandLineTest, WithoutSettingsTheArchiveGoesBesideTheTables)
{
    const ToolResult run = runTool(executable, {QStringLiteral("--backup")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(run.output.trimmed())) << run.output.toStdString();
    EXPECT_EQ(QFileInfo(run.output.trimmed()).absolutePath(), program);
}

// The configured folder does not exist. The run must fail, name the folder in its output, and
// record no date.
TEST_F(BackupCommandLineTest, AFailureIsPrintedAndEndsWithAnErrorStatus)
{
    const QString missing = root.filePath(QStringLiteral("unplugged drive"));
    ini().writeText(QStringLiteral("FileLocations"), QStringLiteral("Backup"), missing);

    const ToolResult run = runTool(executable, {QStringLiteral("--backup")});

    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(missing)) << run.output.toStdString();
    EXPECT_EQ(lastBackup(), QStringLiteral("<none>"));
}

TEST_F(BackupCommandLineTest, HelpTellsOfTheBackupOption)
{
    const ToolResult help = runTool(executable, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.contains(QStringLiteral("--backup"))) << help.output.toStdString();

    // An unknown option ends with status 2 and is echoed. No dwell.ini appears, so nothing is
    // written before the options are checked.
    const ToolResult unknown = runTool(executable, {QStringLiteral("--bakcup")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.output.contains(QStringLiteral("--bakcup")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/dwell.ini")));
}

} // namespace
