/*
 * Sets up a flat 40 by 40 tool button with a 20-pixel icon, showing the caption under the icon
 * only when the caption is not empty.
 */
#include "PictureButton.h"

namespace dw {

PictureButton::PictureButton(QWidget* parent) : PictureButton(QString(), QIcon(), QString(), parent) {}

PictureButton::PictureButton(const QString& caption, const QIcon& icon, const QString& hint, QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    setText(caption);
    setIcon(icon);
    setIconSize(QSize(20, 20));
    setToolTip(hint);
    setAutoRaise(true);
    setFixedSize(40, 40);
}

void PictureButton::setCaption(const QString& caption)
{
    setText(caption);
    // The style is chosen again, so clearing the caption goes back to icon-only and setting one
    // shows it under the icon.
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
}

void PictureButton::setBoldCaption(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

} // namespace dw
