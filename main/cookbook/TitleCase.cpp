/*
 * Maps characters to their Windows-1252 codes and builds title-case text. titleCase() lowers each
 * code point and treats a character as a separator when its code falls in the ranges that
 * isSeparator() lists. It then capitalises the first non-separator after each separator. Work is
 * done on UCS-4 code points, which are written back as UTF-16, with a surrogate pair for any code
 * point above the BMP.
 */
#include "TitleCase.h"

#include <QChar>
#include <QList>

namespace cookbook {

namespace {

// Windows-1252 codes 0x80 to 0x9F; zero where the code page defines nothing.
constexpr char16_t HighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isSeparator(char32_t character)
{
    const int code = windows1252Code(character);
    if (code < 0)
        return false; // outside the code page: a letter
    // Codes up to 64 cover the blank, digits and ASCII punctuation, and the other ranges are
    // further punctuation. Letters never count, for example 65 and 97.
    return code <= 64 || (code >= 91 && code <= 95) || (code >= 123 && code <= 137) || code == 139 ||
           (code >= 145 && code <= 153) || code == 155 || code == 171 || code == 187;
}

void appendCodePoint(QString& out, char32_t character)
{
    if (QChar::requiresSurrogates(character)) {
        out.append(QChar(QChar::highSurrogate(character)));
        out.append(QChar(QChar::lowSurrogate(character)));
    } else {
        out.append(QChar(char16_t(character)));
    }
}

} // namespace

int windows1252Code(char32_t character)
{
    // Below 0x80 and from 0xA0 to 0xFF, the Unicode value is its own code; only the 32 codes in
    // between need the table.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return int(character);
    for (int i = 0; i < 32; ++i) {
        // A zero entry matches the character whose value equals its own code, so an undefined code
        // maps to itself.
        if (HighControls[i] == 0 ? character == char32_t(0x80 + i) : character == HighControls[i])
            return 0x80 + i;
    }
    return -1;
}

QString titleCase(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool wordStarts = true;
    for (char32_t character : text.toUcs4()) {
        // QChar's mappings of single characters are Unicode's simple, one-to-one ones.
        const char32_t lower = QChar::toLower(character);
        if (isSeparator(lower)) {
            wordStarts = true;
            appendCodePoint(out, lower);
        } else {
            appendCodePoint(out, wordStarts ? QChar::toUpper(lower) : lower);
            wordStarts = false;
        }
    }
    return out;
}

} // namespace cookbook
