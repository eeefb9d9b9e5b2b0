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
    QImage next;
    if (link()->isActive()) {
        const QByteArray bytes = field()->asBytes();
        if (!bytes.isEmpty())
            next = QImage::fromData(bytes); // null when the bytes are no picture we can read
    }
    image_ = next;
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
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), image_);
}

} // namespace dw
