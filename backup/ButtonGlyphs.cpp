/*
 * Draws the button icons with QPainter at run time. drawn renders one drawing function into a
 * 16-pixel pixmap and into a 32-pixel one with the painter scaled by two. Each glyph is therefore
 * written once in 16-unit coordinates and stays sharp at both densities.
 */
#include "ButtonGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <functional>

namespace dwbackup {

namespace {

constexpr int Size = 16;

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(Size * scale, Size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        draw(painter);
        // The painter must end before the pixmap is changed and copied into the icon.
        painter.end();
        // With the ratio set, the 32-pixel image has the same logical size as the 16-pixel one,
        // and QIcon picks it where a ratio of 2 is wanted.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon okGlyph()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0x1e, 0x8c, 0x2e), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)});
    });
}

QIcon cancelGlyph()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0xc8, 0x1e, 0x1e), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QIcon configGlyph()
{
    return drawn([](QPainter& p) {
        QPainterPath wheel;
        const QPointF centre(8, 8);
        constexpr int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            // Sixteen steps of pi/8 go once round the circle. Even steps lie on the outer radius
            // as tooth tips and odd steps on the inner radius as gaps, which gives eight teeth.
            const double angle = M_PI * i / teeth;
            const double radius = (i % 2 == 0) ? 7.2 : 5.4;
            // Each step adds a short flat edge from 0.22 radians before its angle to 0.22 radians
            // after it.
            const QPointF a = centre + QPointF(radius * qCos(angle - 0.22), radius * qSin(angle - 0.22));
            const QPointF b = centre + QPointF(radius * qCos(angle + 0.22), radius * qSin(angle + 0.22));
            if (i == 0)
                wheel.moveTo(a);
            else
                wheel.lineTo(a);
            wheel.lineTo(b);
        }
        wheel.closeSubpath();
        wheel.addEllipse(centre, 2.3, 2.3);
        // With the odd-even rule, the inner circle is cut out of the wheel and leaves a hole at
        // the hub.
        wheel.setFillRule(Qt::OddEvenFill);
        p.setPen(QPen(QColor(0x40, 0x40, 0x48), 0.8));
        p.setBrush(QColor(0x80, 0x84, 0x90));
        p.drawPath(wheel);
    });
}

} // namespace dwbackup
