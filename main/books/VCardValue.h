#pragma once

#include <QString>
#include <QStringList>

namespace books {

// The text of vCard values: backslash escapes, and structured values whose components are separated
// by semicolons and hold lists separated by commas.
class VCardValue
{
public:
    // Escapes backslash, comma, semicolon and line breaks (written as \n) for a text value.
    static QString escape(const QString& text);
    // Undoes escape(): \n and \N are line breaks (and so are CR LF and CR, as one line feed), \, \; \\ the
    // characters; any other backslash stays.
    static QString unescape(const QString& text);
    // Splits at the separator where it is not escaped; the parts keep their escapes.
    static QStringList split(const QString& text, QChar separator);
    // A structured value (N, ADR): its components, each a list of unescaped values.
    static QList<QStringList> components(const QString& text);
    // A list value (NICKNAME, CATEGORIES): its unescaped values, blanks dropped.
    static QStringList list(const QString& text);
};

} // namespace books
