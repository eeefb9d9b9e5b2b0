/*
 * Draws a strip of unit ticks and numbers beside a QGraphicsView. Each mark is placed by mapping a
 * distance from the scene origin through the view, so zoom and scrolling move the marks with the
 * canvas. setUnit and setOrigin only store the value and ask for a repaint.
 */
#include "report/designer/RulerWidget.h"

#include <QGraphicsView>
#include <QPainter>

namespace dw::report {

constexpr int RulerThickness = 20;

RulerWidget::RulerWidget(Qt::Orientation orientation, QGraphicsView* view, QWidget* parent)
    : QWidget(parent), orientation_(orientation), view_(view)
{
    // Only the thickness across the strip is fixed; its length follows the surrounding layout.
    if (orientation == Qt::Horizontal)
        setFixedHeight(RulerThickness);
    else
        setFixedWidth(RulerThickness);
}

QSize RulerWidget::sizeHint() const
{
    return {RulerThickness, RulerThickness};
}

void RulerWidget::setUnit(design::Unit unit)
{
    unit_ = unit;
    update();
}

void RulerWidget::setOrigin(const QPointF& sceneOrigin)
{
    origin_ = sceneOrigin;
    update();
}

void RulerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(240, 240, 236));
    p.setPen(QColor(120, 120, 120));
    const bool across = orientation_ == Qt::Horizontal;
    // One major step (an inch or a centimetre) divided into minor ticks.
    const Micrometres major = unit_ == design::Unit::Inches ? MicrometresPerInch : millimetres(10);
    const int minorCount = unit_ == design::Unit::Inches ? 8 : 10;
    // Converts viewport pixels to this widget's pixels, measured through the parent widget that
    // both share.
    const QPoint viewOffset = view_->viewport()->mapTo(this->parentWidget(), QPoint(0, 0)) -
                              this->mapTo(this->parentWidget(), QPoint(0, 0));
    auto toWidget = [&](Micrometres um) {
        const QPointF scene =
            origin_ + (across ? QPointF(design::toScene(um), 0) : QPointF(0, design::toScene(um)));
        const QPoint v = view_->mapFromScene(scene) + viewOffset;
        return across ? v.x() : v.y();
    };
    const int length = across ? width() : height();
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Counts major steps forward from the origin and stops once a major mark falls past the far
    // end of the strip.
    for (int n = 0;; ++n) {
        const int pos = toWidget(major * n);
        if (pos > length)
            break;
        for (int m = 0; m < minorCount; ++m) {
            const int at = toWidget(major * n + major * m / minorCount);
            if (at < 0 || at > length)
                continue;
            // A major tick is full thickness, the middle division is half, and the rest are a
            // quarter; for inches, m 4 of 8 gives 10 pixels and the others 5.
            const int tick =
                m == 0 ? RulerThickness : (m == minorCount / 2 ? RulerThickness / 2 : RulerThickness / 4);
            if (across)
                p.drawLine(at, RulerThickness - tick, at, RulerThickness);
            else
                p.drawLine(RulerThickness - tick, at, RulerThickness, at);
        }
        // A number is drawn only when its major mark is on the strip, even if some of its minor
        // ticks are visible.
        if (pos >= 0) {
            const QString label = QString::number(n);
            if (across)
                p.drawText(pos + 2, 10, label);
            else
                p.drawText(2, pos + 10, label);
        }
    }
    p.setPen(QColor(160, 160, 160));
    if (across)
        p.drawLine(0, height() - 1, width(), height() - 1);
    else
        p.drawLine(width() - 1, 0, width() - 1, height());
}

} // namespace dw::report
