/*
 * Creates the focusless tool button beside a lookup combo, taking image 0 of the shared list or
 * else the drawn lookup glyph.
 */
#include "LookupButton.h"

#include "Glyphs.h"

#include <QToolButton>

namespace dw {

QToolButton* createLookupButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(glyphs::sharedImage(0, glyphs::lookup()));
    button->setFixedSize(21, 21);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace dw
