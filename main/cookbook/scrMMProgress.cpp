/*
 * Implements the import's progress window: a bold label, a rounded lime bar and a Close button.
 * setPosition only records the position and lets the ProgressThrottle decide when repaintProgress
 * runs. repaintProgress clamps the value into the bar's range and paints at once, pumping
 * non-input events so a window shown during work on this thread is drawn. Closing puts the recipe
 * table back in title order at its first row.
 */
#include "scrMMProgress.h"

#include "dmDwell.h"
#include "engine/Table.h"
#include "kit/ActionGuard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfmMMProgress* fmMMProgress = nullptr;

TfmMMProgress::TfmMMProgress(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmMMProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(420, 132);

    lbImport = new QLabel(this);
    lbImport->setObjectName(QStringLiteral("lbImport"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSize(10);
    labelFont.setBold(true);
    lbImport->setFont(labelFont);

    // A flat bar: lime on white, rounded, inside a shaped border.
    pbImport = new QProgressBar(this);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->setTextVisible(false);
    pbImport->setFixedHeight(22);
    pbImport->setRange(0, 100);
    pbImport->setValue(0);
    pbImport->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 2px solid #6b8e6b; border-radius: 10px; background: white; padding: 1px; }"
        "QProgressBar::chunk { background: lime; border-radius: 8px; }"));

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this,
            [this] { dw::guarded([this] { btnCloseClick(); }, this); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addWidget(lbImport);
    layout->addWidget(pbImport);
    layout->addStretch();
    layout->addLayout(buttons);
}

TfmMMProgress::~TfmMMProgress()
{
    if (fmMMProgress == this)
        fmMMProgress = nullptr;
}

void TfmMMProgress::setPosition(int position)
{
    // The latest position is kept even when no repaint is due, so the next repaint shows it.
    position_ = position;
    if (repaint_.due())
        repaintProgress();
}

void TfmMMProgress::repaintProgress()
{
    // Clamping keeps a position past either end of the range from reaching the bar; with range
    // 0..500, a position of 620 shows as 500.
    pbImport->setValue(qBound(pbImport->minimum(), position_, pbImport->maximum()));
    // A hidden window only gets its value updated, without the forced repaint or the event
    // pumping.
    if (isVisible()) {
        pbImport->repaint();
        lbImport->repaint();
        // A window shown during work on this thread is only drawn once the window system has seen it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Restarting the throttle here, on every path, makes the next setPosition wait a full
    // interval, including after a direct repaintProgress call.
    repaint_.restart();
}

void TfmMMProgress::btnCloseClick()
{
    // The import leaves the recipes in number order; the browser shows them by title again.
    if (dataMod && dataMod->tbCbook->isActive()) {
        // Ordering and moving to the first row only when the table is open; with a closed table
        // the window just closes.
        dataMod->tbCbook->setIndexFieldNames(QStringLiteral("Title"));
        dataMod->tbCbook->first();
    }
    close();
}
