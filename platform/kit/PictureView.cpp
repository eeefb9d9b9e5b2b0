#include "PictureView.h"

#include "FieldLink.h"
#include "engine/Field.h"

#include <QPainter>
#include <cmath>

namespace dw {

PictureView::PictureView(QWidget* parent) : QFrame(parent), DataControl(this)
{
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void PictureView::showField()
{
    QByteArray bytes;
    if (link()->isActive())
        bytes = field()->asBytes();
    // The row is shown again on every state change and move of the table; a large picture is
    // decoded only when its bytes are really another picture's.
    if (bytes.isSharedWith(bytes_) || bytes == bytes_)
        return;
    bytes_ = bytes;
    image_ = QImage();
    decoded_ = bytes_.isEmpty();
    scaled_ = QPixmap();
    update();
}

const QImage& PictureView::image() const
{
    if (!decoded_) {
        image_ = QImage::fromData(bytes_); // null when the bytes are no picture we can read
        decoded_ = true;
    }
    return image_;
}

QRect PictureView::placement(const QSize& picture, const QRect& area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    QSize size = picture;
    if (picture.width() > area.width() || picture.height() > area.height()) {
        const double scale =
            std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
        size = QSize(std::max(1, int(std::lround(picture.width() * scale))),
                     std::max(1, int(std::lround(picture.height() * scale))));
    }
    const QPoint topLeft(area.left() + (area.width() - size.width()) / 2,
                         area.top() + (area.height() - size.height()) / 2);
    return QRect(topLeft, size);
}

QRect PictureView::pictureRect() const
{
    return placement(image().size(), contentsRect());
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QImage& picture = image();
    if (picture.isNull())
        return;
    const QRect target = pictureRect();
    if (scaled_.size() != target.size()) {
        QImage fitted = picture;
        // A photograph many times the view's size is first brought quickly to twice that size and
        // then smoothed to it: nearly the same look for a fraction of the work.
        if (fitted.width() > 4 * target.width() && fitted.height() > 4 * target.height())
            fitted = fitted.scaled(target.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (fitted.size() != target.size())
            fitted = fitted.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_ = QPixmap::fromImage(fitted);
    }
    QPainter p(this);
    p.drawPixmap(target.topLeft(), scaled_);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    scaled_ = QPixmap();
}

} // namespace dw
