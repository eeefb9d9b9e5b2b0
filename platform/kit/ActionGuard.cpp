/*
 * Runs one action, catches dw::Error and std::exception alike, and shows their message in an error
 * box over the parent.
 */
#include "ActionGuard.h"

#include "DialogService.h"
#include "base/Error.h"

#include <exception>

namespace dw {

bool guarded(const std::function<void()>& action, QWidget* parent)
{
    try {
        action();
        return true;
    } catch (const Error& e) {
        DialogService::error(e.message(), parent);
    } catch (const std::exception& e) {
        DialogService::error(QString::fromLocal8Bit(e.what()), parent);
    }
    return false;
}

} // namespace dw
