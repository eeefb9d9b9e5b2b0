/*
 * Exercises dw::Archiver against real zip files. A fixture gives each test a temporary root
 * holding a program directory three levels deep and a separate backup folder, and points the
 * archiver at both. It also wraps the call order the archiver needs: createArchive or openArchive,
 * then addFiles or extractFiles once per mask, then closeArchive. Results are checked with the
 * machine's unzip, zip and python3, so the archives written must be readable by those tools, and
 * archives those tools write must restore. Further tests cover skipped entries and their reasons,
 * damaged and truncated archives, progress and cancel callbacks, and the snapshot and place
 * functions that can take over the archiver's reading and placing of files.
 */
#include "ArchiveTestSupport.h"

#include "archive/Archiver.h"
#include "base/Error.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace dw::test;

class ArchiverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The program directory sits at a/b/prog so that entry names climbing up to three levels
        // with "../" would still land inside the temporary root, where filesUnderRoot finds them.
        base = root.filePath(QStringLiteral("a/b/prog"));
        folder = root.filePath(QStringLiteral("backup"));
        ASSERT_TRUE(QDir().mkpath(base));
        ASSERT_TRUE(QDir().mkpath(folder));
        archive = folder + QStringLiteral("/test.zip");
        archiver.setBaseDir(base);
        archiver.setFileName(archive);
    }

    QString in(const QString& name) const { return base + QLatin1Char('/') + name; }

    // Creates the archive from the files of the base directory that the masks take.
    void backUp(const QStringList& masks, const QStringList& exclusions = {})
    {
        archiver.createArchive();
        // Each mask goes in its own addFiles call with the same exclusions.
        for (const QString& mask : masks)
            archiver.addFiles(mask, exclusions);
        archiver.closeArchive();
    }

    void restore(const QStringList& masks, const QStringList& exclusions = {})
    {
        // openArchive on a missing file creates an empty archive, as
        // OpeningAMissingArchiveCreatesItEmpty shows, so a restore from nothing still completes.
        archiver.openArchive();
        for (const QString& mask : masks)
            archiver.extractFiles(mask, exclusions);
        archiver.closeArchive();
    }

    QStringList skippedNames() const
    {
        QStringList names;
        for (const dw::SkippedEntry& e : archiver.skippedEntries())
            names << e.name;
        return names;
    }

    // Files left over anywhere under the temporary root that match a name filter.
    QStringList filesUnderRoot(const QString& filter) const
    {
        QStringList found;
        // Hidden and Dirs are included because the temporary names looked for start with a dot and
        // may be folders as well as files.
        QDirIterator it(root.path(), {filter}, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QTemporaryDir root;
    QString base;
    QString folder;
    QString archive;
    dw::Archiver archiver;
};

// Masks match names in any case, so "account.*" takes Account.db. "homeinv*.*" takes the journal
// file, which the exclusion then drops. notes.txt matches no mask, and neither the folder
// account.sub nor its file is added, which leaves two entries.
TEST_F(ArchiverTest, WritesAStandardArchiveWithBareDeflatedEntries)
{
    writeFile(in("Account.db"), textData(200000));
    writeFile(in("ARTIST.DB"), randomData(50000));
    writeFile(in("Homeinv.DB-journal"), textData(1000, 9));
    writeFile(in("notes.txt"), textData(100));
    ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("account.sub")));
    writeFile(in("account.sub/inner.db"), textData(100));

    backUp({QStringLiteral("account.*"), QStringLiteral("Artist.*"), QStringLiteral("homeinv*.*")},
           {QStringLiteral("*-journal")});

    const ToolResult test = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    const QStringList entries = pythonEntries(archive);
    ASSERT_EQ(entries.size(), 2) << entries.join('\n').toStdString();
    // Deflate (8) at its strongest level (flag bits 1-2 = 2), bare names, sizes, regular files.
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Account.db|8|2|200000|100")))
        << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("ARTIST.DB|8|2|50000|100"))) << entries[1].toStdString();
    // The text compresses to well under a fifth, the random bytes stay near 50000, and 1000 bytes
    // allow for headers, so the bound fails if the text were stored uncompressed.
    EXPECT_LT(QFileInfo(archive).size(), 200000 / 5 + 50000 + 1000);

    const QString out = root.filePath(QStringLiteral("unzipped"));
    const ToolResult x =
        runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), out});
    ASSERT_EQ(x.exitCode, 0) << x.output.toStdString();
    EXPECT_EQ(readFile(out + "/Account.db"), readFile(in("Account.db")));
    EXPECT_EQ(readFile(out + "/ARTIST.DB"), readFile(in("ARTIST.DB")));
    // Neither the archiver's temporary files nor leftovers beside the archive may remain after
    // closeArchive.
    EXPECT_TRUE(filesUnderRoot(QStringLiteral(".dwarchive-*")).isEmpty());
    EXPECT_TRUE(filesUnderRoot(QStringLiteral("test.zip.*")).isEmpty());
}

TEST_F(ArchiverTest, RestoresAnArchiveOfInfoZip)
{
    const QString source = root.filePath(QStringLiteral("source"));
    ASSERT_TRUE(QDir().mkpath(source));
    writeFile(source + "/Condition.db", textData(30000));
    writeFile(source + "/Account.db", randomData(20000));
    writeFile(source + "/Options.db", textData(500, 3));
    // The read-only mode and the 2004 modification time are recorded by zip and must come back on
    // restore.
    ASSERT_EQ(::chmod(QFile::encodeName(source + "/Options.db").constData(), 0444), 0);
    {
        QFile condition(source + "/Condition.db");
        ASSERT_TRUE(condition.open(QIODevice::ReadWrite));
        ASSERT_TRUE(condition.setFileTime(QDateTime(QDate(2004, 3, 9), QTime(10, 30)),
                                          QFileDevice::FileModificationTime));
    }
    // -j stores bare names without the source folder and -9 compresses most, the same kind of
    // entries the archiver writes itself.
    const ToolResult zip = runTool(
        QStringLiteral("zip"), {QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), archive,
                                source + "/Condition.db", source + "/Account.db", source + "/Options.db"});
    ASSERT_EQ(zip.exitCode, 0) << zip.output.toStdString();

    writeFile(in("Condition.db"), "old");
    // The lower-case masks take the mixed-case entry names, and the existing Condition.db holding
    // "old" is replaced.
    restore({QStringLiteral("condition.*"), QStringLiteral("account.*"), QStringLiteral("options.*")});

    EXPECT_TRUE(archiver.skippedEntries().isEmpty());
    for (const char* name : {"Condition.db", "Account.db", "Options.db"})
        EXPECT_EQ(readFile(in(name)), readFile(source + "/" + name)) << name;
    EXPECT_FALSE(QFileInfo(in("Options.db")).permissions() & QFileDevice::WriteOwner)
        << "the stored attributes are restored";
    EXPECT_EQ(QFileInfo(in("Condition.db")).lastModified(), QDateTime(QDate(2004, 3, 9), QTime(10, 30)));
}

TEST_F(ArchiverTest, ExtractionReplacesReadOnlyFilesAndTheNameInAnyCase)
{
    // The entry is stored as ARTIST.DB; the file on disk is then swapped for artist.DB in another
    // case and made read-only.
    writeFile(in("ARTIST.DB"), textData(5000, 2));
    backUp({QStringLiteral("artist.*")});
    const QByteArray stored = readFile(in("ARTIST.DB"));
    ASSERT_TRUE(QFile::remove(in("ARTIST.DB")));
    writeFile(in("artist.DB"), "older copy");
    ASSERT_EQ(::chmod(QFile::encodeName(in("artist.DB")).constData(), 0444), 0);

    restore({QStringLiteral("Artist.*")});

    EXPECT_TRUE(archiver.skippedEntries().isEmpty());
    // Only artist.DB is listed, so the restore wrote into the existing name in its own case rather
    // than adding a second ARTIST.DB, and the read-only mode did not stop it.
    EXPECT_EQ(QDir(base).entryList(QDir::Files), QStringList{QStringLiteral("artist.DB")});
    EXPECT_EQ(readFile(in("artist.DB")), stored);
}

TEST_F(ArchiverTest, EntriesThatAreNotBareFileNamesWriteNothing)
{
    // The state of /tmp/x.db is taken first, so the checks below compare against it instead of
    // assuming the file is absent.
    const bool tmpFileExisted = QFileInfo::exists(QStringLiteral("/tmp/x.db"));
    const QByteArray tmpFileBefore = readFile(QStringLiteral("/tmp/x.db"));
    // The Python literal 'C:\\x.db' becomes C:\x.db in the archive, and the link entry carries the
    // symbolic-link type in the high 16 bits of its external attributes.
    const QString script = QStringLiteral(
        "import sys, zipfile, stat\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "for n in ['../x.db', '/tmp/x.db', 'sub/x.db', 'C:\\\\x.db', '..\\\\x.db', '../../../x.db']:\n"
        "    z.writestr(n, 'hostile')\n"
        "link = zipfile.ZipInfo('xlink.db')\n"
        "link.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
        "z.writestr(link, '/etc/passwd')\n"
        "z.writestr('x.db', 'fine')\n"
        "z.close()\n");
    const ToolResult made = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    // The mask x*.* takes the file part of every entry, so each refusal comes from the name or the
    // type and not from the mask.
    restore({QStringLiteral("x*.*")});

    EXPECT_EQ(readFile(in("x.db")), QByteArray("fine"));
    EXPECT_FALSE(QFileInfo(in("xlink.db")).exists());
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"x.db"});
    // No x.db turned up anywhere else under the root, where "../x.db" would have reached a/b and
    // "../../../x.db" the root itself.
    EXPECT_EQ(filesUnderRoot(QStringLiteral("*x.db")), QStringList{in("x.db")});
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/tmp/x.db")), tmpFileExisted);
    EXPECT_EQ(readFile(QStringLiteral("/tmp/x.db")), tmpFileBefore);
    // Skipped entries are reported by their stored names, in archive order.
    EXPECT_EQ(skippedNames(), (QStringList{"../x.db", "/tmp/x.db", "sub/x.db", "C:\\x.db", "..\\x.db",
                                           "../../../x.db", "xlink.db"}));
}

// Flips one byte in the compressed data of the named entry.
void damageEntry(const QString& archive, const QString& entry)
{
    // A local header is 30 bytes, with the name and extra-field lengths as little-endian 16-bit
    // values at offsets 26 and 28, so the data starts after both; the byte halfway through the
    // compressed data is XORed with 0x55.
    const QString script =
        QStringLiteral("import sys, zipfile, struct\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "i = z.getinfo(sys.argv[2])\n"
                       "f = open(sys.argv[1], 'r+b')\n"
                       "f.seek(i.header_offset)\n"
                       "h = f.read(30)\n"
                       "n, e = struct.unpack('<HH', h[26:30])\n"
                       "at = i.header_offset + 30 + n + e + i.compress_size // 2\n"
                       "f.seek(at); b = f.read(1); f.seek(at); f.write(bytes([b[0] ^ 0x55]))\n");
    const ToolResult r = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive, entry});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
}

TEST_F(ArchiverTest, ADamagedEntryLeavesItsFileAndTheOthersAreRestored)
{
    writeFile(in("Account.db"), textData(40000, 1));
    writeFile(in("Books.db"), textData(40000, 2));
    writeFile(in("Coupon.db"), textData(40000, 3));
    backUp({QStringLiteral("*.db")});
    // Only Books.db is damaged; writing "current" over all three files afterwards shows which ones
    // the restore replaced.
    damageEntry(archive, QStringLiteral("Books.db"));
    for (const char* name : {"Account.db", "Books.db", "Coupon.db"})
        writeFile(in(name), "current");

    restore({QStringLiteral("*.db")});

    EXPECT_EQ(readFile(in("Account.db")), textData(40000, 1));
    // The damaged entry fails its check, so its file keeps the current content and the entry is
    // skipped with a reason mentioning damage, while the entries on either side still restore.
    EXPECT_EQ(readFile(in("Books.db")), QByteArray("current"));
    EXPECT_EQ(readFile(in("Coupon.db")), textData(40000, 3));
    ASSERT_EQ(skippedNames(), QStringList{"Books.db"});
    EXPECT_TRUE(archiver.skippedEntries().first().reason.contains(QStringLiteral("damaged")));
    EXPECT_TRUE(filesUnderRoot(QStringLiteral(".dwrestore-*")).isEmpty());
}

TEST_F(ArchiverTest, ATruncatedArchiveIsRefusedAndReplacesNothing)
{
    writeFile(in("Account.db"), randomData(60000));
    backUp({QStringLiteral("account.*")});
    QFile file(archive);
    // Halving the file cuts off the central directory at the end of the zip.
    ASSERT_TRUE(file.resize(file.size() / 2));
    writeFile(in("Account.db"), "current");

    // Either call may throw; the error must say "damaged" and name the archive file.
    try {
        archiver.openArchive();
        archiver.extractFiles(QStringLiteral("account.*"));
        FAIL() << "a truncated archive was opened";
    } catch (const dw::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("damaged"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("test.zip"))) << e.message().toStdString();
    }
    EXPECT_EQ(readFile(in("Account.db")), QByteArray("current"));
}

TEST_F(ArchiverTest, AMissingFolderIsNamed)
{
    const QString missing = root.filePath(QStringLiteral("no such folder"));
    // A missing folder makes createArchive throw with that folder's path in the message, and
    // leaves the archiver closed.
    archiver.setFileName(missing + QStringLiteral("/x.zip"));
    try {
        archiver.createArchive();
        FAIL() << "an archive was started in a missing folder";
    } catch (const dw::Error& e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    EXPECT_FALSE(archiver.isOpen());
}

TEST_F(ArchiverTest, OpeningAMissingArchiveCreatesItEmpty)
{
    restore({QStringLiteral("account.*")});
    EXPECT_TRUE(QFileInfo::exists(archive));
    // pythonEntries returns no lines for a valid archive with no entries, whereas a broken file
    // gives a single "ERROR:" line.
    EXPECT_TRUE(pythonEntries(archive).isEmpty());
    EXPECT_TRUE(archiver.skippedEntries().isEmpty());
}

TEST_F(ArchiverTest, AnArchiveWithNothingAddedIsStillAnArchive)
{
    backUp({QStringLiteral("nothing.*")});
    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_TRUE(pythonEntries(archive).isEmpty());
}

TEST_F(ArchiverTest, FilesAddedToAnOpenedArchiveJoinItsEntries)
{
    writeFile(in("Account.db"), textData(1000, 1));
    backUp({QStringLiteral("account.*")});
    // The archive already holds Account.db. Adding *.db to the opened archive replaces that entry
    // and adds media.db, leaving two entries, and the restore brings back the newer content.
    writeFile(in("Account.db"), textData(1000, 5));
    writeFile(in("media.db"), textData(1000, 2));
    archiver.openArchive();
    archiver.addFiles(QStringLiteral("*.db"));
    archiver.closeArchive();
    const QStringList entries = pythonEntries(archive);
    ASSERT_EQ(entries.size(), 2) << entries.join('\n').toStdString();
    ASSERT_TRUE(QFile::remove(in("Account.db")));
    restore({QStringLiteral("account.*")});
    EXPECT_EQ(readFile(in("Account.db")), textData(1000, 5));
}

TEST_F(ArchiverTest, ProgressComesAtStartDuringAndEndOfEachOperation)
{
    writeFile(in("Account.db"), textData(300000, 1));
    writeFile(in("Books.db"), randomData(300000));
    QList<QPair<double, dw::ArchivePhase>> overall;
    QMap<QString, QList<double>> files;
    // An interval of 0 reports every progress event instead of spacing them out in time.
    archiver.setProgressIntervalMs(0);
    archiver.setOverallProgressHandler([&](double p, dw::ArchivePhase phase, bool&) {
        overall.append({p, phase});
    });
    archiver.setFileProgressHandler([&](const QString& name, double p, bool&) { files[name].append(p); });

    archiver.createArchive();
    archiver.addFiles(QStringLiteral("*.db"));
    // The events from addFiles are dropped, so the checks see only those of closeArchive.
    overall.clear();
    archiver.closeArchive();

    ASSERT_GE(overall.size(), 3);
    EXPECT_EQ(overall.first().second, dw::ArchivePhase::Start);
    EXPECT_EQ(overall.last().second, dw::ArchivePhase::End);
    EXPECT_EQ(overall.last().first, 100.0);
    for (int i = 1; i + 1 < overall.size(); ++i) {
        EXPECT_EQ(overall[i].second, dw::ArchivePhase::Running);
        EXPECT_LE(overall[i - 1].first, overall[i].first);
    }
    // QMap keeps its keys sorted, so the comparison does not depend on the order in which the
    // files were read.
    ASSERT_EQ(files.keys(), (QStringList{"Account.db", "Books.db"}));
    // Each file reports 0 first, 100 last, and at least one value in between.
    for (const QList<double>& steps : files) {
        EXPECT_EQ(steps.first(), 0.0);
        EXPECT_EQ(steps.last(), 100.0);
        EXPECT_GT(steps.size(), 2) << "progress in the middle of a file";
    }
}

TEST_F(ArchiverTest, CancelLeavesNoArchiveAndTheOldOneUntouched)
{
    writeFile(in("Account.db"), randomData(400000));
    writeFile(in("Books.db"), randomData(400000, 3));
    writeFile(archive, "the backup made earlier");
    bool cancelNow = false;
    archiver.setProgressIntervalMs(0);
    // Once Books.db reports progress above 0 the flag stays set, so every later callback, file or
    // overall, asks to cancel.
    archiver.setFileProgressHandler([&](const QString& name, double p, bool& cancel) {
        if (name == QLatin1String("Books.db") && p > 0)
            cancelNow = true;
        cancel = cancelNow;
    });
    archiver.setOverallProgressHandler([&](double, dw::ArchivePhase, bool& cancel) { cancel = cancelNow; });

    backUp({QStringLiteral("account.*"), QStringLiteral("books.*")});

    EXPECT_TRUE(archiver.wasCancelled());
    EXPECT_FALSE(archiver.isOpen());
    // A cancelled backup leaves the earlier archive's bytes, and no temporary file in the folder,
    // hidden or not.
    EXPECT_EQ(readFile(archive), QByteArray("the backup made earlier"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"test.zip"});

    // Once the request is withdrawn, the next archive runs to its end.
    cancelNow = false;
    // The overall handler still reads cancelNow, now false, so the second backup completes with
    // both entries.
    archiver.setFileProgressHandler({});
    backUp({QStringLiteral("account.*"), QStringLiteral("books.*")});
    EXPECT_FALSE(archiver.wasCancelled());
    EXPECT_EQ(pythonEntries(archive).size(), 2);
}

TEST_F(ArchiverTest, ACancelStopsEveryLaterOperationAtItsFirstEvent)
{
    writeFile(in("Account.db"), textData(1000));
    writeFile(in("Books.db"), textData(1000));
    int events = 0;
    // The first overall event passes, and every later one cancels, since events only grows.
    archiver.setOverallProgressHandler(
        [&](double, dw::ArchivePhase, bool& cancel) { cancel = ++events >= 2; });

    backUp({QStringLiteral("account.*"), QStringLiteral("books.*")});

    EXPECT_TRUE(archiver.wasCancelled());
    // No archive existed before, and the cancelled run leaves none behind.
    EXPECT_FALSE(QFileInfo::exists(archive));
}

TEST_F(ArchiverTest, TheSnapshotFunctionProvidesWhatIsRead)
{
    writeFile(in("Account.db"), "live");
    writeFile(in("Addr.DB"), "live");
    QList<QStringList> calls;
    // The function receives pairs of source path and copy path and must write each copy; here each
    // addFiles call brings one call with one name.
    archiver.setSnapshotFunction([&](const QList<QPair<QString, QString>>& pairs) {
        QStringList names;
        for (const auto& [source, copy] : pairs) {
            names << QFileInfo(source).fileName();
            writeFile(copy, "copy of " + readFile(source));
        }
        calls << names;
    });

    backUp({QStringLiteral("account.*"), QStringLiteral("addr*.*")});

    EXPECT_EQ(calls, (QList<QStringList>{{"Account.db"}, {"Addr.DB"}}));
    ASSERT_TRUE(QFile::remove(in("Account.db")));
    archiver.setSnapshotFunction({});
    restore({QStringLiteral("account.*")});
    // The restored content is the copy's, so the archive read the copy and not the live file; the
    // copies are gone afterwards.
    EXPECT_EQ(readFile(in("Account.db")), QByteArray("copy of live"));
    EXPECT_TRUE(filesUnderRoot(QStringLiteral(".dwarchive-*")).isEmpty());
}

TEST_F(ArchiverTest, AFileThatCannotBePutInPlaceIsReported)
{
    writeFile(in("Account.db"), "stored");
    writeFile(in("Books.db"), "stored");
    backUp({QStringLiteral("*.db")});
    writeFile(in("Account.db"), "current");
    writeFile(in("Books.db"), "current");
    // The place function takes over moving a finished file into place; throwing dw::Error for
    // Account.db skips that entry, with the error's message as its reason.
    archiver.setPlaceFunction([](const QString& complete, const QString& destination) {
        if (destination.endsWith(QLatin1String("Account.db")))
            throw dw::Error(QStringLiteral("Account.db is open in another program."));
        QFile::remove(destination);
        QFile::rename(complete, destination);
    });

    restore({QStringLiteral("*.db")});

    // Account.db keeps its current content, Books.db is placed by the rename above, and the
    // refused entry's temporary restore file is removed.
    EXPECT_EQ(readFile(in("Account.db")), QByteArray("current"));
    EXPECT_EQ(readFile(in("Books.db")), QByteArray("stored"));
    ASSERT_EQ(skippedNames(), QStringList{"Account.db"});
    EXPECT_EQ(archiver.skippedEntries().first().reason,
              QStringLiteral("Account.db is open in another program."));
    EXPECT_TRUE(filesUnderRoot(QStringLiteral(".dwrestore-*")).isEmpty());
}

} // namespace
