/*
 * Resolves band and item references against a report's tree of sections, and lists every band in
 * stacking order with its caption. A section path walks down from the body through subsection
 * indices. Page-level and report-level bands ignore the path; the others need a section and, for
 * group bands, a group index. An index out of range gives null.
 */
#include "report/design/BandRef.h"

namespace dw::report {

Section* sectionAt(Report& report, const QList<int>& path)
{
    Section* s = &report.body;
    for (int i : path) {
        // A bad index at any depth gives null; the path {1, 0} is the first subsection of the
        // body's second subsection.
        if (i < 0 || i >= static_cast<int>(s->subsections.size()))
            return nullptr;
        s = &s->subsections[static_cast<size_t>(i)];
    }
    return s;
}

const Section* sectionAt(const Report& report, const QList<int>& path)
{
    // The const overloads reuse the mutable lookup and hand the result back only as const.
    return sectionAt(const_cast<Report&>(report), path);
}

Band* bandAt(Report& report, const BandRef& ref)
{
    auto opt = [](std::optional<Band>& b) { return b ? &*b : nullptr; };
    switch (ref.slot) {
    case BandSlot::Title:
        return opt(report.title);
    case BandSlot::PageHeader:
        return opt(report.pageHeader);
    case BandSlot::ColumnHeader:
        return opt(report.columnHeader);
    case BandSlot::Summary:
        return opt(report.summary);
    case BandSlot::PageFooter:
        return opt(report.pageFooter);
    default:
        break;
    }
    // Every other slot belongs to a section, so a bad path gives null before the slot is examined.
    Section* s = sectionAt(report, ref.section);
    if (!s)
        return nullptr;
    switch (ref.slot) {
    case BandSlot::SectionHeader:
        return opt(s->header);
    case BandSlot::SectionFooter:
        return opt(s->footer);
    case BandSlot::Detail:
        // The detail band always exists, so it is the one section band that is never null for a
        // valid section.
        return &s->detail;
    case BandSlot::GroupHeader:
    case BandSlot::GroupFooter:
        if (ref.group < 0 || ref.group >= s->groups.size())
            return nullptr;
        return opt(ref.slot == BandSlot::GroupHeader ? s->groups[ref.group].header
                                                     : s->groups[ref.group].footer);
    default:
        return nullptr;
    }
}

const Band* bandAt(const Report& report, const BandRef& ref)
{
    return bandAt(const_cast<Report&>(report), ref);
}

Item* itemAt(Report& report, const ItemRef& ref)
{
    Band* b = bandAt(report, ref.band);
    // A missing band or an item index outside the band's items gives null.
    if (!b || ref.index < 0 || ref.index >= b->items.size())
        return nullptr;
    return &b->items[ref.index];
}

const Item* itemAt(const Report& report, const ItemRef& ref)
{
    return itemAt(const_cast<Report&>(report), ref);
}

namespace {
// Walks the section tree depth first and records the path of each band. Subsections sit between
// the detail band and the group footers, so their bands nest inside this section's groups. For
// example, groups Category then Brand give Group Header Category, Group Header Brand, Detail, the
// subsection bands, Group Footer Brand, then Group Footer Category.
void sectionBands(const Section& s, const QList<int>& path, QList<BandRef>& out)
{
    if (s.header)
        out.append({BandSlot::SectionHeader, path, -1});
    for (int g = 0; g < s.groups.size(); ++g)
        if (s.groups[g].header)
            out.append({BandSlot::GroupHeader, path, g});
    out.append({BandSlot::Detail, path, -1});
    for (size_t i = 0; i < s.subsections.size(); ++i) {
        // Each subsection gets its own copy of the path, extended by its index.
        QList<int> sub = path;
        sub.append(static_cast<int>(i));
        sectionBands(s.subsections[i], sub, out);
    }
    for (int g = static_cast<int>(s.groups.size()) - 1; g >= 0; --g)
        if (s.groups[g].footer)
            out.append({BandSlot::GroupFooter, path, g});
    if (s.footer)
        out.append({BandSlot::SectionFooter, path, -1});
}
} // namespace

QList<BandRef> bandsInOrder(const Report& report)
{
    QList<BandRef> out;
    if (report.title)
        out.append({BandSlot::Title, {}, -1});
    if (report.pageHeader)
        out.append({BandSlot::PageHeader, {}, -1});
    if (report.columnHeader)
        out.append({BandSlot::ColumnHeader, {}, -1});
    sectionBands(report.body, {}, out);
    if (report.summary)
        out.append({BandSlot::Summary, {}, -1});
    if (report.pageFooter)
        out.append({BandSlot::PageFooter, {}, -1});
    return out;
}

QString bandCaption(const Report& report, const BandRef& ref)
{
    const Section* s = sectionAt(report, ref.section);
    // A missing section or an empty dataset name leaves no suffix, so the caption is just
    // "Detail".
    const QString dataset = s && !s->dataset.isEmpty() ? QStringLiteral(": ") + s->dataset : QString();
    switch (ref.slot) {
    case BandSlot::Title:
        return QStringLiteral("Title");
    case BandSlot::PageHeader:
        return QStringLiteral("Page Header");
    case BandSlot::ColumnHeader:
        return QStringLiteral("Column Header");
    case BandSlot::Summary:
        return QStringLiteral("Summary");
    case BandSlot::PageFooter:
        return QStringLiteral("Page Footer");
    case BandSlot::SectionHeader:
        return QStringLiteral("Header") + dataset;
    case BandSlot::SectionFooter:
        return QStringLiteral("Footer") + dataset;
    case BandSlot::Detail:
        return QStringLiteral("Detail") + dataset;
    case BandSlot::GroupHeader:
    case BandSlot::GroupFooter: {
        QString on;
        if (s && ref.group >= 0 && ref.group < s->groups.size()) {
            const Group& g = s->groups[ref.group];
            // A group is named by its field, or by its expression when it has no field; a bad
            // group index leaves the name empty, as in "Group Header: ".
            on = g.field.isEmpty() ? g.expression : g.field;
        }
        return (ref.slot == BandSlot::GroupHeader ? QStringLiteral("Group Header: ")
                                                  : QStringLiteral("Group Footer: ")) +
               on;
    }
    }
    // Reached only for a slot value outside the enumeration.
    return {};
}

} // namespace dw::report
