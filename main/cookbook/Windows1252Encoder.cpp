#include "Windows1252Encoder.h"

#include "TitleCase.h"

#include <QChar>
#include <QList>

namespace cookbook {

namespace {

// The ASCII forms of the punctuation that Windows-1252 lacks and no decomposition reaches.
const char* asciiPunctuation(char32_t c)
{
    switch (c) {
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2015: // horizontal bar
    case 0x2043: // hyphen bullet
    case 0x2212: // minus sign
        return "-";
    case 0x201B: // high-reversed-9 quotation mark
    case 0x2032: // prime
    case 0x02B9:
    case 0x02BC:
        return "'";
    case 0x201F: // double high-reversed-9 quotation mark
    case 0x2033: // double prime
        return "\"";
    case 0x2044: // fraction slash, as in the decomposition of "⅓"
    case 0x2215: // division slash
        return "/";
    case 0x2028: // line and paragraph separators inside a single-line value
    case 0x2029:
        return " ";
    default:
        return nullptr;
    }
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

void Windows1252Encoder::follow(unsigned char b)
{
    if (b < 0x80 && utf8Need_ == 0)
        return;
    // The validity rules of UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
    if (!utf8Valid_)
        return;
    if (utf8Need_ > 0) {
        if (b < utf8Low_ || b > utf8High_) {
            utf8Valid_ = false;
            utf8Need_ = 0;
            return;
        }
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        --utf8Need_;
        return;
    }
    if (b < 0x80)
        return;
    if (b >= 0xC2 && b <= 0xDF)
        utf8Need_ = 1;
    else if (b == 0xE0)
        utf8Need_ = 2, utf8Low_ = 0xA0;
    else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        utf8Need_ = 2;
    else if (b == 0xED)
        utf8Need_ = 2, utf8High_ = 0x9F;
    else if (b == 0xF0)
        utf8Need_ = 3, utf8Low_ = 0x90;
    else if (b >= 0xF1 && b <= 0xF3)
        utf8Need_ = 3;
    else if (b == 0xF4)
        utf8Need_ = 3, utf8High_ = 0x8F;
    else
        utf8Valid_ = false;
}

void Windows1252Encoder::appendCode(int code, QByteArray& out)
{
    const auto byte = static_cast<unsigned char>(code);
    if (byte >= 0x80) {
        highBytes_ = true;
        follow(byte);
    } else if (utf8Need_ > 0) {
        follow(byte);
    }
    out.append(char(byte));
}

void Windows1252Encoder::appendNearest(char32_t c, QString& out)
{
    if (isMark(c))
        return; // an accent on the character before it, which stays without
    if (const char* ascii = asciiPunctuation(c)) {
        out.append(QLatin1String(ascii));
        return;
    }
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    const qsizetype before = out.size();
    for (char32_t part : decomposed.toUcs4()) {
        if (isMark(part))
            continue;
        if (windows1252Code(part) >= 0)
            out.append(QChar(char16_t(part)));
        else if (const char* ascii = asciiPunctuation(part))
            out.append(QLatin1String(ascii));
        else
            out.append(QLatin1Char('?'));
    }
    if (out.size() == before)
        out.append(QLatin1Char('?')); // nothing of it was left
}

QString Windows1252Encoder::nearestText(const QString& text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    while (i < size && (chars[i].unicode() < 0x80 || windows1252Code(chars[i].unicode()) >= 0))
        ++i;
    if (i == size)
        return text; // the common case: nothing to replace, the text shared as it is
    QString out = text.left(i);
    for (; i < size; ++i) {
        const char16_t u = chars[i].unicode();
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1].unicode()))
            c = QChar::surrogateToUcs4(u, chars[++i].unicode());
        if (windows1252Code(c) >= 0)
            out.append(QChar(char16_t(c)));
        else
            appendNearest(c, out);
    }
    return out;
}

void Windows1252Encoder::append(QStringView text, QByteArray& out)
{
    // Every character of the code page is one byte: the bytes are written in place, and only a
    // character outside it, whose nearest text may be longer, takes the slow way.
    const qsizetype size = text.size();
    qsizetype at = out.size();
    out.resize(at + size);
    char* bytes = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 && utf8Need_ == 0) {
            bytes[at++] = char(u); // by far the most common character, and valid UTF-8 as it stands
            continue;
        }
        if (const int code = windows1252Code(u); code >= 0) {
            if (code >= 0x80)
                highBytes_ = true;
            follow(static_cast<unsigned char>(code));
            bytes[at++] = char(code);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode()))
            c = QChar::surrogateToUcs4(u, text[++i].unicode());
        QString nearest;
        appendNearest(c, nearest);
        out.truncate(at);
        for (QChar n : std::as_const(nearest))
            appendCode(windows1252Code(n.unicode()), out);
        at = out.size();
        out.resize(at + size - i - 1);
        bytes = out.data();
    }
    out.truncate(at);
}

} // namespace cookbook
