#include "PageScanner.h"

#include <QDate>
#include <QFile>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace dw::scan {

namespace {

// The storage's file format: a 100-byte file header on the first page, then b-tree pages whose
// header starts with the page's kind.
constexpr qint64 FileHeaderSize = 100;
constexpr char Magic[] = "SQLite format 3";
constexpr std::uint8_t TableLeaf = 13;
constexpr std::uint8_t TableInterior = 5;
constexpr std::uint8_t IndexLeaf = 10;
constexpr std::uint8_t IndexInterior = 2;
constexpr int SmallestPage = 512;
constexpr int LargestPage = 65536;

using Bytes = const std::uint8_t*;

std::uint32_t bigEndian(Bytes p, int size)
{
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A variable-length integer of the format; its length in bytes, 0 when it runs past `end`.
int readVarint(Bytes p, Bytes end, std::uint64_t& out)
{
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            out = (out << 8) | p[i];
            return 9;
        }
        out = (out << 7) | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0)
            return i + 1;
    }
    return 0;
}

struct Layout
{
    int pageSize = 0;
    int usable = 0; // the page size less the bytes reserved at the end of each page
    qint64 pageCount = 0;
    std::unordered_set<qint64> freePages;
};

// Whether the bytes at `page` are laid out as a b-tree page of this size: a known kind, and a cell
// pointer array and content area that fit the page.
bool looksLikeBtreePage(Bytes page, int usable, int headerOffset)
{
    Bytes h = page + headerOffset;
    const std::uint8_t kind = h[0];
    if (kind != TableLeaf && kind != TableInterior && kind != IndexLeaf && kind != IndexInterior)
        return false;
    const int headerSize = (kind == TableLeaf || kind == IndexLeaf) ? 8 : 12;
    const int cells = int(bigEndian(h + 3, 2));
    const int pointers = headerOffset + headerSize + 2 * cells;
    int contentStart = int(bigEndian(h + 5, 2));
    if (contentStart == 0)
        contentStart = 65536;
    if (cells == 0 || pointers > usable || contentStart < pointers || contentStart > usable)
        return false;
    for (int i = 0; i < cells; ++i) {
        const int cell = int(bigEndian(h + headerSize + 2 * i, 2));
        if (cell < contentStart || cell >= usable)
            return false;
    }
    return true;
}

// Whether the cells of the b-tree page at `page` reach into the second half of a page of this size:
// cells are laid out from the end of the page, so a page read with twice its true size has all its
// cells in the first half.
bool fillsFromTheEnd(Bytes page, int usable)
{
    const int headerSize = (page[0] == TableLeaf || page[0] == IndexLeaf) ? 8 : 12;
    const int cells = int(bigEndian(page + 3, 2));
    int highest = 0;
    for (int i = 0; i < cells; ++i)
        highest = qMax(highest, int(bigEndian(page + headerSize + 2 * i, 2)));
    return highest >= usable / 2;
}

// The page size of a file whose header is lost: the one under which most of the file reads as
// b-tree pages whose cells fill them from the end. Of the sizes that find nearly as much as the best,
// the smallest is taken.
int guessPageSize(Bytes data, qint64 size)
{
    QList<QPair<int, qint64>> scores;
    qint64 best = 0;
    for (int pageSize = SmallestPage; pageSize <= LargestPage; pageSize *= 2) {
        qint64 found = 0;
        for (qint64 at = pageSize; at + pageSize <= size; at += pageSize)
            found += looksLikeBtreePage(data + at, pageSize, 0) && fillsFromTheEnd(data + at, pageSize);
        const qint64 score = found * pageSize;
        scores.append({pageSize, score});
        best = qMax(best, score);
    }
    if (best == 0)
        return 0;
    for (const auto& [pageSize, score] : scores)
        if (score * 10 >= best * 9)
            return pageSize;
    return 0;
}

std::optional<Layout> layoutOf(Bytes data, qint64 size)
{
    Layout layout;
    const bool headerSound = size >= FileHeaderSize && std::memcmp(data, Magic, sizeof Magic) == 0 &&
                             data[18] >= 1 && data[19] >= 1;
    if (headerSound) {
        const int stored = int(bigEndian(data + 16, 2));
        const int pageSize = stored == 1 ? 65536 : stored;
        if (pageSize >= SmallestPage && pageSize <= LargestPage && std::has_single_bit(unsigned(pageSize)) &&
            data[20] < pageSize - 480) {
            layout.pageSize = pageSize;
            layout.usable = pageSize - data[20];
        }
    }
    const bool sizeFromHeader = layout.pageSize != 0;
    if (!sizeFromHeader) {
        layout.pageSize = guessPageSize(data, size);
        layout.usable = layout.pageSize;
        if (layout.pageSize == 0)
            return std::nullopt;
    }
    // A page cut short by a truncation has lost its cells, which lie at its end.
    layout.pageCount = size / layout.pageSize;

    // Pages on the free list may still hold the cells of deleted rows; they must not come back.
    if (sizeFromHeader) {
        qint64 trunk = bigEndian(data + 32, 4);
        for (qint64 guard = 0; trunk > 1 && trunk <= layout.pageCount && guard < layout.pageCount; ++guard) {
            Bytes page = data + (trunk - 1) * layout.pageSize;
            layout.freePages.insert(trunk);
            const qint64 leaves = bigEndian(page + 4, 4);
            for (qint64 i = 0; i < leaves && 8 + 4 * i + 4 <= layout.usable; ++i)
                layout.freePages.insert(bigEndian(page + 8 + 4 * i, 4));
            trunk = bigEndian(page, 4);
        }
    }
    return layout;
}

// A record's payload: the bytes on the leaf page and those of its overflow chain. Empty when the
// chain runs outside the file or loops.
std::optional<QByteArray> payloadOf(Bytes data, const Layout& layout, Bytes local, qint64 payloadSize,
                                    qint64 localSize, Bytes pageEnd)
{
    if (local + localSize > pageEnd)
        return std::nullopt;
    QByteArray payload(reinterpret_cast<const char*>(local), qsizetype(localSize));
    if (localSize == payloadSize)
        return payload;
    if (local + localSize + 4 > pageEnd)
        return std::nullopt;
    qint64 next = bigEndian(local + localSize, 4);
    const int perPage = layout.usable - 4;
    for (qint64 hops = 0; payload.size() < payloadSize; ++hops) {
        if (next < 2 || next > layout.pageCount || hops > layout.pageCount)
            return std::nullopt;
        Bytes page = data + (next - 1) * layout.pageSize;
        const qint64 take = qMin<qint64>(perPage, payloadSize - payload.size());
        payload.append(reinterpret_cast<const char*>(page + 4), qsizetype(take));
        next = bigEndian(page, 4);
    }
    return payload;
}

bool isValidUtf8(const char* text, qint64 size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (qint64 i = 0; i < size;) {
        const unsigned char c = s[i];
        int follow = 0;
        if (c >= 0x80) {
            if (c >= 0xc2 && c <= 0xdf)
                follow = 1;
            else if (c >= 0xe0 && c <= 0xef)
                follow = 2;
            else if (c >= 0xf0 && c <= 0xf4)
                follow = 3;
            else
                return false;
        }
        if (i + follow >= size && follow > 0)
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

// One column of a record: its serial type and its bytes.
struct Column
{
    std::uint64_t serial = 0;
    const char* bytes = nullptr;
    qint64 size = 0;

    bool isNull() const { return serial == 0; }
    bool isInteger() const { return (serial >= 1 && serial <= 6) || serial == 8 || serial == 9; }
    bool isReal() const { return serial == 7; }
    bool isText() const { return serial >= 13 && serial % 2 == 1; }
    bool isBlob() const { return serial >= 12 && serial % 2 == 0; }

    qint64 integer() const
    {
        if (serial == 8 || serial == 9)
            return qint64(serial - 8);
        std::uint64_t v = 0;
        for (qint64 i = 0; i < size; ++i)
            v = (v << 8) | std::uint8_t(bytes[i]);
        const int bits = int(size) * 8;
        if (bits < 64 && (v >> (bits - 1)) != 0)
            v |= ~std::uint64_t(0) << bits; // sign extension
        return qint64(v);
    }
    double real() const
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | std::uint8_t(bytes[i]);
        return std::bit_cast<double>(v);
    }
    QString text() const { return QString::fromUtf8(bytes, qsizetype(size)); }
};

qint64 contentSize(std::uint64_t serial)
{
    static constexpr qint64 sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (serial < 10)
        return sizes[serial];
    return qint64((serial - 12) / 2);
}

// The value of a column for a field of this type; nothing when the column cannot hold such a value,
// which means the cell is not a row of the table.
std::optional<QVariant> valueFor(const Column& c, FieldType type)
{
    if (c.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        if (c.isText() && isValidUtf8(c.bytes, c.size))
            return QVariant(c.text());
        return std::nullopt;
    case FieldType::Date: {
        if (!c.isText())
            return std::nullopt;
        const QDate date = QDate::fromString(c.text(), Qt::ISODate);
        return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
    }
    case FieldType::Number:
    case FieldType::Money:
        if (c.isInteger())
            return QVariant(double(c.integer()));
        if (c.isReal() && std::isfinite(c.real()))
            return QVariant(c.real());
        return std::nullopt;
    case FieldType::Short:
        if (c.isInteger() && c.integer() >= -32768 && c.integer() <= 32767)
            return QVariant(int(c.integer()));
        return std::nullopt;
    case FieldType::Logical:
        if (c.isInteger() && (c.integer() == 0 || c.integer() == 1))
            return QVariant(c.integer() != 0);
        return std::nullopt;
    case FieldType::Blob:
        if (c.isBlob() || c.isText())
            return QVariant(QByteArray(c.bytes, qsizetype(c.size)));
        return std::nullopt;
    }
    return std::nullopt;
}

// The record's columns when the payload is a well-formed record of exactly `columnCount` columns.
std::optional<QList<Column>> columnsOf(const QByteArray& payload, int columnCount)
{
    Bytes start = reinterpret_cast<Bytes>(payload.constData());
    Bytes end = start + payload.size();
    std::uint64_t headerSize = 0;
    int used = readVarint(start, end, headerSize);
    if (used == 0 || headerSize < std::uint64_t(used) || headerSize > std::uint64_t(payload.size()))
        return std::nullopt;
    QList<Column> columns;
    Bytes typeAt = start + used;
    Bytes headerEnd = start + headerSize;
    qint64 body = 0;
    while (typeAt < headerEnd) {
        Column c;
        used = readVarint(typeAt, headerEnd, c.serial);
        if (used == 0 || c.serial == 10 || c.serial == 11 || columns.size() == columnCount)
            return std::nullopt;
        c.size = contentSize(c.serial);
        body += c.size;
        columns << c;
        typeAt += used;
    }
    // The sizes the header names add up to the payload exactly, or this is no record.
    if (columns.size() != columnCount || qint64(headerSize) + body != payload.size())
        return std::nullopt;
    const char* value = payload.constData() + headerSize;
    for (Column& c : columns) {
        c.bytes = value;
        value += c.size;
    }
    return columns;
}

// The one row the file keeps beside the rows, the stored definition, has the same shape as a row
// of a table with two text fields.
bool isStoredDefinition(const QList<Column>& columns)
{
    return columns.size() == 2 && columns[0].isText() && columns[0].text() == QLatin1String("definition") &&
           columns[1].isText() && columns[1].size > 0 && columns[1].bytes[0] == '{';
}

} // namespace

PageScanner::PageScanner(const QString& path, const QList<FieldDef>& fields, const QStringList& columns)
    : path_(path), fields_(fields)
{
    if (columns.isEmpty()) {
        for (int i = 0; i < fields_.size(); ++i)
            fieldOfColumn_ << i;
        return;
    }
    for (const QString& column : columns) {
        int field = -1;
        for (int i = 0; i < fields_.size() && field < 0; ++i)
            if (fields_[i].name.compare(column, Qt::CaseInsensitive) == 0)
                field = i;
        fieldOfColumn_ << field;
    }
}

bool PageScanner::scan(const std::function<bool(qint64, const QVariantList&)>& row) const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || file.size() < SmallestPage)
        return false;
    Bytes data = file.map(0, file.size());
    QByteArray copy; // where the file cannot be mapped
    if (!data) {
        copy = file.readAll();
        data = reinterpret_cast<Bytes>(copy.constData());
    }
    const std::optional<Layout> layout = layoutOf(data, file.size());
    if (!layout)
        return false;

    const int usable = layout->usable;
    const qint64 maxLocal = usable - 35;
    const qint64 minLocal = (qint64(usable) - 12) * 32 / 255 - 23;
    const int columnCount = int(fieldOfColumn_.size());
    // The first page holds the file header and the catalogue of the file's tables, never rows.
    for (qint64 number = 2; number <= layout->pageCount; ++number) {
        if (layout->freePages.count(number))
            continue;
        Bytes page = data + (number - 1) * layout->pageSize;
        if (page[0] != TableLeaf || !looksLikeBtreePage(page, usable, 0))
            continue;
        Bytes pageEnd = page + usable;
        const int cells = int(bigEndian(page + 3, 2));
        for (int i = 0; i < cells; ++i) {
            Bytes cell = page + bigEndian(page + 8 + 2 * i, 2);
            std::uint64_t payloadSize = 0;
            std::uint64_t rowId = 0;
            const int sizeBytes = readVarint(cell, pageEnd, payloadSize);
            const int idBytes = sizeBytes ? readVarint(cell + sizeBytes, pageEnd, rowId) : 0;
            if (idBytes == 0 || payloadSize > std::uint64_t(layout->pageCount) * layout->pageSize)
                continue;
            const qint64 p = qint64(payloadSize);
            qint64 local = p;
            if (p > maxLocal) {
                const qint64 k = minLocal + (p - minLocal) % (usable - 4);
                local = k <= maxLocal ? k : minLocal;
            }
            const std::optional<QByteArray> payload =
                payloadOf(data, *layout, cell + sizeBytes + idBytes, p, local, pageEnd);
            if (!payload)
                continue;
            const std::optional<QList<Column>> columns = columnsOf(*payload, columnCount);
            if (!columns || isStoredDefinition(*columns))
                continue;
            QVariantList values(fields_.size());
            bool fits = true;
            for (int c = 0; c < columnCount && fits; ++c) {
                const int field = fieldOfColumn_[c];
                if (field < 0)
                    continue;
                const std::optional<QVariant> v = valueFor((*columns)[c], fields_[field].type);
                fits = v.has_value();
                if (fits)
                    values[field] = *v;
            }
            if (fits && !row(qint64(rowId), values))
                return true;
        }
    }
    return true;
}

} // namespace dw::scan
