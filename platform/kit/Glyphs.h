#pragma once

#include <QIcon>
#include <QList>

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
QIcon bookmark(); // a ribbon: keep the current record
QIcon filter();   // a funnel
QIcon search();   // a magnifying glass
QIcon print();    // a printer
QIcon help();     // a question mark in a circle

// The main window's image list, which the navigators of other windows name as their glyph source.
// The main window publishes it at its creation, before the windows that use it are created.
void setSharedImageList(const QList<QIcon>& images);
// Image `index` of that list; an empty icon when there is none.
QIcon sharedImage(int index);
// Image `index` of that list, or `fallback` where there is no main window to publish it.
QIcon sharedImage(int index, const QIcon& fallback);

} // namespace dw::glyphs
