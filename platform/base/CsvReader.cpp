/*
 * Reads comma-separated records from a device in 64 KiB chunks, byte by byte through peekByte and
 * nextByte, and skips a UTF-8 byte order mark at the very start. readRecord builds each field as
 * raw bytes and checks that it is valid UTF-8 only when the field ends. It also enforces limits on
 * field size, record size and field count. Every problem throws dw::Error naming the line it
 * belongs to, and line_ counts LF, CRLF and a lone CR each as one line end.
 */
#include "CsvReader.h"

#include "Error.h"

#include <QIODevice>

namespace dw {

namespace {
constexpr qint64 ChunkBytes = 64 * 1024;

// Whole mebibytes are written as "N MB", anything else as bytes: 1048576 gives "1 MB", and 1000
// gives "1000 bytes".
QString megabytes(qsizetype bytes)
{
    return bytes % (1024 * 1024) == 0 ? QStringLiteral("%1 MB").arg(bytes / (1024 * 1024))
                                      : QStringLiteral("%1 bytes").arg(bytes);
}
} // namespace

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // least is the smallest value a sequence of that length may carry, which rejects overlong
        // forms: C0 80 decodes to 0, below 0x80, and fails.
        int more = 0;
        char32_t value = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1, value = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, value = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, value = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The lead byte and all its continuation bytes must lie before end.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        // Surrogates and values beyond U+10FFFF are not valid in UTF-8.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

CsvReader::CsvReader(QIODevice& device) : device_(device) {}

void CsvReader::fill()
{
    // Once the end or a read error is reached, the device is not read again.
    if (atEnd_)
        return;
    chunk_.resize(ChunkBytes);
    const qint64 got = device_.read(chunk_.data(), ChunkBytes);
    pos_ = 0;
    if (got <= 0) {
        chunk_.clear();
        atEnd_ = true;
        if (got < 0)
            fail(line_, QStringLiteral("the file cannot be read: %1").arg(device_.errorString()));
        return;
    }
    chunk_.resize(got);
    // The byte order mark is looked for only in the first chunk read.
    if (!started_) {
        started_ = true;
        if (chunk_.startsWith("\xEF\xBB\xBF"))
            pos_ = 3;
    }
}

int CsvReader::peekByte()
{
    if (pos_ >= chunk_.size())
        fill();
    return pos_ < chunk_.size() ? static_cast<unsigned char>(chunk_[pos_]) : -1;
}

int CsvReader::nextByte()
{
    const int c = peekByte();
    if (c >= 0) {
        ++pos_;
        ++consumed_;
    }
    return c;
}

void CsvReader::fail(qint64 line, const QString& what) const
{
    throw Error(QStringLiteral("Line %1: %2").arg(line).arg(what));
}

void CsvReader::endField(QStringList& fields)
{
    // Validation waits for the whole field, so a multibyte character split across two chunks is
    // already complete here.
    if (!isValidUtf8(field_))
        fail(line_, QStringLiteral("the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and "
                                   "try again."));
    // Checked before appending, so a record may have exactly maxFields_ fields.
    if (fields.size() >= maxFields_)
        fail(recordLine_, QStringLiteral("the record has more than %1 fields").arg(maxFields_));
    fields.append(QString::fromUtf8(field_));
    field_.clear();
}

bool CsvReader::readRecord(QStringList& fields)
{
    fields.clear();
    field_.clear();
    // Empty lines between records are no records.
    for (;;) {
        // Blank lines are skipped and counted. End of input here means there are no more records.
        const int c = peekByte();
        if (c < 0)
            return false;
        if (c != '\r' && c != '\n')
            break;
        nextByte();
        // CRLF counts as one line end, and so does a lone CR.
        if (c == '\r' && peekByte() == '\n')
            nextByte();
        ++line_;
    }
    recordLine_ = line_;
    qsizetype recordBytes = 0;
    // Limits apply to field content only; commas, line ends and enclosing quotes are not counted
    // in recordBytes.
    auto grow = [this, &recordBytes](char c) {
        if (field_.size() >= maxFieldBytes_)
            fail(line_, QStringLiteral("a field is longer than %1").arg(megabytes(maxFieldBytes_)));
        if (++recordBytes > maxRecordBytes_)
            fail(recordLine_, QStringLiteral("the record is longer than %1").arg(megabytes(maxRecordBytes_)));
        field_.append(c);
    };
    for (;;) {
        // At the start of a field.
        int c = nextByte();
        if (c == '"') {
            const qint64 opened = line_;
            for (;;) {
                c = nextByte();
                if (c < 0)
                    fail(opened, QStringLiteral("a quoted field that begins on this line is not closed"));
                if (c == '"') {
                    // A doubled quote inside a quoted field stands for one quote.
                    if (peekByte() == '"') {
                        nextByte();
                        grow('"');
                        continue;
                    }
                    break;
                }
                // A line break inside quotes belongs to the field. CR followed by LF counts once,
                // at the LF.
                if (c == '\n' || (c == '\r' && peekByte() != '\n'))
                    ++line_;
                grow(char(c));
            }
            c = nextByte();
            // After the closing quote only a comma, a line end or end of input may follow.
            if (c != ',' && c != '\r' && c != '\n' && c >= 0)
                fail(line_, QStringLiteral("text follows the closing quotation mark of a field"));
        } else {
            while (c >= 0 && c != ',' && c != '\r' && c != '\n') {
                if (c == '"')
                    fail(line_,
                         QStringLiteral("a quotation mark inside a field that does not begin with one"));
                grow(char(c));
                c = nextByte();
            }
        }
        endField(fields);
        // A comma starts another field, so "a,b," gives an empty third field.
        if (c == ',')
            continue;
        if (c == '\r' && peekByte() == '\n')
            nextByte();
        // At end of input without a final line end, the line count stays as it is.
        if (c >= 0)
            ++line_;
        return true;
    }
}

} // namespace dw
