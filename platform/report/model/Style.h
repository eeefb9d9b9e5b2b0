/*
 * Plain value types for how a report item looks, a text font and a box border, each comparable
 * member by member through defaulted equality.
 */
#pragma once

#include "report/model/Units.h"

#include <QColor>
#include <QString>

namespace dw::report {

struct FontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class HAlign { Left, Center, Right };

// The sides of an item's box that carry a line.
struct Border
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    Micrometres width = 254; // 0.01 inch
    QColor color = Qt::black;

    // True when at least one side is drawn; a width or colour alone never makes a border visible.
    bool any() const { return left || top || right || bottom; }
    friend bool operator==(const Border&, const Border&) = default;
};

} // namespace dw::report
