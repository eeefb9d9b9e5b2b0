/*
 * Lays a report out page by page. For each section it opens the dataset through the provider,
 * walks the rows, tracks group breaks and feeds the accumulators of calculated items. It builds
 * band instances of primitives and hands them to the PageComposer, which places them on the pages
 * of a shared Document. The constructor prepares every item once, resolving its dataset, style,
 * picture and accumulator. step() then advances a small state machine a few rows at a time until
 * the summary is placed and the document is marked complete.
 */
#include "report/layout/Layouter.h"

#include "report/layout/Accumulator.h"
#include "report/layout/Expression.h"
#include "report/layout/ItemPrimitives.h"
#include "report/layout/PageComposer.h"
#include "report/layout/TextMeasure.h"
#include "report/layout/ValueText.h"

#include "base/Clock.h"
#include "base/Error.h"

#include <map>
#include <optional>

namespace dw::report {

namespace {

using Snapshot = QHash<QString, QVariant>; // lower-case field name → value

// One per dataset name the report uses, shared by every section and item over that dataset.
struct DatasetState
{
    const DatasetSpec* definition = nullptr;
    // Filled from the dataset's first opened data and kept for all later runs.
    QHash<QString, FieldInfo> fields; // by lower-case name
    bool fieldsKnown = false;
    ReportData* current = nullptr; // the cursor while it stands on a row
    // When set, values are read from this snapshot instead of the cursor; used while a group
    // footer or repeated header is built.
    const Snapshot* snapshot = nullptr;
    std::vector<const Item*> calculated; // calculated items fed by this dataset's rows
};

// Per-item state built once in prepare(); the field name and kind are resolved on first use and
// then cached.
struct PreparedItem
{
    const Item* item = nullptr;
    DatasetState* ds = nullptr;
    QString field; // canonical name, once resolved
    FieldKind kind = FieldKind::Text;
    QString visField; // canonical name of the visibility field
    std::unique_ptr<Expression> expression;
    int style = 0;
    // Index into accumulators, or -1 for an item that is not calculated.
    int accumulator = -1;
    bool countsRows = false;
    int image = -1; // the layout's own picture, stored once
};

// One open run of a section over its dataset: the cursor, the group keys of the previous row and
// one snapshot per group.
struct Level
{
    const Section* section = nullptr;
    DatasetState* ds = nullptr;
    std::unique_ptr<ReportData> data;
    std::vector<QVariant> keys;
    std::vector<Snapshot> snapshots;
    bool firstRow = true;
};

// Null and invalid values count as empty, and so do whitespace-only text and empty byte arrays.
bool isEmptyValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

} // namespace

struct Layouter::Impl
{
    // Held by value, so the pointers to its sections, groups and items that prepare() keeps stay
    // valid for the Impl's whole life.
    Report report;
    ReportDataProvider& provider;
    QDateTime printedAt;
    std::shared_ptr<Document> doc;
    TextMeasure measure;
    // Declared after measure and doc because it is built from references to both; the composer
    // also needs doc, so the order of these members matters.
    ItemPrimitives items_;
    PageComposer composer;

    std::map<QString, std::unique_ptr<DatasetState>> datasets;
    std::map<const Item*, PreparedItem> items;
    std::vector<Accumulator> accumulators;
    std::vector<std::pair<const Section*, const Group*>> groupsByName;

    enum class State { Start, Rows, Done } state = State::Start;
    Level body;
    int depth = 0;

    // When no valid print moment is given, today's date with the current time is used.
    Impl(const Report& r, ReportDataProvider& p, const QDateTime& at)
        : report(r), provider(p),
          printedAt(at.isValid() ? at : QDateTime(Clock::today(), QTime::currentTime())),
          doc(std::make_shared<Document>(r.page)), items_(measure, *doc), composer(report.page, *doc)
    {
        // prepare() runs first because the band makers below call makeBand, which needs every
        // item's prepared entry.
        prepare();
        // The page header, title, column header and page footer are given as makers the composer
        // calls when it needs a copy. A band the report lacks gets an empty maker and a height of
        // 0.
        composer.setBands(
            report.pageHeader ? [this] { return makeBand(*report.pageHeader); } : PageComposer::BandMaker(),
            report.title ? [this] { return makeBand(*report.title); } : PageComposer::BandMaker(),
            report.columnHeader ? [this] { return makeBand(*report.columnHeader); }
                                : PageComposer::BandMaker(),
            report.pageFooter ? [this] { return makeBand(*report.pageFooter); } : PageComposer::BandMaker(),
            report.pageHeader ? report.pageHeader->height : 0,
            report.columnHeader ? report.columnHeader->height : 0,
            report.pageFooter ? report.pageFooter->height : 0);
        // Page-scope accumulators start again each time the composer finishes a page.
        composer.onPageFinished([this] {
            for (auto& a : accumulators)
                if (a.scope == CalcScope::Page)
                    a.reset();
        });
        // Page-scope values travel with the detail band as (accumulator index, value) pairs and
        // are added only when the composer hands them back here.
        composer.onPageInputs([this](const std::vector<std::pair<int, QVariant>>& inputs) {
            for (const auto& [index, value] : inputs)
                accumulators[static_cast<std::size_t>(index)].add(value);
        });
    }

    [[noreturn]] void fail(const QString& what) const
    {
        throw Error(QStringLiteral("The report \"%1\" cannot be printed: %2.").arg(report.name, what));
    }

    // An empty name means no dataset and returns null. Otherwise one state is made per name,
    // ignoring case, and an undefined name fails the run.
    DatasetState* datasetState(const QString& name)
    {
        if (name.isEmpty())
            return nullptr;
        const QString key = name.toLower();
        auto it = datasets.find(key);
        if (it != datasets.end())
            return it->second.get();
        const DatasetSpec* definition = report.dataset(name);
        if (!definition)
            fail(QStringLiteral("it refers to the dataset \"%1\", which it does not define").arg(name));
        auto state = std::make_unique<DatasetState>();
        state->definition = definition;
        return datasets.emplace(key, std::move(state)).first->second.get();
    }

    // --- preparation: one entry per item, with its dataset, style and accumulator ---

    void prepare()
    {
        // Title, page, column and summary bands read the body's dataset and belong to no section
        // or group (-1).
        DatasetState* bodyDs = datasetState(report.body.dataset);
        for (const auto* band :
             {&report.title, &report.pageHeader, &report.columnHeader, &report.summary, &report.pageFooter})
            if (*band)
                prepareBand(**band, bodyDs, nullptr, -1);
        prepareSection(report.body);
    }

    // Lists every group of the body and of its nested sub-reports, with its section, for
    // calculated items that name a group.
    void collectGroups(const Section& s)
    {
        for (const auto& g : s.groups)
            groupsByName.emplace_back(&s, &g);
        for (const auto& sub : s.subsections)
            collectGroups(sub);
    }

    void prepareSection(const Section& s)
    {
        // Only the call for the body collects, so the list is built once.
        if (&s == &report.body)
            collectGroups(s);
        DatasetState* ds = datasetState(s.dataset);
        for (int g = 0; g < s.groups.size(); ++g) {
            const Group& group = s.groups[g];
            if (group.field.isEmpty() && group.expression.isEmpty())
                fail(
                    QStringLiteral("its group \"%1\" has neither a field nor an expression").arg(group.name));
            if (group.header)
                prepareBand(*group.header, ds, &s, g);
            if (group.footer)
                prepareBand(*group.footer, ds, &s, g);
        }
        if (s.header)
            prepareBand(*s.header, ds, &s, -2);
        prepareBand(s.detail, ds, &s, -2);
        if (s.footer)
            prepareBand(*s.footer, ds, &s, -2);
        // A sub-report needs a dataset defined as a detail dataset; its link to the master row is
        // checked only when it is opened.
        for (const auto& sub : s.subsections) {
            const DatasetSpec* definition = report.dataset(sub.dataset);
            if (!definition || !definition->isDetail())
                fail(QStringLiteral("its sub-report over \"%1\" needs a dataset linked to \"%2\"")
                         .arg(sub.dataset, s.dataset));
            prepareSection(sub);
        }
    }

    // bandGroup: the group of a group header or footer; -2 for the other bands of a section.
    void prepareBand(const Band& band, DatasetState* ds, const Section* bandSection, int bandGroup)
    {
        for (const Item& item : band.items) {
            PreparedItem p;
            p.item = &item;
            // An item's own dataset overrides the band's.
            p.ds = item.dataset.isEmpty() ? ds : datasetState(item.dataset);
            if (!item.expression.isEmpty())
                p.expression = std::make_unique<Expression>(item.expression);
            p.style = doc->addStyle(TextStyle{item.font, item.color.rgba(), item.align});
            if (!item.image.isEmpty())
                p.image = doc->addImage(item.image);
            // Each calculated item gets its own accumulator and joins its dataset's calculated
            // list, which is how processRow feeds it from that dataset's rows.
            if (item.kind == ItemKind::Calculated) {
                Accumulator a;
                a.function = item.function;
                a.scope = item.scope;
                p.countsRows = item.field.isEmpty() && item.expression.isEmpty();
                a.countsRows = p.countsRows;
                if (!p.ds)
                    fail(QStringLiteral("its calculated item \"%1\" has no dataset").arg(item.name));
                // Group scope is resolved in this order: a named group, then the band's own group,
                // then the innermost group of the band's section, then one run of a sub-report
                // (group -1). In the body with no groups, it becomes report scope.
                if (a.scope == CalcScope::Group) {
                    if (!item.group.isEmpty()) {
                        bool found = false;
                        // Every group is scanned, so the last one with a matching name wins.
                        for (const auto& [section, group] : groupsByName)
                            if (group->name.compare(item.group, Qt::CaseInsensitive) == 0) {
                                a.groupSection = section;
                                // The index is the group's position among its section's groups.
                                a.groupIndex = static_cast<int>(group - section->groups.data());
                                found = true;
                            }
                        if (!found)
                            fail(QStringLiteral(
                                     "its calculated item \"%1\" names the group \"%2\", which it does "
                                     "not have")
                                     .arg(item.name, item.group));
                    } else if (bandGroup >= 0) {
                        a.groupSection = bandSection;
                        a.groupIndex = bandGroup;
                    } else if (bandSection && !bandSection->groups.isEmpty()) {
                        a.groupSection = bandSection;
                        a.groupIndex = static_cast<int>(bandSection->groups.size()) - 1;
                    } else if (bandSection && bandSection != &report.body) {
                        a.groupSection = bandSection; // per run of the sub-report
                    } else {
                        a.scope = CalcScope::Report;
                    }
                }
                p.accumulator = static_cast<int>(accumulators.size());
                accumulators.push_back(a);
                p.ds->calculated.push_back(&item);
            }
            items.emplace(&item, std::move(p));
        }
    }

    // --- values ---

    void learnFields(DatasetState* ds, const ReportData& data)
    {
        if (ds->fieldsKnown)
            return;
        for (const auto& f : data.fields())
            ds->fields.insert(f.name.toLower(), f);
        ds->fieldsKnown = true;
    }

    // Every use of a field name goes through here. No dataset, a dataset not yet opened, or an
    // unknown field each fail the run with a message.
    const FieldInfo& fieldInfo(DatasetState* ds, const QString& name)
    {
        if (!ds)
            fail(QStringLiteral("the field \"%1\" is used where there is no dataset").arg(name));
        if (!ds->fieldsKnown)
            fail(QStringLiteral("the dataset \"%1\" is used before it is opened").arg(ds->definition->name));
        const auto it = ds->fields.constFind(name.toLower());
        if (it == ds->fields.constEnd())
            fail(QStringLiteral("the dataset \"%1\" has no field \"%2\"").arg(ds->definition->name, name));
        return *it;
    }

    QVariant rawValue(DatasetState* ds, const QString& canonical)
    {
        // Snapshot keys are lower-case. With neither a snapshot nor a cursor on a row, the value
        // is null.
        if (ds->snapshot)
            return ds->snapshot->value(canonical.toLower());
        return ds->current ? ds->current->value(canonical) : QVariant();
    }

    QVariant lookup(DatasetState* ds, const QString& name) { return rawValue(ds, fieldInfo(ds, name).name); }

    QVariant itemValue(PreparedItem& p)
    {
        // An expression takes precedence over a field, and its field names are resolved on every
        // lookup.
        if (p.expression)
            return p.expression->evaluate([&](const QString& f) { return lookup(p.ds, f); });
        if (p.item->field.isEmpty())
            return {};
        // The first read resolves the canonical name and kind, and caches them for later rows.
        if (p.field.isEmpty()) {
            const FieldInfo& info = fieldInfo(p.ds, p.item->field);
            p.field = info.name;
            p.kind = info.kind;
        }
        return rawValue(p.ds, p.field);
    }

    bool visible(PreparedItem& p)
    {
        if (p.item->visibility == Visibility::Always)
            return true;
        // The value tested is the visibility field's if one is named, else the item's own value.
        QVariant v;
        if (!p.item->visibilityField.isEmpty()) {
            if (p.visField.isEmpty())
                p.visField = fieldInfo(p.ds, p.item->visibilityField).name;
            v = rawValue(p.ds, p.visField);
        } else {
            v = itemValue(p);
        }
        // With WhenEmpty the item shows only when the value is empty; with any other setting
        // except Always, only when it is not empty.
        return isEmptyValue(v) == (p.item->visibility == Visibility::WhenEmpty);
    }

    // --- bands ---

    QString calculatedText(PreparedItem& p)
    {
        const Accumulator& a = accumulators[static_cast<std::size_t>(p.accumulator)];
        const QVariant v = a.result();
        FieldKind kind = FieldKind::Number;
        // The field's kind is read only once its dataset has been opened; until then Number is
        // assumed.
        if (!p.item->field.isEmpty() && p.ds && p.ds->fieldsKnown)
            kind = fieldInfo(p.ds, p.item->field).kind;
        ValueFormat format = p.item->format;
        // A count with automatic format prints as a plain integer.
        if (a.function == CalcFunction::Count && format == ValueFormat::Auto)
            return QString::number(a.count);
        // With automatic format, a double result is printed as a number unless the field holds
        // money.
        if (format == ValueFormat::Auto && kind != FieldKind::Money && v.typeId() == QMetaType::Double)
            format = ValueFormat::Number;
        return valueText(v, format, p.item->decimals, p.item->grouping, kind);
    }

    // Builds one instance of a band for the current row. Each visible item becomes primitives plus
    // how far it grew beyond its box, and grown items then push down the items below them.
    BandInstance makeBand(const Band& band)
    {
        struct Made
        {
            PreparedItem* p;
            QList<Primitive> prims;
            Micrometres extra = 0;
        };
        std::vector<Made> made;
        made.reserve(static_cast<std::size_t>(band.items.size()));
        for (const Item& item : band.items) {
            PreparedItem& p = items.at(&item);
            if (!visible(p))
                continue;
            Made m{&p, {}, 0};
            switch (item.kind) {
            case ItemKind::Text:
                items_.lines(m.prims, item, p.style, item.text, item.canGrow);
                break;
            case ItemKind::Field:
            case ItemKind::Memo:
            case ItemKind::RichText: {
                const QVariant v = itemValue(p);
                if (item.kind == ItemKind::Field) {
                    const QString text = valueText(v, item.format, item.decimals, item.grouping, p.kind);
                    const Micrometres used = items_.lines(m.prims, item, p.style, text, item.canGrow);
                    // A field grows only when the item may grow; the growth is the height its
                    // lines need beyond the box.
                    m.extra = item.canGrow ? qMax(0, used - item.height) : 0;
                    break;
                }
                const QString text = v.toString();
                // Memo and rich text always take all their lines. Only rich text that starts like
                // an HTML document is laid out as formatted text.
                const Micrometres used = (item.kind == ItemKind::RichText && ItemPrimitives::isRichText(text))
                                             ? items_.richText(m.prims, item, text)
                                             : items_.lines(m.prims, item, p.style, text, true);
                m.extra = qMax(0, used - item.height);
                break;
            }
            case ItemKind::Picture:
                // A picture held in the layout is preferred; otherwise the field or expression
                // supplies the bytes.
                if (!item.image.isEmpty())
                    items_.picture(m.prims, item, item.image, p.image);
                else if (!item.field.isEmpty() || p.expression)
                    items_.picture(m.prims, item, itemValue(p).toByteArray(), -1);
                break;
            case ItemKind::Line: {
                Primitive l;
                l.kind = PrimitiveKind::Line;
                l.x = item.x;
                l.y = item.y;
                l.w = item.width;
                l.h = item.height;
                l.penWidth = item.lineWidth;
                l.pen = item.color.rgba();
                m.prims.append(l);
                break;
            }
            case ItemKind::Rectangle: {
                Primitive r;
                r.kind = PrimitiveKind::Rect;
                r.x = item.x;
                r.y = item.y;
                r.w = item.width;
                r.h = item.height;
                r.penWidth = item.lineWidth;
                r.pen = item.color.rgba();
                r.fill = item.background.isValid() ? item.background.rgba() : 0;
                m.prims.append(r);
                break;
            }
            case ItemKind::PageNumber:
            case ItemKind::PageCount:
            case ItemKind::PageNofM: {
                // Page items are left as text flagged as a pattern, with %1 standing for the page
                // and %2 for the count.
                const QString pattern =
                    item.kind == ItemKind::PageNumber ? QStringLiteral("%1")
                    : item.kind == ItemKind::PageCount
                        ? QStringLiteral("%2")
                        : (item.text.isEmpty() ? QStringLiteral("Page %1 of %2") : item.text);
                Primitive t = textRun(item.x, item.y, item.width, item.height, pattern, p.style);
                t.pattern = true;
                m.prims.append(t);
                break;
            }
            case ItemKind::PrintDate:
            case ItemKind::PrintTime:
            case ItemKind::PrintDateTime: {
                const ValueFormat f = item.kind == ItemKind::PrintDate   ? ValueFormat::Date
                                      : item.kind == ItemKind::PrintTime ? ValueFormat::Time
                                                                         : ValueFormat::DateTime;
                // The item's text is a prefix before the formatted print moment, all kept to one
                // line.
                items_.lines(m.prims, item, p.style,
                             item.text + valueText(printedAt, f, 0, false, FieldKind::DateTime), false);
                break;
            }
            case ItemKind::Calculated:
                items_.lines(m.prims, item, p.style, calculatedText(p), false);
                break;
            }
            made.push_back(std::move(m));
        }

        // Items below a grown item move down by its growth; the band grows by the largest.
        BandInstance inst;
        inst.keepTogether = band.keepTogether;
        Micrometres bandExtra = 0;
        for (auto& m : made) {
            const Item& item = *m.p->item;
            // An item moves down by the largest growth among items that end at or above its top,
            // and growth does not chain. A memo at y 0, 5000 high, that grows by 3000 moves an
            // item at y 6000 down 3000, but not one at y 2000.
            Micrometres shift = 0;
            for (const auto& other : made)
                if (other.extra > 0 && &other != &m && other.p->item->y + other.p->item->height <= item.y)
                    shift = qMax(shift, other.extra);
            const Micrometres grownHeight = item.height + m.extra;
            // A background is a filled rectangle placed before the item's primitives and covering
            // its grown height; a rectangle item draws its own fill.
            if (item.background.isValid() && item.kind != ItemKind::Rectangle) {
                Primitive bg;
                bg.kind = PrimitiveKind::Rect;
                bg.x = item.x;
                bg.y = item.y + shift;
                bg.w = item.width;
                bg.h = grownHeight;
                bg.fill = item.background.rgba();
                inst.prims.append(bg);
            }
            for (auto& prim : m.prims) {
                prim.y += shift;
                inst.prims.append(std::move(prim));
            }
            // Borders follow the grown height and are added after the content.
            if (item.border.any() && item.kind != ItemKind::Line && item.kind != ItemKind::Rectangle) {
                const Border& b = item.border;
                const Micrometres top = item.y + shift;
                auto edge = [&](Micrometres x, Micrometres y, Micrometres w, Micrometres h) {
                    Primitive l;
                    l.kind = PrimitiveKind::Line;
                    l.x = x;
                    l.y = y;
                    l.w = w;
                    l.h = h;
                    l.penWidth = b.width;
                    l.pen = b.color.rgba();
                    inst.prims.append(l);
                };
                if (b.top)
                    edge(item.x, top, item.width, 0);
                if (b.bottom)
                    edge(item.x, top + grownHeight, item.width, 0);
                if (b.left)
                    edge(item.x, top, 0, grownHeight);
                if (b.right)
                    edge(item.x + item.width, top, 0, grownHeight);
            }
            // The band grows by the furthest any item reaches below its design position, counting
            // both its shift and its own growth.
            bandExtra = qMax(bandExtra, shift + m.extra);
            if (m.extra > 0)
                inst.grew = true;
        }
        inst.height = band.height + bandExtra;
        return inst;
    }

    // --- data ---

    void openLevel(Level& level, const Section& section)
    {
        level.section = &section;
        level.ds = datasetState(section.dataset);
        const DatasetSpec& definition = *level.ds->definition;
        const ReportData* master = nullptr;
        // A detail dataset is opened against its master's current row, so it can run only while
        // the master stands on a row.
        if (definition.isDetail()) {
            DatasetState* m = datasetState(definition.master);
            master = m->current;
            if (!master)
                fail(QStringLiteral("the dataset \"%1\" is printed outside its master \"%2\"")
                         .arg(definition.name, definition.master));
        }
        level.data = provider.open(definition, master);
        if (!level.data)
            fail(QStringLiteral("the dataset \"%1\" cannot be opened").arg(definition.name));
        learnFields(level.ds, *level.data);
        // There is one key and one snapshot per group. Keys start null, and firstRow makes the
        // first row open every group anyway.
        level.keys.assign(static_cast<std::size_t>(section.groups.size()), QVariant());
        level.snapshots.assign(static_cast<std::size_t>(section.groups.size()), Snapshot());
        level.firstRow = true;
        // Group-scope accumulators of this section restart with each run, which also gives
        // sub-report totals with group -1 their per-run reset.
        for (auto& a : accumulators)
            if (a.scope == CalcScope::Group && a.groupSection == &section)
                a.reset();
        level.data->first();
    }

    QVariant groupKey(Level& level, const Group& group)
    {
        if (!group.expression.isEmpty()) {
            // Parsed once per group and kept with the group's prepared expressions.
            auto& e = groupExpressions[&group];
            if (!e)
                e = std::make_unique<Expression>(group.expression);
            return e->evaluate([&](const QString& f) { return lookup(level.ds, f); });
        }
        // A field key is read through lookup, which fails the run for an unknown field.
        return lookup(level.ds, group.field);
    }
    std::map<const Group*, std::unique_ptr<Expression>> groupExpressions;

    // A group footer prints after the cursor has moved on to the next group, and a repeated header may
    // print then too, so the values their items show are kept when the group starts: only the fields
    // they read.
    void takeSnapshot(Level& level, const Group& group, Snapshot& snap)
    {
        snap.clear();
        // A group with neither a footer nor a repeating header keeps nothing.
        if (!group.footer && !(group.header && group.repeatHeader))
            return;
        auto found = keptFields.find(&group);
        // The field list is worked out once per group and cached in keptFields. Only items that
        // read the level's own dataset add to it.
        if (found == keptFields.end()) {
            QStringList names;
            auto want = [&](const QString& name) {
                if (!name.isEmpty() && !names.contains(fieldInfo(level.ds, name).name))
                    names.append(fieldInfo(level.ds, name).name);
            };
            std::vector<const Item*> kept;
            if (group.footer)
                for (const Item& item : group.footer->items)
                    kept.push_back(&item);
            if (group.header && group.repeatHeader)
                for (const Item& item : group.header->items)
                    kept.push_back(&item);
            for (const Item* keptItem : kept) {
                const Item& item = *keptItem;
                const PreparedItem& p = items.at(&item);
                if (p.ds != level.ds)
                    continue;
                want(item.field);
                want(item.visibilityField);
                if (p.expression)
                    for (const QString& f : p.expression->fields())
                        want(f);
            }
            found = keptFields.emplace(&group, names).first;
        }
        // Values come from the cursor at the group's first row and are stored under lower-case
        // names, as rawValue expects.
        for (const QString& name : found->second)
            snap.insert(name.toLower(), level.data->value(name));
    }
    std::map<const Group*, QStringList> keptFields;

    void openGroup(Level& level, int g)
    {
        const Group& group = level.section->groups[g];
        // Resets this group and every group inside it (a higher index); sub-report accumulators
        // with group -1 are left alone.
        for (auto& a : accumulators)
            if (a.scope == CalcScope::Group && a.groupSection == level.section && a.groupIndex >= g)
                a.reset();
        takeSnapshot(level, group, level.snapshots[static_cast<std::size_t>(g)]);
        // The hold starts before the header, so the whole group, footer included, lies within it;
        // closeGroup ends it.
        if (group.keepTogether)
            composer.beginHold();
        BandInstance header = group.header ? makeBand(*group.header) : BandInstance();
        // newPage becomes a break before the header, and the header is kept with what follows it.
        header.breakBefore = group.newPage;
        header.keepWithNext = true;
        if (group.header && group.repeatHeader) {
            const Snapshot* snap = &level.snapshots[static_cast<std::size_t>(g)];
            DatasetState* ds = level.ds;
            // The maker rebuilds the header from the group's snapshot, then restores whatever
            // snapshot was set before. It points into level.snapshots, which stays in place while
            // the level lasts, and closeGroup pops it.
            header.startsRepeat = composer.pushRepeat([this, ds, snap, &group] {
                const Snapshot* before = ds->snapshot;
                ds->snapshot = snap;
                BandInstance again = makeBand(*group.header);
                ds->snapshot = before;
                return again;
            });
        }
        // With newPage but no header, an empty band is placed to carry the break.
        if (group.header || group.newPage)
            composer.place(std::move(header));
    }

    void closeGroup(Level& level, int g)
    {
        const Group& group = level.section->groups[g];
        if (group.footer) {
            // The footer reads the snapshot taken at the group's start, because the cursor already
            // stands on the next group's row.
            level.ds->snapshot = &level.snapshots[static_cast<std::size_t>(g)];
            BandInstance footer = makeBand(*group.footer);
            level.ds->snapshot = nullptr;
            composer.place(std::move(footer));
        }
        // Undone in the reverse order of openGroup: the repeat is popped first, then the hold
        // ends.
        if (group.header && group.repeatHeader)
            composer.popRepeat();
        if (group.keepTogether)
            composer.endHold();
    }

    void processRow(Level& level)
    {
        const Section& section = *level.section;
        level.ds->current = level.data.get();
        const auto groupCount = static_cast<int>(section.groups.size());
        std::vector<QVariant> keys(static_cast<std::size_t>(groupCount));
        // changed is the outermost group whose key differs; groupCount means none changed, and 0
        // on the first row opens all. With groups country and city, going from (FR, Paris) to (FR,
        // Lyon) gives 1: city closes and reopens, while country stays open.
        int changed = level.firstRow ? 0 : groupCount;
        for (int g = 0; g < groupCount; ++g) {
            keys[static_cast<std::size_t>(g)] = groupKey(level, section.groups[g]);
            if (changed == groupCount &&
                keys[static_cast<std::size_t>(g)] != level.keys[static_cast<std::size_t>(g)])
                changed = g;
        }
        // Inner groups close before outer ones and open after them.
        if (!level.firstRow)
            for (int g = groupCount - 1; g >= changed; --g)
                closeGroup(level, g);
        for (int g = changed; g < groupCount; ++g)
            openGroup(level, g);
        level.keys = std::move(keys);
        level.firstRow = false;

        std::vector<std::pair<int, QVariant>> pageInputs;
        for (const Item* item : level.ds->calculated) {
            PreparedItem& p = items.at(item);
            Accumulator& a = accumulators[static_cast<std::size_t>(p.accumulator)];
            // A row count feeds 1 here. Page-scope values are deferred to the composer, and a row
            // count sends a null value there because its accumulator counts any value.
            const QVariant v = p.countsRows ? QVariant(1) : itemValue(p);
            if (a.scope == CalcScope::Page)
                pageInputs.emplace_back(p.accumulator, p.countsRows ? QVariant() : v);
            else
                a.add(v);
        }
        BandInstance detail = makeBand(section.detail);
        detail.pageInputs = std::move(pageInputs);
        // Only the body's detail bands flow into columns, and only when there is more than one
        // column.
        detail.inColumns = (&section == &report.body) && report.page.columns.count > 1;
        composer.place(std::move(detail));

        // Each sub-report runs once per row, after that row's detail band.
        for (const Section& sub : section.subsections)
            runSection(sub);
    }

    void closeLevel(Level& level)
    {
        // Groups are closed only if a row opened them, innermost first; then the dataset leaves
        // its row.
        if (!level.firstRow)
            for (int g = static_cast<int>(level.section->groups.size()) - 1; g >= 0; --g)
                closeGroup(level, g);
        level.ds->current = nullptr;
    }

    void runSection(const Section& section)
    {
        // Nesting is counted across sub-reports, and a ninth level fails the run.
        if (++depth > 8)
            fail(QStringLiteral("its sub-reports are nested too deeply"));
        Level level;
        openLevel(level, section);
        // A sub-report with no rows prints nothing, not even its header or footer.
        if (!level.data->atEnd()) {
            DatasetState* ds = level.ds;
            if (section.header) {
                // The section header reads the first row.
                ds->current = level.data.get();
                BandInstance header = makeBand(*section.header);
                header.keepWithNext = true;
                composer.place(std::move(header));
            }
            for (; !level.data->atEnd(); level.data->next())
                processRow(level);
            closeLevel(level);
            if (section.footer)
                composer.place(makeBand(*section.footer));
        }
        --depth;
    }

    bool step()
    {
        switch (state) {
        case State::Start:
            // Without a body dataset no rows are walked, and the next step goes straight to the
            // summary.
            if (report.body.dataset.isEmpty()) {
                state = State::Rows;
                return true;
            }
            openLevel(body, report.body);
            if (report.body.header) {
                // Unlike a sub-report, the body prints its header even with no rows, then with no
                // current row.
                body.ds->current = body.data->atEnd() ? nullptr : body.data.get();
                composer.place(makeBand(*report.body.header));
            }
            state = State::Rows;
            return true;
        case State::Rows:
            if (body.data && !body.data->atEnd()) {
                // A few rows per step, so that short rows do not pay the step's overhead each.
                for (int i = 0; i < 8 && !body.data->atEnd(); ++i) {
                    processRow(body);
                    body.data->next();
                }
                return true;
            }
            // The body's footer is placed whenever the body was opened, even with no rows.
            if (body.data) {
                closeLevel(body);
                if (report.body.footer)
                    composer.place(makeBand(*report.body.footer));
            }
            if (report.summary)
                composer.place(makeBand(*report.summary));
            // The document is marked complete only after the composer has finished the last page.
            composer.finish();
            doc->setComplete(true);
            state = State::Done;
            return false;
        case State::Done:
            return false;
        }
        return false;
    }
};

Layouter::Layouter(const Report& report, ReportDataProvider& provider, const QDateTime& printedAt)
    : d(std::make_unique<Impl>(report, provider, printedAt))
{
}

Layouter::~Layouter() = default;

// Returns true while there is more to do, and false once the layout is done.
bool Layouter::step()
{
    return d->step();
}

bool Layouter::isFinished() const
{
    return d->state == Impl::State::Done;
}

void Layouter::run()
{
    while (d->step()) {
    }
}

std::shared_ptr<Document> Layouter::document() const
{
    return d->doc;
}

// Builds a layouter, runs it to the end and returns the document, which outlives the layouter
// through the shared pointer.
std::shared_ptr<Document> Layouter::layout(const Report& report, ReportDataProvider& provider,
                                           const QDateTime& printedAt)
{
    Layouter layouter(report, provider, printedAt);
    layouter.run();
    return layouter.document();
}

} // namespace dw::report
