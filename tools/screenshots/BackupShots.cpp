// Renders the windows of dwbackup to PNG files in the folder named on the command line, as the
// screenshot tool does for DWELL: `backupshots <folder>`. dwbackup's windows share their class and
// instance names with DWELL's (fmMain), so they are shot by a program of their own. It works in a
// temporary program directory and never touches the user's dwell.ini.
#include "BackupSettings.h"
#include "BackupWindows.h"
#include "IniFile.h"
#include "QuietDialogs.h"
#include "SettingsKeys.h"
#include "base/Clock.h"
#include "scrConfig.h"
#include "scrRestore.h"
#include "uMain.h"
#include "uProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int failures = 0;

void shoot(QWidget* window, const QString& folder, const QString& name)
{
    window->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QPixmap pixmap = window->grab();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (pixmap.save(path)) {
        err() << "wrote " << path << " (" << pixmap.width() << "x" << pixmap.height() << ")" << Qt::endl;
    } else {
        err() << "could not write " << path << Qt::endl;
        ++failures;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err() << "usage: backupshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    if (!QDir().mkpath(folder)) {
        err() << "cannot create " << folder << Qt::endl;
        return 1;
    }
    QTemporaryDir programDir;
    dwbackup::setProgramDirectory(programDir.path());
    QuietDialogs dialogs;
    dw::Clock::setToday(QDate(2024, 3, 15));
    dw::Clock::setShortDateFormat(QStringLiteral("M/d/yyyy"));
    dw::IniFile ini(dwbackup::settingsPath());
    ini.writeText(QString::fromLatin1(dw::settings::FileLocations), QString::fromLatin1(dw::settings::Backup),
                  QStringLiteral("/home/margaret/Dwellkeeper Backups"));
    ini.writeText(QString::fromLatin1(dw::settings::BackupSettings),
                  QString::fromLatin1(dw::settings::BackupInterval), QStringLiteral("7"));

    BackupWindows windows;
    fmMain->show();
    // The proposed archive name and the settings, as the window system's activation would bring them.
    fmMain->FormActivate();
    shoot(fmMain, folder, QStringLiteral("dwbackup-fmMain"));
    fmMain->BitBtn3Click();
    shoot(fmConfig, folder, QStringLiteral("dwbackup-fmConfig"));
    fmConfig->hide();

    // The restore window with an archive chosen and two record books ticked.
    fmMain->BitBtn1Click();
    fmRestore->edFilename->setText(QStringLiteral("/home/margaret/Dwellkeeper Backups/Backup_2024_3_10.zip"));
    fmRestore->edFilename->setCursorPosition(0);
    fmRestore->btnSelectAll->setEnabled(true);
    fmRestore->btnRestore->setEnabled(true);
    for (const char* box : {"cbAddress", "cbCbook"})
        if (QCheckBox* check = fmRestore->groupBox(QString::fromLatin1(box)))
            check->setChecked(true);
    shoot(fmRestore, folder, QStringLiteral("dwbackup-fmRestore"));
    fmRestore->hide();

    frmProgress->gOverall->setValue(64);
    frmProgress->gFile->setValue(38);
    frmProgress->lbFile->setText(QStringLiteral("Homeinv.db"));
    shoot(frmProgress, folder, QStringLiteral("dwbackup-frmProgress"));
    frmProgress->hide();
    fmMain->hide();
    return failures == 0 ? 0 : 1;
}
