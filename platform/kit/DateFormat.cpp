/*
 * Converts a date display format in one pass. Quoted text becomes Qt-quoted literal text, other
 * non-letters pass through unchanged, and each run of one letter, counted regardless of case, is
 * rewritten by qtRun.
 */
#include "DateFormat.h"

namespace dw {

namespace {

// A run of one letter, written in Qt's letters.
QString qtRun(QChar letter, qsizetype length)
{
    switch (letter.toLower().unicode()) {
    case 'm':
        // Runs are capped at four, so "mmmmm" gives "MMMM". A Qt "MM" lowers to 'm' and comes back
        // as "MM".
        return QString(std::min<qsizetype>(length, 4), QLatin1Char('M'));
    case 'd':
        return QString(std::min<qsizetype>(length, 4), QLatin1Char('d'));
    case 'y':
        // One or two y give "yy"; three or more give "yyyy".
        return QString(length <= 2 ? 2 : 4, QLatin1Char('y'));
    default:
        return QLatin1Char('\'') + QString(length, letter) + QLatin1Char('\'');
    }
}

} // namespace

QString qtDateFormat(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted literal text; Qt quotes with single quotes and doubles one inside.
            const qsizetype close = format.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the format, and an empty quoted pair adds
            // nothing. Either way, i moves past the closing quote.
            const qsizetype end = close < 0 ? format.size() : close;
            QString literal = format.mid(i + 1, end - i - 1);
            literal.replace(QLatin1String("'"), QLatin1String("''"));
            if (!literal.isEmpty())
                out += QLatin1Char('\'') + literal + QLatin1Char('\'');
            i = end + 1;
            continue;
        }
        if (!c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c.toLower())
            ++run;
        out += qtRun(c, run);
        i += run;
    }
    return out;
}

} // namespace dw
