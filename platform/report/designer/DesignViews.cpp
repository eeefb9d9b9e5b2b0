/*
 * Draws the layout's bands and items on the design canvas and turns mouse drags into band heights
 * and item sizes. BandView paints a band as white paper with a caption strip beneath that can be
 * dragged. ItemView paints an item roughly as it prints, with selection handles, and resizes from
 * its right and bottom edges. Both keep drag state only while the mouse is held, and on release
 * pass the final geometry, in scene units, to the DesignScene through commitBandHeight or
 * commitResize.
 */
#include "report/designer/DesignViews.h"

#include "report/design/DesignDocument.h"
#include "report/designer/DesignScene.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace dw::report {

using design::toScene;

namespace {
// Side of the square resize handles in scene units, and the margin by which boundingRect and
// edgeAt reach past an item's box, so handles on its edges are both repainted and grabbable.
constexpr double HandleSize = 5;

// Converts points to pixels on the 96-unit canvas, rounding to nearest with a floor of 1: 10 pt
// gives 10 × 96 / 72 = 13.33, plus 0.5, truncated to 13 px.
QFont sceneFont(const FontSpec& fontSpec)
{
    QFont font(fontSpec.family);
    // Points to the canvas's 96 units an inch.
    font.setPixelSize(std::max(1, int(fontSpec.pointSize * design::SceneDpi / 72.0 + 0.5)));
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    return font;
}
} // namespace

// Placeholder text shown inside an item. Data items show their field in brackets, or their
// expression when no field is set. Page and date items show a fixed caption, and lines and
// rectangles show none.
QString itemLabel(const Item& item)
{
    const QString source = item.field.isEmpty() ? item.expression : item.field;
    switch (item.kind) {
    case ItemKind::Text:
        return item.text;
    case ItemKind::Field:
    case ItemKind::Memo:
    case ItemKind::RichText:
        return QStringLiteral("[%1]").arg(source);
    case ItemKind::Picture:
        return source.isEmpty() ? QStringLiteral("Picture") : QStringLiteral("Picture [%1]").arg(source);
    case ItemKind::Line:
    case ItemKind::Rectangle:
        return {};
    case ItemKind::PageNumber:
        return QStringLiteral("Page #");
    case ItemKind::PageCount:
        return QStringLiteral("Page Count");
    // A custom pattern shows its %1 and %2 as N and M, so "Page %1 of %2" reads "Page N of M".
    case ItemKind::PageNofM:
        return item.text.isEmpty() ? QStringLiteral("Page N of M")
                                   : QString(item.text)
                                         .replace(QLatin1String("%1"), QLatin1String("N"))
                                         .replace(QLatin1String("%2"), QLatin1String("M"));
    case ItemKind::PrintDate:
        return QStringLiteral("Print Date");
    case ItemKind::PrintTime:
        return QStringLiteral("Print Time");
    case ItemKind::PrintDateTime:
        return QStringLiteral("Print Date and Time");
    // The function's enum value indexes names directly; a Sum over field Total reads "Sum(Total)".
    case ItemKind::Calculated: {
        static const char* const names[] = {"Sum", "Count", "Average", "Minimum", "Maximum"};
        return QStringLiteral("%1(%2)").arg(QString::fromLatin1(names[int(item.function)]), source);
    }
    }
    return {};
}

// ---- band -----------------------------------------------------------------------------------------

BandView::BandView(DesignScene& scene, const BandRef& ref, const QString& caption, double width,
                   double height)
    : scene_(scene), ref_(ref), caption_(caption), width_(width), height_(height)
{
    // The rect covers the band plus its caption strip, and the negative z value keeps the band
    // under its items.
    setRect(0, 0, width, height + CaptionHeight);
    setPen(Qt::NoPen);
    setAcceptHoverEvents(true);
    setZValue(-1);
}

void BandView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // While a height drag is running, the paper uses the dragged height, so the strip follows the
    // mouse before anything is committed.
    const double h = dragHeight_ >= 0 ? dragHeight_ : height_;
    painter->fillRect(QRectF(0, 0, width_, h), Qt::white);
    if (scene_.snapToGrid()) {
        // Dots fall on every second grid step: in inches a step of one eighth inch is 12 scene
        // units, so there is a dot every 24 units.
        const double step = toScene(design::gridStep(scene_.unit())) * 2;
        painter->setPen(QPen(QColor(200, 200, 210), 0));
        for (double y = step; y < h; y += step)
            for (double x = step; x < width_; x += step)
                painter->drawPoint(QPointF(x, y));
    }
    const bool current = scene_.currentBand() == ref_;
    const QRectF strip(0, h, width_, CaptionHeight);
    painter->fillRect(strip, current ? QColor(170, 190, 225) : QColor(215, 215, 220));
    painter->setPen(QColor(90, 90, 100));
    painter->drawLine(strip.topLeft(), strip.topRight());
    QFont font = painter->font();
    font.setPixelSize(10);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      QStringLiteral("▲ ") + caption_);
}

void BandView::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(onStrip(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

// Any click makes this band current. A left click on the strip starts a height drag and keeps the
// mouse grab. Other clicks are ignored so the scene can pass them on to items beneath.
void BandView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    scene_.setCurrentBand(ref_);
    if (event->button() == Qt::LeftButton && onStrip(event->pos())) {
        dragHeight_ = height_;
        event->accept();
        return;
    }
    event->ignore();
}

// The dragged height is clamped at 0. The rect keeps at least the band's old height, so the area
// it covered is still repainted while the band shrinks.
void BandView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (dragHeight_ < 0)
        return;
    prepareGeometryChange();
    dragHeight_ = std::max(0.0, event->pos().y());
    setRect(0, 0, width_, std::max(height_, dragHeight_) + CaptionHeight);
    update();
}

// Clears the drag state before handing the height to the scene; height_ itself is not changed
// here.
void BandView::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (dragHeight_ < 0)
        return;
    const double h = dragHeight_;
    dragHeight_ = -1;
    scene_.commitBandHeight(ref_, h);
}

// ---- item -----------------------------------------------------------------------------------------

ItemView::ItemView(DesignScene& scene, const ItemRef& ref, const Item& item)
    : scene_(scene), ref_(ref), item_(item),
      box_(toScene(item.x), toScene(item.y), toScene(item.width), toScene(item.height))
{
    setPos(box_.topLeft());
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    setAcceptHoverEvents(true);
}

// Grown by HandleSize on each side, because handles centred on the box's edges stick out by half
// their size.
QRectF ItemView::boundingRect() const
{
    return QRectF(0, 0, box_.width(), box_.height())
        .adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
}

void ItemView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r(0, 0, resizing_ ? resizeBox_.width() : box_.width(),
                   resizing_ ? resizeBox_.height() : box_.height());
    painter->save();
    if (item_.background.isValid())
        painter->fillRect(r, item_.background);
    const double lineWidth = std::max(1.0, toScene(item_.lineWidth));
    switch (item_.kind) {
    case ItemKind::Line:
        painter->setPen(QPen(item_.color, lineWidth));
        // A line less than 2 units tall is drawn flat along its top; otherwise it runs from the
        // top-left corner to the bottom-right.
        painter->drawLine(r.topLeft(), r.height() < 2 ? r.topRight() : r.bottomRight());
        break;
    case ItemKind::Rectangle:
        painter->setPen(QPen(item_.color, lineWidth));
        painter->drawRect(r);
        break;
    case ItemKind::Picture:
        painter->setPen(QPen(QColor(150, 150, 160), 0, Qt::DashLine));
        painter->drawRect(r);
        painter->drawLine(r.topLeft(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.topRight());
        painter->setPen(Qt::darkGray);
        painter->drawText(r, Qt::AlignCenter, itemLabel(item_));
        break;
    // Data-bound kinds are painted in a fixed blue, apart from literal text, which keeps its own
    // colour. Text wraps when the item wraps or grows and is clipped to the box. A dotted outline
    // keeps empty boxes visible.
    default: {
        painter->setFont(sceneFont(item_.font));
        const bool data = item_.kind != ItemKind::Text;
        painter->setPen(data ? QColor(20, 60, 150) : item_.color);
        const int align = (item_.align == HAlign::Right    ? Qt::AlignRight
                           : item_.align == HAlign::Center ? Qt::AlignHCenter
                                                           : Qt::AlignLeft) |
                          Qt::AlignTop | (item_.wordWrap || item_.grows() ? Qt::TextWordWrap : 0);
        painter->setClipRect(r);
        painter->drawText(r, align, itemLabel(item_));
        painter->setClipping(false);
        painter->setPen(QPen(QColor(190, 190, 200), 0, Qt::DotLine));
        painter->drawRect(r);
    }
    }
    if (item_.border.any()) {
        painter->setPen(QPen(item_.border.color, std::max(1.0, toScene(item_.border.width))));
        if (item_.border.left)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (item_.border.top)
            painter->drawLine(r.topLeft(), r.topRight());
        if (item_.border.right)
            painter->drawLine(r.topRight(), r.bottomRight());
        if (item_.border.bottom)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    // Selection adds a dashed outline and six handles: the four corners and the middles of the
    // right and bottom edges.
    if (isSelected()) {
        painter->setPen(QPen(QColor(30, 100, 220), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->setPen(QPen(QColor(30, 100, 220), 0));
        painter->setBrush(QColor(30, 100, 220));
        const double s = HandleSize;
        for (const QPointF& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                                 QPointF(r.right(), r.center().y()), QPointF(r.center().x(), r.bottom())})
            painter->drawRect(QRectF(p.x() - s / 2, p.y() - s / 2, s, s));
    }
    painter->restore();
}

// Returns a bit set, and only for a selected item. Right is set within HandleSize of the right
// edge and within the box's height widened by HandleSize; Bottom is set the same way. A point at
// the bottom-right corner gives Right | Bottom, which is 3.
int ItemView::edgeAt(const QPointF& pos) const
{
    if (!isSelected())
        return None;
    int edge = None;
    if (std::abs(pos.x() - box_.width()) <= HandleSize && pos.y() >= -HandleSize &&
        pos.y() <= box_.height() + HandleSize)
        edge |= Right;
    if (std::abs(pos.y() - box_.height()) <= HandleSize && pos.x() >= -HandleSize &&
        pos.x() <= box_.width() + HandleSize)
        edge |= Bottom;
    return edge;
}

void ItemView::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const int edge = edgeAt(event->pos());
    setCursor(edge == (Right | Bottom) ? Qt::SizeFDiagCursor
              : edge == Right          ? Qt::SizeHorCursor
              : edge == Bottom         ? Qt::SizeVerCursor
                                       : Qt::SizeAllCursor);
}

// A left press on an edge starts a resize from the box in parent coordinates. Every other press
// goes to QGraphicsItem, which selects and moves the item.
void ItemView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    scene_.setCurrentBand(ref_.band);
    const int edge = event->button() == Qt::LeftButton ? edgeAt(event->pos()) : None;
    if (edge != None) {
        resizing_ = edge;
        resizeBox_ = QRectF(pos(), box_.size());
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

// The new size follows the mouse in local coordinates, at least 2 units per side. box_ is updated
// as well, so boundingRect grows with the drag.
void ItemView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!resizing_) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    prepareGeometryChange();
    if (resizing_ & Right)
        resizeBox_.setWidth(std::max(2.0, event->pos().x()));
    if (resizing_ & Bottom)
        resizeBox_.setHeight(std::max(2.0, event->pos().y()));
    box_.setSize(resizeBox_.size());
    update();
}

// Hands the final box to the scene, in scene units with the item's position as its top-left.
void ItemView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!resizing_) {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    resizing_ = None;
    scene_.commitResize(this, resizeBox_);
}

} // namespace dw::report
