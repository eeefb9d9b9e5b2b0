/*
 * Draws the kit's icons with QPainter instead of loading image files: each public function passes
 * a painting lambda to drawn, which renders it on a 16-unit grid into transparent pixmaps of 16,
 * 24 and 32 pixels inside one icon. Small helpers share the triangle, bar and pen setup of the
 * navigator glyphs, and three colours are reused across them. Separately, a function-local static
 * list holds the image list given to setSharedImageList, and sharedImage reads from it by index.
 */
#include "Glyphs.h"

#include "DBNavigator.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace dw::glyphs {

namespace {

using Painter = std::function<void(QPainter&)>;

// Ink is the general outline and fill colour, Accent is used by the insert and post glyphs, and
// Warn by the delete and cancel glyphs and the close arrow.
const QColor Ink(40, 60, 110);
const QColor Accent(30, 130, 60);
const QColor Warn(180, 40, 40);

// Draws on a 16 by 16 grid, scaled to each pixmap size.
QIcon drawn(const Painter& paint)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the 16-unit grid onto the pixmap: at 32 pixels the factor is 2.0, so a coordinate
        // of 8 lands on pixel 16.
        p.scale(size / 16.0, size / 16.0);
        paint(p);
        // The painter is ended before the pixmap is added, so the icon receives the finished
        // drawing.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Fills a triangle with its tip at (tipX, 8) and its base on the vertical line x = baseX from y 3
// to 13; a tip left of the base points left, so triangle(p, 5, 12) points left and triangle(p,
// 11.5, 4.5) points right.
void triangle(QPainter& p, double tipX, double baseX, const QColor& color)
{
    QPainterPath path;
    path.moveTo(tipX, 8);
    path.lineTo(baseX, 3);
    path.lineTo(baseX, 13);
    path.closeSubpath();
    p.fillPath(path, color);
}

void bar(QPainter& p, double x)
{
    // A vertical stop bar 1.8 units wide, spanning y 3 to 13 like the triangles' bases.
    p.fillRect(QRectF(x, 3, 1.8, 10), Ink);
}

void pen(QPainter& p, const QColor& color, double width)
{
    // Round caps and joins soften stroke ends; the brush is cleared so later ellipses and arcs are
    // only outlined.
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

} // namespace

QIcon navigator(NavButton kind)
{
    switch (kind) {
    case NavButton::First:
        return drawn([](QPainter& p) {
            bar(p, 3);
            triangle(p, 5, 12, Ink);
        });
    case NavButton::Prior:
        return drawn([](QPainter& p) { triangle(p, 4.5, 11.5, Ink); });
    case NavButton::Next:
        return drawn([](QPainter& p) { triangle(p, 11.5, 4.5, Ink); });
    case NavButton::Last:
        return drawn([](QPainter& p) {
            triangle(p, 11, 4, Ink);
            bar(p, 11.2);
        });
    case NavButton::PriorTen:
        // Two left-pointing triangles in a row: the first's base stands at x 8, where the second's
        // tip lies.
        return drawn([](QPainter& p) {
            triangle(p, 1.5, 8, Ink);
            triangle(p, 8, 14.5, Ink);
        });
    case NavButton::NextTen:
        return drawn([](QPainter& p) {
            triangle(p, 8, 1.5, Ink);
            triangle(p, 14.5, 8, Ink);
        });
    case NavButton::Insert:
        return drawn([](QPainter& p) {
            p.fillRect(QRectF(7, 2.5, 2.2, 11), Accent);
            p.fillRect(QRectF(2.5, 7, 11, 2.2), Accent);
        });
    case NavButton::Delete:
        return drawn([](QPainter& p) { p.fillRect(QRectF(2.5, 7, 11, 2.2), Warn); });
    case NavButton::Edit:
        return drawn([](QPainter& p) {
            QPainterPath path;
            path.moveTo(8, 3);
            path.lineTo(13, 12);
            path.lineTo(3, 12);
            path.closeSubpath();
            p.fillPath(path, Ink);
        });
    case NavButton::Post:
        return drawn([](QPainter& p) {
            pen(p, Accent, 2.2);
            p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        });
    case NavButton::Cancel:
        return drawn([](QPainter& p) {
            pen(p, Warn, 2.2);
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        });
    case NavButton::Refresh:
        return drawn([](QPainter& p) {
            pen(p, Ink, 1.8);
            // Qt measures arcs in sixteenths of a degree: the arc starts at 30 degrees and spans
            // 290, leaving a 70-degree gap on the right near where the arrowhead is filled.
            p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 290 * 16);
            QPainterPath head;
            head.moveTo(13.6, 1.8);
            head.lineTo(13.6, 7);
            head.lineTo(8.6, 5.6);
            head.closeSubpath();
            p.fillPath(head, Ink);
        });
    }
    // A kind not handled by the switch gets a null icon.
    return {};
}

QIcon close()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setBrush(QColor(240, 220, 160));
        p.drawEllipse(QPointF(8, 8.5), 0.8, 0.8);
        pen(p, Warn, 1.8);
        p.drawLine(QPointF(8.5, 8), QPointF(14.5, 8));
        p.drawPolyline(QPolygonF({QPointF(12, 5.3), QPointF(14.7, 8), QPointF(12, 10.7)}));
    });
}

QIcon dropDown()
{
    return drawn([](QPainter& p) {
        QPainterPath path;
        path.moveTo(4, 6);
        path.lineTo(12, 6);
        path.lineTo(8, 11);
        path.closeSubpath();
        p.fillPath(path, QColor(60, 60, 60));
    });
}

QIcon lookup()
{
    return drawn([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        for (double x : {3.5, 8.0, 12.5})
            p.drawEllipse(QPointF(x, 11), 1.4, 1.4);
    });
}

QIcon edit()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(110, 110, 110), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 1.5, 9, 13));
        pen(p, QColor(150, 150, 150), 0.8);
        for (double y : {4.5, 7.0, 9.5})
            p.drawLine(QPointF(3.5, y), QPointF(9, y));
        QPainterPath pencil;
        pencil.moveTo(14.5, 4);
        pencil.lineTo(15.8, 5.3);
        pencil.lineTo(8.5, 12.6);
        pencil.lineTo(6.6, 13.4);
        pencil.lineTo(7.3, 11.4);
        pencil.closeSubpath();
        p.setPen(QPen(QColor(120, 80, 0), 0.6));
        p.setBrush(QColor(240, 180, 40));
        p.drawPath(pencil);
    });
}

QIcon bookmark()
{
    return drawn([](QPainter& p) {
        QPainterPath ribbon;
        ribbon.moveTo(4, 1.5);
        ribbon.lineTo(12, 1.5);
        ribbon.lineTo(12, 14.5);
        ribbon.lineTo(8, 10.5);
        ribbon.lineTo(4, 14.5);
        ribbon.closeSubpath();
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(QColor(70, 120, 200));
        p.drawPath(ribbon);
    });
}

QIcon filter()
{
    return drawn([](QPainter& p) {
        QPainterPath funnel;
        funnel.moveTo(1.5, 2.5);
        funnel.lineTo(14.5, 2.5);
        funnel.lineTo(9.5, 8.5);
        funnel.lineTo(9.5, 14);
        funnel.lineTo(6.5, 12.5);
        funnel.lineTo(6.5, 8.5);
        funnel.closeSubpath();
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(QColor(120, 160, 220));
        p.drawPath(funnel);
    });
}

QIcon search()
{
    return drawn([](QPainter& p) {
        pen(p, Ink, 1.6);
        p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
        pen(p, Ink, 2.4);
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    });
}

QIcon print()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(80, 80, 80), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10, 8, 4.5));
    });
}

QIcon help()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(220, 230, 250));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        QFont font;
        font.setBold(true);
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(Ink);
        // The text is drawn in grid units, so the 10-pixel font is scaled with the rest, and the
        // question mark is centred in the whole 16 by 16 square.
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    });
}

namespace {
QList<QIcon>& sharedImages()
{
    // A function-local static is constructed on first use, so it exists whenever any of these
    // functions is first called.
    static QList<QIcon> images;
    return images;
}
} // namespace

void setSharedImageList(const QList<QIcon>& images)
{
    // Replaces the whole list; icons already returned by sharedImage are separate values and do
    // not change.
    sharedImages() = images;
}

QIcon sharedImage(int index)
{
    // QList::value gives a default-constructed, null icon for any index out of range, including a
    // negative index or any index before a list is set.
    return sharedImages().value(index);
}

QIcon sharedImage(int index, const QIcon& fallback)
{
    const QIcon icon = sharedImage(index);
    // An index that holds a null icon also yields the fallback, not only an index out of range.
    return icon.isNull() ? fallback : icon;
}

} // namespace dw::glyphs
