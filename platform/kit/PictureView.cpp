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
    image_ = bytes.isEmpty() ? QImage() : QImage::fromData(bytes); // null when no picture we can read
    scaled_ = QPixmap();
    update();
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
    return placement(image_.size(), contentsRect());
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (image_.isNull())
        return;
    const QRect target = pictureRect();
    if (scaled_.size() != target.size())
        scaled_ = QPixmap::fromImage(
            target.size() == image_.size()
                ? image_
                : image_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter p(this);
    p.drawPixmap(target.topLeft(), scaled_);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    scaled_ = QPixmap();
}

} // namespace dw
