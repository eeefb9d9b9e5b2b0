#pragma once

#include "report/model/Report.h"

#include <QList>
#include <QString>

namespace dw::report {

// Where a band sits in a report. The body's bands belong to a section, reached from the report's body
// through the indices of its subsections; group bands name their group by index.
enum class BandSlot {
    Title,
    PageHeader,
    ColumnHeader,
    SectionHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    SectionFooter,
    Summary,
    PageFooter
};

struct BandRef
{
    BandSlot slot = BandSlot::Detail;
    QList<int> section; // subsection indices from the body; empty: the body itself
    int group = -1;     // for group headers and footers

    friend bool operator==(const BandRef&, const BandRef&) = default;
};

struct ItemRef
{
    BandRef band;
    int index = -1;

    friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

Section* sectionAt(Report& report, const QList<int>& path);
const Section* sectionAt(const Report& report, const QList<int>& path);

// The band, or none when the report has no such band.
Band* bandAt(Report& report, const BandRef& ref);
const Band* bandAt(const Report& report, const BandRef& ref);
Item* itemAt(Report& report, const ItemRef& ref);
const Item* itemAt(const Report& report, const ItemRef& ref);

// Every band of the report from the top of a page down, as the designer stacks them: title, page
// header, column header, then each section (its header, group headers outermost first, detail, the
// sub-sections, group footers innermost first, its footer), summary, page footer.
QList<BandRef> bandsInOrder(const Report& report);

// "Title", "Page Header", "Group Header: Category", "Detail: Items", …
QString bandCaption(const Report& report, const BandRef& ref);

} // namespace dw::report
