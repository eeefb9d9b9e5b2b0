#pragma once

#include "report/model/Style.h"

#include <QList>
#include <QRgb>
#include <QString>

namespace dw::report {

enum class PrimitiveKind : quint8 { Text, Line, Rect, Image };

// One drawing step of a laid-out page, in micrometres from the paper's top left.
//  - Text: one line of text in the box, aligned by its style; `pattern` texts carry %1 for the page
//    number and %2 for the page count, filled in when the page is painted.
//  - Line: from (x, y) to (x + w, y + h), `penWidth` wide in colour `pen`.
//  - Rect: the box filled with `fill` (when not transparent) and outlined with `pen` when penWidth > 0.
//  - Image: picture `image` of the document scaled into the box.
struct Primitive
{
    PrimitiveKind kind = PrimitiveKind::Text;
    bool pattern = false;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int style = 0;
    int penWidth = 0;
    QRgb pen = 0xff000000;
    QRgb fill = 0;
    int image = -1;
    QString text;

    friend bool operator==(const Primitive&, const Primitive&) = default;
};

// How a text primitive is written: font, colour and alignment within its box.
struct TextStyle
{
    FontSpec font;
    QRgb color = 0xff000000;
    HAlign align = HAlign::Left;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct Page
{
    QList<Primitive> primitives;
};

} // namespace dw::report
