/*
 * Finds a named action among the children of the top-level windows and runs it when it is enabled.
 */
#include "WindowCommand.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace dw {

QAction* findCommand(const QString& objectName)
{
    // The first top-level window holding an action of that name wins; findChild also searches
    // nested children.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* action = window->findChild<QAction*>(objectName))
            return action;
    return nullptr;
}

bool triggerCommand(const QString& objectName)
{
    QAction* action = findCommand(objectName);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

} // namespace dw
