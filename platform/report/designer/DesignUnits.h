#pragma once

#include "report/model/Units.h"

#include <QString>

#include <cmath>

namespace dw::report::design {

// The canvas draws a layout at 96 scene units to the inch; the view's zoom scales that.
constexpr double SceneDpi = 96.0;

inline double toScene(Micrometres um)
{
    return um * SceneDpi / MicrometresPerInch;
}

inline Micrometres fromScene(double units)
{
    return static_cast<Micrometres>(std::lround(units * MicrometresPerInch / SceneDpi));
}

enum class Unit { Inches, Millimetres };

inline double inUnit(Micrometres um, Unit unit)
{
    return unit == Unit::Inches ? um / double(MicrometresPerInch) : um / 1000.0;
}

inline Micrometres fromUnit(double value, Unit unit)
{
    return static_cast<Micrometres>(
        std::lround(unit == Unit::Inches ? value * MicrometresPerInch : value * 1000));
}

// The grid: an eighth of an inch, or two millimetres.
inline Micrometres gridStep(Unit unit)
{
    return unit == Unit::Inches ? inches(1, 8) : millimetres(2);
}

inline Micrometres snapped(Micrometres value, Micrometres step)
{
    return step <= 0 ? value : static_cast<Micrometres>(std::lround(double(value) / step) * step);
}

} // namespace dw::report::design
