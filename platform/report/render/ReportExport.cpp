/*
 * Sends a laid-out Document to a PDF file, a QImage or a printer. Each output opens a QPainter on
 * its device and calls PageRenderer::paint for each page, with a target covering the whole paper.
 * layoutOf turns the report's PageSetup into a Qt page layout with zero margins. The PDF writer
 * uses it, and so does preparePrinter, which must run before the print dialog so the dialog starts
 * from the report's paper. A file or printer that cannot be opened or painted raises Error.
 */
#include "report/render/ReportExport.h"

#include "report/render/PageRenderer.h"

#include "base/Error.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace dw::report {

namespace {

// A paper within a point or so of a standard size is that size, so that printers feed Letter as
// Letter rather than as a custom size.
QPageLayout layoutOf(const PageSetup& setup)
{
    // Paper sizes are held in micrometres, so dividing by 1000 gives millimetres: 215900 by 279400
    // is 215.9 by 279.4 mm.
    const QPageSize size(QSizeF(setup.paperWidth / 1000.0, setup.paperHeight / 1000.0), QPageSize::Millimeter,
                         setup.paperName, QPageSize::FuzzyMatch);
    // No margins, because the renderer places everything relative to the paper's own corner.
    return QPageLayout(
        size, setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void ReportExport::pdf(std::shared_ptr<const Document> document, const QString& fileName)
{
    {
        // Opened once in its own scope so a bad path gives an error with the system's reason; it
        // is closed again before the writer opens the same file.
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw Error(
                QStringLiteral("The file \"%1\" cannot be written: %2").arg(fileName, probe.errorString()));
    }
    QPdfWriter writer(fileName);
    // With 1200 dots per inch, writer.width() and height() below are in these dots, and the
    // renderer's scale follows from them.
    writer.setResolution(1200);
    writer.setTitle(document->pageSetup().documentName);
    writer.setCreator(QStringLiteral("Dwellkeeper"));
    writer.setPageLayout(layoutOf(document->pageSetup()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("The file \"%1\" cannot be written.").arg(fileName));
    PageRenderer renderer(document);
    const QRectF target(0, 0, writer.width(), writer.height());
    for (int i = 0; i < document->pageCount(); ++i) {
        // A new page only between pages, so no blank page trails the last one.
        if (i > 0)
            writer.newPage();
        renderer.paint(painter, i, target);
    }
    if (!painter.end())
        throw Error(QStringLiteral("The file \"%1\" cannot be written.").arg(fileName));
}

QImage ReportExport::image(std::shared_ptr<const Document> document, int pageIndex, int dpi)
{
    const PageSetup& setup = document->pageSetup();
    // For example, a 215900 micrometre wide page at 96 dpi is qRound(816.0), 816 pixels.
    const QSize size(qRound(setup.pageWidth() * dpi / double(MicrometresPerInch)),
                     qRound(setup.pageHeight() * dpi / double(MicrometresPerInch)));
    QImage image(size, QImage::Format_RGB32);
    // 96 dpi is about 3780 dots per metre.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // The image's pixels are undefined until filled, so the fill provides the white paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer(document).paint(painter, pageIndex, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void ReportExport::preparePrinter(const Document& document, QPrinter& printer)
{
    printer.setPageLayout(layoutOf(document.pageSetup()));
    // Full page, so device coordinates start at the paper's corner rather than at the printable
    // area.
    printer.setFullPage(true);
    printer.setDocName(document.pageSetup().documentName);
    // The range offered runs from 1 to the page count, at least 1 so an empty report still gives a
    // valid range.
    printer.setFromTo(1, qMax(1, document.pageCount()));
}

void ReportExport::print(std::shared_ptr<const Document> document, QPrinter& printer)
{
    printer.setFullPage(true);
    int first = 1;
    int last = document->pageCount();
    // A fromPage of 0 means no range was chosen, and toPage 0 keeps the last page; a range of 3 to
    // 99 on a 10-page report prints pages 3 to 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    // An empty report or a range past the end prints nothing, and the printer is never begun.
    if (first > last)
        return;
    // A printer that cannot make copies itself gets the pages as often as asked.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer \"%1\" cannot be used.").arg(printer.printerName()));
    PageRenderer renderer(document);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF target(0, 0, paper.width(), paper.height());
    bool firstPage = true;
    // When copies are made here the whole page sequence repeats, so the copies come out collated.
    for (int copy = 0; copy < copies; ++copy)
        for (int i = first; i <= last; ++i) {
            if (!firstPage)
                printer.newPage();
            firstPage = false;
            // first and last are 1-based, as the print dialog shows them; paint takes 0-based
            // indexes.
            renderer.paint(painter, i - 1, target);
        }
    painter.end();
}

} // namespace dw::report
