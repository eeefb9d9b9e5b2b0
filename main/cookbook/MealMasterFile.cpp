/*
 * Reads a Meal-Master file in two passes through one QFile. countLines reads it in chunks, counts
 * line feeds and runs every byte through Utf8Check, setting utf8_ when a byte-order mark opens the
 * file or all of it is valid UTF-8. open reopens the file, and readLine cuts lines out of buffer_
 * from at_, calling fill to append more of the file behind the unread bytes. Each line is decoded
 * into the caller's string by fromUtf8 or fromWindows1252. open decodes as Windows-1252 unless
 * countLines ran before it and found UTF-8. A failed open or read throws dw::Error through fail.
 */
#include "MealMasterFile.h"

#include "TitleCase.h"
#include "base/Error.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace cookbook {

namespace {

// The chunk size of both passes, and the step by which buffer_ grows in fill.
constexpr qint64 ChunkBytes = 256 * 1024;
constexpr char Bom[] = "\xEF\xBB\xBF";

// Checks text for valid UTF-8 piece by piece, as the file is read (overlong forms, surrogates and
// codes beyond U+10FFFF are invalid).
class Utf8Check
{
public:
    // The state lives between calls, so a character split across two chunks is still checked
    // whole. After the first invalid byte, the rest is ignored.
    void feed(const char* data, qsizetype size)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data);
        const auto* end = p + size;
        while (valid_ && p < end) {
            if (need_ == 0) {
                // Plain ASCII runs eight bytes at a time.
                while (end - p >= 8) {
                    quint64 eight;
                    std::memcpy(&eight, p, 8);
                    // Any byte with its high bit set ends the fast path; start then handles the
                    // group from that byte on, one byte at a time.
                    if (eight & 0x8080808080808080ULL)
                        break;
                    p += 8;
                }
                if (p == end)
                    break;
                start(*p++);
            } else {
                const unsigned char b = *p++;
                // low_ and high_ narrow only the first continuation byte; after it they return to
                // 80..BF.
                if (b < low_ || b > high_) {
                    valid_ = false;
                } else {
                    low_ = 0x80;
                    high_ = 0xBF;
                    --need_;
                }
            }
        }
    }

    // A file that ends in the middle of a character (need_ above 0) is not UTF-8.
    bool finish() const { return valid_ && need_ == 0; }

private:
    void start(unsigned char b)
    {
        low_ = 0x80;
        high_ = 0xBF;
        if (b < 0x80)
            return;
        // C0 and C1 could only start overlong forms, so they fall to the invalid branch. After E0
        // the next byte must be A0 or above, which rules out overlong forms. After ED it must be
        // 9F or below, so ED A0 80 (a surrogate) fails. After F0 it must be 90 or above, and after
        // F4 it must be 8F or below. F5 and above are invalid.
        if (b >= 0xC2 && b <= 0xDF) {
            need_ = 1;
        } else if (b == 0xE0) {
            need_ = 2;
            low_ = 0xA0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            need_ = 2;
        } else if (b == 0xED) {
            need_ = 2;
            high_ = 0x9F;
        } else if (b == 0xF0) {
            need_ = 3;
            low_ = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            need_ = 3;
        } else if (b == 0xF4) {
            need_ = 3;
            high_ = 0x8F;
        } else {
            valid_ = false;
        }
    }

    bool valid_ = true;
    int need_ = 0;
    unsigned char low_ = 0x80, high_ = 0xBF;
};

// Windows-1252 to Unicode, the five undefined codes standing for themselves.
struct Windows1252Table
{
    char16_t unicode[256];
    Windows1252Table()
    {
        for (int code = 0; code < 256; ++code)
            unicode[code] = char16_t(code);
        // Every character that windows1252Code places in 0x80..0x9F lies below U+2200, so this
        // scan fills those slots. Codes below 0x80 and from 0xA0 up keep their Latin-1 value.
        for (char32_t c = 0x100; c < 0x2200; ++c) {
            const int code = windows1252Code(c);
            if (code >= 0x80 && code < 0xA0)
                unicode[code] = char16_t(c);
        }
    }
};

// Decodes into `out`, reusing its storage: a line is decoded for every line of the file.
void fromWindows1252(const char* data, qsizetype size, QString& out)
{
    // Built once, on the first call.
    static const Windows1252Table table;
    out.resize(size);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        to[i] = table.unicode[static_cast<unsigned char>(data[i])];
}

void fromUtf8(const char* data, qsizetype size, QString& out)
{
    // Only a line holding a byte of 0x80 or above goes through the full decoder.
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            out = QString::fromUtf8(data, size);
            return;
        }
    // Plain ASCII, by far the most common line: widened in place.
    out.resize(size);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        to[i] = char16_t(data[i]);
}

} // namespace

MealMasterFile::MealMasterFile(const QString& path) : path_(path), file_(path) {}

void MealMasterFile::fail(const char* what) const
{
    throw dw::Error(QStringLiteral("Cannot %1 the recipe file %2: %3")
                        .arg(QLatin1String(what), QDir::toNativeSeparators(path_), file_.errorString()));
}

qint64 MealMasterFile::countLines()
{
    close();
    // Closing first makes a pass that follows an earlier one start again at byte 0.
    if (!file_.open(QIODevice::ReadOnly))
        fail("open");
    Utf8Check check;
    qint64 lines = 0;
    qint64 total = 0;
    // Starting at '\n' makes an empty file count 0 lines. "a\nb" has one feed and ends in 'b', so
    // it counts 2 lines; "a\n" counts 1.
    char last = '\n';
    bool bom = false;
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file_.read(chunk.data(), ChunkBytes);
        if (got < 0)
            fail("read");
        if (got == 0)
            break;
        const char* data = chunk.constData();
        // The mark is looked for only at the very start of the file.
        if (total == 0 && got >= 3 && std::memcmp(data, Bom, 3) == 0)
            bom = true;
        lines += std::count(data, data + got, '\n');
        check.feed(data, got);
        last = data[got - 1];
        total += got;
    }
    file_.close();
    if (last != '\n')
        ++lines; // a last line without a line end
    // A mark alone settles UTF-8, even when later bytes fail the check.
    utf8_ = bom || check.finish();
    return lines;
}

void MealMasterFile::open()
{
    close();
    if (!file_.open(QIODevice::ReadOnly))
        fail("open");
    buffer_.clear();
    at_ = 0;
    atEnd_ = false;
    // Only in UTF-8 mode are the first three bytes dropped as a mark; a Windows-1252 file keeps
    // them as text.
    if (utf8_) {
        fill();
        if (buffer_.startsWith(Bom))
            at_ = 3;
    }
}

void MealMasterFile::close()
{
    if (file_.isOpen())
        file_.close();
    buffer_.clear();
    at_ = 0;
    // atEnd_ set here makes fill return false, so readLine on a closed file reports the end.
    atEnd_ = true;
}

bool MealMasterFile::fill()
{
    if (atEnd_)
        return false;
    // Bytes already given out are removed first, so the buffer holds only unread bytes and then
    // the new chunk.
    if (at_ > 0) {
        buffer_.remove(0, at_);
        at_ = 0;
    }
    const qsizetype had = buffer_.size();
    buffer_.resize(had + ChunkBytes);
    const qint64 got = file_.read(buffer_.data() + had, ChunkBytes);
    if (got < 0) {
        // The buffer shrinks back to the valid bytes before the throw.
        buffer_.resize(had);
        fail("read");
    }
    buffer_.resize(had + got);
    if (got == 0)
        atEnd_ = true;
    return got > 0;
}

bool MealMasterFile::readLine(QString& line)
{
    qsizetype end = -1;
    qsizetype next = 0;
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype size = buffer_.size();
        // The search covers MaxLineBytes + 1 bytes, so a line feed directly after a full-length
        // line still ends it normally.
        const qsizetype limit = std::min(size, at_ + MaxLineBytes + 1);
        const void* found = std::memchr(data + at_, '\n', size_t(limit - at_));
        if (found) {
            end = static_cast<const char*>(found) - data;
            next = end + 1;
            break;
        }
        if (size - at_ > MaxLineBytes) {
            // Too long: the line keeps its beginning, the rest up to its end is passed over.
            end = at_ + MaxLineBytes;
            QByteArray kept(data + at_, MaxLineBytes);
            // Only the kept bytes remain. Each later chunk with no line feed is cut off again by
            // truncate(end), so memory stays near MaxLineBytes + ChunkBytes.
            buffer_ = std::move(kept);
            at_ = 0;
            end = MaxLineBytes;
            for (;;) {
                if (!fill()) {
                    next = buffer_.size();
                    break;
                }
                const void* lineEnd =
                    std::memchr(buffer_.constData() + end, '\n', size_t(buffer_.size() - end));
                if (lineEnd) {
                    // The bytes between end and this line feed are skipped. Bytes after it stay
                    // for the next line.
                    next = static_cast<const char*>(lineEnd) - buffer_.constData() + 1;
                    break;
                }
                buffer_.truncate(end);
            }
            break;
        }
        // fill may move the buffer's data, so data and size are read again at the top of the loop.
        if (!fill()) {
            if (at_ >= buffer_.size())
                return false;
            end = next = buffer_.size(); // a last line without a line end
            break;
        }
    }
    const char* data = buffer_.constData() + at_;
    qsizetype length = end - at_;
    // Only a carriage return directly before the line's end is dropped.
    if (length > 0 && data[length - 1] == '\r')
        --length;
    if (utf8_)
        fromUtf8(data, length, line);
    else
        fromWindows1252(data, length, line);
    at_ = next;
    return true;
}

} // namespace cookbook
