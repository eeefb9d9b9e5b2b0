#pragma once

#include "report/layout/Document.h"
#include "report/layout/ReportData.h"
#include "report/model/Report.h"

#include <QDateTime>

#include <memory>

namespace dw::report {

// Turns a report and its data into pages of primitives. The work goes in steps of one row of the
// report's main dataset (with everything printed for it, sub-reports included), so that a preview can
// show the first page while the rest is laid out. Pages go into the document as they are finished;
// "page N of M" texts are filled in when painted, once the count is known.
// Throws dw::Error when the data cannot be opened or a layout names a field or dataset that does not
// exist.
class Layouter
{
public:
    Layouter(const Report& report, ReportDataProvider& provider, const QDateTime& printedAt = {});
    ~Layouter();
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    // Lays out a little more; false once the report is finished.
    bool step();
    bool isFinished() const;
    void run();

    std::shared_ptr<Document> document() const;

    // The whole report at once.
    static std::shared_ptr<Document> layout(const Report& report, ReportDataProvider& provider,
                                            const QDateTime& printedAt = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dw::report
