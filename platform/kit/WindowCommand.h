#pragma once

#include <QString>

class QAction;

namespace dw {

// A command of one of the program's windows (a menu item or a tool-bar action), found by its object
// name, so that a window can run another window's command without knowing that window's class.
QAction* findCommand(const QString& objectName);

// Runs the command exactly as if the user had chosen it. False when no window has such a command or
// it is disabled; nothing happens then.
bool triggerCommand(const QString& objectName);

} // namespace dw
