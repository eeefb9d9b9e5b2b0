#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// The main program's own small picture set for its tool bar and menus. Every
// glyph is drawn here with QPainter, so it scales to any size and needs no image files.
namespace dw::appicons {

enum class AppIcon {
    Exit,
    Inventory,
    Vehicle,
    CookBook,
    Coupon,
    Books,
    Music,
    Medical,
    Accounts,
    Address,
    Reports,
    Help,
    Preferences,
    Lookup,
    ClearData,
    About,
};

QPixmap pixmap(AppIcon glyph, int size);
QIcon icon(AppIcon glyph);

// The main window's shared image list that record navigators name as their glyph source; image 1
// is the close glyph of the "Close this screen" buttons, the kit's own door.
QList<QIcon> imageList();

} // namespace dw::appicons
