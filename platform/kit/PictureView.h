#pragma once

#include "DataControl.h"

#include <QFrame>
#include <QImage>

namespace dw {

// Shows the picture stored in a blob field of the current row: scaled down to fit when it is larger
// than the view, keeping its aspect ratio (each side to the nearest pixel), centred, never enlarged;
// the rest of the view has the view's background colour. A picture that cannot be decoded shows
// nothing.
class PictureView : public QFrame, public DataControl
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void showField() override;

    const QImage& image() const { return image_; }
    bool hasPicture() const { return !image_.isNull(); }
    // Where a picture of this size is drawn inside the area.
    static QRect placement(const QSize& picture, const QRect& area);
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateReadOnly() override {}

private:
    QImage image_;
};

} // namespace dw
