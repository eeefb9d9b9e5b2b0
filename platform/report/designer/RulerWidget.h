#pragma once

#include "report/designer/DesignUnits.h"

#include <QWidget>

class QGraphicsView;

namespace dw::report {

// A ruler along the top or the left of the canvas, in inches or millimetres, following the view's
// zoom and scrolling; zero is the printable area's corner.
class RulerWidget : public QWidget
{
public:
    RulerWidget(Qt::Orientation orientation, QGraphicsView* view, QWidget* parent = nullptr);
    void setUnit(design::Unit unit);
    void setOrigin(const QPointF& sceneOrigin);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    QGraphicsView* view_;
    design::Unit unit_ = design::Unit::Inches;
    QPointF origin_;
};

} // namespace dw::report
