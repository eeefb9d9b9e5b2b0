#pragma once

#include "report/layout/Document.h"

#include <QImage>

#include <memory>

class QPrinter;

namespace dw::report {

// Output of a laid-out report through the page renderer.
class ReportExport
{
public:
    // Writes every page to a PDF file; text stays text and pictures are embedded. Throws dw::Error
    // when the file cannot be written.
    static void pdf(std::shared_ptr<const Document> document, const QString& fileName);

    // One page as a picture on white paper, `dpi` dots per inch.
    static QImage image(std::shared_ptr<const Document> document, int pageIndex, int dpi = 96);

    // Gives the printer the report's paper and orientation, before the print dialog shows.
    static void preparePrinter(const Document& document, QPrinter& printer);
    // Prints the pages the printer's settings ask for (all, or a range), as many copies as asked.
    static void print(std::shared_ptr<const Document> document, QPrinter& printer);
};

} // namespace dw::report
