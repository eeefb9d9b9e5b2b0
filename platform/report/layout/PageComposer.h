#pragma once

#include "report/layout/Document.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace dw::report {

// A band made for one place in the report: its primitives relative to its top left, and its height
// after growing.
struct BandInstance
{
    QList<Primitive> prims;
    Micrometres height = 0;
    bool keepTogether = true; // moves whole to the next page rather than being cut (unless it grew)
    bool grew = false;
    bool breakBefore = false;  // starts on a new page unless the page has no body yet
    bool inColumns = false;    // a detail band placed in the page's columns
    bool keepWithNext = false; // a heading: never left alone at the foot of a page
    int startsRepeat = -1;     // a header that repeats on the pages after the one it lands on
    std::vector<std::pair<int, QVariant>> pageInputs; // values for page totals, counted where it lands
};

// Puts bands on pages: page header, title and column header at the top, page footer at the bottom,
// bands in between, cut at line boundaries where they do not fit, label columns at positions
// computed from the page's origin. Finished pages go to the document.
class PageComposer
{
public:
    using BandMaker = std::function<BandInstance()>;

    PageComposer(const PageSetup& page, Document& document);

    void setBands(BandMaker pageHeader, BandMaker title, BandMaker columnHeader, BandMaker pageFooter,
                  Micrometres pageHeaderHeight, Micrometres columnHeaderHeight, Micrometres pageFooterHeight);
    void onPageFinished(std::function<void()> handler) { pageFinished_ = std::move(handler); }
    void onPageInputs(std::function<void(const std::vector<std::pair<int, QVariant>>&)> handler)
    {
        pageInputs_ = std::move(handler);
    }

    void place(BandInstance band);
    // Bands placed between these go together onto the next page when they fit there but not here.
    void beginHold();
    void endHold();
    // A group's header printed again at the top of each page the group continues on, once the band
    // that starts it (marked with the returned number) has landed; until popRepeat.
    int pushRepeat(BandMaker header);
    void popRepeat();
    // Finishes the last page (making one if the report printed nothing).
    void finish();

private:
    void placeNow(BandInstance band);
    void placeBand(BandInstance band);
    void flushHeadings(const BandInstance* next);
    void placeInColumn(BandInstance& band);
    void ensurePage();
    void finishPage();
    void put(const BandInstance& band, Micrometres x, Micrometres y);
    Micrometres freshBodyHeight() const;
    static Micrometres splitPoint(const BandInstance& band, Micrometres limit);
    static BandInstance cut(BandInstance& band, Micrometres at);

    const PageSetup& setup_;
    Document& doc_;
    BandMaker pageHeader_, title_, columnHeader_, pageFooter_;
    Micrometres pageHeaderHeight_ = 0, columnHeaderHeight_ = 0, pageFooterHeight_ = 0;
    std::function<void()> pageFinished_;
    std::function<void(const std::vector<std::pair<int, QVariant>>&)> pageInputs_;

    Page page_;
    bool open_ = false;
    bool bodyEmpty_ = true;
    Micrometres y_ = 0;
    Micrometres bodyBottom_ = 0;
    int slot_ = 0;            // next label slot on the page
    Micrometres slotTop_ = 0; // where the current run of labels starts
    int holdDepth_ = 0;
    std::vector<BandInstance> held_;
    std::vector<BandInstance> headings_; // waiting for the band they head
    struct Repeat
    {
        BandMaker header;
        bool started = false;
    };
    std::vector<Repeat> repeats_;
};

} // namespace dw::report
