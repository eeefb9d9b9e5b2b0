/*
 * Shows the report layout as a stack of band views with item views as their children, and turns
 * mouse, key and drag input into commands on the document. Every document change triggers rebuild,
 * which deletes all views, makes them anew from the layout and restores the selection by matching
 * ItemRef values. Resizes and band-height drags from the views are stored as a deferred commit and
 * run only after the base class has finished the release event, because running them would rebuild
 * and delete the views still handling it. The rebuilding_ flag stops the selectionChanged handler
 * while the scene changes the selection itself. Snapping uses the grid step of the current unit.
 */
#include "report/designer/DesignScene.h"

#include "report/design/DesignDocument.h"
#include "report/designer/DesignViews.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>

#include <functional>

namespace dw::report {

using design::fromScene;
using design::toScene;

namespace {
// Used as the left offset of every band, as the top of the first band and as padding below the
// last; the scene rect's width adds it on both sides.
constexpr double PageGap = 12; // canvas margin around the stacked bands

// What a pending commit from a view does once the scene has finished with the mouse event: the
// views are rebuilt after every change and must not be deleted while they handle an event.
std::function<void()>& pendingCommit()
{
    // Holds a single slot, so a second commit set during the same mouse gesture replaces the
    // first.
    static std::function<void()> commit;
    return commit;
}
} // namespace

DesignScene::DesignScene(DesignDocument& document, QObject* parent)
    : QGraphicsScene(parent), document_(document)
{
    setBackgroundBrush(QColor(128, 128, 136));
    connect(&document_, &DesignDocument::changed, this, &DesignScene::rebuild);
    // Only selections made by the user get here; the band of the first selected item becomes the
    // current band.
    connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        if (rebuilding_)
            return;
        const QList<ItemRef> refs = selectedItems();
        if (!refs.isEmpty())
            currentBand_ = refs.first().band;
        emit selectionOrBandChanged();
    });
    rebuild();
}

DesignScene::~DesignScene()
{
    // The items go with the base class; their removal must not reach the views' lists any more.
    rebuilding_ = true;
    items_.clear();
    bands_.clear();
}

void DesignScene::rebuild()
{
    // Taken before clear() deletes the views; an ItemRef is a band plus an item index, so after
    // items are added or removed the selection follows the index.
    const QList<ItemRef> selected = selectedItems();
    rebuilding_ = true;
    clear();
    bands_.clear();
    items_.clear();
    const Report& report = document_.report();
    const double width = toScene(report.page.printableWidth());
    double y = PageGap;
    bool currentFound = false;
    // Each band starts below the previous band and its caption; for example, with heights 50 and
    // 30 in scene units, the first starts at y 12 and the second at 12 + 50 + CaptionHeight.
    for (const BandRef& ref : bandsInOrder(report)) {
        const Band* band = report::bandAt(report, ref);
        const double height = toScene(band->height);
        auto* view = new BandView(*this, ref, bandCaption(report, ref), width, height);
        view->setPos(PageGap, y);
        addItem(view);
        bands_.append(view);
        for (int i = 0; i < band->items.size(); ++i) {
            auto* itemView = new ItemView(*this, {ref, i}, band->items[i]);
            itemView->setParentItem(view);
            items_.append(itemView);
        }
        y += height + CaptionHeight;
        currentFound = currentFound || ref == currentBand_;
    }
    if (!currentFound)
        currentBand_ = {BandSlot::Detail, {}, -1};
    setSceneRect(0, 0, width + 2 * PageGap, y + PageGap);
    for (ItemView* v : items_)
        v->setSelected(selected.contains(v->ref()));
    rebuilding_ = false;
    // Emitted after every rebuild, even when neither the selection nor the band changed.
    emit selectionOrBandChanged();
}

QList<ItemRef> DesignScene::selectedItems() const
{
    QList<ItemRef> refs;
    // items_ is filled band by band in stacking order, then by item index, so the first ref
    // belongs to the topmost selected band.
    for (ItemView* v : items_)
        if (v->isSelected())
            refs.append(v->ref());
    return refs;
}

void DesignScene::selectItems(const QList<ItemRef>& refs)
{
    // Suppresses the per-item selectionChanged handling so that the signal below is emitted only
    // once.
    rebuilding_ = true;
    for (ItemView* v : items_)
        v->setSelected(refs.contains(v->ref()));
    rebuilding_ = false;
    if (!refs.isEmpty())
        currentBand_ = refs.first().band;
    emit selectionOrBandChanged();
}

void DesignScene::setCurrentBand(const BandRef& band)
{
    if (currentBand_ == band)
        return;
    currentBand_ = band;
    // Repaints every band so that the old and the new current band both redraw.
    for (BandView* b : bands_)
        b->update();
    emit selectionOrBandChanged();
}

void DesignScene::setUnit(design::Unit unit)
{
    unit_ = unit;
    update();
}

void DesignScene::setSnapToGrid(bool on)
{
    snap_ = on;
    update();
}

Micrometres DesignScene::snap(Micrometres value) const
{
    return snap_ ? design::snapped(value, design::gridStep(unit_)) : value;
}

std::optional<BandRef> DesignScene::bandAt(const QPointF& scenePos, QPoint* inBand) const
{
    for (BandView* b : bands_) {
        const QPointF local = b->mapFromScene(scenePos);
        // The hit area includes the caption strip below the band; a point on the caption gets the
        // band's bottom edge as its y. When bands overlap, the first in stacking order wins.
        if (local.x() >= 0 && local.x() <= b->rect().width() && local.y() >= 0 &&
            local.y() < b->bandHeight() + CaptionHeight) {
            if (inBand)
                *inBand = QPoint(fromScene(local.x()), fromScene(std::min(local.y(), b->bandHeight())));
            return b->ref();
        }
    }
    return std::nullopt;
}

Item DesignScene::newItem(ItemKind kind)
{
    Item item;
    item.kind = kind;
    item.width = inches(1);
    item.height = inches(1, 6);
    // Each kind starts at the default size set above and only overrides what differs; a line has
    // zero height, and kinds not listed keep the defaults.
    switch (kind) {
    case ItemKind::Text:
        item.text = QStringLiteral("Text");
        break;
    case ItemKind::Memo:
    case ItemKind::RichText:
        item.width = inches(3);
        item.wordWrap = true;
        break;
    case ItemKind::Picture:
        item.height = inches(1);
        break;
    case ItemKind::Line:
        item.width = inches(2);
        item.height = 0;
        break;
    case ItemKind::Rectangle:
        item.height = inches(1, 2);
        break;
    case ItemKind::PageNofM:
        item.text = QStringLiteral("Page %1 of %2");
        item.width = inches(3, 2);
        break;
    case ItemKind::Calculated:
        item.align = HAlign::Right;
        break;
    default:
        break;
    }
    return item;
}

void DesignScene::dropField(const QString& dataset, const QString& field, const QString& label,
                            const QPointF& scenePos)
{
    QPoint at;
    const std::optional<BandRef> band = bandAt(scenePos, &at);
    if (!band)
        return;
    Item value = newItem(ItemKind::Field);
    value.field = field;
    const Section* section = sectionAt(document_.report(), band->section);
    // The dataset is named on the item only when the band has no section or the section reads from
    // a different dataset, compared without case.
    if (!section || section->dataset.compare(dataset, Qt::CaseInsensitive) != 0)
        value.dataset = dataset;
    Item caption = newItem(ItemKind::Text);
    caption.text = label;
    caption.font.bold = true;
    const Micrometres x = snap(at.x());
    const Micrometres y = snap(at.y());
    // The bold caption ends inches(1, 16) to the left of the value, clamped to the band's left
    // edge, so a drop close to that edge makes the two overlap.
    caption.x = std::max(0, x - caption.width - inches(1, 16));
    caption.y = y;
    value.x = x;
    value.y = y;
    value.width = inches(3, 2);
    const Band* b = report::bandAt(document_.report(), *band);
    // The caption is expected to land at index first and the value at first + 1, which is the ref
    // selected afterwards.
    const int first = static_cast<int>(b->items.size());
    // The macro makes both new items a single undo step.
    document_.undoStack()->beginMacro(QStringLiteral("Add Field"));
    document_.addItems(*band, {caption, value});
    document_.undoStack()->endMacro();
    selectItems({{*band, first + 1}});
}

void DesignScene::nudgeSelection(int dx, int dy, bool resize)
{
    const QList<ItemRef> refs = selectedItems();
    if (refs.isEmpty())
        return;
    // One press moves or resizes by a whole grid step when snapping, otherwise by one scene unit
    // converted to micrometres.
    const Micrometres step = snap_ ? design::gridStep(unit_) : fromScene(1);
    if (resize) {
        document_.undoStack()->beginMacro(QStringLiteral("Resize"));
        for (const ItemRef& ref : refs)
            if (const Item* item = report::itemAt(document_.report(), ref))
                document_.setGeometry(ref, QRect(item->x, item->y, std::max(0, item->width + dx * step),
                                                 std::max(0, item->height + dy * step)));
        document_.undoStack()->endMacro();
    } else {
        document_.moveItems(refs, dx * step, dy * step, true);
    }
    selectItems(refs);
}

void DesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A pending kind is placed only by a left click on a band; a click elsewhere keeps it pending
    // and falls through to the normal handling.
    if (pending_ && event->button() == Qt::LeftButton) {
        QPoint at;
        if (const std::optional<BandRef> band = bandAt(event->scenePos(), &at)) {
            Item item = newItem(*pending_);
            item.x = snap(at.x());
            item.y = snap(at.y());
            // The kind is cleared and announced before addItem, whose change rebuilds the scene.
            pending_.reset();
            emit pendingKindUsed();
            const ItemRef ref = document_.addItem(*band, item);
            selectItems({ref});
            event->accept();
            return;
        }
    }
    if (const std::optional<BandRef> band = bandAt(event->scenePos()))
        setCurrentBand(*band);
    QGraphicsScene::mousePressEvent(event);
}

void DesignScene::commitResize(ItemView* view, const QRectF& box)
{
    const ItemRef ref = view->ref();
    // Position and size are each snapped on their own, so the right edge lands on the grid only if
    // the width is a whole number of steps.
    const QRect geometry(snap(fromScene(box.x())), snap(fromScene(box.y())), snap(fromScene(box.width())),
                         snap(fromScene(box.height())));
    // The ref and geometry are captured by value because the view is deleted by the rebuild that
    // the commit causes.
    pendingCommit() = [this, ref, geometry] {
        document_.setGeometry(ref, geometry);
        selectItems({ref});
    };
}

void DesignScene::commitBandHeight(const BandRef& band, double height)
{
    pendingCommit() = [this, band, height] {
        // The band is looked up again when the commit runs, and nothing happens if it is gone.
        const Band* b = report::bandAt(document_.report(), band);
        if (!b)
            return;
        Band changed = *b;
        changed.height = snap(fromScene(height));
        document_.changeBand(band, changed);
    };
}

void DesignScene::commitMoves()
{
    // The views that the mouse moved: the same distance for all of them.
    QList<ItemRef> moved;
    QPointF delta;
    ItemView* single = nullptr;
    for (ItemView* v : items_)
        if (v->isSelected() && v->pos() != v->box().topLeft()) {
            delta = v->pos() - v->box().topLeft();
            moved.append(v->ref());
            single = v;
        }
    if (moved.isEmpty())
        return;
    const QList<ItemRef> selected = selectedItems();
    if (moved.size() == 1) {
        // One item may go to another band: the one under its top left corner.
        QPoint at;
        const QPointF corner = single->mapToScene(QPointF(0, 0));
        const std::optional<BandRef> band = bandAt(corner, &at);
        // Dropped over another band, the item is moved into it at the snapped point under its
        // top-left corner.
        if (band && !(*band == single->ref().band)) {
            const ItemRef ref = document_.moveItemToBand(single->ref(), *band, snap(at.x()), snap(at.y()));
            selectItems({ref});
            return;
        }
        const Item& item = single->item();
        // Within its own band only the position changes; the width and height stay as stored.
        document_.setGeometry(single->ref(),
                              QRect(snap(fromScene(single->pos().x())), snap(fromScene(single->pos().y())),
                                    item.width, item.height));
        selectItems(selected);
        return;
    }
    // Several moved items keep their bands and all shift by the same snapped distance.
    document_.moveItems(moved, snap(fromScene(delta.x())), snap(fromScene(delta.y())));
    selectItems(selected);
}

void DesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Cleared first, so only a commit that a view sets during this release runs.
    pendingCommit() = nullptr;
    QGraphicsScene::mouseReleaseEvent(event);
    // std::exchange empties the slot so the commit runs once; a view's commit replaces the move
    // handling for this release.
    if (auto commit = std::exchange(pendingCommit(), nullptr))
        commit();
    else if (event->button() == Qt::LeftButton)
        commitMoves();
}

void DesignScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    event->setAccepted(event->mimeData()->hasFormat(QString::fromLatin1(FieldMimeType)));
}

void DesignScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    // A field can be dropped only while the pointer is over a band.
    event->setAccepted(event->mimeData()->hasFormat(QString::fromLatin1(FieldMimeType)) &&
                       bandAt(event->scenePos()).has_value());
}

void DesignScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(FieldMimeType)))
                                  .split(QLatin1Char('\n'));
    // The payload must be exactly dataset, field and label; anything else is ignored without
    // accepting the drop.
    if (parts.size() != 3)
        return;
    event->acceptProposedAction();
    dropField(parts[0], parts[1], parts[2], event->scenePos());
}

// Only the base background is painted; setUnit and setSnapToGrid call update() to repaint.
void DesignScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);
}

} // namespace dw::report
