#pragma once

#include <QToolButton>

namespace dw {

// A button with a glyph and its caption under it, and a hint shown as a tool tip.
class PictureButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    PictureButton(const QString& caption, const QIcon& icon, const QString& hint = {},
                  QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return text(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    void setBoldCaption(bool bold);
};

} // namespace dw
