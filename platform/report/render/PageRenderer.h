#pragma once

#include "report/layout/Document.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>

#include <memory>

class QPainter;

namespace dw::report {

// The one routine that paints a laid-out page, on any painter: the preview's widget, a printer, a PDF
// writer or an image. The page's paper is mapped onto `target` (device coordinates); text stays
// text, so PDF files keep it searchable.
class PageRenderer
{
public:
    explicit PageRenderer(std::shared_ptr<const Document> document);

    void paint(QPainter& painter, int pageIndex, const QRectF& target);

    const Document& document() const { return *doc_; }

private:
    const QImage& picture(int index);

    std::shared_ptr<const Document> doc_;
    QHash<int, QImage> pictures_; // decoded pictures of recent pages
};

} // namespace dw::report
