#pragma once

#include "report/layout/Document.h"

#include <QScrollArea>

#include <memory>

namespace dw::report {

class PageRenderer;

// The page on screen: white paper on grey, at a zoom that fits the whole page, the page's width, or a
// percentage of its real size. Ctrl and the mouse wheel zoom in and out.
class PreviewPageView : public QScrollArea
{
    Q_OBJECT
public:
    enum class Fit { WholePage, PageWidth, Percent };

    explicit PreviewPageView(QWidget* parent = nullptr);
    ~PreviewPageView() override;

    void setDocument(std::shared_ptr<const Document> document);
    void setPage(int index);
    int page() const { return page_; }

    void setFit(Fit fit);
    void setPercent(int percent);
    Fit fit() const { return fit_; }
    // The zoom in effect, in percent of the paper's real size.
    int percent() const;
    // Screen pixels per micrometre at the current zoom.
    double scale() const;
    // Repaints after pages were added (page numbers of "page N of M" may have changed).
    void refresh();

signals:
    void zoomChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Paper;
    void relayout();
    QSize paperPixels() const;

    std::shared_ptr<const Document> doc_;
    std::unique_ptr<PageRenderer> renderer_;
    Paper* paper_;
    int page_ = 0;
    Fit fit_ = Fit::PageWidth;
    int percent_ = 100;
};

} // namespace dw::report
