/*
 * Checks that backups and restores preserve table data. A full set of engine tables is made,
 * backed up, checked with unzip -t, and restored into the emptied directory. Bytes and
 * modification times are then compared. An archive built by the zip tool is also restored.
 * TABLE_WRITER processes post to tables during repeated backups; every restored copy must pass
 * SQLite's integrity check, and no journal may enter an archive.
 */
#include "BackupProgramFixture.h"

#include "BackupJobs.h"
#include "BackupMasks.h"
#include "MakeDB.h"

#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

namespace {

using namespace dw::test;

class BackupRoundTripTest : public BackupProgramFixture
{
};

TEST_F(BackupRoundTripTest, EveryGroupComesBackByteForByte)
{
    const QStringList tables = createProgramDirectory(program);
    // 35 names: the schema's tables plus the five repository tables added in
    // createProgramDirectory.
    ASSERT_EQ(tables.size(), 35);
    // The journal gets content so that leaving it out of the entry set is a real check.
    writeFile(inProgram("Homeinv.DB-journal"), "a journal that only lives during a commit");
    const QMap<QString, QByteArray> before = directoryContents(program);
    QMap<QString, QDateTime> modified;
    for (const QString& name : tables)
        modified.insert(name, QFileInfo(inProgram(name)).lastModified());

    backUp();
    ASSERT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
    const QStringList entries = archiveEntries(proposedArchive());
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()), QSet<QString>(tables.begin(), tables.end()));
    const ToolResult test = runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), proposedArchive()});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();

    // Restore every group into the emptied program directory.
    const QString archive = root.filePath(QStringLiteral("kept.zip"));
    // The archive is moved out first, since emptyDirectory deletes every file in the program
    // directory, the zip included.
    ASSERT_TRUE(QFile::rename(proposedArchive(), archive));
    emptyDirectory(program);
    // Cleared so that the only text left is the restore's own message.
    dialogs.clear();
    restoreEverything(archive);
    ASSERT_EQ(dialogs.texts(), QStringList{"Selected files were restored successfully."});

    const QMap<QString, QByteArray> after = directoryContents(program);
    QStringList expected = tables;
    expected.removeAll(QStringLiteral("Addrcard.db")); // the holiday cards belong to no restore box
    // Both lists are sorted case-insensitively because the names mix cases.
    expected.sort(Qt::CaseInsensitive);
    QStringList restored = after.keys();
    restored.sort(Qt::CaseInsensitive);
    EXPECT_EQ(restored, expected);
    for (const QString& name : restored)
        EXPECT_TRUE(after.value(name) == before.value(name)) << name.toStdString() << " differs";
    for (const QString& name : restored) // the stored time, to the two seconds a ZIP entry keeps
        EXPECT_LE(qAbs(QFileInfo(inProgram(name)).lastModified().secsTo(modified.value(name))), 2)
            << name.toStdString();
}

TEST_F(BackupRoundTripTest, AnArchiveOfInfoZipRestoresTheTables)
{
    const QStringList tables = createProgramDirectory(program);
    const QMap<QString, QByteArray> before = directoryContents(program);
    const QString archive = root.filePath(QStringLiteral("by zip.zip"));
    // -j drops the folder from each entry name, leaving bare names that the entry-name check
    // accepts.
    QStringList arguments{QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), archive};
    for (const QString& name : tables)
        arguments << inProgram(name);
    const ToolResult zip = runTool(QStringLiteral("zip"), arguments);
    ASSERT_EQ(zip.exitCode, 0) << zip.output.toStdString();
    emptyDirectory(program);

    restoreEverything(archive);

    ASSERT_EQ(dialogs.texts(), QStringList{"Selected files were restored successfully."});
    const QMap<QString, QByteArray> after = directoryContents(program);
    EXPECT_EQ(after.size(), tables.size() - 1) << "all but the holiday cards";
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_TRUE(it.value() == before.value(it.key())) << it.key().toStdString() << " differs";
}

// Whether SQLite finds the table file sound, and how many rows it holds.
QPair<QString, int> checkTable(const QString& path)
{
    // The result starts as "cannot open" with -1 rows. Either part stays that way if its step
    // fails.
    sqlite3* db = nullptr;
    QPair<QString, int> result{QStringLiteral("cannot open"), -1};
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // The first row of integrity_check reads "ok" for a sound file.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result.first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // sqlite3_finalize and sqlite3_close accept null, and a failed open can still return a
        // handle, so both are called unconditionally.
        sqlite3_finalize(stmt);
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM dw_rows", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result.second = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST_F(BackupRoundTripTest, ABackupTakenWhileAnotherProgramPostsRestoresSoundTables)
{
    // Two programs keep posting to the inventory tables while the backups run.
    QList<QProcess*> writers;
    // Each writer gets the program directory and one table, and must print "ready" before any
    // backup starts.
    for (const char* table : {"Homeinv.DB", "HomeInvPic.DB"}) {
        auto* writer = new QProcess;
        writers << writer;
        writer->start(QStringLiteral(TABLE_WRITER), {program, QString::fromLatin1(table)});
        ASSERT_TRUE(writer->waitForStarted(10000));
        ASSERT_TRUE(writer->waitForReadyRead(30000)) << writer->readAllStandardError().toStdString();
        ASSERT_EQ(writer->readLine().trimmed(), QByteArray("ready"));
    }
    const QString restoredDir = root.filePath(QStringLiteral("restored"));
    ASSERT_TRUE(QDir().mkpath(restoredDir));
    for (int round = 0; round < 5; ++round) {
        dialogs.clear();
        // Reset each round because the restore below switches the program directory to
        // restoredDir.
        dwbackup::setProgramDirectory(program);
        backUp();
        ASSERT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
        const QStringList entries = archiveEntries(proposedArchive());
        EXPECT_EQ(entries, (QStringList{"Homeinv.DB", "HomeInvPic.DB"})) << "never a journal";

        dwbackup::setProgramDirectory(restoredDir);
        emptyDirectory(restoredDir);
        dw::Archiver archiver;
        dwbackup::prepareArchiver(archiver);
        // Only the "homeinv*.*" group is restored; an empty skipped list means both tables were
        // written.
        const dwbackup::RestoreResult result =
            dwbackup::restoreTables(archiver, proposedArchive(), {QStringLiteral("homeinv*.*")});
        EXPECT_TRUE(result.skipped.isEmpty());
        for (const char* table : {"Homeinv.DB", "HomeInvPic.DB"}) {
            const QPair<QString, int> check =
                checkTable(QDir(restoredDir).filePath(QString::fromLatin1(table)));
            EXPECT_EQ(check.first, QStringLiteral("ok")) << table << " in round " << round;
            EXPECT_GT(check.second, 0) << table;
        }
    }
    // A writer still running proves that the backups never stopped it.
    for (QProcess* writer : writers) {
        EXPECT_EQ(writer->state(), QProcess::Running)
            << "the writer was never kept out: " << writer->readAllStandardError().toStdString();
        writer->kill();
        writer->waitForFinished(10000);
        delete writer;
    }
}

TEST_F(BackupRoundTripTest, BackupsDuringCommitsThatSpanTablesNeverTakeTheirJournals)
{
    // A program commits to the recipe and ingredient tables at once, again and again: each commit makes
    // and removes a super-journal "cbook.DB-mj…" that the mask "cbook*.*" would otherwise take.
    QProcess writer;
    // One writer commits to both cookbook tables in each transaction.
    writer.start(QStringLiteral(TABLE_WRITER),
                 {program, QStringLiteral("cbook.DB"), QStringLiteral("Cbooki.db")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        dialogs.clear();
        backUp();
        ASSERT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
        EXPECT_EQ(archiveEntries(proposedArchive()), (QStringList{"cbook.DB", "Cbooki.db"}));
    }
    EXPECT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
    writer.kill();
    writer.waitForFinished(10000);
}

} // namespace
