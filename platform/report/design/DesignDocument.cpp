/*
 * Holds the report layout being designed and sends every edit through one QUndoStack. change()
 * copies the current Report, lets a callback edit the copy, and pushes a Snapshot that holds the
 * before and after copies. QUndoStack::push calls the Snapshot's redo(), and that call is what
 * installs the new layout through setReport() and emits changed(). Each named command below only
 * builds such a callback, so each becomes exactly one undo step, or none when the edit leaves the
 * layout equal. Most commands clamp positions and sizes so they do not go below zero.
 */
#include "report/design/DesignDocument.h"

#include <QUndoCommand>

#include <algorithm>

namespace dw::report {

// A step of the undo stack keeps the whole layout before and after: undo and redo then give back
// exactly the layout that was there, whatever the change touched. Layouts are small values whose
// lists are shared until changed, so a step costs little.
class DesignDocument::Snapshot : public QUndoCommand
{
public:
    // Both layouts are held by value. doc_ is not owned, and the document outlives these steps
    // because the stack holding them is one of its members.
    Snapshot(DesignDocument* doc, const QString& text, Report before, Report after, int mergeKey)
        : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)),
          mergeKey_(mergeKey)
    {
    }
    void undo() override { doc_->setReport(before_); }
    void redo() override { doc_->setReport(after_); }
    int id() const override { return mergeKey_; }
    // QUndoStack asks this of its newest step when a command with the same id is pushed. The
    // merged step keeps its own before_ and takes the newer after_, so three 1 mm nudges undo as
    // one 3 mm move. Ids below zero are refused here as well.
    bool mergeWith(const QUndoCommand* other) override
    {
        if (other->id() != id() || id() < 0)
            return false;
        after_ = static_cast<const Snapshot*>(other)->after_;
        return true;
    }

private:
    DesignDocument* doc_;
    Report before_;
    Report after_;
    int mergeKey_;
};

// The blank layout is set directly rather than through the stack, so a new document has no undo
// history and counts as unmodified.
DesignDocument::DesignDocument(QObject* parent) : QObject(parent)
{
    report_ = blankReport(QStringLiteral("New Report"));
}

Report DesignDocument::blankReport(const QString& name)
{
    Report r;
    r.name = name;
    r.pageHeader = Band{inches(1, 2), {}, true};
    r.body.detail.height = inches(1, 4);
    r.pageFooter = Band{inches(1, 2), {}, true};
    return r;
}

void DesignDocument::reset(const Report& report)
{
    // Clearing first drops every step, so undo cannot bring back the previous report, and setClean
    // makes isModified() false for the loaded one. changed() is emitted by hand because no command
    // runs.
    stack_.clear();
    report_ = report;
    stack_.setClean();
    emit changed();
}

// Only Snapshot's undo() and redo() call this. Writing report_ and then emitting changed() is how
// every move along the undo stack reaches the views.
void DesignDocument::setReport(const Report& report)
{
    report_ = report;
    emit changed();
}

void DesignDocument::change(const QString& text, const std::function<void(Report&)>& edit, int mergeKey)
{
    // The edit works on a copy, so a callback that finds nothing to do leaves report_ untouched.
    // An edit that ends equal to the current layout pushes nothing: no empty step appears in the
    // Edit menu and changed() is not emitted.
    Report after = report_;
    edit(after);
    if (after == report_)
        return;
    // push() runs the new Snapshot's redo() at once, which installs the after copy; the layout
    // changes here, not on a later redo.
    stack_.push(new Snapshot(this, text, report_, std::move(after), mergeKey));
}

ItemRef DesignDocument::addItem(const BandRef& band, const Item& item)
{
    const QList<ItemRef> refs = addItems(band, {item});
    return refs.isEmpty() ? ItemRef{} : refs.first();
}

QList<ItemRef> DesignDocument::addItems(const BandRef& band, const QList<Item>& items)
{
    QList<ItemRef> refs;
    const Band* b = bandAt(report_, band);
    if (!b || items.isEmpty())
        return refs;
    // The new items are appended, so their references are known before the change: with 3 items
    // already in the band, pasting 2 gives indices 3 and 4.
    for (int i = 0; i < items.size(); ++i)
        refs.append({band, static_cast<int>(b->items.size()) + i});
    // A single item is named Add in the Edit menu and several are named Paste. Negative positions
    // are raised to 0 as the items are appended.
    change(items.size() == 1 ? QStringLiteral("Add") : QStringLiteral("Paste"), [&](Report& r) {
        Band* target = bandAt(r, band);
        for (Item item : items) {
            item.x = std::max(0, item.x);
            item.y = std::max(0, item.y);
            target->items.append(item);
        }
    });
    return refs;
}

void DesignDocument::moveItems(const QList<ItemRef>& items, Micrometres dx, Micrometres dy, bool nudge)
{
    // An empty selection or a zero distance would push nothing anyway; returning early also skips
    // copying the layout.
    if (items.isEmpty() || (dx == 0 && dy == 0))
        return;
    // Nudged moves use merge key 1, so consecutive nudges collapse into one step. Other moves use
    // -1 and always stand alone.
    change(
        QStringLiteral("Move"),
        [&](Report& r) {
            for (const ItemRef& ref : items)
                if (Item* item = itemAt(r, ref)) {
                    item->x = std::max(0, item->x + dx);
                    item->y = std::max(0, item->y + dy);
                }
        },
        nudge ? 1 : -1);
}

ItemRef DesignDocument::moveItemToBand(const ItemRef& ref, const BandRef& band, Micrometres x, Micrometres y)
{
    const Item* item = itemAt(report_, ref);
    const Band* target = bandAt(report_, band);
    // When the item or the target band is missing, the reference comes back unchanged and nothing
    // is recorded.
    if (!item || !target)
        return ref;
    // Within the same band only the position changes, recorded as a Resize step that keeps the
    // item's current size.
    if (ref.band == band) {
        setGeometry(ref, QRect(x, y, item->width, item->height));
        return ref;
    }
    // The item goes to the end of the target band, so its new index is that band's size before the
    // move. Removing it from the other band does not shift the target list.
    ItemRef moved{band, static_cast<int>(target->items.size())};
    change(QStringLiteral("Move"), [&](Report& r) {
        Item copy = *itemAt(r, ref);
        copy.x = std::max(0, x);
        copy.y = std::max(0, y);
        bandAt(r, ref.band)->items.removeAt(ref.index);
        bandAt(r, band)->items.append(copy);
    });
    return moved;
}

void DesignDocument::setGeometry(const ItemRef& ref, const QRect& box)
{
    // An unknown reference leaves the copy unchanged, so no step is pushed. A negative width or
    // height becomes 0.
    change(QStringLiteral("Resize"), [&](Report& r) {
        if (Item* item = itemAt(r, ref)) {
            item->x = std::max(0, box.x());
            item->y = std::max(0, box.y());
            item->width = std::max(0, box.width());
            item->height = std::max(0, box.height());
        }
    });
}

void DesignDocument::changeItem(const ItemRef& ref, const Item& item, const QString& text)
{
    // The whole item is replaced as given, with no clamping of its geometry; text names the step.
    change(text, [&](Report& r) {
        if (Item* target = itemAt(r, ref))
            *target = item;
    });
}

void DesignDocument::deleteItems(QList<ItemRef> items)
{
    // From the last index down, so that the indices of the others stay valid.
    std::sort(items.begin(), items.end(),
              [](const ItemRef& a, const ItemRef& b) { return a.index > b.index; });
    // Sorting by index alone, ignoring the band, still removes each band's items from highest to
    // lowest. References past a band's end are skipped.
    change(QStringLiteral("Delete"), [&](Report& r) {
        for (const ItemRef& ref : items)
            if (Band* b = bandAt(r, ref.band); b && ref.index >= 0 && ref.index < b->items.size())
                b->items.removeAt(ref.index);
    });
}

void DesignDocument::alignItems(const QList<ItemRef>& items, Qt::Alignment how)
{
    if (items.size() < 2)
        return;
    const Item* first = itemAt(report_, items.first());
    if (!first)
        return;
    // The first selected item is the one the others line up with.
    const Item anchor = *first;
    // Flags apply in order, so a later one wins on the same axis. For an anchor at x 1000 and
    // width 4000, an item 2000 wide goes to 3000 with AlignRight, but AlignRight together with
    // AlignHCenter leaves it at 2000. Right and centre results below 0 become 0.
    change(QStringLiteral("Align"), [&](Report& r) {
        for (const ItemRef& ref : items) {
            Item* item = itemAt(r, ref);
            if (!item)
                continue;
            if (how & Qt::AlignLeft)
                item->x = anchor.x;
            if (how & Qt::AlignRight)
                item->x = std::max(0, anchor.x + anchor.width - item->width);
            if (how & Qt::AlignHCenter)
                item->x = std::max(0, anchor.x + (anchor.width - item->width) / 2);
            if (how & Qt::AlignTop)
                item->y = anchor.y;
            if (how & Qt::AlignBottom)
                item->y = std::max(0, anchor.y + anchor.height - item->height);
            if (how & Qt::AlignVCenter)
                item->y = std::max(0, anchor.y + (anchor.height - item->height) / 2);
        }
    });
}

void DesignDocument::distributeItems(const QList<ItemRef>& items, Qt::Orientation direction)
{
    // With fewer than three items there is nothing between the outermost ones to spread.
    if (items.size() < 3)
        return;
    const bool across = direction == Qt::Horizontal;
    QList<ItemRef> sorted = items;
    // Positions are read from report_ before the change; an item that cannot be found counts as 0.
    auto pos = [&](const ItemRef& ref) {
        const Item* i = itemAt(report_, ref);
        return i ? (across ? i->x : i->y) : 0;
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](const ItemRef& a, const ItemRef& b) { return pos(a) < pos(b); });
    const Micrometres from = pos(sorted.first());
    const Micrometres to = pos(sorted.last());
    const qsizetype steps = sorted.size() - 1;
    // Only left or top edges are spaced evenly, and the first and last items keep their places.
    // With edges at 0 and 900 and four items, steps is 3 and the middle two move to 300 and 600.
    // Multiplying before dividing keeps rounding errors from adding up.
    change(QStringLiteral("Distribute"), [&](Report& r) {
        for (qsizetype i = 1; i < steps; ++i)
            if (Item* item = itemAt(r, sorted[i]))
                (across ? item->x : item->y) = from + static_cast<Micrometres>((to - from) * i / steps);
    });
}

void DesignDocument::changeBand(const BandRef& ref, const Band& band)
{
    change(QStringLiteral("Change Band"), [&](Report& r) {
        if (Band* b = bandAt(r, ref))
            *b = band;
    });
}

void DesignDocument::setBandPresent(BandSlot slot, bool present)
{
    // Returns a pointer into the report copy it is given. Any other slot gives null, and the
    // change then pushes nothing.
    auto member = [](Report& r, BandSlot s) -> std::optional<Band>* {
        switch (s) {
        case BandSlot::Title:
            return &r.title;
        case BandSlot::PageHeader:
            return &r.pageHeader;
        case BandSlot::ColumnHeader:
            return &r.columnHeader;
        case BandSlot::Summary:
            return &r.summary;
        case BandSlot::PageFooter:
            return &r.pageFooter;
        default:
            return nullptr;
        }
    };
    change(present ? QStringLiteral("Add Band") : QStringLiteral("Remove Band"), [&](Report& r) {
        std::optional<Band>* band = member(r, slot);
        if (!band)
            return;
        // Adding a band that is already present keeps its items and height, so no step is pushed.
        // A new band gets the same height as blankReport's page header.
        if (present && !*band)
            *band = Band{inches(1, 2), {}, true};
        else if (!present)
            band->reset();
    });
}

int DesignDocument::addGroup(const QList<int>& section, const QString& field)
{
    const Section* s = sectionAt(report_, section);
    if (!s)
        return -1;
    // The group is appended, so its index is the count before the change. A result of -1 means the
    // section path led nowhere. The group's name and field both start as field.
    const int index = static_cast<int>(s->groups.size());
    change(QStringLiteral("Add Group"), [&](Report& r) {
        Group g;
        g.name = field;
        g.field = field;
        g.header = Band{inches(3, 10), {}, true};
        g.footer = Band{inches(3, 10), {}, true};
        sectionAt(r, section)->groups.append(g);
    });
    return index;
}

void DesignDocument::changeGroup(const QList<int>& section, int group, const Group& value)
{
    // An out-of-range group index leaves the copy as it was, so nothing is recorded; removeGroup
    // behaves the same way.
    change(QStringLiteral("Change Group"), [&](Report& r) {
        Section* s = sectionAt(r, section);
        if (s && group >= 0 && group < s->groups.size())
            s->groups[group] = value;
    });
}

void DesignDocument::removeGroup(const QList<int>& section, int group)
{
    change(QStringLiteral("Remove Group"), [&](Report& r) {
        Section* s = sectionAt(r, section);
        if (s && group >= 0 && group < s->groups.size())
            s->groups.removeAt(group);
    });
}

void DesignDocument::setPageSetup(const PageSetup& page)
{
    change(QStringLiteral("Page Setup"), [&](Report& r) { r.page = page; });
}

void DesignDocument::setDatasets(const QList<DatasetSpec>& datasets)
{
    change(QStringLiteral("Change Data"), [&](Report& r) {
        r.datasets = datasets;
        // When the body's dataset is unset or has just left the list, the first dataset that is
        // not a detail takes its place. If every dataset is a detail, the old name stays.
        // Replacing [Customers] with [Orders, Lines], where Lines is a detail, points the body at
        // Orders.
        if (r.body.dataset.isEmpty() || !r.dataset(r.body.dataset)) {
            for (const DatasetSpec& d : datasets)
                if (!d.isDetail()) {
                    r.body.dataset = d.name;
                    break;
                }
        }
    });
}

void DesignDocument::setBodyDataset(const QString& name)
{
    change(QStringLiteral("Change Data"), [&](Report& r) { r.body.dataset = name; });
}

QList<int> DesignDocument::addSubsection(const QList<int>& section, const QString& dataset)
{
    const Section* s = sectionAt(report_, section);
    if (!s)
        return {};
    // The new section is appended, so its path is the parent's path plus the parent's current
    // subsection count: under {0} with two subsections, the result is {0, 2}.
    QList<int> path = section;
    path.append(static_cast<int>(s->subsections.size()));
    change(QStringLiteral("Add Detail Band"), [&](Report& r) {
        Section sub;
        sub.dataset = dataset;
        sub.detail.height = inches(1, 4);
        sectionAt(r, section)->subsections.push_back(sub);
    });
    return path;
}

} // namespace dw::report
