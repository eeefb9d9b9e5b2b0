/*
 * Encodes each laid-out page into a byte stream of zigzag variable-length integers and
 * length-prefixed UTF-8, compresses it, and keeps only the compressed bytes. One page is decoded
 * back on request. Text styles and pictures are kept once each in side tables, and primitives
 * refer to them by index. addPage and page must write and read the same fields in the same order
 * for each primitive kind.
 */
#include "report/layout/Document.h"

namespace dw::report {

namespace {

// Pages are written as variable-length integers and UTF-8 text; a page of a few hundred text lines
// takes a few kilobytes before compression.
void putNumber(QByteArray& out, qint64 value)
{
    // Zigzag mapping: 1 becomes 2 and -1 becomes 1, so -64 fits in one byte (127) while 64 needs
    // two (128).
    quint64 v =
        static_cast<quint64>((value << 1) ^ (value >> 63)); // small magnitudes of either sign stay short
    // Seven bits go in each byte, lowest first, with the high bit set on every byte but the last;
    // 600 is written as 0xD8 0x04.
    while (v >= 0x80) {
        out.append(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.append(static_cast<char>(v));
}

class Input
{
public:
    explicit Input(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    qint64 number()
    {
        quint64 v = 0;
        int shift = 0;
        while (p_ < end_) {
            const auto byte = static_cast<unsigned char>(*p_++);
            v |= static_cast<quint64>(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
            shift += 7;
        }
        // Undoes the zigzag: the low bit decides whether the remaining bits are flipped, so 1
        // decodes to -1 and 2 to 1.
        return static_cast<qint64>((v >> 1) ^ (~(v & 1) + 1));
    }
    QString text()
    {
        // Text is a byte count followed by that many UTF-8 bytes, as addPage writes it.
        const auto size = static_cast<qsizetype>(number());
        const QString s = QString::fromUtf8(p_, size);
        p_ += size;
        return s;
    }
    bool atEnd() const { return p_ >= end_; }

private:
    const char* p_;
    const char* end_;
};

} // namespace

void Document::addPage(const Page& page)
{
    QByteArray out;
    out.reserve(page.primitives.size() * 24);
    putNumber(out, page.primitives.size());
    for (const auto& p : page.primitives) {
        // The kind shares its head number with the pattern flag in bit 3, and page() takes the
        // kind from the low three bits, so kinds must stay below 8.
        putNumber(out, static_cast<int>(p.kind) | (p.pattern ? 8 : 0));
        putNumber(out, p.x);
        putNumber(out, p.y);
        putNumber(out, p.w);
        putNumber(out, p.h);
        switch (p.kind) {
        case PrimitiveKind::Text: {
            putNumber(out, p.style);
            const QByteArray utf8 = p.text.toUtf8();
            putNumber(out, utf8.size());
            out.append(utf8);
            break;
        }
        case PrimitiveKind::Line:
            putNumber(out, p.penWidth);
            putNumber(out, p.pen);
            break;
        case PrimitiveKind::Rect:
            putNumber(out, p.penWidth);
            putNumber(out, p.pen);
            putNumber(out, p.fill);
            break;
        case PrimitiveKind::Image:
            putNumber(out, p.image);
            break;
        }
    }
    // Level 1 is qCompress's fastest setting; squeeze releases spare capacity before the size is
    // counted in storedBytes_.
    QByteArray stored = qCompress(out, 1);
    stored.squeeze();
    storedBytes_ += stored.size();
    pages_.push_back(std::move(stored));
}

Page Document::page(int index) const
{
    Page page;
    const QByteArray bytes = qUncompress(pages_.at(static_cast<std::size_t>(index)));
    Input in(bytes);
    const auto count = in.number();
    page.primitives.reserve(count);
    // Decoding stops early if the bytes run out before the stated count.
    for (qint64 i = 0; i < count && !in.atEnd(); ++i) {
        Primitive p;
        const auto head = in.number();
        p.kind = static_cast<PrimitiveKind>(head & 7);
        p.pattern = (head & 8) != 0;
        p.x = static_cast<int>(in.number());
        p.y = static_cast<int>(in.number());
        p.w = static_cast<int>(in.number());
        p.h = static_cast<int>(in.number());
        switch (p.kind) {
        case PrimitiveKind::Text:
            p.style = static_cast<int>(in.number());
            p.text = in.text();
            break;
        case PrimitiveKind::Line:
            p.penWidth = static_cast<int>(in.number());
            p.pen = static_cast<QRgb>(in.number());
            break;
        case PrimitiveKind::Rect:
            p.penWidth = static_cast<int>(in.number());
            p.pen = static_cast<QRgb>(in.number());
            p.fill = static_cast<QRgb>(in.number());
            break;
        case PrimitiveKind::Image:
            p.image = static_cast<int>(in.number());
            break;
        }
        page.primitives.append(std::move(p));
    }
    return page;
}

int Document::addStyle(const TextStyle& style)
{
    const QString key = QStringLiteral("%1|%2|%3%4%5|%6|%7")
                            .arg(style.font.family)
                            .arg(style.font.pointSize)
                            .arg(style.font.bold)
                            .arg(style.font.italic)
                            .arg(style.font.underline)
                            .arg(style.color)
                            .arg(static_cast<int>(style.align));
    // Equal styles build the same key and get the same index, so all items sharing a font, colour
    // and alignment refer to one stored style.
    const auto found = styleIndex_.constFind(key);
    if (found != styleIndex_.constEnd())
        return *found;
    const int index = static_cast<int>(styles_.size());
    styles_.push_back(style);
    styleIndex_.insert(key, index);
    return index;
}

int Document::addImage(const QByteArray& encoded)
{
    // A picture kept in the layout is the same bytes on every page: store it once.
    const void* key = encoded.constData();
    const auto found = imageIndex_.constFind(key);
    // Lookup is by buffer address: a QByteArray that shares data with one already stored is found
    // here, and the stored copy still holding that address confirms the match. Equal bytes in a
    // separate buffer are stored again.
    if (found != imageIndex_.constEnd() && images_.at(static_cast<std::size_t>(*found)).constData() == key)
        return *found;
    const int index = static_cast<int>(images_.size());
    images_.push_back(encoded);
    imageIndex_.insert(key, index);
    storedBytes_ += encoded.size();
    return index;
}

} // namespace dw::report
