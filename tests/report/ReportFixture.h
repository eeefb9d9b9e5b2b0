/*
 * Builds small report models in code for layout tests, with every length in micrometres. The item
 * builders chain: field starts from a text item with an empty string and changes the kind, and
 * calc starts from field. Each builder therefore adds only its own members over the shared
 * position and the default size of 50 mm by 5 mm. table and smallReport supply a dataset and a
 * page, and lines splits a text dump so it can be checked line by line.
 */
#pragma once

#include "report/layout/Layouter.h"
#include "report/layout/MemoryReportData.h"
#include "report/layout/PrimitiveDump.h"
#include "report/layout/TextMeasure.h"
#include "report/model/Report.h"

#include <gtest/gtest.h>

namespace dw::report::test {

// Small layouts built in code: items and bands with the fewest words.
inline Item text(const QString& t, Micrometres x, Micrometres y, Micrometres w = 50000, Micrometres h = 5000)
{
    Item i;
    i.kind = ItemKind::Text;
    i.text = t;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    return i;
}

inline Item field(const QString& f, Micrometres x, Micrometres y = 0, Micrometres w = 50000,
                  Micrometres h = 5000)
{
    Item i = text(QString(), x, y, w, h);
    i.kind = ItemKind::Field;
    i.field = f;
    return i;
}

inline Item calc(CalcFunction fn, CalcScope scope, const QString& f, Micrometres x,
                 ValueFormat format = ValueFormat::Auto)
{
    Item i = field(f, x);
    i.kind = ItemKind::Calculated;
    i.function = fn;
    i.scope = scope;
    i.format = format;
    return i;
}

inline Band band(Micrometres height, QList<Item> items)
{
    Band b;
    b.height = height;
    b.items = std::move(items);
    return b;
}

inline DatasetSpec table(const QString& name, const QString& master = {}, QList<FieldLink> links = {})
{
    DatasetSpec d;
    d.name = name;
    // A dataset named "Inv" reads the table "Inv.DB".
    d.table = name + QStringLiteral(".DB");
    d.master = master;
    d.links = std::move(links);
    return d;
}

// A page with 10 mm margins and no paper to spare: the body runs from y 10000 to height - 10000.
inline Report smallReport(Micrometres pageHeight = 100000)
{
    Report r;
    r.name = QStringLiteral("Test");
    r.page.paperWidth = 150000;
    r.page.paperHeight = pageHeight;
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 10000;
    return r;
}

inline QStringList lines(const QString& dump)
{
    // SkipEmptyParts drops blank lines and the empty piece after a final newline.
    return dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace dw::report::test
