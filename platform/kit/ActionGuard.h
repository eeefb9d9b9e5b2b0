#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace dw {

// Runs one user action. An error it raises is shown in the error box captioned with the application
// title and the action stops there; nothing is thrown past the event loop. True when it ran through.
bool guarded(const std::function<void()>& action, QWidget* parent = nullptr);

} // namespace dw
