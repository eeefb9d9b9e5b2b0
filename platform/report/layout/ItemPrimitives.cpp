/*
 * Turns an item's content into positioned primitives. Plain text becomes fitted or wrapped line
 * runs, HTML text becomes one run per formatted fragment on each laid-out line, and pictures are
 * scaled into the item's box. Text sizes come from the shared TextMeasure. Styles and pictures are
 * registered in the Document, and primitives carry the indices it returns. Large pictures from the
 * data are re-encoded near print resolution before they are stored.
 */
#include "report/layout/ItemPrimitives.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>

namespace dw::report {

namespace {

// Only a non-empty family and a positive size in the fragment's font replace the item's; bold,
// italic and underline always come from the fragment.
FontSpec specOf(const QFont& f, const FontSpec& fallback)
{
    FontSpec s = fallback;
    if (!f.family().isEmpty())
        s.family = f.family();
    if (f.pointSizeF() > 0)
        s.pointSize = f.pointSizeF();
    s.bold = f.bold();
    s.italic = f.italic();
    s.underline = f.underline();
    return s;
}

} // namespace

Primitive textRun(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& text, int style)
{
    Primitive t;
    t.kind = PrimitiveKind::Text;
    t.x = x;
    t.y = y;
    t.w = w;
    t.h = h;
    t.style = style;
    t.text = text;
    return t;
}

ItemPrimitives::ItemPrimitives(TextMeasure& measure, Document& document) : measure_(measure), doc_(document)
{
}

bool ItemPrimitives::isRichText(const QString& s)
{
    const QStringView head = QStringView(s).trimmed().left(64);
    return head.startsWith(QLatin1String("<!DOCTYPE HTML"), Qt::CaseInsensitive) ||
           head.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

Micrometres ItemPrimitives::lines(QList<Primitive>& out, const Item& item, int style, const QString& text,
                                  bool grow)
{
    const Micrometres lh = measure_.lineHeight(item.font);
    // When the item neither wraps nor grows, only the first line is kept, with carriage returns
    // removed and tabs turned into four spaces. It becomes one run over the item's full box, at
    // least 1 high.
    if (!grow && !item.wordWrap) {
        QString line = text;
        const qsizetype nl = line.indexOf(QLatin1Char('\n'));
        if (nl >= 0)
            line.truncate(nl);
        line.remove(QLatin1Char('\r')).replace(QLatin1Char('\t'), QLatin1String("    "));
        out.append(textRun(item.x, item.y, item.width, qMax(item.height, 1),
                           measure_.fit(item.font, line, item.width), style));
        return item.height;
    }
    QStringList lines = measure_.wrap(item.font, text, item.width);
    // Trailing blank lines take no space.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!grow) {
        const int room = qMax(1, item.height / qMax(lh, 1));
        if (lines.size() > room)
            lines = lines.mid(0, room);
    }
    // A blank line inside the text produces no run but still takes its line's height.
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            out.append(textRun(item.x, item.y + i * lh, item.width, lh, lines[i], style));
    return static_cast<Micrometres>(lines.size()) * lh;
}

Micrometres ItemPrimitives::richText(QList<Primitive>& out, const Item& item, const QString& html)
{
    QTextDocument text;
    // Laid out on the measure's device with no margin, so positions agree with the plain text
    // measurements.
    text.documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(measure_.device()));
    text.setDocumentMargin(0);
    text.setDefaultFont(TextMeasure::font(item.font));
    text.setHtml(html);
    text.setTextWidth(TextMeasure::toPixels(item.width));
    auto* layout = text.documentLayout();
    // Each block's lines are crossed with its format fragments and every overlap becomes one run,
    // so a line with a bold word between plain words yields three runs.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* tl = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        const QString blockText = block.text();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const int start = line.textStart();
            const int end = start + line.textLength();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int fs = frag.position() - block.position();
                const int s = qMax(fs, start);
                const int e = qMin(fs + frag.length(), end);
                if (s >= e)
                    continue;
                QString run = blockText.mid(s, e - s);
                // Object placeholders and line separators are removed; runs left with only
                // whitespace are skipped.
                run.remove(QChar::ObjectReplacementCharacter).remove(QChar::LineSeparator);
                if (run.trimmed().isEmpty())
                    continue;
                const QTextCharFormat format = frag.charFormat();
                // A fragment with no brush of its own uses the item's colour.
                const QColor color =
                    format.foreground().style() == Qt::NoBrush ? item.color : format.foreground().color();
                const int style =
                    doc_.addStyle(TextStyle{specOf(format.font(), item.font), color.rgba(), HAlign::Left});
                const double x0 = line.cursorToX(s);
                const double x1 = line.cursorToX(e);
                // Positions come from the line's cursor x coordinates, converted from pixels; the
                // width gets 1 extra micrometre.
                out.append(textRun(item.x + TextMeasure::fromPixels(origin.x() + x0),
                                   item.y + TextMeasure::fromPixels(origin.y() + line.y()),
                                   TextMeasure::fromPixels(x1 - x0) + 1,
                                   TextMeasure::fromPixels(line.height()), run, style));
            }
        }
    }
    return TextMeasure::fromPixels(layout->documentSize().height());
}

void ItemPrimitives::picture(QList<Primitive>& out, const Item& item, const QByteArray& bytes, int stored)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the size is read from the header here. A picture whose size cannot be read, or a box
    // with no area, adds nothing.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || item.width <= 0 || item.height <= 0)
        return;
    // Scaled to fit the box, keeping the picture's aspect.
    const double scale = qMin(static_cast<double>(item.width) / size.width(),
                              static_cast<double>(item.height) / size.height());
    const auto w = static_cast<Micrometres>(size.width() * scale);
    const auto h = static_cast<Micrometres>(size.height() * scale);
    Primitive img;
    img.kind = PrimitiveKind::Image;
    img.x = item.x + (item.align == HAlign::Left     ? 0
                      : item.align == HAlign::Center ? (item.width - w) / 2
                                                     : item.width - w);
    img.y = item.y;
    img.w = w;
    img.h = h;
    // The layout's own picture is already stored; a picture from the data is stored on each call,
    // reduced for printing.
    img.image = stored >= 0 ? stored : doc_.addImage(printable(bytes, reader, QSize(w, h)));
    out.append(img);
}

// A picture from the data is kept no larger than printing needs: 300 dots an inch at its printed
// size. A report over thousands of photographs then holds a few kilobytes for each, not the
// photographs themselves.
QByteArray ItemPrimitives::printable(const QByteArray& bytes, QImageReader& reader, QSize printed)
{
    constexpr int Dpi = 300;
    const QSize source = reader.size();
    const QSize wanted(qMax(1, printed.width() * Dpi / MicrometresPerInch),
                       qMax(1, printed.height() * Dpi / MicrometresPerInch));
    // Pictures under 64 KiB, or at most a quarter wider than needed, are kept as they are: with
    // 600 pixels wanted, a source 740 wide stays.
    if (bytes.size() < 64 * 1024 || source.width() <= wanted.width() * 5 / 4)
        return bytes;
    reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return bytes;
    QByteArray smaller;
    QBuffer out(&smaller);
    out.open(QIODevice::WriteOnly);
    const bool opaque = !image.hasAlphaChannel();
    // Opaque pictures are saved as JPEG at quality 90 and others as PNG; the original bytes are
    // kept if saving fails or the result is not smaller.
    if (!image.save(&out, opaque ? "JPEG" : "PNG", opaque ? 90 : -1) || smaller.size() >= bytes.size())
        return bytes;
    return smaller;
}

} // namespace dw::report
