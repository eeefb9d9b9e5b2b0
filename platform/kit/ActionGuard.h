#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace dw {

// Runs one user action. An error it raises is shown in the error box captioned with the application
// title and the action stops there; nothing is thrown past the event loop. True when it ran through.
bool guarded(const std::function<void()>& action, QWidget* parent = nullptr);

// Connects a signal to a handler of a window that runs inside guarded(): an error the handler raises
// is shown over the window and goes no further. The signal's arguments are not passed on.
//   connectGuarded(btnEdit, &QPushButton::clicked, this, &TfmVehicle::btnEditClick);
template <class Sender, class Signal, class Window, class Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Window* window, Handler handler)
{
    return QObject::connect(sender, signal, window, [window, handler] {
        guarded([window, handler] { (window->*handler)(); }, qobject_cast<QWidget*>(window));
    });
}

} // namespace dw
