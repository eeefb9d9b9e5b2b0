/*
 * Shows one page of a document in a scroll area. An inner Paper widget, sized to the page at the
 * current zoom plus a grey gutter, paints a shadow, white paper and then the page through a
 * PageRenderer. scale() turns the chosen fit into screen pixels per micrometre, and relayout
 * resizes Paper from it and emits zoomChanged. Resizing the window refits unless the zoom is a
 * fixed percentage, and Ctrl with the wheel steps that percentage. Paper paints only grey until
 * setDocument has given it a document with pages.
 */
#include "report/ui/PreviewPageView.h"

#include "report/render/PageRenderer.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace dw::report {

namespace {
constexpr int Gutter = 12; // grey around the paper
constexpr int MinPercent = 10;
constexpr int MaxPercent = 800;
} // namespace

class PreviewPageView::Paper : public QWidget
{
public:
    explicit Paper(PreviewPageView* view) : QWidget(view), view_(view)
    {
        // Every paint fills the whole widget first, so Qt need not erase the background
        // beforehand.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (!view_->doc_ || view_->doc_->pageCount() == 0)
            return;
        const QRect paper(Gutter, Gutter, width() - 2 * Gutter, height() - 2 * Gutter);
        // The translucent shadow is offset 3 pixels down and right and drawn before the paper, so
        // only its lower and right edges show.
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(paper, Qt::white);
        // Keeps primitives that lie outside the page from spilling into the gutter.
        painter.setClipRect(paper);
        view_->renderer_->paint(painter, view_->page_, QRectF(paper));
    }

private:
    PreviewPageView* view_;
};

PreviewPageView::PreviewPageView(QWidget* parent) : QScrollArea(parent), paper_(new Paper(this))
{
    setObjectName(QStringLiteral("pageView"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(paper_);
    // Not resizable, so Paper keeps the size relayout gives it and scrolls when larger than the
    // viewport.
    setWidgetResizable(false);
}

PreviewPageView::~PreviewPageView() = default;

void PreviewPageView::setDocument(std::shared_ptr<const Document> document)
{
    doc_ = std::move(document);
    renderer_ = std::make_unique<PageRenderer>(doc_);
    page_ = 0;
    relayout();
}

void PreviewPageView::setPage(int index)
{
    if (!doc_ || doc_->pageCount() == 0)
        return;
    page_ = qBound(0, index, doc_->pageCount() - 1);
    // Each page shown starts scrolled to its top.
    verticalScrollBar()->setValue(0);
    paper_->update();
}

void PreviewPageView::refresh()
{
    paper_->update();
}

void PreviewPageView::setFit(Fit fit)
{
    fit_ = fit;
    relayout();
}

void PreviewPageView::setPercent(int percent)
{
    fit_ = Fit::Percent;
    percent_ = qBound(MinPercent, percent, MaxPercent);
    relayout();
}

double PreviewPageView::scale() const
{
    if (!doc_)
        return 1;
    const PageSetup& page = doc_->pageSetup();
    // The viewport's size without scroll bars, less the gutter on each side.
    const QSize room = maximumViewportSize() - QSize(2 * Gutter, 2 * Gutter);
    switch (fit_) {
    case Fit::WholePage:
        return qMin(static_cast<double>(room.width()) / page.pageWidth(),
                    static_cast<double>(room.height()) / page.pageHeight());
    case Fit::PageWidth: {
        // Leave room for the vertical scroll bar that a page taller than the window needs.
        const int width = room.width() - verticalScrollBar()->sizeHint().width();
        return static_cast<double>(width) / page.pageWidth();
    }
    case Fit::Percent:
        break;
    }
    // For example, at 96 dpi and 100%, 96/25400 is about 0.00378 pixels per micrometre, so an 8.5
    // inch page is 816 pixels wide.
    return logicalDpiX() / double(MicrometresPerInch) * percent_ / 100.0;
}

int PreviewPageView::percent() const
{
    // The inverse of the percentage formula in scale(), so in the two fit modes it reports the
    // equivalent percentage.
    return qRound(scale() * MicrometresPerInch / logicalDpiX() * 100);
}

QSize PreviewPageView::paperPixels() const
{
    if (!doc_)
        return {};
    const double s = scale();
    // At least one pixel each way, even when the room left is tiny.
    return QSize(qMax(1, qRound(doc_->pageSetup().pageWidth() * s)),
                 qMax(1, qRound(doc_->pageSetup().pageHeight() * s)));
}

void PreviewPageView::relayout()
{
    paper_->resize(paperPixels() + QSize(2 * Gutter, 2 * Gutter));
    paper_->update();
    emit zoomChanged();
}

void PreviewPageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A fixed percentage does not depend on the window's size, so only the fits refit.
    if (fit_ != Fit::Percent)
        relayout();
}

void PreviewPageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch is 120 units; finer wheel deltas divide to 0 and are ignored.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) {
            int p = percent();
            for (int i = 0; i < qAbs(steps); ++i)
                p = steps > 0 ? p * 5 / 4 : p * 4 / 5;
            setPercent(p);
        }
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

} // namespace dw::report
