/*
 * Drives dwbackup's windows in-process through their click and activation handlers rather than
 * real input. BackupProgramFixture supplies the temporary program directory, a clock fixed at 9
 * March 2004 with M/d/yyyy dates, and ScriptedDialogs, which records every message box. The tests
 * check the layout, how settings are read on activation and stored by the configuration window,
 * and the archive a backup leaves. They also check that cancelling, pressing other buttons
 * mid-backup, or exiting mid-backup leaves no archive, no leftovers and no recorded date.
 */
#include "BackupProgramFixture.h"

#include <QFileInfo>
#include <QTest>

namespace {

using namespace dw::test;

class BackupMainWindowTest : public BackupProgramFixture
{
protected:
    // A few small tables, with names in the cases people leave them.
    void makeTables()
    {
        // The seeds passed to textData keep each table's bytes distinct, so a mix-up between
        // tables would show.
        writeFile(inProgram("Account.DB"), textData(3000, 1));
        writeFile(inProgram("ARTIST.DB"), textData(3000, 2));
        writeFile(inProgram("Addr.DB"), textData(3000, 3));
        writeFile(inProgram("Addrcard.db"), textData(3000, 4));
        writeFile(inProgram("Homeinv.DB"), textData(3000, 5));
        // The journal matches "homeinv*.*" and "*-journal"; the backup tests expect it to stay out
        // of the archive.
        writeFile(inProgram("Homeinv.DB-journal"), textData(512, 6));
        // 600000 random bytes are large and barely compressible. Compressing them moves the file
        // bar through values strictly between 0 and 100, which the cancel and exit tests rely on.
        writeFile(inProgram("HomeInvPic.DB"), randomData(600000));
        // No mask takes notes.txt; it must stay out of the archive and still be present
        // afterwards.
        writeFile(inProgram("notes.txt"), "not a table");
        // The lock file lives in a hidden subfolder; only the folder's name shows in the final
        // directory listing.
        QDir(program).mkpath(QStringLiteral(".dwlocks"));
        writeFile(inProgram(".dwlocks/account.db.lock"), "");
    }
};

TEST_F(BackupMainWindowTest, IsLaidOutAsAFixedWindowWithoutTitleButtons)
{
    EXPECT_EQ(fmMain->windowTitle(), QStringLiteral("Dwellkeeper Backup Utility 3.02"));
    EXPECT_EQ(fmMain->size(), QSize(355, 171));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(fmMain->minimumSize(), fmMain->maximumSize());
    const Qt::WindowFlags flags = fmMain->windowFlags();
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << hint;
    EXPECT_EQ(fmMain->Label1->text(),
              QStringLiteral("This utility will create a ZIP file in the Dwellkeeper \\backup subdirectory"));
    EXPECT_EQ(fmMain->Label2->text(), QStringLiteral("Backup File Name"));
    const QStringList captions{fmMain->bnStart->text(), fmMain->BitBtn1->text(), fmMain->BitBtn3->text(),
                               fmMain->BitBtn2->text()};
    EXPECT_EQ(captions, (QStringList{"Backup", "Restore", "Config", "Exit"}));
    // The object names are checked as well as the members, since the widgets are looked up by
    // name.
    for (const char* name : {"edFileName", "bnStart", "BitBtn1", "BitBtn3", "BitBtn2", "lvBackupPath"})
        EXPECT_NE(fmMain->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // lvBackupPath is hidden yet still holds the target folder, which the activation tests read
    // back.
    EXPECT_TRUE(fmMain->lvBackupPath->isHidden());
    for (QPushButton* b : {fmMain->bnStart, fmMain->BitBtn1, fmMain->BitBtn3, fmMain->BitBtn2})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();

    EXPECT_EQ(frmProgress->windowTitle(), QStringLiteral("Backup/Restore Progress"));
    EXPECT_EQ(frmProgress->btCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(frmProgress->cancelRequested);
    EXPECT_EQ(fmConfig->windowTitle(), QStringLiteral("Backup Configuration"));
    EXPECT_EQ(fmConfig->Label1->text(), QStringLiteral("Location of Backup Files:"));
    EXPECT_EQ(fmConfig->Label2->text(), QStringLiteral("Backup Interval:"));
}

// Activation overwrites whatever the user typed with the day's proposed name.
TEST_F(BackupMainWindowTest, ActivationProposesTheDaysArchiveAndReadsTheSettings)
{
    fmMain->edFileName->setText(QStringLiteral("my own name"));
    fmMain->FormActivate();
    EXPECT_EQ(fmMain->edFileName->text(), QStringLiteral("Backup_2004_3_9"));
    // With no dwell.ini, the folder is the program directory with a trailing slash, and the
    // interval defaults to 7.
    EXPECT_EQ(fmMain->lvBackupPath->text(), program + QLatin1Char('/'));
    EXPECT_EQ(fmConfig->edBackupLoc->text(), program + QLatin1Char('/'));
    EXPECT_EQ(fmConfig->edBackupInterval->text(), QStringLiteral("7"));

    // A present but empty BackupInterval must stay empty and not fall back to 7.
    writeFile(dwbackup::settingsPath(),
              "[FileLocations]\r\nBackup=/media/usb/Dwell\r\n[BackupSettings]\r\nBackupInterval=\r\n");
    // Changing the date between activations shows the name is rebuilt each time, again unpadded:
    // 25 December 2004 gives Backup_2004_12_25.
    dw::Clock::setToday(QDate(2004, 12, 25));
    fmMain->FormActivate();
    EXPECT_EQ(fmMain->edFileName->text(), QStringLiteral("Backup_2004_12_25"));
    EXPECT_EQ(fmMain->lvBackupPath->text(), QStringLiteral("/media/usb/Dwell"));
    EXPECT_EQ(fmConfig->edBackupLoc->text(), QStringLiteral("/media/usb/Dwell"));
    EXPECT_EQ(fmConfig->edBackupInterval->text(), QString()) << "an empty interval stays empty";
}

// show() alone must fill the name and folder, so a backup can start without an explicit
// FormActivate call.
TEST_F(BackupMainWindowTest, ShowingTheWindowReadsTheSettingsBeforeAnyActivation)
{
    writeFile(dwbackup::settingsPath(),
              "[FileLocations]\r\nBackup=" + QDir(program).filePath("Backup").toUtf8() + "\r\n");
    QDir(program).mkpath(QStringLiteral("Backup"));
    fmMain->show();
    EXPECT_EQ(fmMain->edFileName->text(), QStringLiteral("Backup_2004_3_9"));
    EXPECT_EQ(fmMain->lvBackupPath->text(), QDir(program).filePath("Backup"));

    fmMain->bnStartClick();
    // On failure, the recorded dialog texts explain why.
    EXPECT_TRUE(QFileInfo::exists(QDir(program).filePath("Backup/Backup_2004_3_9.zip")))
        << dialogs.texts().join(" | ").toStdString();
}

// Return in the interval box stores the configuration. Escape hides the window and leaves the
// stored 14 untouched.
TEST_F(BackupMainWindowTest, EnterStoresTheConfigurationAndEscClosesItWithoutStoring)
{
    fmMain->FormActivate();
    fmMain->BitBtn3Click();
    fmConfig->edBackupInterval->setText(QStringLiteral("14"));
    QTest::keyClick(fmConfig->edBackupInterval, Qt::Key_Return);
    EXPECT_FALSE(fmConfig->isVisible());
    EXPECT_EQ(ini().readText(QString::fromLatin1(dw::settings::BackupSettings),
                             QString::fromLatin1(dw::settings::BackupInterval), QString()),
              QStringLiteral("14"));

    fmMain->BitBtn3Click();
    fmConfig->edBackupInterval->setText(QStringLiteral("30"));
    QTest::keyClick(fmConfig->edBackupInterval, Qt::Key_Escape);
    EXPECT_FALSE(fmConfig->isVisible());
    EXPECT_EQ(ini().readText(QString::fromLatin1(dw::settings::BackupSettings),
                             QString::fromLatin1(dw::settings::BackupInterval), QString()),
              QStringLiteral("14"));

    // The tab order runs through both boxes to the button.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextTabStop(fmConfig->edBackupLoc), fmConfig->edBackupInterval);
    EXPECT_EQ(nextTabStop(fmConfig->edBackupInterval), fmConfig->btnOK);
}

// Closing the configuration by its title bar must write no dwell.ini. The next activation puts
// back the default folder.
TEST_F(BackupMainWindowTest, ConfigurationOkStoresWhatWasTypedAndTheTitleBarStoresNothing)
{
    fmMain->FormActivate();
    fmMain->BitBtn3Click();
    EXPECT_TRUE(fmConfig->isVisible());
    fmConfig->edBackupLoc->setText(QStringLiteral("/somewhere/else"));
    fmConfig->edBackupInterval->setText(QStringLiteral("fortnight"));
    fmConfig->close(); // the title bar's box
    EXPECT_FALSE(QFileInfo::exists(dwbackup::settingsPath()));
    fmMain->FormActivate();
    EXPECT_EQ(fmConfig->edBackupLoc->text(), program + QLatin1Char('/'));

    fmMain->BitBtn3Click();
    fmConfig->edBackupLoc->setText(QStringLiteral("/somewhere/else"));
    fmConfig->edBackupInterval->setText(QStringLiteral("fortnight"));
    // OK stores the text as typed, even a non-numeric interval, and shows no message. It also
    // updates the main window's folder at once.
    fmConfig->btnOKClick();
    EXPECT_FALSE(fmConfig->isVisible());
    EXPECT_EQ(fmMain->lvBackupPath->text(), QStringLiteral("/somewhere/else"));
    const QByteArray text = readFile(dwbackup::settingsPath());
    // The file is CRLF text with a blank line between the two sections.
    EXPECT_EQ(text, QByteArray("[FileLocations]\r\nBackup=/somewhere/else\r\n\r\n[BackupSettings]\r\n"
                               "BackupInterval=fortnight\r\n"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A backup with no folder configured archives the six tables into the program directory. It
// reports one Information message and records the date as 3/9/2004, following the M/d/yyyy format.
TEST_F(BackupMainWindowTest, BackupWritesTheDaysArchiveIntoTheProgramDirectoryAndRecordsTheDate)
{
    makeTables();
    backUp();

    EXPECT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Information);
    EXPECT_EQ(lastBackup(), QStringLiteral("3/9/2004"));
    ASSERT_TRUE(QFileInfo::exists(proposedArchive()));
    // The expected order is not alphabetical, so the test also pins the order in which entries are
    // added.
    EXPECT_EQ(archiveEntries(proposedArchive()), (QStringList{"Account.DB", "Addr.DB", "Addrcard.db",
                                                              "Homeinv.DB", "HomeInvPic.DB", "ARTIST.DB"}));
    EXPECT_FALSE(frmProgress->isVisible());
    // Nothing of the work is left behind.
    EXPECT_EQ(
        QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{".dwlocks", "ARTIST.DB", "Account.DB", "Addr.DB", "Addrcard.db", "Backup_2004_3_9.zip",
                     "HomeInvPic.DB", "Homeinv.DB", "Homeinv.DB-journal", "dwell.ini", "notes.txt"}));
}

TEST_F(BackupMainWindowTest, ASecondBackupOnTheSameDayReplacesTheFirst)
{
    makeTables();
    backUp();
    writeFile(inProgram("Account.DB"), textData(9000, 1));
    // Account.DB grows to 9000 bytes before the second run. Its entry carrying 9000 shows the
    // second archive replaced the first.
    backUp();
    EXPECT_EQ(dialogs.texts().size(), 2);
    const QStringList entries = pythonEntries(proposedArchive());
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.first().startsWith(QStringLiteral("Account.DB|8|2|9000|")))
        << entries.first().toStdString();
}

// An empty name is not refused; the archive becomes ".zip" in the program directory.
TEST_F(BackupMainWindowTest, AnEmptyFileNameGivesAnArchiveNamedDotZip)
{
    makeTables();
    fmMain->FormActivate();
    fmMain->edFileName->clear();
    fmMain->bnStartClick();
    EXPECT_TRUE(QFileInfo::exists(inProgram(".zip")));
    EXPECT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
}

// The folder named in dwell.ini does not exist. One error box captioned "Dwellkeeper" must name
// it, and no date is recorded.
TEST_F(BackupMainWindowTest, AMissingBackupFolderIsNamedAndNothingIsRecorded)
{
    makeTables();
    const QString missing = inProgram("Backup");
    ini().writeText(QStringLiteral("FileLocations"), QStringLiteral("Backup"), missing);
    backUp();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, dw::MessageKind::Error);
    EXPECT_EQ(dialogs.messages().first().caption, QStringLiteral("Dwellkeeper"));
    EXPECT_TRUE(dialogs.lastText().contains(missing)) << dialogs.lastText().toStdString();
    EXPECT_EQ(lastBackup(), QStringLiteral("<none>"));
    EXPECT_FALSE(frmProgress->isVisible());
}

TEST_F(BackupMainWindowTest, ACancelledBackupLeavesNothingAndTheNextOneRunsToItsEnd)
{
    makeTables();
    // With a zero interval every progress step reaches the bar, so the handler sees intermediate
    // values.
    fmMain->Archiver.setProgressIntervalMs(0);
    // Cancel as soon as the picture table is half compressed.
    auto canceller = QObject::connect(frmProgress->gFile, &QProgressBar::valueChanged, [](int value) {
        // Cancel only while HomeInvPic.DB is part-way through. The value must be above 0 and below
        // 100.
        if (frmProgress->lbFile->text() == QLatin1String("HomeInvPic.DB") && value > 0 && value < 100)
            frmProgress->btCancel->click();
    });
    backUp();

    // A cancelled run shows no message, records no date, and leaves no archive or
    // ".dwarchive"/".dwrestore" work files.
    EXPECT_TRUE(frmProgress->cancelRequested);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(lastBackup(), QStringLiteral("<none>"));
    EXPECT_FALSE(QFileInfo::exists(proposedArchive()));
    EXPECT_TRUE(QDir(program)
                    .entryList({QStringLiteral("Backup_*"), QStringLiteral(".dwarchive*"),
                                QStringLiteral(".dwrestore*")},
                               QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    EXPECT_FALSE(frmProgress->isVisible());

    // cancelRequested is cleared for the next run, which must finish with all six entries.
    QObject::disconnect(canceller);
    backUp();
    EXPECT_FALSE(frmProgress->cancelRequested);
    EXPECT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
    EXPECT_EQ(lastBackup(), QStringLiteral("3/9/2004"));
    EXPECT_EQ(archiveEntries(proposedArchive()).size(), 6);
}

TEST_F(BackupMainWindowTest, ButtonsPressedDuringABackupNeitherStartAnotherNorAbandonIt)
{
    makeTables();
    fmMain->show();
    fmMain->Archiver.setProgressIntervalMs(0);
    int presses = 0;
    QObject::connect(frmProgress->gFile, &QProgressBar::valueChanged, [&](int value) {
        // The post-increment makes the presses happen only on the first intermediate value.
        // Afterwards, exactly one success message and six entries show that neither the nested
        // Start nor the Restore click ran.
        if (value > 0 && value < 100 && presses++ == 0) {
            fmMain->bnStart->click();
            fmRestore->btnRestore->setEnabled(true);
            fmRestore->btnRestore->click();
        }
    });
    backUp();
    EXPECT_GT(presses, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"All files were added and extracted successfully."});
    EXPECT_EQ(archiveEntries(proposedArchive()).size(), 6);
}

TEST_F(BackupMainWindowTest, ExitDuringABackupStopsItAndThenCloses)
{
    makeTables();
    fmMain->show();
    fmMain->Archiver.setProgressIntervalMs(0);
    // Exit is clicked once, while the window is still shown. The run must stop without an archive,
    // a message or a recorded date.
    QObject::connect(frmProgress->gFile, &QProgressBar::valueChanged, [](int value) {
        if (value > 0 && value < 100 && fmMain->isVisible())
            fmMain->BitBtn2->click();
    });
    backUp();
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_FALSE(QFileInfo::exists(proposedArchive()));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(lastBackup(), QStringLiteral("<none>"));
}

} // namespace
