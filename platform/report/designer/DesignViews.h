#pragma once

#include "report/design/BandRef.h"

#include <QGraphicsObject>
#include <QGraphicsRectItem>

namespace dw::report {

class DesignScene;

// The strip below each band carries the band's name; dragging it changes the band's height.
constexpr double CaptionHeight = 16;

// A band drawn as white paper with its caption strip beneath.
class BandView : public QGraphicsRectItem
{
public:
    BandView(DesignScene& scene, const BandRef& ref, const QString& caption, double width, double height);
    const BandRef& ref() const { return ref_; }
    double bandHeight() const { return height_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool onStrip(const QPointF& pos) const { return pos.y() >= height_; }

    DesignScene& scene_;
    BandRef ref_;
    QString caption_;
    double width_;
    double height_;
    double dragHeight_ = -1;
};

// An item of a band: drawn roughly as it prints (texts show the field's name in brackets); moves
// with the mouse, and resizes by the handles of its edges and corner.
class ItemView : public QGraphicsItem
{
public:
    ItemView(DesignScene& scene, const ItemRef& ref, const Item& item);
    const ItemRef& ref() const { return ref_; }
    const Item& item() const { return item_; }
    QRectF box() const { return box_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum Edge { None = 0, Right = 1, Bottom = 2 };
    int edgeAt(const QPointF& pos) const;

    DesignScene& scene_;
    ItemRef ref_;
    Item item_;
    QRectF box_; // in the band's scene units, at the item's place
    int resizing_ = None;
    QRectF resizeBox_;
};

QString itemLabel(const Item& item);

} // namespace dw::report
