/*
 * Shared builders for report layouts. Fonts derive from one body font. Every item starts from
 * box(), which sets its kind and rectangle, and the typed builders fill in the rest. labelled,
 * captionBand and rowBand build groups of items, and the last two walk a column list left to right
 * so they share column positions with columnX. standardReport gives each report its margins and
 * page header and footer, and the dataset builders describe tables, linked detail tables and
 * pipelines.
 */
#include "LayoutKit.h"

namespace dw::layouts {

// The bold and caption fonts copy this one, so changing the family here changes all three.
FontSpec bodyFont(double size)
{
    FontSpec f;
    f.family = QStringLiteral("DejaVu Sans");
    f.pointSize = size;
    return f;
}

FontSpec boldFont(double size)
{
    FontSpec f = bodyFont(size);
    f.bold = true;
    return f;
}

FontSpec captionFont(double size)
{
    FontSpec f = bodyFont(size);
    f.italic = true;
    return f;
}

namespace {

Item box(ItemKind kind, Micrometres x, Micrometres y, Micrometres w, Micrometres h)
{
    Item i;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    return i;
}

// Any '(' or '+' makes a name count as an expression. "upper(left(trim(Title), 1))" and "'No. ' +
// RecID" are expressions, while "Title" is a plain field. A real field name holding either
// character would be taken as an expression.
bool isExpression(const QString& s)
{
    return s.contains(QLatin1Char('(')) || s.contains(QLatin1Char('+'));
}

} // namespace

Item text(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& text,
          const FontSpec& font, HAlign align)
{
    Item i = box(ItemKind::Text, x, y, w, h);
    i.text = text;
    i.font = font;
    i.align = align;
    return i;
}

Item field(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& name,
           ValueFormat format, const FontSpec& font, HAlign align)
{
    Item i = box(ItemKind::Field, x, y, w, h);
    if (isExpression(name))
        i.expression = name;
    else
        i.field = name;
    i.format = format;
    i.font = font;
    i.align = align;
    // The Number format also turns on digit grouping; calc does the same.
    if (format == ValueFormat::Number)
        i.grouping = true;
    return i;
}

// Stores the text as an expression whatever it contains, unlike field().
Item expression(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& text,
                const FontSpec& font, HAlign align)
{
    Item i = box(ItemKind::Field, x, y, w, h);
    i.expression = text;
    i.font = font;
    i.align = align;
    return i;
}

Item memo(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& name, bool rich,
          const FontSpec& font)
{
    // rich picks the RichText kind and otherwise the plain Memo kind; both wrap words.
    Item i = box(rich ? ItemKind::RichText : ItemKind::Memo, x, y, w, h);
    if (isExpression(name))
        i.expression = name;
    else
        i.field = name;
    i.font = font;
    i.wordWrap = true;
    return i;
}

Item picture(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& name, HAlign align)
{
    Item i = box(ItemKind::Picture, x, y, w, h);
    i.field = name;
    i.align = align;
    return i;
}

Item calc(Micrometres x, Micrometres y, Micrometres w, Micrometres h, CalcFunction function,
          const QString& name, CalcScope scope, ValueFormat format, const FontSpec& font, HAlign align)
{
    Item i = box(ItemKind::Calculated, x, y, w, h);
    i.function = function;
    i.field = name;
    i.scope = scope;
    i.format = format;
    i.font = font;
    i.align = align;
    if (format == ValueFormat::Number)
        i.grouping = true;
    return i;
}

// A zero-height box; the last argument is the stroke width, not the length.
Item hline(Micrometres x, Micrometres y, Micrometres w, Micrometres width)
{
    Item i = box(ItemKind::Line, x, y, w, 0);
    i.lineWidth = width;
    return i;
}

// Fill and outline share the colour and the line width is 0, so only a filled block shows.
Item shade(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QColor& color)
{
    Item i = box(ItemKind::Rectangle, x, y, w, h);
    i.background = color;
    i.color = color;
    i.lineWidth = 0;
    return i;
}

Item& inDataset(Item&& item, const QString& dataset)
{
    item.dataset = dataset;
    return item;
}

// Returns the same item so calls can be chained.
Item& when(Item& item, Visibility visibility, const QString& fieldName)
{
    item.visibility = visibility;
    item.visibilityField = fieldName;
    return item;
}

// The value starts where the caption ends, at x + labelWidth; both are 170 high.
void labelled(QList<Item>& items, Micrometres x, Micrometres y, Micrometres labelWidth,
              Micrometres valueWidth, const QString& caption, const QString& fieldName, ValueFormat format)
{
    items.append(text(x, y, labelWidth, mil(170), caption, captionFont()));
    items.append(field(x + labelWidth, y, valueWidth, mil(170), fieldName, format));
}

// Sums the widths of the columns before index and adds left. An index equal to the column count
// gives the right edge of the last column.
Micrometres columnX(const QList<Column>& columns, int index, Micrometres left)
{
    Micrometres x = left;
    for (int i = 0; i < index; ++i)
        x += columns[i].width;
    return x;
}

// Each caption is 60 narrower than its column. After the loop x is the right edge, so the rule
// under the captions spans x - left.
Band captionBand(const QList<Column>& columns, Micrometres left)
{
    Band band;
    band.height = mil(230);
    Micrometres x = left;
    for (const Column& c : columns) {
        band.items.append(text(x, mil(20), c.width - mil(60), mil(170), c.caption, boldFont(8.5), c.align));
        x += c.width;
    }
    band.items.append(hline(left, mil(205), x - left, 508));
    return band;
}

// Columns without a field take up space but get no item. Each field is 60 narrower and 20 shorter
// than its cell and starts 15 down.
Band rowBand(const QList<Column>& columns, Micrometres left, Micrometres height)
{
    Band band;
    band.height = height;
    Micrometres x = left;
    for (const Column& c : columns) {
        if (!c.field.isEmpty())
            band.items.append(field(x, mil(15), c.width - mil(60), height - mil(20), c.field, c.format,
                                    bodyFont(), c.align));
        x += c.width;
    }
    return band;
}

// Sets margins of 500 at the sides and 400 at top and bottom, then takes the printable width from
// the page. The title and subtitle stop 2200 short of the right edge, which leaves room for the
// print date. The footer's page item uses %1 and %2 for the page number and page count.
Report standardReport(const QString& name, const QString& title, const QString& subtitle)
{
    Report r;
    r.name = name;
    r.page.documentName = name;
    r.page.marginLeft = r.page.marginRight = mil(500);
    r.page.marginTop = mil(400);
    r.page.marginBottom = mil(400);
    const Micrometres width = printableWidth(r);

    Band head;
    head.height = mil(520);
    head.items.append(text(0, 0, width - mil(2200), mil(300), title, boldFont(15)));
    if (!subtitle.isEmpty())
        head.items.append(text(0, mil(290), width - mil(2200), mil(180), subtitle, captionFont(8.5)));
    Item printed =
        text(width - mil(2200), mil(60), mil(2200), mil(180), QString(), bodyFont(8), HAlign::Right);
    // The kind is changed after text() has built the item, so it keeps text()'s box, font and
    // alignment but prints the date after "Printed ".
    printed.kind = ItemKind::PrintDate;
    printed.text = QStringLiteral("Printed ");
    head.items.append(printed);
    head.items.append(hline(0, mil(480), width, 762));
    r.pageHeader = head;

    Band foot;
    foot.height = mil(300);
    foot.items.append(hline(0, mil(60), width, 254));
    foot.items.append(
        text(0, mil(110), mil(3000), mil(170), QStringLiteral("Dwellkeeper"), captionFont(7.5)));
    Item pages =
        text(width - mil(3000), mil(110), mil(3000), mil(170), QString(), bodyFont(8), HAlign::Right);
    pages.kind = ItemKind::PageNofM;
    pages.text = QStringLiteral("Page %1 of %2");
    foot.items.append(pages);
    r.pageFooter = foot;
    return r;
}

Micrometres printableWidth(const Report& report)
{
    return report.page.printableWidth();
}

DatasetSpec tableDataset(const QString& name, const QString& table, std::initializer_list<SortTerm> order,
                         const QString& filter)
{
    DatasetSpec d;
    d.name = name;
    d.table = table;
    d.order = order;
    d.filter = filter;
    return d;
}

DatasetSpec detailDataset(const QString& name, const QString& table, const QString& master,
                          std::initializer_list<FieldLink> links, std::initializer_list<SortTerm> order)
{
    // A detail dataset is a table dataset plus its master and the fields that link the two.
    DatasetSpec d = tableDataset(name, table, order);
    d.master = master;
    d.links = links;
    return d;
}

// The dataset takes the pipeline's own name; calls that need another name change it afterwards.
DatasetSpec pipelineDataset(const QString& pipeline, const QString& master)
{
    DatasetSpec d;
    d.name = pipeline;
    d.pipeline = pipeline;
    d.master = master;
    return d;
}

} // namespace dw::layouts
