// The files SQLite writes beside a table, and the super-journals a crash leaves behind.
#include "engine/JournalFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;

namespace {

// Writes the bytes and then moves the modification time ageSeconds into the past. An ASSERT
// failure here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes, int ageSeconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush(); // a later write would stamp the file with the time of writing again
    file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

TEST(JournalFilesTest, TellsJournalsFromTables)
{
    // A journal is recognised by a suffix after the table name: -journal, -wal, -shm or -mj plus
    // hex digits, in any letter case of the base. "mjolnir.DB" shows that "mj" counts only after
    // the dash.
    for (const char* name : {"cbook.DB-journal", "cbook.DB-wal", "Cbooki.db-shm", "cbook.DB-mj1A2B3C4D"})
        EXPECT_TRUE(isJournalFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"cbook.DB", "Cbooki.db", "dwell.ini", "mjolnir.DB"})
        EXPECT_FALSE(isJournalFileName(QString::fromLatin1(name))) << name;
}

TEST(JournalFilesTest, OnlySuperJournalsThatNoJournalNamesAndThatAreOldAreRemoved)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // All files here are 600 seconds old except the Vehicle super-journal, which is one second
    // old.
    writeFile(d.filePath("cbook.DB"), "table", 600);
    writeFile(d.filePath("cbook.DB-mjAAAAAAAA"), "left by a crash", 600);
    writeFile(d.filePath("Homeinv.DB-mjBBBBBBBB"), "still needed", 600);
    // This journal holds the full path of the Homeinv super-journal among its bytes, so that
    // super-journal counts as still named and must survive.
    writeFile(d.filePath("HomeInvPic.DB-journal"),
              "pages ... " + QFile::encodeName(d.filePath("Homeinv.DB-mjBBBBBBBB")) + " tail", 600);
    writeFile(d.filePath("Vehicle.db-mjCCCCCCCC"), "a commit under way elsewhere", 1);

    // Only the cbook super-journal is both old and unnamed, and the call returns the names of the
    // files it removed.
    EXPECT_EQ(removeStaleSuperJournals(dir.path()), QStringList{"cbook.DB-mjAAAAAAAA"});
    // QDir::Name sorts case-sensitively here, so the capitalised names come before "cbook.DB".
    EXPECT_EQ(
        d.entryList(QDir::Files, QDir::Name),
        (QStringList{"HomeInvPic.DB-journal", "Homeinv.DB-mjBBBBBBBB", "Vehicle.db-mjCCCCCCCC", "cbook.DB"}));
}

} // namespace
