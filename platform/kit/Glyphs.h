#pragma once

#include <QIcon>

namespace dw {
enum class NavButton;
}

// Small glyphs drawn by the program itself, so that nothing depends on an icon theme being present.
// Each icon carries pixmaps at 16, 24 and 32 pixels.
namespace dw::glyphs {

QIcon navigator(NavButton kind);
QIcon close();    // an open door with an arrow: leave this screen
QIcon dropDown(); // the arrow of a drop-down box
QIcon lookup();   // three dots: maintain the list beside a lookup combo
QIcon edit();     // a pencil on a sheet
QIcon filter();   // a funnel
QIcon search();   // a magnifying glass
QIcon print();    // a printer
QIcon help();     // a question mark in a circle

} // namespace dw::glyphs
