#pragma once

#include "report/model/Report.h"

#include <QByteArray>

namespace dw::report {

// The stored form of a layout: versioned JSON, enums written as names, lengths in micrometres
// ("units": "micrometre"), font sizes in points, colours as "#rrggbb". A layout of an unknown or
// newer version, or one that does not read cleanly, is refused whole with a dw::Error.
class ReportJson
{
public:
    static constexpr int Version = 1;

    static QByteArray write(const Report& report);
    static Report read(const QByteArray& bytes);
};

} // namespace dw::report
