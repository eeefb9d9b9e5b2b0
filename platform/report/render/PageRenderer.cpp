/*
 * Paints one laid-out page onto any QPainter, mapping the page's micrometre coordinates linearly
 * into the target rectangle. paint fetches the page, builds each text style's font at most once
 * per call, then draws every primitive by its kind, saving and restoring the painter's state
 * around the whole page. picture keeps decoded images in a hash that lasts across paint calls, so
 * pictures repeated on later pages decode once.
 */
#include "report/render/PageRenderer.h"

#include "report/layout/PrimitiveDump.h"
#include "report/layout/TextMeasure.h"

#include <QPaintDevice>
#include <QPainter>

#include <vector>

namespace dw::report {

PageRenderer::PageRenderer(std::shared_ptr<const Document> document) : doc_(std::move(document)) {}

const QImage& PageRenderer::picture(int index)
{
    auto it = pictures_.find(index);
    if (it == pictures_.end()) {
        // The cache is emptied wholesale rather than evicted piecemeal, so it never holds more
        // than 65 decoded images.
        if (pictures_.size() > 64)
            pictures_.clear();
        it = pictures_.insert(index, QImage::fromData(doc_->image(index)));
    }
    return *it;
}

void PageRenderer::paint(QPainter& painter, int pageIndex, const QRectF& target)
{
    const Page page = doc_->page(pageIndex);
    // For example, an 8.5 inch page (215900 micrometres) drawn 816 pixels wide gives about 0.00378
    // pixels per micrometre.
    const double scale = target.width() / doc_->pageSetup().pageWidth(); // device units per micrometre
    // Without a device, 96 dots per inch is assumed.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Fonts sized so that a point of the layout covers a point of paper at this scale.
    const double pointScale = scale * MicrometresPerInch / dpi;
    // Indexed by style number, so every text primitive's style must lie below styleCount; made
    // marks the slots already built in this call.
    std::vector<QFont> fonts(static_cast<std::size_t>(doc_->styleCount()));
    std::vector<bool> made(fonts.size(), false);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    auto rect = [&](const Primitive& p) {
        return QRectF(target.x() + p.x * scale, target.y() + p.y * scale, p.w * scale, p.h * scale);
    };
    for (const Primitive& p : page.primitives) {
        switch (p.kind) {
        case PrimitiveKind::Text: {
            const auto s = static_cast<std::size_t>(p.style);
            const TextStyle& style = doc_->style(p.style);
            if (!made[s]) {
                fonts[s] = TextMeasure::font(style.font);
                // At 100% on a 96 dpi screen, scale is 96/25400, so pointScale is 1 and a 10 point
                // style stays 10 points; qMax keeps tiny zooms at a usable size.
                fonts[s].setPointSizeF(qMax(0.1, style.font.pointSize * pointScale));
                made[s] = true;
            }
            painter.setFont(fonts[s]);
            painter.setPen(QColor::fromRgba(style.color));
            const int align = style.align == HAlign::Left     ? Qt::AlignLeft
                              : style.align == HAlign::Center ? Qt::AlignHCenter
                                                              : Qt::AlignRight;
            // TextDontClip lets text run past its box. The string is fetched at paint time with
            // the page index rather than read from the primitive.
            painter.drawText(rect(p), align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                             PrimitiveDump::text(*doc_, p, pageIndex));
            break;
        }
        case PrimitiveKind::Line: {
            // The line runs from the box's top-left to its bottom-right corner, so a horizontal
            // rule has zero height. FlatCap stops it at the box ends instead of extending it by
            // half the pen width.
            QPen pen(QColor::fromRgba(p.pen), qMax(p.penWidth * scale, 0.0));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            const QRectF r = rect(p);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PrimitiveKind::Rect: {
            const QRectF r = rect(p);
            // A fully transparent fill is skipped, and the outline is drawn only with a positive
            // pen width.
            if (qAlpha(p.fill) > 0)
                painter.fillRect(r, QColor::fromRgba(p.fill));
            if (p.penWidth > 0) {
                painter.setPen(QPen(QColor::fromRgba(p.pen), p.penWidth * scale));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case PrimitiveKind::Image: {
            const QImage& image = picture(p.image);
            // A picture whose bytes fail to decode is a null image and is skipped.
            if (!image.isNull())
                painter.drawImage(rect(p), image);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace dw::report
