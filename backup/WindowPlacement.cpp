/*
 * Centres a window in the usable area of its own screen, or of the primary screen when it has
 * none. It does nothing when there is no screen at all.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dwbackup {

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // expandedTo takes the larger of the frame size and the client size in each dimension.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace dwbackup
