/*
 * Keeps a single flag, away_, set from the application's focus-window signal when focus moves to
 * another ordinary top-level window of the program. takeActivation reads the flag and clears it
 * when the watched window becomes active.
 */
#include "ActivationWatch.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

ActivationWatch::ActivationWatch(QWidget* window) : QObject(window), window_(window)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatch::focusWindowChanged);
}

bool ActivationWatch::takeActivation()
{
    // The flag is read before it is cleared, so a second activation with no trip away in between
    // returns false.
    const bool counts = away_;
    away_ = false;
    return counts;
}

void ActivationWatch::focusWindowChanged(QWindow* window)
{
    // No focus window: another program is active; the program's own active window stays the same.
    if (!window || !window_ || window == window_->windowHandle())
        return;
    // The signal gives a QWindow, so the matching top-level widget is looked up to read its
    // modality and type.
    QWidget* widget = nullptr;
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        if (topLevel->windowHandle() == window) {
            widget = topLevel;
            break;
        }
    if (!widget || widget->isModal() || widget->windowModality() != Qt::NonModal)
        return;
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return;
    away_ = true;
}
