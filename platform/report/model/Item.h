#pragma once

#include "report/model/Style.h"

#include <QByteArray>
#include <QColor>
#include <QString>

namespace dw::report {

enum class ItemKind {
    Text,     // static text
    Field,    // a field's value (or an expression's), formatted
    Memo,     // plain text of a field that wraps, grows the band and continues on the next page
    RichText, // formatted text of a field, likewise
    Picture,  // an image from a blob field, or kept in the layout
    Line,     // from the box's top left to its bottom right
    Rectangle,
    PageNumber,
    PageCount,
    PageNofM, // "Page N of M"
    PrintDate,
    PrintTime,
    PrintDateTime,
    Calculated, // sum, count, average, minimum or maximum of a field
};

enum class ValueFormat { Auto, Text, Number, Money, Date, Time, DateTime, YesNo, CheckMark };

enum class CalcFunction { Sum, Count, Average, Minimum, Maximum };
enum class CalcScope { Group, Page, Report };

enum class Visibility { Always, WhenEmpty, WhenNotEmpty };

// One thing printed in a band. Positions are relative to the band's top left.
struct Item
{
    ItemKind kind = ItemKind::Text;
    QString name;
    Micrometres x = 0;
    Micrometres y = 0;
    Micrometres width = 0;
    Micrometres height = 0;

    QString text;       // static text; for "Page N of M" the pattern with %1 and %2
    QString dataset;    // empty: the band's dataset
    QString field;      // the field shown, pictured or calculated
    QString expression; // instead of a field: an expression over the fields (see Expression)

    ValueFormat format = ValueFormat::Auto;
    int decimals = 2;
    bool grouping = false; // thousands separators for numbers (money always has them)

    FontSpec font;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    HAlign align = HAlign::Left;
    bool wordWrap = false;
    bool canGrow = false; // memo and rich text grow by default
    Border border;
    Micrometres lineWidth = 254;

    QByteArray image; // a picture kept in the layout (PNG, JPEG, BMP or GIF bytes)

    CalcFunction function = CalcFunction::Sum;
    CalcScope scope = CalcScope::Report;
    QString group; // for the group scope: the group's name; empty: the innermost group around the band

    Visibility visibility = Visibility::Always;
    QString visibilityField; // empty: the item's own field

    bool grows() const { return kind == ItemKind::Memo || kind == ItemKind::RichText || canGrow; }

    friend bool operator==(const Item&, const Item&) = default;
};

} // namespace dw::report
