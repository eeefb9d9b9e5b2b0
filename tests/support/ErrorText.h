#pragma once

#include "base/Error.h"

#include <QString>

namespace dw::test {

// The message of the dw::Error that running `action` raises; empty when it raises none.
template <typename Action> QString errorOf(Action&& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace dw::test
