/*
 * Keeps an optional pinned date and date format in function-local statics. Without them it uses
 * the system date and the system locale's short format. Parsing tries the format with both year
 * lengths, then ISO.
 */
#include "Clock.h"

#include <QLocale>

namespace dw {

namespace {
QDate& fixedToday()
{
    static QDate date;
    return date;
}
QString& fixedFormat()
{
    static QString format;
    return format;
}

QDate withPivot(QDate date)
{
    // Two-digit years read by Qt land in 1900..1999; the household's dates pivot at 1950.
    if (date.isValid() && date.year() < 1950)
        date = date.addYears(100);
    return date;
}
} // namespace

QDate Clock::today()
{
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

void Clock::setToday(const QDate& date)
{
    fixedToday() = date;
}

QString Clock::shortDateFormat()
{
    if (!fixedFormat().isEmpty())
        return fixedFormat();
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

void Clock::setShortDateFormat(const QString& format)
{
    fixedFormat() = format;
}

QString Clock::formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(shortDateFormat()) : QString();
}

QDate Clock::parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString format = shortDateFormat();
    // Accept both year lengths, whichever the format names, as people type both.
    QString other = format;
    // "M/d/yyyy" is also tried as "M/d/yy", and "M/d/yy" as "M/d/yyyy".
    if (format.contains(QLatin1String("yyyy")))
        other.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    else
        other.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    for (const QString& candidate : {format, other}) {
        const QDate date = QDate::fromString(trimmed, candidate);
        if (date.isValid())
            return candidate.contains(QLatin1String("yyyy")) ? date : withPivot(date);
    }
    // Text the short format cannot read, in either year length, is still read if it is an ISO date
    // such as "2024-03-04".
    return QDate::fromString(trimmed, Qt::ISODate);
}

} // namespace dw
