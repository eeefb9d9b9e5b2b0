#pragma once

#include "report/design/BandRef.h"
#include "report/designer/DesignUnits.h"

#include <QGraphicsScene>
#include <QHash>

#include <optional>

namespace dw::report {

class DesignDocument;

// A field dragged from the data tree: "dataset\nfield\nlabel".
inline const char* const FieldMimeType = "application/x-dwellkeeper-report-field";

class BandView;
class ItemView;

// The canvas: the report's bands stacked from the top of a page down, each with its items. Every
// graphics item is a view of the document's layout and is rebuilt from it after each change; what
// the user does with the mouse and keys becomes a command on the document's undo stack.
class DesignScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit DesignScene(DesignDocument& document, QObject* parent = nullptr);
    ~DesignScene() override;

    DesignDocument& document() { return document_; }

    QList<ItemRef> selectedItems() const;
    void selectItems(const QList<ItemRef>& refs);
    // The band clicked last (or of the selected item); the detail band at first.
    BandRef currentBand() const { return currentBand_; }
    void setCurrentBand(const BandRef& band);

    void setUnit(design::Unit unit);
    design::Unit unit() const { return unit_; }
    void setSnapToGrid(bool on);
    bool snapToGrid() const { return snap_; }
    Micrometres snap(Micrometres value) const;

    // The next click on a band places an item of this kind there.
    void setPendingKind(std::optional<ItemKind> kind) { pending_ = kind; }
    std::optional<ItemKind> pendingKind() const { return pending_; }

    // The band under a scene point, and the point in the band's micrometres.
    std::optional<BandRef> bandAt(const QPointF& scenePos, QPoint* inBand = nullptr) const;

    // A new item of `kind` as the toolbox makes it, sized for the band.
    static Item newItem(ItemKind kind);
    // Places a field (with its label to the left) in a band; the field item is selected.
    void dropField(const QString& dataset, const QString& field, const QString& label,
                   const QPointF& scenePos);

    void nudgeSelection(int dx, int dy, bool resize);
    void rebuild();

signals:
    void selectionOrBandChanged();
    void pendingKindUsed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    friend class ItemView;
    friend class BandView;
    void commitMoves();
    void commitResize(ItemView* view, const QRectF& box);
    void commitBandHeight(const BandRef& band, double height);

    DesignDocument& document_;
    QList<BandView*> bands_;
    QList<ItemView*> items_;
    BandRef currentBand_;
    design::Unit unit_ = design::Unit::Inches;
    bool snap_ = true;
    bool rebuilding_ = false;
    std::optional<ItemKind> pending_;
};

} // namespace dw::report
