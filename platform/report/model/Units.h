#pragma once

namespace dw::report {

// Every length of a layout is a whole number of micrometres (thousandths of a millimetre), so that
// positions are exact and computed, never accumulated from rounded steps.
using Micrometres = int;

constexpr Micrometres MicrometresPerInch = 25400;

// A fraction of an inch, rounded to the nearest micrometre: inches(3, 16) is 3⁄16 inch.
constexpr Micrometres inches(int numerator, int denominator = 1)
{
    const long long scaled = static_cast<long long>(numerator) * MicrometresPerInch * 2 / denominator;
    return static_cast<Micrometres>((scaled + (scaled >= 0 ? 1 : -1)) / 2);
}

constexpr Micrometres millimetres(int mm)
{
    return mm * 1000;
}

} // namespace dw::report
