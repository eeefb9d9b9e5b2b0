/*
 * Builds the restore window and runs a restore from it. The constructor makes one check box per
 * restoreGroups entry, places it in that entry's column and appends it to boxes_, so boxes_[i]
 * belongs to restoreGroups()[i]. Every later loop relies on that pairing. Choosing an archive with
 * the folder button enables Select All and OK. OK gathers the masks of the checked boxes, restores
 * them with the main window's archiver and shows one of the three reports.
 */
#include "scrRestore.h"

#include "BackupJobs.h"
#include "BackupMasks.h"
#include "BackupSettings.h"
#include "ButtonGlyphs.h"
#include "WindowPlacement.h"
#include "uMain.h"
#include "uProgress.h"

#include "kit/ActionGuard.h"
#include "kit/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Set and cleared by BackupWindows.
TfmRestore* fmRestore = nullptr;

TfmRestore::TfmRestore(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmRestore"));
    setWindowTitle(QStringLiteral("File Restore"));
    setAttribute(Qt::WA_QuitOnClose, false);

    BitBtn4 = new QPushButton(this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn4->setToolTip(QStringLiteral("Select backup file that will be used for restore"));
    BitBtn4->setFixedSize(27, 25);
    edFilename = new QLineEdit(this);
    edFilename->setObjectName(QStringLiteral("edFilename"));
    edFilename->setFixedHeight(25);

    Label1 = new QLabel(QStringLiteral("Check any or all of the files you wish to restore"), this);
    Label1->setObjectName(QStringLiteral("instructionText"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    // Column values 1 to 3 from restoreGroups select indexes 0 to 2 here.
    QVBoxLayout* column[3];
    for (QVBoxLayout*& c : column) {
        c = new QVBoxLayout;
        c->setSpacing(1);
        columns->addLayout(c, 1);
    }
    for (const dwbackup::RestoreGroup& group : dwbackup::restoreGroups()) {
        auto* box = new QCheckBox(group.caption, this);
        box->setObjectName(group.box);
        column[group.column - 1]->addWidget(box);
        // Appending in list order keeps boxes_[i] paired with restoreGroups()[i].
        boxes_.append(box);
    }
    // The stretch at the bottom of each column keeps the boxes packed at the top.
    for (QVBoxLayout* c : column)
        c->addStretch();

    btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnRestore = new QPushButton(dwbackup::okGlyph(), QStringLiteral("OK"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnSelectAll, btnRestore, btnClose})
        b->setFixedSize(84, 27);
    // Both buttons stay disabled until an archive is chosen through BitBtn4. Typing a path into
    // edFilename does not enable them.
    btnSelectAll->setEnabled(false);
    btnRestore->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(BitBtn4);
    top->addWidget(edFilename, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addStretch();
    buttons->addWidget(btnRestore);
    buttons->addSpacing(8);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(Label1);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(415, 358);
    dwbackup::centreOnScreen(this);

    connect(BitBtn4, &QPushButton::clicked, this, &TfmRestore::BitBtn4Click);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfmRestore::btnSelectAllClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfmRestore::btnRestoreClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmRestore::btnCloseClick);
}

// A linear search by object name that returns nullptr when no box matches.
QCheckBox* TfmRestore::groupBox(const QString& objectName) const
{
    for (QCheckBox* box : boxes_)
        if (box->objectName() == objectName)
            return box;
    return nullptr;
}

// Clears every box except those keepsItsState spares, finding each box by its index in
// restoreGroups.
void TfmRestore::uncheckGroups()
{
    const auto& groups = dwbackup::restoreGroups();
    for (int i = 0; i < groups.size(); ++i)
        if (!dwbackup::keepsItsState(groups[i]))
            boxes_[i]->setChecked(false);
}

void TfmRestore::BitBtn4Click()
{
    dw::guarded(
        [this] {
            dw::FileRequest request;
            request.mode = dw::FileRequest::Mode::Open;
            request.directory = dwbackup::folderIgnoringCase(QDir::current(), QStringLiteral("backup")) +
                                QStringLiteral("/*.zip");
            const QString chosen = dw::DialogService::instance().file(this, request);
            // An empty answer leaves the field and both buttons as they were.
            if (chosen.isEmpty())
                return;
            edFilename->setText(chosen);
            btnSelectAll->setEnabled(true);
            btnRestore->setEnabled(true);
        },
        this);
}

void TfmRestore::btnSelectAllClick()
{
    dw::guarded(
        [this] {
            const auto& groups = dwbackup::restoreGroups();
            // The kept boxes are left checked or unchecked as the user set them.
            for (int i = 0; i < groups.size(); ++i)
                if (!dwbackup::keepsItsState(groups[i]))
                    boxes_[i]->setChecked(true);
        },
        this);
}

void TfmRestore::showReport(dw::MessageKind kind, const dwbackup::RestoreReport& report)
{
    // The detail goes to the dialog as its last field. The cancelled report's detail is empty.
    dw::DialogService::instance().message(this, {kind, dw::DialogService::applicationTitle(), report.text,
                                                 dw::Button::Ok, dw::Answer::Ok, report.detail});
}

void TfmRestore::btnRestoreClick()
{
    // Returning here skips both the restore and closeIfAsked.
    if (fmMain->Archiver.isBusy())
        return; // one backup or restore at a time
    dw::guarded(
        [this] {
            // The flag is cleared before the restore, so a value left over from an earlier run
            // does not carry into this one.
            frmProgress->cancelRequested = false;
            QStringList masks;
            const auto& groups = dwbackup::restoreGroups();
            // Masks follow restoreGroups order, not the order in which boxes were clicked. With no
            // box checked, the list is empty and restoreTables stages nothing.
            for (int i = 0; i < groups.size(); ++i)
                if (boxes_[i]->isChecked())
                    masks << groups[i].mask;
            const dwbackup::RestoreResult result =
                dwbackup::restoreTables(fmMain->Archiver, edFilename->text(), masks);
            // Cancel is checked first and skipped entries second, the same cases in which
            // restoreTables returns before placing anything.
            if (result.cancelled)
                showReport(dw::MessageKind::Warning, dwbackup::cancelledReport());
            else if (!result.skipped.isEmpty())
                showReport(dw::MessageKind::Error, dwbackup::notRestoredReport(result));
            else
                showReport(dw::MessageKind::Information, dwbackup::restoredReport(result));
        },
        this);
    // Called after the guarded block, once the restore and its report are done.
    fmMain->closeIfAsked();
}

void TfmRestore::btnCloseClick()
{
    dw::guarded([this] { close(); }, this);
}
