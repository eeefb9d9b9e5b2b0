#pragma once

#include <QString>

namespace dw {

// The windows give date display formats the way the system has always written them: letters in
// either case, "m" for the month ("mm" two digits, "mmm" its short name, "mmmm" its full name), "d"
// for the day ("dd" two digits, "ddd" and "dddd" the weekday's names), "yy" and "yyyy" for the year,
// and literal text in single or double quotes; so "mm/dd/yyyy" is month/day/four-digit year. This
// gives the same format in Qt's letters ("MM/dd/yyyy"), where "mm" would be minutes. Any other letter
// is kept as literal text; a format already in Qt's date letters comes back unchanged.
QString qtDateFormat(const QString& format);

} // namespace dw
