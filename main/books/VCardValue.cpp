/*
 * Converts between plain text and the text of vCard values. escape and unescape turn backslash,
 * comma, semicolon and line breaks into backslash sequences and back. split cuts only at unescaped
 * separators and keeps the escapes in the parts. That lets components split at ';' and then at ','
 * before unescaping each piece, and list does the ',' step alone.
 */
#include "VCardValue.h"

namespace books {

QString VCardValue::escape(const QString& text)
{
    QString out;
    // Eight extra characters leave room for a few escapes without a reallocation.
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString VCardValue::unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // Line breaks end up as one line feed, whichever way the value wrote them.
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            continue;
        }
        // A backslash at the very end has nothing to escape and stays.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (next == QLatin1Char('\\') || next == QLatin1Char(',') || next == QLatin1Char(';') ||
                   next == QLatin1Char(':')) {
            out += next;
            ++i;
        } else {
            // An unknown escape keeps its backslash, and the next character is read on the next
            // pass: "\t" stays "\t".
            out += c;
        }
    }
    return out;
}

QStringList VCardValue::split(const QString& text, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escaped pair is copied whole, so "a\,b" split at ',' stays one part.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += c;
            current += text[++i];
        } else if (c == separator) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part is always added: empty text gives one empty part, and "a,," gives three.
    parts << current;
    return parts;
}

QList<QStringList> VCardValue::components(const QString& text)
{
    QList<QStringList> out;
    for (const QString& component : split(text, QLatin1Char(';'))) {
        QStringList values;
        for (const QString& value : split(component, QLatin1Char(','))) {
            const QString plain = unescape(value).trimmed();
            // Blank values are dropped but empty components are kept, so positions hold: ";;Main
            // St" gives {}, {}, {"Main St"}.
            if (!plain.isEmpty())
                values << plain;
        }
        out << values;
    }
    return out;
}

QStringList VCardValue::list(const QString& text)
{
    QStringList values;
    for (const QString& value : split(text, QLatin1Char(','))) {
        const QString plain = unescape(value).trimmed();
        if (!plain.isEmpty())
            values << plain;
    }
    return values;
}

} // namespace books
