/*
 * Builds the configuration dialog and stores its two fields. The constructor lays out two labelled
 * line edits above a centred OK button at a fixed size, then centres the window. btnOKClick writes
 * both fields to dwell.ini, copies the folder into the main window's path field and closes the
 * dialog. Return and Enter run the same btnOKClick, so the keyboard stores exactly what the button
 * does, and Escape closes without writing.
 */
#include "scrConfig.h"

#include "BackupSettings.h"
#include "ButtonGlyphs.h"
#include "IniFile.h"
#include "SettingsKeys.h"
#include "WindowPlacement.h"
#include "uMain.h"

#include "kit/ActionGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Set and cleared by BackupWindows.
TfmConfig* fmConfig = nullptr;

TfmConfig::TfmConfig(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("fmConfig"));
    setWindowTitle(QStringLiteral("Backup Configuration"));
    // Closing this dialog never counts as closing the application's last window, so it cannot end
    // the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1 = new QLabel(QStringLiteral("Location of Backup Files:"), this);
    Label1->setObjectName(QStringLiteral("backupLocationCaption"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edBackupLoc = new QLineEdit(this);
    edBackupLoc->setObjectName(QStringLiteral("edBackupLoc"));
    Label1->setBuddy(edBackupLoc);
    Label2 = new QLabel(QStringLiteral("Backup Interval:"), this);
    Label2->setObjectName(QStringLiteral("backupIntervalCaption"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edBackupInterval = new QLineEdit(this);
    edBackupInterval->setObjectName(QStringLiteral("edBackupInterval"));
    edBackupInterval->setFixedWidth(48);
    Label2->setBuddy(edBackupInterval);
    btnOK = new QPushButton(dwbackup::okGlyph(), QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setFixedSize(78, 27);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(edBackupLoc, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(edBackupInterval, 1, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 14, 12, 12);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size is fixed before centreOnScreen runs, so the centring uses the final size.
    setFixedSize(400, 124);
    dwbackup::centreOnScreen(this);

    // Tab order goes from the folder to the interval to OK, whatever the order in which the
    // widgets were created.
    setTabOrder(edBackupLoc, edBackupInterval);
    setTabOrder(edBackupInterval, btnOK);

    connect(btnOK, &QPushButton::clicked, this, &TfmConfig::btnOKClick);
}

void TfmConfig::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is the main keyboard key and Enter the keypad key, and both store.
        btnOKClick();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TfmConfig::btnOKClick()
{
    dw::guarded(
        [this] {
            // Stored as typed: the main program judges the interval when it reads it.
            dw::IniFile ini(dwbackup::settingsPath());
            // Both writes go through one IniFile. The folder text is stored unchecked, exactly as
            // the interval is.
            ini.writeText(QString::fromLatin1(dw::settings::FileLocations),
                          QString::fromLatin1(dw::settings::Backup), edBackupLoc->text());
            ini.writeText(QString::fromLatin1(dw::settings::BackupSettings),
                          QString::fromLatin1(dw::settings::BackupInterval), edBackupInterval->text());
            // The main window shows the new folder without rereading dwell.ini. fmMain must
            // already exist, which BackupWindows ensures by creating it first.
            fmMain->lvBackupPath->setText(edBackupLoc->text());
            // close comes after both writes, so if a write throws, the dialog stays open.
            close();
        },
        this);
}
