#pragma once

#include "report/model/Units.h"

#include <QString>

namespace dw::report {

enum class Orientation { Portrait, Landscape };

// Detail bands printed side by side, as on label sheets. Each label's place is computed from the
// page's origin and its index on the page, so that the last label of a long run sits where the first
// one did.
struct Columns
{
    int count = 1;
    Micrometres width = 0; // 0: the printable width divided among the columns
    Micrometres gap = 0;   // space between two columns

    friend bool operator==(const Columns&, const Columns&) = default;
};

// Paper and margins. Width and height are those of the paper held upright; the orientation turns it.
struct PageSetup
{
    QString paperName = QStringLiteral("Letter");
    Micrometres paperWidth = 215900;
    Micrometres paperHeight = 279401;
    Orientation orientation = Orientation::Portrait;
    Micrometres marginLeft = 6350;
    Micrometres marginTop = 6350;
    Micrometres marginRight = 6350;
    Micrometres marginBottom = 6350;
    QString documentName = QStringLiteral("Report");
    Columns columns;

    Micrometres pageWidth() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
    Micrometres pageHeight() const { return orientation == Orientation::Portrait ? paperHeight : paperWidth; }
    Micrometres printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    Micrometres columnWidth() const
    {
        if (columns.width > 0)
            return columns.width;
        const int count = columns.count < 1 ? 1 : columns.count;
        return (printableWidth() - (count - 1) * columns.gap) / count;
    }

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

} // namespace dw::report
