#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Tells whether a window's activation is a return to it from another window of the program. Coming
// back from a modal box, a menu or another program does not count, so that a message shown while
// the window works does not start that work again. The first activation always counts.
class ActivationWatch : public QObject
{
    Q_OBJECT
public:
    explicit ActivationWatch(QWidget* window);

    // Asked when the window has become active: true when this activation counts; resets the watch.
    bool takeActivation();
    bool isAway() const { return away_; }

private:
    void focusWindowChanged(QWindow* window);

    QPointer<QWidget> window_;
    bool away_ = true;
};
