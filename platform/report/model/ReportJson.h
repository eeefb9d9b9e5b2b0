#pragma once

#include "report/model/Report.h"

#include <QByteArray>

namespace dw::report {

// The stored form of a layout: versioned JSON, enums written as names, lengths in micrometres
// ("units": "micrometre"), font sizes in points, colours as "#rrggbb". A layout of an unknown or
// newer version, or one that does not read cleanly, is refused whole with a dw::Error.
//
//   { "format": "dwellkeeper-report", "version": 1, "units": "micrometre", "name": "...",
//     "page": { "paper": "Letter", "paperWidth": 215900, "paperHeight": 279401,
//               "orientation": "portrait" | "landscape", "marginLeft" / "marginTop" / "marginRight" /
//               "marginBottom": 6350, "documentName": "Report",
//               "columns": { "count": 3, "width": 66675, "gap": 3175 } },
//     "datasets": [ { "name", "pipeline" | "table", "fields": [...], "order": [{ "field", "descending" }],
//                     "filter", "master", "links": [{ "masterField", "detailField" }] } ],
//     "title" / "pageHeader" / "columnHeader" / "summary" / "pageFooter": band,
//     "body": section }
//   section: { "dataset", "groups": [group], "header": band, "detail": band,
//              "subsections": [section], "footer": band }
//   group:   { "name", "field" | "expression", "newPage", "keepTogether",
//              "repeatHeader", "header": band, "footer": band }
//   band:    { "height", "keepTogether" (default true), "items": [item] }
//   item:    { "kind": text | field | memo | richText | picture | line | rectangle | pageNumber |
//                      pageCount | pageNofM | printDate | printTime | printDateTime | calculated,
//              "x", "y", "width", "height", "name", "text", "dataset", "field", "expression",
//              "format": auto | text | number | money | date | time | dateTime | yesNo | checkMark,
//              "decimals", "grouping", "font": { "family", "sizePt", "bold", "italic", "underline" },
//              "color", "background", "align": left | center | right, "wordWrap", "canGrow",
//              "border": { "left", "top", "right", "bottom", "width", "color" }, "lineWidth",
//              "imageBase64", "function": sum | count | average | minimum | maximum,
//              "scope": group | page | report, "group",
//              "visibility": always | whenEmpty | whenNotEmpty, "visibilityField" }
// Every key but "format", "version" and "units" may be left out for its default.
class ReportJson
{
public:
    static constexpr int Version = 1;

    static QByteArray write(const Report& report);
    static Report read(const QByteArray& bytes);
};

} // namespace dw::report
