/*
 * Draws each glyph as vector shapes on a 100 by 100 canvas. painterFor maps the enum to a drawing
 * function, and pixmap scales a painter to the size asked for and runs that function on a
 * transparent square. icon gathers four sizes into one QIcon. imageList instead returns four of
 * the kit's glyphs. The drawing functions share only the Outline colour, the outline pen and the
 * centred-text helper.
 */
#include "AppIcons.h"

#include "kit/Glyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace dw::appicons {

namespace {

// Every glyph is drawn on a 100 x 100 canvas and scaled to the size asked for.
using Painter = std::function<void(QPainter&)>;

const QColor Outline(40, 40, 40);

// Round caps and joins keep thick strokes from showing square corners. Width is in canvas units,
// so 3 becomes 0.48 pixels at size 16.
QPen outline(qreal width = 3)
{
    return QPen(Outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves font and pen set on the painter. pixelSize is in canvas units and is truncated to int
// before scaling, so 36 ends up about 5.8 pixels at size 16.
void drawCentredText(QPainter& p, const QRectF& box, const QString& text, qreal pixelSize,
                     const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(pixelSize));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// The leaf reaches below the frame to y 98, so the door looks open. The arrow head starts at x 78
// and covers the end of the shaft at x 84.
void door(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(150, 95, 50));
    p.drawRect(QRectF(18, 10, 44, 82)); // frame
    p.setBrush(QColor(225, 190, 130));
    QPolygonF leaf({QPointF(18, 10), QPointF(44, 18), QPointF(44, 98), QPointF(18, 92)});
    p.drawPolygon(leaf);
    p.setBrush(Outline);
    p.drawEllipse(QPointF(38, 56), 2.5, 2.5);
    // arrow leaving through the door
    p.setPen(QPen(QColor(20, 140, 40), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(52, 52), QPointF(84, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 140, 40));
    p.drawPolygon(QPolygonF({QPointF(96, 52), QPointF(78, 36), QPointF(78, 68)}));
}

// The roof's base at y 50 lies over the wall top at y 46, and the roof is painted after the walls.
void house(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(245, 225, 180));
    p.drawRect(QRectF(20, 46, 60, 46));
    p.setBrush(QColor(200, 50, 40));
    p.drawPolygon(QPolygonF({QPointF(8, 50), QPointF(50, 10), QPointF(92, 50)}));
    p.setBrush(QColor(60, 100, 180));
    p.drawRect(QRectF(42, 64, 16, 28));
    p.setBrush(QColor(170, 215, 245));
    p.drawRect(QRectF(26, 56, 12, 12));
    p.drawRect(QRectF(62, 56, 12, 12));
}

// The body path climbs over the roof from the bottom left, and closeSubpath draws the bottom edge.
// The windows and wheels are painted over it.
void car(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(40, 110, 200));
    QPainterPath body;
    body.moveTo(6, 70);
    body.lineTo(6, 54);
    body.quadTo(8, 48, 18, 47);
    body.lineTo(30, 46);
    body.lineTo(40, 30);
    body.lineTo(70, 30);
    body.lineTo(82, 46);
    body.quadTo(94, 48, 94, 56);
    body.lineTo(94, 70);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(190, 225, 250));
    p.drawPolygon(QPolygonF({QPointF(36, 45), QPointF(43, 35), QPointF(53, 35), QPointF(53, 45)}));
    p.drawPolygon(QPolygonF({QPointF(58, 45), QPointF(58, 35), QPointF(68, 35), QPointF(75, 45)}));
    // Each wheel is a dark tyre with a grey hub. The tyres reach y 83, below the body's bottom at
    // 70.
    for (qreal x : {26.0, 74.0}) {
        p.setBrush(Outline);
        p.drawEllipse(QPointF(x, 72), 11, 11);
        p.setBrush(QColor(190, 190, 190));
        p.drawEllipse(QPointF(x, 72), 5, 5);
    }
}

void pot(QPainter& p)
{
    // Steam is stroked first and without a brush, so the knob drawn later covers the foot of the
    // middle curve.
    p.setPen(QPen(QColor(150, 150, 150), 3, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {36.0, 50.0, 64.0}) {
        QPainterPath steam;
        steam.moveTo(x, 30);
        steam.cubicTo(x - 6, 22, x + 6, 16, x, 6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(steam);
    }
    p.setPen(outline());
    p.setBrush(QColor(120, 120, 130));
    // The handles come before the bowl, so the bowl hides their inner ends.
    p.drawRoundedRect(QRectF(6, 44, 16, 8), 3, 3);
    p.drawRoundedRect(QRectF(78, 44, 16, 8), 3, 3);
    p.setBrush(QColor(200, 60, 50));
    QPainterPath bowl;
    bowl.moveTo(16, 40);
    bowl.lineTo(84, 40);
    bowl.lineTo(80, 84);
    bowl.quadTo(79, 92, 70, 92);
    bowl.lineTo(30, 92);
    bowl.quadTo(21, 92, 20, 84);
    bowl.closeSubpath();
    p.drawPath(bowl);
    p.setBrush(QColor(220, 220, 225));
    p.drawRoundedRect(QRectF(12, 34, 76, 9), 4, 4);
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(43, 27, 14, 8), 3, 3);
}

// Subtracting circles centred on the side edges cuts half-round notches into the ticket. The
// dashed line at x 34 marks off the stub.
void coupon(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(250, 210, 60));
    QPainterPath ticket;
    ticket.addRoundedRect(QRectF(6, 24, 88, 52), 6, 6);
    QPainterPath notches;
    notches.addEllipse(QPointF(6, 50), 9, 9);
    notches.addEllipse(QPointF(94, 50), 9, 9);
    p.drawPath(ticket.subtracted(notches));
    p.setPen(QPen(Outline, 2.5, Qt::DashLine));
    p.drawLine(QPointF(34, 28), QPointF(34, 72));
    drawCentredText(p, QRectF(36, 26, 56, 48), QStringLiteral("%"), 36, QColor(160, 40, 30));
}

void books(QPainter& p)
{
    struct Spine
    {
        QRectF box;
        QColor colour;
    };
    const Spine spines[] = {{QRectF(10, 22, 18, 70), QColor(200, 50, 40)},
                            {QRectF(30, 12, 20, 80), QColor(40, 120, 60)},
                            {QRectF(52, 26, 16, 66), QColor(40, 90, 180)}};
    p.setPen(outline());
    for (const Spine& s : spines) {
        p.setBrush(s.colour);
        p.drawRect(s.box);
        // Each spine gets light bands 12 units in from its top and bottom. The outline pen is set
        // again afterwards for the next rectangle.
        p.setPen(QPen(QColor(250, 230, 150), 3));
        p.drawLine(QPointF(s.box.left() + 4, s.box.top() + 12), QPointF(s.box.right() - 4, s.box.top() + 12));
        p.drawLine(QPointF(s.box.left() + 4, s.box.bottom() - 12),
                   QPointF(s.box.right() - 4, s.box.bottom() - 12));
        p.setPen(outline());
    }
    // a fourth book leaning on the others
    p.save();
    p.translate(80, 92);
    p.rotate(-18);
    p.setBrush(QColor(150, 90, 170));
    p.drawRect(QRectF(-8, -66, 16, 66));
    p.restore();
}

// Two stems are joined by a slanted beam. Each note head is an ellipse drawn in its own translated
// frame, tilted 20 degrees, at the lower end of a stem.
void music(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 120));
    p.drawPolygon(QPolygonF({QPointF(34, 22), QPointF(84, 10), QPointF(84, 24), QPointF(34, 36)}));
    p.drawRect(QRectF(30, 22, 7, 56));
    p.drawRect(QRectF(80, 10, 7, 56));
    p.save();
    p.translate(24, 80);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 14, 10);
    p.restore();
    p.save();
    p.translate(74, 68);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 14, 10);
    p.restore();
}

// The bars are drawn without an outline, so the cross shows no edges where they overlap.
void medical(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 8, 84, 84), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 30));
    p.drawRect(QRectF(40, 18, 20, 64));
    p.drawRect(QRectF(18, 40, 64, 20));
}

// The dollar sign's text box spans x 46 to 94 and y 42 to 90, which centres it on the coin at (70,
// 66).
void accounts(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(60, 150, 70));
    p.drawRoundedRect(QRectF(4, 28, 70, 44), 4, 4);
    p.setBrush(QColor(150, 210, 150));
    p.drawEllipse(QPointF(39, 50), 13, 13);
    p.setBrush(QColor(240, 190, 40));
    p.drawEllipse(QPointF(70, 66), 24, 24);
    drawCentredText(p, QRectF(46, 42, 48, 48), QStringLiteral("$"), 34, QColor(120, 80, 0));
}

void addressCard(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(245, 245, 235));
    p.drawRoundedRect(QRectF(4, 18, 92, 64), 6, 6);
    p.setBrush(QColor(70, 120, 200));
    p.drawEllipse(QPointF(28, 40), 10, 10);
    QPainterPath shoulders;
    shoulders.moveTo(12, 72);
    shoulders.quadTo(12, 52, 28, 52);
    shoulders.quadTo(44, 52, 44, 72);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setPen(QPen(QColor(110, 110, 110), 5, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {36.0, 50.0, 64.0})
        p.drawLine(QPointF(54, y), QPointF(86, y));
}

// The white polygon cuts off the top-right corner, and the grey triangle fills it in as a fold.
// Bar i starts at x 26 + 18i and stands on y 84, so the middle bar spans y 40 to 84. The baseline
// is drawn last, over the bars' feet.
void report(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawPolygon(
        QPolygonF({QPointF(16, 6), QPointF(66, 6), QPointF(84, 24), QPointF(84, 94), QPointF(16, 94)}));
    p.setBrush(QColor(220, 220, 220));
    p.drawPolygon(QPolygonF({QPointF(66, 6), QPointF(66, 24), QPointF(84, 24)}));
    p.setPen(Qt::NoPen);
    const QColor bars[] = {QColor(200, 60, 50), QColor(40, 120, 200), QColor(60, 160, 70)};
    const qreal heights[] = {26, 44, 34};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        p.drawRect(QRectF(26 + i * 18, 84 - heights[i], 12, heights[i]));
    }
    p.setPen(outline(2.5));
    p.drawLine(QPointF(24, 85), QPointF(78, 85));
}

void roundBadge(QPainter& p, const QColor& colour, const QString& text)
{
    p.setPen(outline());
    p.setBrush(colour);
    p.drawEllipse(QPointF(50, 50), 42, 42);
    drawCentredText(p, QRectF(8, 6, 84, 88), text, 62, Qt::white);
}

// Slider i lies at y 22 + 28i, that is at 22, 50 and 78. knobs[i] is the x of the knob's centre.
void preferences(QPainter& p)
{
    // three sliders
    const qreal knobs[] = {64, 32, 54};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 22 + i * 28;
        p.setPen(QPen(QColor(90, 90, 90), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, y), QPointF(88, y));
        p.setPen(outline());
        p.setBrush(QColor(40, 110, 200));
        p.drawRoundedRect(QRectF(knobs[i] - 8, y - 12, 16, 24), 4, 4);
    }
}

// The handle is stroked before the lens, so the lens covers its inner end. An alpha of 220 lets
// the page lines show through the lens.
void lookup(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 8, 60, 78));
    p.setPen(QPen(QColor(110, 110, 110), 5, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {24.0, 38.0, 52.0, 66.0})
        p.drawLine(QPointF(18, y), QPointF(58, y));
    p.setPen(QPen(Outline, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(76, 76), QPointF(92, 92));
    p.setPen(outline(5));
    p.setBrush(QColor(190, 225, 250, 220));
    p.drawEllipse(QPointF(64, 62), 18, 18);
}

void trash(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(150, 160, 170));
    p.drawPolygon(QPolygonF({QPointF(22, 30), QPointF(78, 30), QPointF(72, 94), QPointF(28, 94)}));
    p.drawRoundedRect(QRectF(14, 20, 72, 10), 3, 3);
    p.drawRoundedRect(QRectF(40, 10, 20, 10), 3, 3);
    p.setPen(QPen(QColor(80, 90, 100), 4, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {38.0, 50.0, 62.0})
        p.drawLine(QPointF(x, 40), QPointF(x, 84));
}

// Plain functions convert to Painter. Help and About share roundBadge through lambdas that fix its
// colour and text.
Painter painterFor(AppIcon glyph)
{
    switch (glyph) {
    case AppIcon::Exit:
        return door;
    case AppIcon::Inventory:
        return house;
    case AppIcon::Vehicle:
        return car;
    case AppIcon::CookBook:
        return pot;
    case AppIcon::Coupon:
        return coupon;
    case AppIcon::Books:
        return books;
    case AppIcon::Music:
        return music;
    case AppIcon::Medical:
        return medical;
    case AppIcon::Accounts:
        return accounts;
    case AppIcon::Address:
        return addressCard;
    case AppIcon::Reports:
        return report;
    case AppIcon::Help:
        return [](QPainter& p) { roundBadge(p, QColor(40, 100, 200), QStringLiteral("?")); };
    case AppIcon::About:
        return [](QPainter& p) { roundBadge(p, QColor(40, 140, 170), QStringLiteral("i")); };
    case AppIcon::Preferences:
        return preferences;
    case AppIcon::Lookup:
        return lookup;
    case AppIcon::ClearData:
        return trash;
    }
    // Reached only for a value outside the listed cases, and then the pixmap stays transparent.
    return [](QPainter&) {};
}

} // namespace

// Scaling by size/100 maps the canvas onto the pixmap. At size 32 the factor is 0.32, so canvas
// point (50, 50) lands at (16, 16).
QPixmap pixmap(AppIcon glyph, int size)
{
    QPixmap image(size, size);
    // A new QPixmap's contents are uninitialized, so it is cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 100.0, size / 100.0);
    painterFor(glyph)(p);
    return image;
}

QIcon icon(AppIcon glyph)
{
    QIcon result;
    // Several sizes let QIcon choose the nearest one instead of scaling a single image.
    for (int size : {16, 24, 32, 48})
        result.addPixmap(pixmap(glyph, size));
    return result;
}

QList<QIcon> imageList()
{
    // A navigator picks its glyph by position in this list, so changing the order changes the
    // pictures.
    return {glyphs::lookup(), glyphs::close(), glyphs::print(), glyphs::help()};
}

} // namespace dw::appicons
