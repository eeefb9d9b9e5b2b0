/*
 * Tests IniFile against a settings file in a fresh temporary directory. The fixture writes exact
 * bytes to that file and reads raw bytes back, so each test sets precise contents and compares
 * precisely what a write leaves. The cases cover parsing integers, text versus defaults, writes
 * that add or replace keys while keeping other lines, write errors that name the path, bytes kept
 * in other encodings and line ends, and paths that are not regular files or are too large.
 */
#include "IniFile.h"
#include "SettingsKeys.h"
#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace dw;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Replaces the whole file with exactly these bytes, so the line ends and encodings in the test
    // text reach IniFile unchanged.
    QString write(const QByteArray& text)
    {
        QFile f(path());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path();
    }
    // Returns raw bytes rather than decoded text, so assertions see every CR, LF and non-ASCII
    // byte as written.
    QByteArray contents() const
    {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Each test has its own temporary directory, so no two tests share a settings file.
    QString path() const { return dir.filePath(settings::FileName); }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsIntegersAsTheSettingsFileAlwaysHas)
{
    // Hex takes either 0x or 0X with digits in any case, so 0x64 is 100 and 0XfF is 255, and
    // spaces around a value are ignored. The default here is 0, so an unparsable value, an empty
    // value and a missing key all read as 0 in these cases.
    write("[Form Position]\r\nTop=0x64\r\nLeft=abc\r\nW= 12 \r\nH=0x\r\nN=-5\r\nX=0XfF\r\nE=\r\n");
    const IniFile ini(path());
    const struct
    {
        const char* key;
        qint64 expected;
    } cases[] = {{"Top", 100}, {"Left", 0}, {"W", 12}, {"H", 0},
                 {"N", -5},    {"X", 255},  {"E", 0},  {"Missing", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.readInteger("Form Position", c.key, 0), c.expected) << c.key;
    EXPECT_EQ(ini.readInteger("form position", "TOP", 7), 100); // names match without regard to case
    // A missing section gives the default, 7, and not a value from another section.
    EXPECT_EQ(ini.readInteger("Other", "Top", 7), 7);
}

TEST_F(IniFileTest, ReadTextKeepsAnEmptyValueAndDefaultsOnlyWhenMissing)
{
    write("[BackupSettings]\nBackupInterval=\nLastBackup=3/9/2004\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readText(settings::BackupSettings, settings::BackupInterval, "7"), "");
    EXPECT_EQ(ini.readText(settings::BackupSettings, settings::LastBackup, "x"), "3/9/2004");
    EXPECT_EQ(ini.readText(settings::FileLocations, settings::Backup, "dflt"), "dflt");
    EXPECT_EQ(IniFile(dir.filePath("absent.ini")).readText("A", "B", "d"), "d");
}

TEST_F(IniFileTest, WritesCreateFileSectionAndKeyAndKeepEveryOtherLine)
{
    // With no file yet, each write creates whatever is missing. A new section follows a blank
    // line, and CRLF ends every line.
    IniFile ini(path());
    ini.writeInteger(settings::FormPosition, settings::Top, 10);
    ini.writeInteger(settings::FormPosition, settings::Left, 20);
    ini.writeText(settings::FileLocations, settings::Backup, "/home/x/Backup");
    ini.writeText(settings::BackupSettings, settings::LastBackup, "3/9/2004");
    ini.writeText(settings::BackupSettings, settings::BackupInterval, "7");
    EXPECT_EQ(contents(),
              "[Form Position]\r\nTop=10\r\nLeft=20\r\n\r\n[FileLocations]\r\nBackup=/home/x/Backup\r\n\r\n"
              "[BackupSettings]\r\nLastBackup=3/9/2004\r\nBackupInterval=7\r\n");

    // The same object now meets a file replaced behind its back, so a write must read the file
    // again at that point. A matched key keeps its spelling and the text before "=", and only the
    // value after it changes ("TOP = 5" becomes "TOP =99"). A new key goes at the end of its
    // section, before [Tail], with the file's own LF ending.
    write("; kept comment\n[Other]\nkeep = me\n\n[form position]\nTOP = 5\nextra=1\n[Tail]\nz=1\n");
    ini.writeInteger(settings::FormPosition, settings::Top, 99);
    ini.writeInteger(settings::FormPosition, settings::Left, 3);
    EXPECT_EQ(
        contents(),
        "; kept comment\n[Other]\nkeep = me\n\n[form position]\nTOP =99\nextra=1\nLeft=3\n[Tail]\nz=1\n");
    EXPECT_EQ(ini.readInteger("Form Position", "Top", 0), 99);
}

TEST_F(IniFileTest, AFailedWriteSaysWhereAndLosesNothing)
{
    // The parent folder does not exist, so the file cannot be created; the message is exactly the
    // prefix and the path, with no reason after it.
    const QString blocked = dir.filePath("no-such-folder/dwell.ini");
    IniFile ini(blocked);
    try {
        ini.writeText("A", "B", "C");
        FAIL() << "the write succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + blocked);
    }
}

TEST_F(IniFileTest, AWriteKeepsLinesInOtherEncodingsByteForByte)
{
    // A backup path typed on Windows, in its code page, beside a UTF-8 comment and lone CR line ends.
    const QByteArray latin1Path = "Backup=C:\\Donn\xe9"
                                  "es\\Backup";
    write("; r\xc3\xa9sum\xc3\xa9\r\n[FileLocations]\r\n" + latin1Path + "\r\n[Form Position]\rTop=1\r");
    IniFile ini(path());
    EXPECT_EQ(ini.readText(settings::FileLocations, settings::Backup, "x"),
              QString::fromUtf8("C:\\Donn\u00e9es\\Backup"));
    EXPECT_EQ(ini.readInteger(settings::FormPosition, settings::Top, 0), 1) << "a lone CR ends a line";

    // Replacing one value leaves every other byte alone, including the lone CR after the new
    // value.
    ini.writeInteger(settings::FormPosition, settings::Top, 5);
    EXPECT_EQ(contents(),
              "; r\xc3\xa9sum\xc3\xa9\r\n[FileLocations]\r\n" + latin1Path + "\r\n[Form Position]\rTop=5\r");
    ini.writeText(settings::BackupSettings, settings::LastBackup, QString::fromUtf8("1/2/2024 \u00e9"));
    EXPECT_TRUE(contents().contains(latin1Path + "\r\n")) << "untouched";
    EXPECT_EQ(ini.readText(settings::BackupSettings, settings::LastBackup, "x"),
              QString::fromUtf8("1/2/2024 \u00e9"));
}

TEST_F(IniFileTest, AFileThatIsNoSettingsFileGivesTheDefaultsAndAClearReason)
{
    const struct
    {
        const char* kind;
        std::function<void(const QString&)> make;
        const char* reason;
    } cases[] = {
        {"folder", [](const QString& p) { QDir().mkpath(p); }, "is not a regular file"},
        {"pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
         "is not a regular file"},
        {"huge file",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("[Form Position]\r\nTop=7\r\n");
             f.resize(100LL * 1024 * 1024); // sparse: no disk is spent on it
         },
         "100.0 MB, far too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh directory for each case keeps the folder, the pipe and the large file from
        // meeting at one path.
        QTemporaryDir here;
        const QString file = here.filePath(settings::FileName);
        c.make(file);
        IniFile ini(file);
        EXPECT_TRUE(ini.problem().contains(QString::fromLatin1(c.reason))) << ini.problem().toStdString();
        EXPECT_TRUE(ini.problem().endsWith("the defaults are used."));
        EXPECT_EQ(ini.readInteger(settings::FormPosition, settings::Top, 3), 3);
        EXPECT_EQ(ini.readText(settings::BackupSettings, settings::LastBackup, "d"), "d");
        try {
            ini.writeText("A", "B", "C");
            FAIL() << "the write succeeded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith("Unable to write to " + file + ": "))
                << e.message().toStdString();
        }
    }
    // A missing file is no problem: problem() stays empty, unlike the cases above.
    EXPECT_TRUE(IniFile(dir.filePath("absent.ini")).problem().isEmpty());
}

} // namespace
