#pragma once

#include <QDate>
#include <QString>

namespace dw {

// The one source of "today" and of the short date format, so that tests can pin both.
class Clock
{
public:
    static QDate today();
    static void setToday(const QDate& date); // an invalid date returns to the system clock

    // The short date format used wherever a date is written or read as text (dwell.ini, field text).
    static QString shortDateFormat();
    static void setShortDateFormat(const QString& format); // empty returns to the locale's format

    static QString formatDate(const QDate& date);
    // Reads a date in the short date format; two-digit years fall in 1950..2049. Invalid when unreadable.
    static QDate parseDate(const QString& text);
};

} // namespace dw
