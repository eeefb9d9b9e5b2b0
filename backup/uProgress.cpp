/*
 * Builds the progress window shared by backups and restores: two 0 to 100 percentage bars around a
 * label for the current entry, plus a Cancel button. Cancel only raises `cancelRequested`. The
 * main window's archiver callbacks show, fill and hide the window, and they read the flag back
 * into the archiver.
 */
#include "uProgress.h"

#include "ButtonGlyphs.h"
#include "WindowPlacement.h"

#include "kit/ActionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

TfrmProgress* frmProgress = nullptr;

namespace {

// Range 0 to 100 matches the rounded percentages the main window's callbacks pass in, and "%p%"
// prints that value with a percent sign.
QProgressBar* percentageBar(QWidget* parent, const QString& name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setFormat(QStringLiteral("%p%"));
    bar->setAlignment(Qt::AlignCenter);
    bar->setFixedHeight(20);
    // A blue bar whose percentage reads white over the filled part and black over the rest, as the
    // Fusion style draws it whatever style the desktop uses.
    static QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (fusion)
        bar->setStyle(fusion);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, QColor(0x1c, 0x3f, 0xd0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    bar->setPalette(palette);
    return bar;
}

} // namespace

TfrmProgress::TfrmProgress(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Backup/Restore Progress"));
    // Leaves this window out of Qt's quit-on-last-window-closed decision, so only the main window
    // governs when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);

    gOverall = percentageBar(this, QStringLiteral("gOverall"));
    lbFile = new QLabel(this);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    gFile = percentageBar(this, QStringLiteral("gFile"));
    btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setIcon(dwbackup::cancelGlyph());
    btCancel->setMinimumWidth(85);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(gOverall);
    layout->addWidget(lbFile);
    layout->addWidget(gFile);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    setFixedSize(340, 140);
    dwbackup::centreOnScreen(this);

    connect(btCancel, &QPushButton::clicked, this, &TfrmProgress::btCancelClick);
}

// Only raises the flag. The archiver stops at its next progress callback, when
// `ArchiverOverallProgress` or `ArchiverFileProgress` hands the flag to it.
void TfrmProgress::btCancelClick()
{
    dw::guarded([this] { cancelRequested = true; }, this);
}
