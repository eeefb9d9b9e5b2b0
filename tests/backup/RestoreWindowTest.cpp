/*
 * Exercises the File Restore window through the fixture's windows and recorded dialogs: its
 * layout, the Select All and OK buttons, choosing an archive, and what a restore writes. Most
 * tests call backUpAndChange, which makes the ten tables of TableNames, keeps their bytes, backs
 * them up and then rewrites every table. restoredTables then counts a table as restored only if
 * its bytes match the kept copy exactly. Error cases check that exactly one message is shown and
 * that the tables keep their changed bytes.
 */
#include "BackupProgramFixture.h"

#include "BackupJobs.h"
#include "engine/TableFile.h"
#include "engine/TableSnapshot.h"

#include <QFileInfo>

namespace {

using namespace dw::test;

// The table files an archive made by the Backup button holds here, each with its own contents.
const QStringList TableNames{"Account.DB",   "Addr.DB",   "Addrcard.db", "cbook.DB",   "Cbooki.db",
                             "Condition.db", "ARTIST.DB", "Options.DB",  "Vehicle.db", "Vehhist.DB"};

// A small table file of that name, its rows differing with `rows`.
void makeTable(const QString& directory, const QString& name, int rows)
{
    // Any earlier file of that name is removed first, so each call starts from no file.
    QFile::remove(QDir(directory).filePath(name));
    dw::TableDef def;
    def.name = name;
    def.fields = {{QStringLiteral("Id"), dw::FieldType::Number, 1},
                  {QStringLiteral("Text"), dw::FieldType::Alpha, 40},
                  {QStringLiteral("Data"), dw::FieldType::Blob, 10}};
    def.indexes = {{QString(), 0, {1}}};
    // Pictures of 500 bytes keep every table small.
    createTable(directory, def, rows, 500);
}

class RestoreWindowTest : public BackupProgramFixture
{
protected:
    // Backs the tables up, then changes every one of them, so that a restored file shows.
    QString backUpAndChange()
    {
        // Row counts run from 1 to 10, so no two tables start alike: Account.DB gets 1 row and
        // Vehhist.DB gets 10.
        for (int i = 0; i < TableNames.size(); ++i)
            makeTable(program, TableNames[i], i + 1);
        for (const QString& name : TableNames)
            backedUp.insert(name, readFile(inProgram(name)));
        backUp();
        // The backup must succeed, and its message is cleared so that each test sees only the
        // restore's messages.
        EXPECT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
        dialogs.clear();
        // Twenty rows is more than any table had, so every table now differs from its backup.
        changeEveryTable();
        return proposedArchive();
    }

    void changeEveryTable()
    {
        for (const QString& name : TableNames)
            makeTable(program, name, 20);
    }

    QStringList restoredTables() const
    {
        // The list follows TableNames, not the order of the boxes ticked, which is why each
        // expected list is in that order.
        QStringList restored;
        for (const QString& name : TableNames)
            if (readFile(inProgram(name)) == backedUp.value(name))
                restored << name;
        return restored;
    }

    QString restoredText() const
    {
        // Empty when no message was shown.
        return dialogs.messages().isEmpty() ? QString() : dialogs.messages().first().text;
    }

    // Table name to its bytes at backup time; it is filled only by backUpAndChange.
    QMap<QString, QByteArray> backedUp;

    QStringList checkedBoxes() const
    {
        QStringList checked;
        // Boxes come in groupBoxes order, which IsLaidOutInThreeColumns checks runs column by
        // column.
        for (QCheckBox* box : fmRestore->groupBoxes())
            if (box->isChecked())
                checked << box->objectName();
        return checked;
    }
};

TEST_F(RestoreWindowTest, IsLaidOutInThreeColumns)
{
    EXPECT_EQ(fmRestore->windowTitle(), QStringLiteral("File Restore"));
    EXPECT_EQ(fmRestore->size(), QSize(415, 358));
    EXPECT_EQ(fmRestore->BitBtn4->toolTip(),
              QStringLiteral("Select backup file that will be used for restore"));
    EXPECT_EQ(fmRestore->Label1->text(), QStringLiteral("Check any or all of the files you wish to restore"));
    EXPECT_TRUE(fmRestore->Label1->font().bold());
    EXPECT_EQ(fmRestore->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(fmRestore->btnSelectAll->text(), QStringLiteral("Select All"));
    EXPECT_EQ(fmRestore->btnRestore->text(), QStringLiteral("OK"));
    EXPECT_FALSE(fmRestore->btnRestore->icon().isNull());
    EXPECT_EQ(fmRestore->btnClose->text(), QStringLiteral("&Close"));
    // Until an archive is chosen, Select All and OK stay disabled.
    EXPECT_FALSE(fmRestore->btnSelectAll->isEnabled());
    EXPECT_FALSE(fmRestore->btnRestore->isEnabled());

    // The captions of each column from top to bottom: 7, 8 and 11 boxes, making the 26 asserted
    // below.
    const QStringList columns[3] = {
        {"Accounts", "Name/Address", "Books", "Cook Book", "Coupon", "Inventory", "Medical Records"},
        {"Music", "Options", "Vehicle", "rbField", "rbFolder", "rbItem", "rbJoin", "rbTable"},
        {"Category", "Condition", "Manufacturer", "Media", "Rooms", "Source", "Status", "Warranty", "Artist",
         "Genre", "Book Type"}};
    fmRestore->show();
    QList<QCheckBox*> boxes = fmRestore->groupBoxes();
    ASSERT_EQ(boxes.size(), 26);
    for (const QStringList& column : columns) {
        // Every box of a column shares the x of its first box, and takeFirst consumes boxes so
        // that the next column starts where this one ended.
        const int x = boxes.first()->geometry().x();
        int y = -1;
        for (const QString& caption : column) {
            QCheckBox* box = boxes.takeFirst();
            EXPECT_EQ(box->text(), caption);
            EXPECT_EQ(box->geometry().x(), x) << caption.toStdString();
            // y must grow strictly down a column, and starting at -1 lets the first box sit at 0.
            EXPECT_GT(box->geometry().y(), y) << caption.toStdString();
            EXPECT_TRUE(fmRestore->rect().contains(box->geometry())) << caption.toStdString();
            y = box->geometry().y();
        }
    }
    // Some boxes are also looked up by object name, so those names must exist.
    for (const char* name : {"cbAccounts", "cbAddress", "cbMedRecords", "cbrbJoin", "cbMfgr", "cbBookType"})
        EXPECT_NE(fmRestore->findChild<QCheckBox*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(RestoreWindowTest, SelectAllAndTheRestoreButtonLeaveOptionsAndVehicleAsTheyWere)
{
    // All four combinations of the Options and Vehicle boxes.
    const struct
    {
        bool options, vehicle;
    } states[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& state : states) {
        fmRestore->groupBox("cbOptions")->setChecked(state.options);
        fmRestore->groupBox("cbVehicle")->setChecked(state.vehicle);
        // Books is cleared so that Select All has a box to tick.
        fmRestore->groupBox("cbBooks")->setChecked(false);
        fmRestore->btnSelectAllClick();
        for (QCheckBox* box : fmRestore->groupBoxes()) {
            const QString name = box->objectName();
            // Select All ticks every box except Options and Vehicle, which keep the states set
            // above.
            const bool expected = name == "cbOptions"   ? state.options
                                  : name == "cbVehicle" ? state.vehicle
                                                        : true;
            EXPECT_EQ(box->isChecked(), expected) << name.toStdString();
        }
        // Opening the window again from the main window must show it with every box cleared except
        // Options and Vehicle, which keep their states.
        fmMain->BitBtn1Click();
        EXPECT_TRUE(fmRestore->isVisible());
        for (QCheckBox* box : fmRestore->groupBoxes()) {
            const QString name = box->objectName();
            const bool expected = name == "cbOptions" ? state.options : name == "cbVehicle" && state.vehicle;
            EXPECT_EQ(box->isChecked(), expected) << name.toStdString();
        }
    }
}

TEST_F(RestoreWindowTest, ChoosingAnArchiveEnablesTheButtonsForGood)
{
    // No next file was set, so this request is cancelled and the buttons stay disabled.
    fmRestore->BitBtn4Click(); // cancelled
    EXPECT_FALSE(fmRestore->btnRestore->isEnabled());
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    const dw::FileRequest request = dialogs.fileRequests().first();
    EXPECT_EQ(request.mode, dw::FileRequest::Mode::Open);
    // The request names the backup folder of the current directory with a *.zip pattern and no
    // separate filter.
    EXPECT_EQ(request.directory, QDir::current().absoluteFilePath(QStringLiteral("backup")) + "/*.zip");
    EXPECT_TRUE(request.filter.isEmpty());

    // The recorded dialogs answer the next file request with this path.
    dialogs.setNextFile(QStringLiteral("/backups/Backup_2004_3_9.zip"));
    fmRestore->BitBtn4Click();
    EXPECT_EQ(fmRestore->edFilename->text(), QStringLiteral("/backups/Backup_2004_3_9.zip"));
    EXPECT_TRUE(fmRestore->btnSelectAll->isEnabled());
    EXPECT_TRUE(fmRestore->btnRestore->isEnabled());

    fmRestore->BitBtn4Click(); // cancelled again: what was chosen stays
    fmRestore->btnCloseClick();
    // Closing the window and reopening it keeps the chosen file, and OK stays enabled.
    fmMain->BitBtn1Click();
    EXPECT_EQ(fmRestore->edFilename->text(), QStringLiteral("/backups/Backup_2004_3_9.zip"));
    EXPECT_TRUE(fmRestore->btnRestore->isEnabled());
}

TEST_F(RestoreWindowTest, EachGroupRestoresItsOwnTables)
{
    // Each case ticks some boxes and names the tables they must restore, in TableNames order.
    // Ticking no box still ends in the success message, and Cook Book and Vehicle each cover two
    // files.
    const struct
    {
        QStringList boxes;
        QStringList restored;
    } cases[] = {
        {{}, {}},
        {{"cbCbook"}, {"cbook.DB", "Cbooki.db"}},
        {{"cbAddress"}, {"Addr.DB"}},
        {{"cbCondition", "cbAccounts"}, {"Account.DB", "Condition.db"}},
        {{"cbArtist"}, {"ARTIST.DB"}},
        {{"cbVehicle"}, {"Vehicle.db", "Vehhist.DB"}},
    };
    // One archive serves every case, because each case rewrites the tables afterward.
    const QString archive = backUpAndChange();
    for (const auto& c : cases) {
        restore(archive, c.boxes);
        ASSERT_EQ(dialogs.messages().size(), 1) << c.boxes.join(',').toStdString();
        EXPECT_TRUE(restoredText().startsWith("Selected files were restored successfully."))
            << restoredText().toStdString();
        QStringList expected = c.restored;
        EXPECT_EQ(restoredTables(), expected) << c.boxes.join(',').toStdString();
        // Ten tables and two other files: a thirteenth file would be a table written under a
        // second name.
        EXPECT_EQ(QDir(program).entryList(QDir::Files).size(), TableNames.size() + 2)
            << "no file under a second name";
        dialogs.clear();
        // The tables are changed again so that the next case sees only its own restores.
        changeEveryTable();
    }
}

TEST_F(RestoreWindowTest, NoBoxLeavesTheHolidayCardTableAsItWas)
{
    const QString archive = backUpAndChange();
    const QByteArray cardsNow = readFile(inProgram("Addrcard.db"));
    // After everything is restored, Addrcard.db alone keeps its changed bytes, because no box
    // covers it.
    restoreEverything(archive);
    EXPECT_TRUE(restoredText().startsWith("Selected files were restored successfully."));
    QStringList everyTableButTheCards = TableNames;
    everyTableButTheCards.removeAll("Addrcard.db");
    EXPECT_EQ(restoredTables(), everyTableButTheCards);
    EXPECT_EQ(readFile(inProgram("Addrcard.db")), cardsNow);
}

TEST_F(RestoreWindowTest, AMissingArchiveIsReportedAndNothingIsCreatedOrRestored)
{
    // A path in the program folder that was never created.
    const QString typed = inProgram("typed by hand.zip");
    writeFile(inProgram("Account.DB"), "current");
    restore(typed, {"cbAccounts"});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Error);
    EXPECT_TRUE(dialogs.lastText().contains("typed by hand.zip")) << dialogs.lastText().toStdString();
    // The failed restore must not create the archive it was looking for.
    EXPECT_FALSE(QFileInfo::exists(typed));
    EXPECT_EQ(readFile(inProgram("Account.DB")), QByteArray("current"));
}

TEST_F(RestoreWindowTest, AnEmptyArchivePathIsAnError)
{
    restore(QString(), {"cbAccounts"});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Error);
}

TEST_F(RestoreWindowTest, HostileEntriesAreNamedAndWriteNothing)
{
    writeFile(inProgram("Account.DB"), "current");
    const QString archive = root.filePath(QStringLiteral("hostile.zip"));
    // The script writes five entries whose names point outside the program folder or into a
    // subfolder: a parent path, an absolute path, a subfolder, a drive path and a backslash parent
    // path. The doubled escapes leave a single backslash in each name.
    const QString script = QStringLiteral("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                          "for n in ['../account.db', '/tmp/account.db', 'sub/account.db', "
                                          "'C:\\\\account.db', '..\\\\account.db']:\n"
                                          "    z.writestr(n, 'hostile')\n"
                                          "z.close()\n");
    ASSERT_EQ(runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive}).exitCode, 0);
    // /tmp/account.db may already exist, so only whether it exists before and after is compared.
    const bool tmpExisted = QFileInfo::exists(QStringLiteral("/tmp/account.db"));

    restore(archive, {"cbAccounts"});

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Error);
    EXPECT_TRUE(dialogs.lastText().startsWith("These files cannot be restored:\n"));
    // The detail lists all five names, not only the first one refused.
    for (const char* name :
         {"../account.db", "/tmp/account.db", "sub/account.db", "C:\\account.db", "..\\account.db"})
        EXPECT_TRUE(dialogs.messages().first().detail.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(readFile(inProgram("Account.DB")), QByteArray("current"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("account.db"))));
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/tmp/account.db")), tmpExisted);
    // No other file, hidden ones included, may appear in the program folder.
    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Account.DB"});
}

TEST_F(RestoreWindowTest, ATruncatedArchiveIsReportedAndReplacesNothing)
{
    const QString archive = backUpAndChange();
    QFile file(archive);
    // Cutting off the last 30 bytes damages the end of the archive.
    ASSERT_TRUE(file.resize(file.size() - 30));
    fmRestore->edFilename->setText(archive);
    fmRestore->btnSelectAllClick();
    // The restore is driven through the buttons, with every box ticked by Select All.
    fmRestore->btnRestoreClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Error);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("damaged"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(restoredTables().isEmpty());
    // The progress window is hidden again after the error.
    EXPECT_FALSE(frmProgress->isVisible());
}

TEST_F(RestoreWindowTest, ATableOpenInAnotherProgramStopsTheWholeRestoreAndPutsBackWhatWasReplaced)
{
    const QString archive = backUpAndChange();
    // The changed bytes of both tables, to check that they come back.
    const QMap<QString, QByteArray> now{{"Account.DB", readFile(inProgram("Account.DB"))},
                                        {"Condition.db", readFile(inProgram("Condition.db"))}};
    // The accounts are restored before the conditions, which DWELL has open.
    dw::AccessLock dwellHasItOpen(program, QStringLiteral("Condition.db"), false);
    restore(archive, {"cbAccounts", "cbCondition"});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Error);
    EXPECT_EQ(dialogs.lastText(), "Nothing was restored: Condition.db is open in another program. Close "
                                  "Dwellkeeper and restore again.\nThe files replaced before were put back as "
                                  "they were.");
    EXPECT_TRUE(restoredTables().isEmpty());
    // Account.DB was replaced before Condition.db was found open, so it must hold its changed
    // bytes again.
    for (auto it = now.begin(); it != now.end(); ++it)
        EXPECT_EQ(readFile(inProgram(it.key())), it.value()) << it.key().toStdString();
}

TEST_F(RestoreWindowTest, ALongListOfFilesNotRestoredIsSummedUpWithTheWholeListAsDetail)
{
    // The report is built straight from a result with 40 skipped entries, with no archive
    // involved.
    dwbackup::RestoreResult result;
    for (int i = 1; i <= 40; ++i)
        result.skipped << dw::SkippedEntry{QStringLiteral("t%1.DB").arg(i), QStringLiteral("damaged")};
    const dwbackup::RestoreReport report = dwbackup::notRestoredReport(result);
    // Only the first three names are shown and the rest are counted: 40 - 3 = 37 more.
    EXPECT_EQ(report.text, "These files cannot be restored:\nt1.DB, t2.DB, t3.DB and 37 more\nNo file was "
                           "restored, so the tables stay together as they were. The details say why.");
    // The detail keeps every entry with its reason.
    EXPECT_EQ(report.detail.count(": damaged"), 40);
}

TEST_F(RestoreWindowTest, ACancelledRestoreReplacesNothing)
{
    const QString archive = backUpAndChange();
    // The user cancels once the first table has been extracted and checked.
    fmMain->Archiver.setEntryCheck([](const QString& file, const QString& table) {
        frmProgress->cancelRequested = true;
        return dw::tableFileProblem(file, table);
    });
    restore(archive, {"cbAccounts", "cbCondition"});

    EXPECT_TRUE(restoredTables().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(" | ").toStdString();
    // A cancel is reported as a warning, not as an error.
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Warning);
    EXPECT_EQ(dialogs.lastText(), "The restore was cancelled; no file was replaced.");
    // No file matching .dwrestore* may remain in the program folder.
    EXPECT_EQ(QDir(program).entryList({".dwrestore*"}, QDir::Files | QDir::Hidden), QStringList())
        << "no extracted file is left behind";
}

TEST_F(RestoreWindowTest, ADamagedSecondEntryLeavesTheGroupTogetherAsItWas)
{
    const QString archive = backUpAndChange();
    // An archive whose second cook-book entry is no table file: the first must not be restored alone.
    const QString mixed = root.filePath(QStringLiteral("mixed.zip"));
    const QString extracted = root.filePath(QStringLiteral("x"));
    ASSERT_TRUE(QDir().mkpath(extracted));
    // Only cbook.DB is taken from the real backup.
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("cbook.DB"),
                                                QStringLiteral("-d"), extracted})
                  .exitCode,
              0);
    // Cbooki.db becomes three million zero bytes, which the restore must refuse as no table file.
    writeFile(QDir(extracted).filePath("Cbooki.db"), QByteArray(3000000, '\0'));
    // -j stores both files by their bare names, without the folder.
    ASSERT_EQ(runTool(QStringLiteral("zip"),
                      {QStringLiteral("-q"), QStringLiteral("-j"), mixed,
                       QDir(extracted).filePath("cbook.DB"), QDir(extracted).filePath("Cbooki.db")})
                  .exitCode,
              0);
    const QByteArray recipesNow = readFile(inProgram("cbook.DB"));
    const QByteArray ingredientsNow = readFile(inProgram("Cbooki.db"));

    restore(mixed, {"cbCbook"});
    ASSERT_EQ(dialogs.messages().size(), 1);
    const dw::MessageRequest& shown = dialogs.messages().first();
    EXPECT_EQ(shown.kind, dw::MessageKind::Error);
    // The short text names the refused file, and the detail gives its reason.
    EXPECT_EQ(shown.text, "These files cannot be restored:\nCbooki.db\nNo file was restored, so the tables "
                          "stay together as they were. The details say why.");
    EXPECT_EQ(shown.detail, "These files cannot be restored:\nCbooki.db: it is not a table file; nothing was "
                            "written for it");
    // cbook.DB passed its check yet keeps its changed bytes, because its group is restored
    // together or not at all.
    EXPECT_EQ(readFile(inProgram("cbook.DB")), recipesNow);
    EXPECT_EQ(readFile(inProgram("Cbooki.db")), ingredientsNow);
}

TEST_F(RestoreWindowTest, ARestoreNamesTheFilesItReplacedAndKeepsThemAsSafetyCopies)
{
    const QString archive = backUpAndChange();
    const QByteArray accountsNow = readFile(inProgram("Account.DB"));
    restore(archive, {"cbAccounts", "cbCondition"});
    ASSERT_EQ(dialogs.messages().size(), 1);
    const dw::MessageRequest& shown = dialogs.messages().first();
    EXPECT_EQ(shown.kind, dw::MessageKind::Information);
    // Exactly two lines: the success line, and where the replaced files are kept.
    const QStringList lines = shown.text.split('\n');
    ASSERT_EQ(lines.size(), 2) << shown.text.toStdString();
    EXPECT_EQ(lines[0], "Selected files were restored successfully.");
    EXPECT_TRUE(
        lines[1].startsWith("The files they replaced are kept in " + inProgram(".dwsafety/restore-")));
    EXPECT_EQ(shown.detail, "These files were restored:\nAccount.DB\nCondition.db");
    // The folder is cut from the second line by dropping the fixed prefix and the line's last
    // character.
    const QString folder =
        lines[1].mid(QStringLiteral("The files they replaced are kept in ").size()).chopped(1);
    // The kept Account.DB holds the bytes it had before the restore.
    EXPECT_EQ(readFile(QDir(folder).filePath("Account.DB")), accountsNow);
    EXPECT_EQ(restoredTables(), (QStringList{"Account.DB", "Condition.db"}));
}

TEST_F(RestoreWindowTest, TheArchiveIsLookedForInTheBackupFolderWhateverItsCase)
{
    const QString before = QDir::currentPath();
    // The folder is made as Backup, while the request tested earlier named backup.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Backup")));
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    fmRestore->BitBtn4Click();
    // The current directory is put back before any assertion can return early.
    QDir::setCurrent(before);
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests().first().directory,
              QDir(root.path()).absoluteFilePath("Backup") + "/*.zip");
}

} // namespace
