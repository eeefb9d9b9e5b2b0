#pragma once

#include "DataControl.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace dw {

// Shows the picture stored in a blob field of the current row: scaled down to fit when it is larger
// than the view, keeping its aspect ratio (each side to the nearest pixel), centred, never enlarged;
// the rest of the view has the view's background colour. A picture that cannot be decoded shows
// nothing. A picture is decoded once after the field's bytes change, and only when it is needed (a
// hidden view decodes nothing), not each time the row is shown again; it is scaled once for the
// view's size, not on every paint.
class PictureView : public QFrame, public DataControl
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void showField() override;

    const QImage& image() const;
    bool hasPicture() const { return !image().isNull(); }
    // Where a picture of this size is drawn inside the area.
    static QRect placement(const QSize& picture, const QRect& area);
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateReadOnly() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    QByteArray bytes_;            // the field's bytes as last shown
    mutable QImage image_;        // decoded from bytes_ when first needed
    mutable bool decoded_ = true; // image_ belongs to bytes_
    QPixmap scaled_;              // image_ at the size of pictureRect()
};

} // namespace dw
