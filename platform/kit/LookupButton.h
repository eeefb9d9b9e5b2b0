#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace dw {

// The small glyph button beside a lookup combo that opens the maintenance of the combo's table:
// 21 by 21 pixels, no caption, image 0 of the main window's image list (the kit's lookup glyph where
// there is none), and no keyboard focus, so that tabbing goes from combo to combo.
QToolButton* createLookupButton(const QString& objectName, QWidget* parent);

} // namespace dw
