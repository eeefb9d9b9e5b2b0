#pragma once

#include "BackupTestSupport.h"
#include "ScriptedDialogs.h"

#include "BackupSettings.h"
#include "BackupWindows.h"
#include "IniFile.h"
#include "SettingsKeys.h"
#include "base/Clock.h"
#include "scrConfig.h"
#include "scrRestore.h"
#include "uMain.h"
#include "uProgress.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace dw::test {

// dwbackup with its four windows over a program directory of its own, 9 March 2004, short dates M/d/yyyy.
class BackupProgramFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        program = root.filePath(QStringLiteral("Dwell"));
        ASSERT_TRUE(QDir().mkpath(program));
        dwbackup::setProgramDirectory(program);
        Clock::setToday(QDate(2004, 3, 9));
        Clock::setShortDateFormat(QStringLiteral("M/d/yyyy"));
        windows = std::make_unique<BackupWindows>();
    }

    void TearDown() override
    {
        windows.reset();
        dwbackup::setProgramDirectory({});
        Clock::setToday({});
        Clock::setShortDateFormat({});
    }

    QString inProgram(const QString& name) const { return QDir(program).filePath(name); }
    IniFile ini() const { return IniFile(dwbackup::settingsPath()); }
    QString lastBackup() const
    {
        return ini().readText(QString::fromLatin1(settings::BackupSettings),
                              QString::fromLatin1(settings::LastBackup), QStringLiteral("<none>"));
    }
    // The archive that the Backup button writes when dwell.ini names no folder.
    QString proposedArchive() const { return program + QStringLiteral("//Backup_2004_3_9.zip"); }

    // Backs up through the main window, as the user does after the window became active.
    void backUp()
    {
        fmMain->FormActivate();
        fmMain->bnStartClick();
    }

    // Restores the named boxes (and only those) from an archive through the restore window.
    void restore(const QString& archive, const QStringList& boxes)
    {
        fmRestore->edFilename->setText(archive);
        for (QCheckBox* box : fmRestore->groupBoxes())
            box->setChecked(boxes.contains(box->objectName()));
        fmRestore->btnRestoreClick();
    }

    // Opens the restore window from the main window and restores every group, Options and Vehicle too.
    void restoreEverything(const QString& archive)
    {
        fmMain->BitBtn1Click();
        fmRestore->edFilename->setText(archive);
        fmRestore->btnSelectAllClick();
        fmRestore->groupBox("cbOptions")->setChecked(true);
        fmRestore->groupBox("cbVehicle")->setChecked(true);
        fmRestore->btnRestoreClick();
    }

    QTemporaryDir root;
    QString program;
    ScriptedDialogs dialogs;
    std::unique_ptr<BackupWindows> windows;
};

} // namespace dw::test
