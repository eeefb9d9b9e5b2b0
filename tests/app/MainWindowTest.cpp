/*
 * Tests the main window against the fixture's data module, program directory and scripted dialogs.
 * Its activation reads dwell.ini, warns of an overdue backup, checks the engine's Local Share
 * parameter, collects recipe categories and refreshes captions and immunization choices. Its close
 * writes the five settings back to dwell.ini. Further tests cover its menus, tool bar, manuals and
 * lookup commands. Signal spies record what each activation hands over to other windows, and the
 * scripted dialogs record each message and give scripted answers. Most tests call FormActivate
 * directly, with cbStartup cleared to run the start-up steps again; one test goes through the
 * window system's own activation.
 */
#include "WindowFixture.h"

#include "IniFile.h"
#include "SettingsKeys.h"
#include "engine/Session.h"
#include "kit/DBEdit.h"
#include "kit/DBMemo.h"
#include "kit/DBNavigator.h"
#include "scrAbout.h"
#include "scrBooks.h"
#include "scrInv.h"
#include "scrLookupMaint.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <sys/stat.h>

using namespace dw;
using namespace dw::test;

namespace {

class MainWindowTest : public WindowTest
{
protected:
    // The spies are made after the fixture's SetUp has created fmMain and before any step of the
    // test body, so they see every emission the test causes.
    void SetUp() override
    {
        WindowTest::SetUp();
        categorySpy = std::make_unique<QSignalSpy>(fmMain, &TfmMain::recipeCategoriesCollected);
        captionSpy = std::make_unique<QSignalSpy>(fmMain, &TfmMain::customFieldCaptionsRefreshed);
        immunizationSpy = std::make_unique<QSignalSpy>(fmMain, &TfmMain::immunizationChoicesRefreshed);
    }

    // A new IniFile per call; as IniFile opens the file on each read, the test always sees what
    // the program has written by then.
    IniFile ini() const { return IniFile(settings::filePath(program->path())); }

    void writeIni(const char* section, const char* key, const QString& value)
    {
        ini().writeText(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }

    QString readIni(const char* section, const char* key) const
    {
        // "<missing>" as the default tells an absent key apart from an empty value, which readText
        // returns as empty.
        return ini().readText(QString::fromLatin1(section), QString::fromLatin1(key),
                              QStringLiteral("<missing>"));
    }

    void addRecipe(const QString& title, const QString& category)
    {
        // RecID comes from the fixture's own counter, so each recipe gets a key of its own.
        addRow(data().tbCbook, {{QStringLiteral("RecID"), ++lastRecipe},
                                {QStringLiteral("Title"), title},
                                {QStringLiteral("Category"), category}});
    }

    // Every category handed to the recipe editor so far, in the order handed over.
    QStringList deliveredCategories() const
    {
        QStringList all;
        // Each emission carries its list as the first argument, and the lists are joined in the
        // order of emission.
        for (const QList<QVariant>& call : *categorySpy)
            all << call.at(0).toStringList();
        return all;
    }

    QStringList lastImmunizationChoices() const
    {
        // Only the latest emission counts, since each activation sends the whole list again.
        return immunizationSpy->isEmpty() ? QStringList() : immunizationSpy->last().at(0).toStringList();
    }

    std::unique_ptr<QSignalSpy> categorySpy, captionSpy, immunizationSpy;
    int lastRecipe = 0;
};

TEST_F(MainWindowTest, FirstStartWithoutSettingsFileUsesTheDefaultsAndWritesTheFiveKeysOnClose)
{
    // Moved away from the origin, so the check below shows the default position of 0, 0 replaced
    // it.
    fmMain->move(120, 80);
    fmMain->show();
    fmMain->FormActivate();

    EXPECT_EQ(fmMain->pos(), QPoint(0, 0));
    EXPECT_EQ(fmPref->lvPathBackup->text(), program->path() + "Backup");
    EXPECT_EQ(fmPref->lvBackupInterval->text(), "7");
    // With no setting, the last backup is today, which the fixture fixes at 3/15/2024.
    EXPECT_EQ(fmPref->lvDateLastBackup->text(), "3/15/2024");
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(fmMain->cbStartup);
    EXPECT_FALSE(QFile::exists(settings::filePath(program->path()))) << "reading never creates the file";

    EXPECT_TRUE(fmMain->close());
    EXPECT_EQ(readIni(settings::FormPosition, settings::Top), "0");
    EXPECT_EQ(readIni(settings::FormPosition, settings::Left), "0");
    EXPECT_EQ(readIni(settings::FileLocations, settings::Backup), program->path() + "Backup");
    EXPECT_EQ(readIni(settings::BackupSettings, settings::LastBackup), "3/15/2024");
    EXPECT_EQ(readIni(settings::BackupSettings, settings::BackupInterval), "7");
    QFile file(settings::filePath(program->path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // Three section headers and five equal signs: the close writes exactly the five settings and
    // nothing more.
    EXPECT_EQ(text.count(QLatin1Char('[')), 3) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('=')), 5) << text.toStdString();
}

TEST_F(MainWindowTest, StoredSettingsPlaceTheWindowAndFillThePreferences)
{
    // "0x64" goes through readInteger's hexadecimal rule and gives 100, so the window lands at
    // left 40 and top 100.
    writeIni(settings::FormPosition, settings::Top, "0x64");
    writeIni(settings::FormPosition, settings::Left, "40");
    writeIni(settings::FileLocations, settings::Backup, "/media/usb/dwell");
    writeIni(settings::BackupSettings, settings::BackupInterval, "30");
    writeIni(settings::BackupSettings, settings::LastBackup, "3/1/2024");
    fmMain->show();
    fmMain->FormActivate();

    EXPECT_EQ(fmMain->pos(), QPoint(40, 100));
    EXPECT_EQ(fmPref->lvPathBackup->text(), "/media/usb/dwell");
    EXPECT_EQ(fmPref->lvBackupInterval->text(), "30");
    EXPECT_EQ(fmPref->lvDateLastBackup->text(), "3/1/2024");
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // What the user types in Preferences is what the close writes back.
    fmPref->lvBackupInterval->setText("14");
    // Left 5 and top 6: the close writes where the window is now, not what was read at the start.
    fmMain->move(5, 6);
    fmMain->close();
    EXPECT_EQ(readIni(settings::BackupSettings, settings::BackupInterval), "14");
    EXPECT_EQ(readIni(settings::FormPosition, settings::Top), "6");
    EXPECT_EQ(readIni(settings::FormPosition, settings::Left), "5");
}

TEST_F(MainWindowTest, BackupReminderWarnsOnlyWhenTheIntervalIsExceeded)
{
    // The reminder comes only when more days than the interval have passed: 8 days against 7
    // warns, exactly 7 does not, and an interval of 0 warns after one day.
    const struct
    {
        int daysAgo;
        QString interval;
        bool warns;
    } cases[] = {{8, "7", true}, {7, "7", false}, {0, "7", false}, {31, "30", true}, {1, "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 days ago, interval '%2'").arg(c.daysAgo).arg(c.interval).toStdString());
        // Written in the program's own date format, so the activation parses it as it would a
        // stored date.
        const QString last = Clock::formatDate(today().addDays(-c.daysAgo));
        writeIni(settings::BackupSettings, settings::LastBackup, last);
        writeIni(settings::BackupSettings, settings::BackupInterval, c.interval);
        // Clearing cbStartup makes the next activation run the start-up steps, the reading of
        // dwell.ini included, as on a fresh start.
        fmMain->cbStartup = false;
        dialogs->clear();
        fmMain->FormActivate();
        EXPECT_TRUE(fmMain->cbStartup) << "the start-up goes on after the warning";
        if (c.warns) {
            ASSERT_EQ(dialogs->messages().size(), 1);
            EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Warning);
            EXPECT_EQ(dialogs->lastText(), "Backup Overdure\nYour last backup was on: " + last +
                                               "\nYour backup Interval is set to: " + c.interval +
                                               " days\nA backup is reccomended now");
        } else {
            EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
        }
    }
}

TEST_F(MainWindowTest, AnUnreadableBackupSettingIsReportedWithWhereToCorrectItAndTheStartGoesOn)
{
    const struct
    {
        QString lastBackup;
        QString interval;
        QString problem;
    } cases[] = {
        {"31/31/2024", "7", "'31/31/2024' is not a valid date: the date of the last backup cannot be read."},
        {"yesterday", "7", "'yesterday' is not a valid date: the date of the last backup cannot be read."},
        {"3/1/2024", "weekly", "'weekly' is not a valid integer value: the backup interval cannot be read."},
        {"3/1/2024", "", "'' is not a valid integer value: the backup interval cannot be read."},
        {"soon", "x",
         "'soon' is not a valid date: the date of the last backup cannot be read.\n"
         "'x' is not a valid integer value: the backup interval cannot be read."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem.toStdString());
        fmMain->cbStartup = false;
        categorySpy->clear();
        dialogs->clear();
        // One recipe per case, its title made distinct by the case text; the category check below
        // then shows the later start-up steps still ran.
        addRecipe("Bean Soup " + c.problem, "Soups");
        writeIni(settings::BackupSettings, settings::LastBackup, c.lastBackup);
        writeIni(settings::BackupSettings, settings::BackupInterval, c.interval);

        fmMain->FormActivate();
        // The error naming the unreadable settings and where to correct them comes first, then the
        // reminder, since a setting that cannot be read counts as overdue.
        ASSERT_EQ(dialogs->messages().size(), 2) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(dialogs->messages()[0].text,
                  c.problem + "\n" + QString::fromLatin1(TfmMain::BackupSettingsCorrection));
        EXPECT_EQ(dialogs->messages()[1].kind, MessageKind::Warning);
        EXPECT_EQ(dialogs->messages()[1].text, TfmMain::backupReminderText(c.lastBackup, c.interval))
            << "the backup counts as overdue";
        EXPECT_TRUE(fmMain->cbStartup) << "the remaining steps ran";
        EXPECT_EQ(deliveredCategories(), QStringList{"Soups"});

        // What the user corrects in Preferences is not read over again at the next return.
        fmPref->lvDateLastBackup->setText("3/14/2024");
        fmPref->lvBackupInterval->setText("7");
        dialogs->clear();
        // cbStartup is set now, so this activation does not read dwell.ini again and the fields
        // corrected in Preferences stay as typed.
        fmMain->FormActivate();
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(fmPref->lvDateLastBackup->text(), "3/14/2024");
        // The close writes the corrected values over the unreadable ones.
        fmMain->close();
        EXPECT_EQ(readIni(settings::BackupSettings, settings::LastBackup), "3/14/2024");
        EXPECT_EQ(readIni(settings::BackupSettings, settings::BackupInterval), "7");
    }
}

TEST_F(MainWindowTest, ClosingBeforeTheFirstActivationLeavesTheSettingsAsTheyAre)
{
    writeIni(settings::FormPosition, settings::Top, "30");
    writeIni(settings::BackupSettings, settings::LastBackup, "3/1/2024");
    QFile file(settings::filePath(program->path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept to compare the file byte for byte after the close.
    const QByteArray before = file.readAll();
    file.close();

    fmMain->show();
    // Before the first activation nothing has been read, so the close writes nothing and the file
    // keeps its bytes.
    EXPECT_TRUE(fmMain->close());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(MainWindowTest, ASettingsFileThatIsAPipeIsReportedAndTheDefaultsAreUsed)
{
    // Opening a pipe for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings::filePath(program->path())).constData(), 0600), 0);
    // IniFile::problem reports the pipe without opening it, so the activation neither blocks nor
    // reads, and the preferences get their defaults.
    fmMain->FormActivate();
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(dialogs->lastText().contains("is not a regular file")) << dialogs->lastText().toStdString();
    EXPECT_EQ(fmPref->lvBackupInterval->text(), "7");
    EXPECT_TRUE(fmMain->cbStartup);
}

TEST_F(MainWindowTest, TheCloseKeepsTheLaterOfTheTwoLastBackupDates)
{
    // At the close the date in Preferences is compared with the one dwell.ini holds at that
    // moment, and the later one is written; a readable date wins over an unreadable one.
    const struct
    {
        QString preferences; // what DWELL holds at close
        QString stored;      // what dwell.ini holds then, written meanwhile by dwbackup
        QString written;
    } cases[] = {{"3/1/2024", "3/10/2024", "3/10/2024"},
                 {"3/12/2024", "3/10/2024", "3/12/2024"},
                 {"3/10/2024", "3/10/2024", "3/10/2024"},
                 {"unreadable", "3/10/2024", "3/10/2024"},
                 {"3/1/2024", "unreadable", "3/1/2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.preferences + " / " + c.stored).toStdString());
        fmMain->cbStartup = false;
        fmMain->show();
        fmMain->FormActivate();
        fmPref->lvDateLastBackup->setText(c.preferences);
        // Written after the activation, as dwbackup would write while DWELL runs.
        writeIni(settings::BackupSettings, settings::LastBackup, c.stored);
        fmMain->close();
        EXPECT_EQ(readIni(settings::BackupSettings, settings::LastBackup), c.written);
    }
}

TEST_F(MainWindowTest, TheFirstStartMakesTheDefaultBackupFolderButNoFolderTheUserNamed)
{
    const QString defaultFolder = program->path() + "Backup";
    ASSERT_FALSE(QFileInfo::exists(defaultFolder));
    // The first activation creates the default folder beside the program.
    fmMain->FormActivate();
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());

    const QString named = program->path() + "usb/dwell";
    writeIni(settings::FileLocations, settings::Backup, named);
    fmMain->cbStartup = false;
    fmMain->FormActivate();
    EXPECT_EQ(fmPref->lvPathBackup->text(), named);
    // A folder the user named is only shown, and is not created even when it is missing.
    EXPECT_FALSE(QFileInfo::exists(named));
}

TEST_F(MainWindowTest, LocalShareSetToFalseIsCorrectedAndEndsTheProgram)
{
    const struct
    {
        const char* value; // nullptr: the parameter is missing
        bool corrected;
    } cases[] = {{" false ", true}, {"FALSE", true}, {nullptr, false},
                 {"", false},       {"TRUE", false}, {"no", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        Session& session = Session::instance();
        // A Session on the fixture's engine configuration path; removing the file and reloading
        // starts every case with no stored parameters.
        session = Session(program->engineConfigPath());
        QFile::remove(program->engineConfigPath());
        session.reload();
        // With no value, the case writes nothing, so the parameter stays missing from the file.
        if (c.value) {
            session.setConfigParameter(Session::SystemInit, Session::LocalShare,
                                       QString::fromLatin1(c.value));
            session.saveConfigFile();
        }
        // An overdue backup, to see that the rest of the steps is skipped.
        writeIni(settings::BackupSettings, settings::LastBackup, "1/1/2024");
        fmMain->cbStartup = false;
        fmMain->show();
        dialogs->clear();
        categorySpy->clear();

        fmMain->FormActivate();
        // Only false, in any case and with spaces around it, is corrected: TRUE is stored, the
        // error is shown and the main window closes before any later step, so no reminder and no
        // categories follow.
        if (c.corrected) {
            ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->texts().join(" | ").toStdString();
            EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(dialogs->lastText(), "Local Share set to False\nProgram must be restarted");
            Session stored(program->engineConfigPath());
            EXPECT_EQ(stored.configParameter(Session::SystemInit, Session::LocalShare), "TRUE");
            EXPECT_FALSE(fmMain->isVisible()) << "the main window closed";
            EXPECT_FALSE(fmMain->cbStartup);
            EXPECT_TRUE(deliveredCategories().isEmpty());
            // The correction's close wrote the settings file, with its default interval.
            EXPECT_EQ(readIni(settings::BackupSettings, settings::BackupInterval), "7")
                << "the close wrote the settings";
        } else {
            ASSERT_EQ(dialogs->messages().size(), 1) << "only the backup reminder";
            EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Warning);
            EXPECT_TRUE(fmMain->isVisible());
            EXPECT_TRUE(fmMain->cbStartup);
            Session stored(program->engineConfigPath());
            // Other values are left as stored, and the parameter is present only where the case
            // wrote one.
            EXPECT_EQ(stored.hasConfigParameter(Session::SystemInit, Session::LocalShare),
                      c.value != nullptr);
        }
    }
}

TEST_F(MainWindowTest, ALocalShareCorrectionThatCannotBeSavedIsCheckedAgainAtTheNextActivation)
{
    QTemporaryDir elsewhere;
    Session& session = Session::instance();
    // The engine's configuration file is a folder, so saving it fails.
    session = Session(elsewhere.path());
    // The Session points at a folder, so saving the corrected value to it fails.
    session.setConfigParameter(Session::SystemInit, Session::LocalShare, QStringLiteral(" false "));
    fmMain->show();
    // Both activations run the same way: the failed save leaves " false " in the session, so the
    // check runs again and fails again.
    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(activation);
        dialogs->clear();
        immunizationSpy->clear();
        categorySpy->clear();
        fmMain->FormActivate();
        ASSERT_EQ(dialogs->messages().size(), 2) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs->messages()[0].text, "Local Share set to False\nProgram must be restarted");
        EXPECT_TRUE(dialogs->messages()[1].text.startsWith("Unable to write to "));
        EXPECT_EQ(session.configParameter(Session::SystemInit, Session::LocalShare), " false ");
        // Unlike a successful correction, the window stays open, and the activation stops before
        // its refreshes.
        EXPECT_TRUE(fmMain->isVisible()) << "the window stays open";
        EXPECT_FALSE(fmMain->cbStartup);
        EXPECT_TRUE(immunizationSpy->isEmpty()) << "the failure ends the activation's own steps too";
        EXPECT_TRUE(categorySpy->isEmpty());
    }
    // The shared Session is pointed back at the fixture's configuration, so later tests do not
    // inherit the folder.
    session = Session(program->engineConfigPath());
}

TEST_F(MainWindowTest, RecipeCategoriesAreCollectedOnceSortedWithoutDuplicates)
{
    addRecipe("Alphabet Soup", "Soups, Main dish");
    addRecipe("Borscht", "soups");
    // A leading blank, and a quoted phrase with doubled quotes, split as CategoryList::split
    // splits them.
    addRecipe("Cake", "  \"Mom's \"\"best\"\"\",Dessert");
    // The cook book is left on its last recipe, to see the collection bring it back to the first.
    data().tbCbook->last();

    fmMain->FormActivate();
    // "Soups" and "soups" count once, in the first spelling; the list is sorted without regard to
    // case.
    EXPECT_EQ(deliveredCategories(), (QStringList{"Dessert", "dish", "Main", "Mom's \"best\"", "Soups"}));
    EXPECT_EQ(fmMMProgress->windowTitle(), "Analyzing Cook Book");
    EXPECT_EQ(fmMMProgress->lbImport->text(), "Building Recipe Book Categories......");
    // The progress bar runs over the three recipes and ends full.
    EXPECT_EQ(fmMMProgress->pbImport->maximum(), 3);
    EXPECT_EQ(fmMMProgress->pbImport->value(), 3);
    EXPECT_FALSE(fmMMProgress->isVisible()) << "the progress window closes when done";
    EXPECT_EQ(data().tbCbook->recNo(), 1) << "the cook book is back on its first recipe";
    EXPECT_FALSE(data().tbCbook->controlsDisabled());

    // Later activations collect nothing; the list box keeps what it got.
    addRecipe("Dumplings", "Sides");
    // Only the first activation collects; later ones send an empty list, and the list box keeps
    // what it already has.
    fmMain->FormActivate();
    ASSERT_EQ(categorySpy->size(), 2);
    EXPECT_TRUE(categorySpy->last().at(0).toStringList().isEmpty());
}

TEST_F(MainWindowTest, AnEmptyCookBookGivesAnEmptyCategoryList)
{
    fmMain->FormActivate();
    ASSERT_EQ(categorySpy->size(), 1);
    EXPECT_TRUE(deliveredCategories().isEmpty());
    EXPECT_EQ(fmMMProgress->windowTitle(), "Analyzing Cook Book");
    // A maximum of zero, as the bar counts recipes and there are none.
    EXPECT_EQ(fmMMProgress->pbImport->maximum(), 0);
    EXPECT_FALSE(fmMMProgress->isVisible());
    EXPECT_TRUE(fmMain->cbStartup);
}

TEST_F(MainWindowTest, EveryActivationRefreshesCaptionsAndImmunizationsFromOptions)
{
    // No Options row: six empty captions and no choices.
    fmMain->FormActivate();
    // Each activation sends the six captions and the immunization choices once.
    ASSERT_EQ(captionSpy->size(), 1);
    EXPECT_EQ(captionSpy->last().at(0).toStringList(), QStringList(6, QString()));
    ASSERT_EQ(immunizationSpy->size(), 1);
    EXPECT_TRUE(lastImmunizationChoices().isEmpty());

    // Label07 lies beyond the six captions and is not shown; the immunization lines end in CR LF,
    // and the empty piece after the last one is dropped.
    addRow(data().tbOptions, {{"Label01", "Color"},
                              {"Label03", "Fabric"},
                              {"Label06", "Size"},
                              {"Label07", "Not shown"},
                              {"Immunizations", "Measles\r\nTetanus\r\nPolio\r\n"}});
    fmMain->FormActivate();
    // Labels 02, 04 and 05 have no value and give empty captions in their places.
    EXPECT_EQ(captionSpy->last().at(0).toStringList(), (QStringList{"Color", "", "Fabric", "", "", "Size"}));
    EXPECT_EQ(lastImmunizationChoices(), (QStringList{"Measles", "Tetanus", "Polio"}));

    // Lines typed in Preferences count at once, saved or not.
    fmPref->show();
    fmPref->fldImm->setFocus();
    // Ctrl+End moves to the end of the text, past its last line break, so the typed "Flu" becomes
    // a fourth line.
    QTest::keyClick(fmPref->fldImm, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(fmPref->fldImm, "Flu");
    fmMain->FormActivate();
    EXPECT_EQ(lastImmunizationChoices(), (QStringList{"Measles", "Tetanus", "Polio", "Flu"}));
    // Typing put the Options row into editing, and the activation refreshed from the typed text
    // while leaving the edit open.
    EXPECT_TRUE(data().tbOptions->isEditing());
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowClosesAnyway)
{
    // A folder at the settings file's path makes every write to it fail.
    ASSERT_TRUE(QDir().mkpath(settings::filePath(program->path())));
    fmMain->show();
    fmMain->FormActivate();
    dialogs->clear();

    // close still returns true: the write error is shown and the window closes anyway.
    EXPECT_TRUE(fmMain->close());
    EXPECT_FALSE(fmMain->isVisible());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs->lastText().startsWith("Unable to write to ")) << dialogs->lastText().toStdString();
}

// The manuals lie beside the program, which need not be the current directory (the tests' is not).
TEST_F(MainWindowTest, ManualsOpenThroughTheDesktopFromTheProgramDirectory)
{
    const QDir programDir(program->path());
    for (const char* name : {"dwell.pdf", "ReportManager.pdf"}) {
        // Small files under the manuals' names, so that both exist in the program directory.
        QFile file(programDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // Contents and the Help tool button both open the user manual; the designer command opens
    // ReportManager.pdf.
    fmMain->Contents1->trigger();
    fmMain->tbHelp->click();
    fmMain->ReportBuilderManual1->trigger();

    // Absolute paths in the program directory, not the current one, are what the desktop is asked
    // to open.
    const QUrl userManual = QUrl::fromLocalFile(programDir.absoluteFilePath("dwell.pdf"));
    EXPECT_EQ(dialogs->openedDocuments(),
              (QList<QUrl>{userManual, userManual,
                           QUrl::fromLocalFile(programDir.absoluteFilePath("ReportManager.pdf"))}));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();

    // F1 in the main window: the user manual.
    EXPECT_EQ(fmMain->Contents1->shortcut(), QKeySequence(Qt::Key_F1));
    fmMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmMain));
    fmMain->activateWindow();
    QCoreApplication::processEvents();
    if (QGuiApplication::focusWindow() != fmMain->windowHandle())
        GTEST_SKIP() << "this platform does not move the focus window, so no key reaches the main window";
    dialogs->clear();
    QTest::keyClick(fmMain, Qt::Key_F1);
    EXPECT_EQ(dialogs->openedDocuments(), QList<QUrl>{userManual});
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();

    // And from a record book's window.
    fmInv->show();
    // F1 in a record book's window also opens the user manual.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmInv));
    fmInv->activateWindow();
    QCoreApplication::processEvents();
    dialogs->clear();
    QTest::keyClick(fmInv, Qt::Key_F1);
    EXPECT_EQ(dialogs->openedDocuments(), QList<QUrl>{userManual});
}

// The desktop says nothing when a document is missing or it has no viewer for it, so the program says
// it, naming the file and what to do.
TEST_F(MainWindowTest, AMissingManualOrADesktopWithoutAViewerIsSaid)
{
    // start is the opening of the expected message; the rest of it must hold the path.
    struct Case
    {
        const char* what;
        QAction* command;
        const char* file;
        bool present;
        const char* start;
    };
    const QList<Case> cases = {
        {"user manual missing", fmMain->Contents1, "dwell.pdf", false,
         "The manual \"dwell.pdf\" was not found in the program directory\r\n"},
        {"designer manual missing", fmMain->ReportBuilderManual1, "ReportManager.pdf", false,
         "The manual \"ReportManager.pdf\" was not found in the program directory\r\n"},
        {"no viewer", fmMain->Contents1, "dwell.pdf", true,
         "The manual \"dwell.pdf\" could not be opened: no program for PDF files was found"},
    };
    const QDir programDir(program->path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = programDir.filePath(QString::fromLatin1(c.file));
        // Each case begins from a known state: the file removed, then made again, empty, only
        // where it should be present.
        QFile::remove(path);
        if (c.present) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        dialogs->clear();
        // The viewer fails only in the case where the file exists, so that case gives the
        // no-viewer message.
        dialogs->setViewerFails(c.present);
        c.command->trigger();

        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
        const QString text = dialogs->lastText();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.start))) << text.toStdString();
        // A missing file is reported with the program directory, and a file that would not open
        // with its own path.
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(c.present ? path : programDir.absolutePath())))
            << text.toStdString();
        // A missing file never reaches the desktop.
        EXPECT_EQ(dialogs->openedDocuments().size(), c.present ? 1 : 0);
    }
}

TEST_F(MainWindowTest, MenusAndToolBarCarryTheProgramsCaptionsAndHints)
{
    EXPECT_EQ(fmMain->windowTitle(), "Dwellkeeper 4.00");
    QStringList menus;
    for (QAction* a : fmMain->menuBar()->actions())
        menus << a->text();
    // The Help caption keeps its two trailing spaces.
    EXPECT_EQ(menus, (QStringList{"&File", "&Data", "Reports", "&Help  "}));

    QStringList file;
    for (QAction* a : fmMain->File1->actions())
        file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"Lookup Tables", "&Preferences", "Database Maintenance", "-", "E&xit"}));

    QStringList lookups;
    for (QAction* a : fmMain->LookupTables1->actions())
        lookups << a->objectName();
    EXPECT_EQ(lookups,
              (QStringList{"mnCategoryLookupTable", "mnConditionLookupTable", "mnBookTypeLookupTable",
                           "RomLookupTable1", "StatusLookupTable1", "ManufacturerLookupTable1",
                           "mnPlaceofPurchaseLookupTable", "mnMusicMedia", "mnWarrantyLookupTable",
                           "MusicGenre1", "MusicArtistLookupTable1"}));

    QStringList dataItems;
    for (QAction* a : fmMain->Data1->actions())
        dataItems << a->text();
    EXPECT_EQ(dataItems, (QStringList{"&Home Inventory", "&Books", "&Vehicle Maintenance", "&Recipes",
                                      "Coupon Organizer", "Music/CD/Tapes", "Medical Records", "&Accounts",
                                      "A&ddress Book"}));

    QStringList buttons, hints;
    for (QToolButton* b :
         fmMain->Toolbar971->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!b->objectName().startsWith("tb"))
            continue; // the bar's own overflow button
        buttons << b->objectName();
        hints << b->toolTip();
        // Every tool button of the bar is 40 by 40.
        EXPECT_EQ(b->size(), QSize(40, 40));
    }
    EXPECT_EQ(buttons,
              (QStringList{"tbClose", "tbInven", "tbVehicle", "tbCBook", "tbCoupon", "tbBooks", "tbMusic",
                           "tbMedical", "tbAccounts", "tbAddress", "tbReports", "tbHelp"}));
    EXPECT_EQ(hints[0], "Close and exit application");
    EXPECT_EQ(hints[2], "Vehicles");
}

// A record book's command stays disabled while its window has not been created and shows the window
// once it exists. The windows are created here one by one, the book collection deliberately last.
TEST(MainWindowCommandsTest, RecordBookCommandsShowTheirWindowOnceItExists)
{
    // Without the fixture, this test fixes the day itself, and sets an invalid date at the end so
    // later tests do not inherit it.
    Clock::setToday(QDate(2024, 3, 15));
    ScriptedDialogs dialogs;
    TempProgramDir program;
    program.registerAlias();
    {
        // FormCreation makes the windows in the order asked; fmBooks is left for later, so it
        // stays null until then.
        FormCreation create;
        create.form(fmMain);
        fmMain->setProgramDirectory(program.path());
        create.form(fmPref);
        create.dataModule(program.path());
        create.form(fmCleardb);
        ASSERT_TRUE(fmMain && fmPref && dataMod && fmCleardb);
        ASSERT_EQ(fmBooks, nullptr);

        fmMain->FormActivate();
        // With fmBooks not yet made, the activation disables its menu item and tool button;
        // Preferences stays enabled.
        EXPECT_FALSE(fmMain->mnBooks->isEnabled());
        EXPECT_FALSE(fmMain->tbBooks->isEnabled());
        EXPECT_TRUE(fmMain->pref->isEnabled());

        create.form(fmBooks);
        ASSERT_NE(fmBooks, nullptr);
        // The next activation finds the new window and enables both commands.
        fmMain->FormActivate();
        EXPECT_TRUE(fmMain->mnBooks->isEnabled());
        EXPECT_TRUE(fmMain->tbBooks->isEnabled());
        fmMain->mnBooks->trigger();
        EXPECT_TRUE(fmBooks->isVisible());
        // Hidden again, so the tool button's click can be seen to show it.
        fmBooks->hide();
        fmMain->tbBooks->click();
        EXPECT_TRUE(fmBooks->isVisible());

        fmMain->pref->trigger();
        EXPECT_TRUE(fmPref->isVisible());
        fmMain->ClearDatabases1->trigger();
        EXPECT_TRUE(fmCleardb->isVisible());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    }
    Clock::setToday(QDate());
}

TEST_F(MainWindowTest, ExitAndTheCloseButtonEndTheProgramThroughTheClose)
{
    for (int way = 0; way < 2; ++way) {
        // The file is removed before each way, so its presence afterwards shows that both ways ran
        // the close that writes it.
        QFile::remove(settings::filePath(program->path()));
        fmMain->show();
        fmMain->FormActivate();
        if (way == 0)
            fmMain->Exit1->trigger();
        else
            fmMain->tbClose->click();
        EXPECT_FALSE(fmMain->isVisible());
        EXPECT_TRUE(QFile::exists(settings::filePath(program->path())));
    }
}

TEST_F(MainWindowTest, LookupCommandsRebindTheOneMaintenanceWindow)
{
    const struct
    {
        QAction* command;
        QString caption;
        DataSource* source;
    } cases[] = {
        {fmMain->mnCategoryLookupTable, "Category Lookup Table Maintenance", data().dsCategory},
        {fmMain->mnConditionLookupTable, "Condition Lookup Table Maintenance", data().dsCondition},
        {fmMain->mnBookTypeLookupTable, "Book Type Lookup Table Maintenance", data().dsBookType},
        {fmMain->RomLookupTable1, "Room Lookup Table Maintenance", data().dsRoom},
        {fmMain->StatusLookupTable1, "Status Lookup Table Maintenance", data().dsStatus},
        {fmMain->ManufacturerLookupTable1, "Manufacturer Lookup Table Maintenance", data().dsMfgr},
        {fmMain->mnPlaceofPurchaseLookupTable, "Place Lookup Table Maintenance", data().dsPlace},
        {fmMain->mnMusicMedia, "Music Media Lookup Table Maintenance", data().dsMedia},
        {fmMain->mnWarrantyLookupTable, "Warranty Lookup Table Maintenance", data().dsWarranty},
        {fmMain->MusicGenre1, "Genre Lookup Table Maintenance", data().dsGenre},
        {fmMain->MusicArtistLookupTable1, "Artist Lookup Table Maintenance", data().dsArtist},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Each command rebinds the one fmLookupMaint to its lookup's data source and caption and
        // shows it.
        c.command->trigger();
        EXPECT_EQ(fmLookupMaint->windowTitle(), c.caption);
        EXPECT_EQ(fmLookupMaint->dbNav->dataSource(), c.source);
        EXPECT_TRUE(fmLookupMaint->isVisible());
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(MainWindowTest, TheWindowSystemsActivationsRunTheSteps)
{
    fmMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmMain));
    fmMain->activateWindow();
    QCoreApplication::processEvents();
    if (QGuiApplication::focusWindow() != fmMain->windowHandle())
        GTEST_SKIP() << "this platform does not move the focus window";
    EXPECT_TRUE(fmMain->cbStartup);
    // The progress window may have taken the activation and given it back: that return only refreshed.
    ASSERT_GE(captionSpy->size(), 1);
    EXPECT_FALSE(categorySpy->isEmpty());
    // Only the first emission can carry categories; any later one from a return to the window is
    // empty.
    for (int i = 1; i < categorySpy->size(); ++i)
        EXPECT_TRUE(categorySpy->at(i).at(0).toStringList().isEmpty());
    // Events still pending from the first activation are handled before counting, so they do not
    // raise the count below.
    QCoreApplication::processEvents();
    const qsizetype before = captionSpy->size();

    // Coming back from another window of the program refreshes again, once.
    fmPref->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmPref));
    fmPref->activateWindow();
    QCoreApplication::processEvents();
    fmMain->activateWindow();
    QCoreApplication::processEvents();
    // One return counts once; as the two spies rise together, before serves for both.
    EXPECT_EQ(captionSpy->size(), before + 1);
    EXPECT_EQ(immunizationSpy->size(), before + 1);
}

TEST_F(MainWindowTest, AboutShowsItsBoxModallyAndFreesIt)
{
    QPointer<QDialog> shown;
    bool modal = false;
    // The callback runs while the box is shown, and the guarded pointer goes null once the box is
    // deleted.
    dialogs->setNextModal(QDialog::Accepted, [&](QDialog& box) {
        shown = &box;
        modal = box.isModal();
    });
    fmMain->About1->trigger();

    ASSERT_EQ(dialogs->modals().size(), 1);
    EXPECT_EQ(dialogs->modals()[0].title, "About Dwellkeeper");
    EXPECT_EQ(dialogs->modals()[0].objectName, "FAbout");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(shown.isNull()) << "the box is destroyed after it closes";
    // No About box is left among the main window's children.
    EXPECT_TRUE(fmMain->findChildren<TFAbout*>().isEmpty());
}

TEST_F(MainWindowTest, TheWindowsFontIsBoldArialOf13Pixels)
{
    // The menu bar and the tool bar take it from the window.
    for (QWidget* w : {static_cast<QWidget*>(fmMain), static_cast<QWidget*>(fmMain->menuBar())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // The menu bar takes the window's font; the same family, size and weight are checked on
        // both.
        EXPECT_EQ(w->font().family(), "Arial");
        EXPECT_EQ(w->font().pixelSize(), 13);
        EXPECT_TRUE(w->font().bold());
    }
}

TEST_F(MainWindowTest, TheLookupMaintenanceCloseButtonShowsImageOneOfTheMainWindowsList)
{
    ASSERT_NE(fmLookupMaint, nullptr);
    auto* close = fmLookupMaint->dbNav->findChild<QToolButton*>("dbNavButton");
    ASSERT_NE(close, nullptr);
    ASSERT_GE(fmMain->ImageList1.size(), 2);
    // Equal cache keys show the close button uses the very image held as the second entry of
    // ImageList1.
    EXPECT_EQ(close->icon().cacheKey(), fmMain->ImageList1[1].cacheKey());
}

} // namespace
