/*
 * The main backup window: it lays out a caption, the archive-name field, a hidden folder field and
 * four buttons, and sends the archiver's progress callbacks to the progress window. Each
 * activation, and each show made by the program, refreshes the proposed name and folder and copies
 * the folder and interval into the configuration window. A backup runs to completion inside
 * `bnStartClick`, while the progress callbacks pump events. An Exit pressed during that time only
 * raises the cancel flag and `closeAsked_`, and `closeIfAsked` closes the window once the archiver
 * is free. The handlers, and the archiver callbacks, run their work inside `dw::guarded` with this
 * window.
 */
#include "uMain.h"

#include "BackupJobs.h"
#include "BackupSettings.h"
#include "ButtonGlyphs.h"
#include "IniFile.h"
#include "WindowPlacement.h"
#include "scrConfig.h"
#include "scrRestore.h"
#include "uProgress.h"

#include "base/Clock.h"
#include "kit/ActionGuard.h"
#include "kit/DialogService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmMain* fmMain = nullptr;

namespace {

// Gives each of the four row buttons the same fixed 78 by 27 size and an object name, so they line
// up in the horizontal row.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QIcon& glyph)
{
    auto* b = new QPushButton(glyph, caption, parent);
    b->setObjectName(name);
    b->setFixedSize(78, 27);
    return b;
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint asks for a plain title bar, and the fixed-size
// hint with `setFixedSize` below keeps the window from being resized.
TfmMain::TfmMain(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Dwellkeeper Backup Utility 3.02"));

    Label1 = new QLabel(
        QStringLiteral("This utility will create a ZIP file in the Dwellkeeper \\backup subdirectory"), this);
    Label1->setObjectName(QStringLiteral("introText"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Backup File Name"), this);
    Label2->setObjectName(QStringLiteral("fileNameCaption"));
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    Label2->setBuddy(edFileName);
    // Never shown: it only carries the backup folder, which `bnStartClick` reads and
    // `FormActivate` copies into the configuration window.
    lvBackupPath = new QLineEdit(this);
    lvBackupPath->setObjectName(QStringLiteral("lvBackupPath"));
    lvBackupPath->hide();

    bnStart = button(this, QStringLiteral("bnStart"), QStringLiteral("Backup"), dwbackup::okGlyph());
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("Restore"), dwbackup::okGlyph());
    BitBtn3 = button(this, QStringLiteral("BitBtn3"), QStringLiteral("Config"), dwbackup::configGlyph());
    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("Exit"), dwbackup::cancelGlyph());

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton* b : {bnStart, BitBtn1, BitBtn3, BitBtn2})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addWidget(edFileName);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(355, 171);
    dwbackup::centreOnScreen(this);

    // The lambdas capture `this`; this is sound because `Archiver` is a member and cannot outlive
    // the window.
    Archiver.setOverallProgressHandler([this](double percent, dw::ArchivePhase phase, bool& cancel) {
        ArchiverOverallProgress(percent, phase, cancel);
    });
    Archiver.setFileProgressHandler([this](const QString& name, double percent, bool& cancel) {
        ArchiverFileProgress(name, percent, cancel);
    });
    dwbackup::prepareArchiver(Archiver);

    connect(bnStart, &QPushButton::clicked, this, &TfmMain::bnStartClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmMain::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfmMain::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmMain::BitBtn2Click);
}

void TfmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange also arrives when the window loses focus; `isActiveWindow` limits the
    // refresh to gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A click can come before the window system activates the window (or when it never does, as with
    // some window managers); the archive's name and folder must be there by then.
    if (!event->spontaneous())
        FormActivate();
}

// Runs on every activation, so any name typed into `edFileName` is replaced by the day's proposal
// whenever the user returns to the window. `fmConfig` must already exist.
void TfmMain::FormActivate()
{
    dw::guarded(
        [this] {
            // Said once a run: every return to the window would say it again otherwise.
            const QString problem = dw::IniFile(dwbackup::settingsPath()).problem();
            if (!problem.isEmpty() && !settingsProblemShown_) {
                settingsProblemShown_ = true;
                dw::DialogService::warning(problem, this);
            }
            edFileName->setText(dwbackup::proposedArchiveName(dw::Clock::today()));
            lvBackupPath->setText(dwbackup::backupFolder());
            fmConfig->edBackupLoc->setText(lvBackupPath->text());
            fmConfig->edBackupInterval->setText(dwbackup::backupInterval());
        },
        this);
}

// `Archiver.isBusy` guards against re-entry, since the progress callbacks' `processEvents` can
// deliver a second Backup click while the first is still on the stack.
void TfmMain::bnStartClick()
{
    if (Archiver.isBusy())
        return; // a backup or restore is running: its progress keeps the buttons live, not free to start
                // another
    dw::guarded(
        [this] {
            // The flag stays set after a cancelled run, so it must be cleared here or the new
            // backup would stop at its first progress callback.
            frmProgress->cancelRequested = false;
            const QString archive = dwbackup::archivePathFor(lvBackupPath->text(), edFileName->text());
            if (!dwbackup::backUpTables(Archiver, archive))
                return; // cancelled: no archive was written, so there is nothing to report or record
            dw::DialogService::information(QStringLiteral("All files were added and extracted successfully."),
                                           this);
            dwbackup::recordBackupDate();
        },
        this);
    // Outside the guarded block, so an Exit pressed while the backup ran is carried out once
    // `backUpTables` has returned, whether it finished or was cancelled.
    closeIfAsked();
}

void TfmMain::BitBtn1Click()
{
    dw::guarded(
        [] {
            // Reset on every press, so the restore window never keeps the previous selection apart
            // from "Options" and "Vehicle".
            fmRestore->uncheckGroups();
            fmRestore->show();
            fmRestore->raise();
            fmRestore->activateWindow();
        },
        this);
}

void TfmMain::BitBtn3Click()
{
    dw::guarded(
        [] {
            fmConfig->show();
            fmConfig->raise();
            fmConfig->activateWindow();
        },
        this);
}

void TfmMain::BitBtn2Click()
{
    dw::guarded([this] { close(); }, this);
}

// During a backup this is reached through the nested `processEvents`, with `bnStartClick` still
// running below it. Ignoring the event keeps the window open, and the raised flag is handed to the
// archiver at its next callback.
void TfmMain::closeEvent(QCloseEvent* event)
{
    if (Archiver.isBusy()) {
        // Leaving in the middle would abandon the archiver inside its work: stop it, then close.
        closeAsked_ = true;
        frmProgress->cancelRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfmMain::closeIfAsked()
{
    if (closeAsked_ && !Archiver.isBusy()) {
        // Cleared before `close()`, which re-enters `closeEvent`; the archiver is not busy now, so
        // that close goes through.
        closeAsked_ = false;
        close();
    }
}

// Start shows the progress window and End hides it. The percent is rounded for the 0 to 100 bar,
// so 49.6 becomes 50. `cancel` is read before `processEvents`, so a Cancel clicked during this
// pump takes effect at the next callback.
void TfmMain::ArchiverOverallProgress(double percent, dw::ArchivePhase phase, bool& cancel)
{
    dw::guarded(
        [&] {
            if (phase == dw::ArchivePhase::Start)
                frmProgress->show();
            else if (phase == dw::ArchivePhase::End)
                frmProgress->hide();
            frmProgress->gOverall->setValue(qRound(percent));
            cancel = frmProgress->cancelRequested;
            QCoreApplication::processEvents();
        },
        this);
}

// Same pattern for the current entry: its bar and name are updated, the cancel request is handed
// back, and events are pumped so the window repaints.
void TfmMain::ArchiverFileProgress(const QString& entryName, double percent, bool& cancel)
{
    dw::guarded(
        [&] {
            frmProgress->gFile->setValue(qRound(percent));
            frmProgress->lbFile->setText(entryName);
            cancel = frmProgress->cancelRequested;
            QCoreApplication::processEvents();
        },
        this);
}
