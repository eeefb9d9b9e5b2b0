/*
 * Builds document pages from band instances. Opening a page prints the page header, the title on
 * the first page only, the column header and the header of every started repeat. Bands then fill
 * the body down to the footer area, and finishPage adds the footer and hands the page to the
 * document. A band goes from place(), where it may be held, to placeNow(), where it may be queued
 * as a heading, and then to placeBand(), which splits it at cuts that avoid text and pictures.
 * setBands must be called before the first page opens, and finish() must run last to drain holds
 * and headings and close the final page.
 */
#include "report/layout/PageComposer.h"

namespace dw::report {

PageComposer::PageComposer(const PageSetup& page, Document& document) : setup_(page), doc_(document) {}

void PageComposer::setBands(BandMaker pageHeader, BandMaker title, BandMaker columnHeader,
                            BandMaker pageFooter, Micrometres pageHeaderHeight,
                            Micrometres columnHeaderHeight, Micrometres pageFooterHeight)
{
    pageHeader_ = std::move(pageHeader);
    title_ = std::move(title);
    columnHeader_ = std::move(columnHeader);
    pageFooter_ = std::move(pageFooter);
    pageHeaderHeight_ = pageHeaderHeight;
    columnHeaderHeight_ = columnHeaderHeight;
    pageFooterHeight_ = pageFooterHeight;
}

void PageComposer::put(const BandInstance& band, Micrometres x, Micrometres y)
{
    // Once started, a repeat's header is printed on every page opened afterwards until popRepeat
    // removes it.
    if (band.startsRepeat >= 0 && band.startsRepeat < static_cast<int>(repeats_.size()))
        repeats_[static_cast<std::size_t>(band.startsRepeat)].started = true;
    // Page totals count a row on the page where its band lands.
    if (pageInputs_ && !band.pageInputs.empty())
        pageInputs_(band.pageInputs);
    for (const Primitive& p : band.prims) {
        Primitive placed = p;
        placed.x += x;
        placed.y += y;
        page_.primitives.append(std::move(placed));
    }
}

void PageComposer::ensurePage()
{
    if (open_)
        return;
    open_ = true;
    page_ = Page();
    bodyEmpty_ = true;
    slot_ = 0;
    y_ = setup_.marginTop;
    // The footer's configured height is reserved for the whole page, so body bands never run into
    // it.
    bodyBottom_ = setup_.pageHeight() - setup_.marginBottom - pageFooterHeight_;
    const bool first = doc_.pageCount() == 0;
    // The title slot is null on every page after the first, and makers that were never set are
    // skipped.
    for (const BandMaker* maker : {&pageHeader_, first ? &title_ : nullptr, &columnHeader_}) {
        if (!maker || !*maker)
            continue;
        const BandInstance band = (*maker)();
        put(band, setup_.marginLeft, y_);
        y_ += band.height;
    }
    for (const Repeat& repeat : repeats_) {
        if (!repeat.started)
            continue;
        const BandInstance band = repeat.header();
        put(band, setup_.marginLeft, y_);
        y_ += band.height;
    }
}

int PageComposer::pushRepeat(BandMaker header)
{
    repeats_.push_back(Repeat{std::move(header), false});
    return static_cast<int>(repeats_.size()) - 1;
}

void PageComposer::popRepeat()
{
    if (!repeats_.empty())
        repeats_.pop_back();
}

void PageComposer::finishPage()
{
    if (!open_)
        return;
    if (pageFooter_) {
        const BandInstance footer = pageFooter_();
        put(footer, setup_.marginLeft, setup_.pageHeight() - setup_.marginBottom - pageFooterHeight_);
    }
    doc_.addPage(page_);
    page_ = Page();
    open_ = false;
    if (pageFinished_)
        pageFinished_();
}

Micrometres PageComposer::freshBodyHeight() const
{
    // Uses the nominal header heights without the title or repeat headers. A band is moved to a
    // new page only when it would fit within this height, so moving cannot loop forever.
    return setup_.pageHeight() - setup_.marginBottom - pageFooterHeight_ - setup_.marginTop -
           pageHeaderHeight_ - columnHeaderHeight_;
}

void PageComposer::place(BandInstance band)
{
    if (holdDepth_ > 0) {
        held_.push_back(std::move(band));
        return;
    }
    placeNow(std::move(band));
}

void PageComposer::beginHold()
{
    ++holdDepth_;
}

void PageComposer::endHold()
{
    // With nested holds, only the outermost endHold places the bands, so the whole group is
    // treated as a unit.
    if (holdDepth_ == 0 || --holdDepth_ > 0)
        return;
    std::vector<BandInstance> bands = std::move(held_);
    held_.clear();
    Micrometres total = 0;
    for (const auto& b : bands)
        total += b.height;
    ensurePage();
    if (!bands.empty() && bands.front().breakBefore && !bodyEmpty_)
        finishPage();
    ensurePage();
    // The group starts a new page only if it overflows here and would fit on a fresh page.
    // Otherwise it is placed band by band and may be split.
    if (!bodyEmpty_ && y_ + total > bodyBottom_ && total <= freshBodyHeight())
        finishPage();
    for (auto& b : bands)
        placeNow(std::move(b));
}

void PageComposer::finish()
{
    while (holdDepth_ > 0)
        endHold();
    flushHeadings(nullptr);
    ensurePage();
    finishPage();
}

// The highest cut at or above `limit` that goes through no line of text and no picture.
Micrometres PageComposer::splitPoint(const BandInstance& band, Micrometres limit)
{
    Micrometres at = limit;
    // The cut is moved up until nothing straddles it. Example: with a limit of 50, text at 40–60
    // moves it to 40, then a picture at 30–45 moves it to 30. The result can reach 0.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Primitive& p : band.prims) {
            if (p.kind != PrimitiveKind::Text && p.kind != PrimitiveKind::Image)
                continue;
            if (p.y < at && p.y + p.h > at) {
                at = p.y;
                moved = true;
            }
        }
    }
    return at;
}

// Takes off the part of the band above `at` and returns it; the band keeps the rest, moved up.
BandInstance PageComposer::cut(BandInstance& band, Micrometres at)
{
    BandInstance top;
    top.height = at;
    top.pageInputs = std::move(band.pageInputs);
    band.pageInputs.clear();
    QList<Primitive> rest;
    for (Primitive p : band.prims) {
        // Normalised so that primitives with a negative height are compared by the span they
        // actually cover.
        const Micrometres y0 = qMin(p.y, p.y + p.h);
        const Micrometres y1 = qMax(p.y, p.y + p.h);
        // A horizontal line lying exactly on the cut goes to the lower part, so it prints at the
        // top of the next page instead of at the bottom of this one.
        if (y1 <= at && !(p.kind == PrimitiveKind::Line && p.h == 0 && y0 == at)) {
            top.prims.append(p);
        } else if (y0 >= at) {
            p.y -= at;
            rest.append(p);
        } else if (p.kind == PrimitiveKind::Rect || (p.kind == PrimitiveKind::Line && p.w == 0)) {
            // Frames and vertical rules that run through the cut continue on the next page.
            Primitive upper = p;
            upper.y = y0;
            upper.h = at - y0;
            top.prims.append(upper);
            p.y = 0;
            p.h = y1 - at;
            rest.append(p);
        } else {
            p.y -= at;
            rest.append(p);
        }
    }
    band.prims = std::move(rest);
    band.height -= at;
    return top;
}

void PageComposer::placeNow(BandInstance band)
{
    // Headings wait in a queue until the next ordinary band arrives, so the space check can count
    // both together.
    if (band.keepWithNext) {
        headings_.push_back(std::move(band));
        return;
    }
    flushHeadings(&band);
    placeBand(std::move(band));
}

// Headings go to the next page when they and the start of what they head do not fit here.
void PageComposer::flushHeadings(const BandInstance* next)
{
    if (headings_.empty())
        return;
    std::vector<BandInstance> bands = std::move(headings_);
    headings_.clear();
    ensurePage();
    if (bands.front().breakBefore && !bodyEmpty_) {
        finishPage();
        ensurePage();
    }
    Micrometres need = 0;
    for (const auto& b : bands)
        need += b.height;
    if (next) {
        // Of a band that may be cut, its first line of text is enough.
        Micrometres start = next->height;
        if (!next->keepTogether || next->grew)
            for (const Primitive& p : next->prims)
                if (p.kind == PrimitiveKind::Text)
                    start = qMin(start, p.y + p.h);
        need += start;
    }
    if (!bodyEmpty_ && y_ + need > bodyBottom_ && need <= freshBodyHeight()) {
        finishPage();
        ensurePage();
    }
    for (auto& b : bands)
        placeBand(std::move(b));
}

void PageComposer::placeBand(BandInstance band)
{
    ensurePage();
    if (band.breakBefore && !bodyEmpty_) {
        finishPage();
        ensurePage();
    }
    if (band.inColumns && setup_.columns.count > 1) {
        placeInColumn(band);
        return;
    }
    if (slot_ > 0)
        slot_ = 0; // the label run ended; y_ is already below its last row
    for (;;) {
        const Micrometres room = bodyBottom_ - y_;
        // Without this branch, the loop would finish an empty page and open another one forever.
        if (room <= 0 && bodyEmpty_) {
            // Headers and footers leave no room at all: print the band where it falls rather than
            // cutting it into slivers page after page.
            put(band, setup_.marginLeft, y_);
            y_ += band.height;
            bodyEmpty_ = false;
            return;
        }
        if (band.height <= room) {
            put(band, setup_.marginLeft, y_);
            y_ += band.height;
            if (band.height > 0 || !band.prims.isEmpty())
                bodyEmpty_ = false;
            return;
        }
        // A keep-together band that grew is split instead, because its height was not planned.
        if (!bodyEmpty_ && band.keepTogether && !band.grew && band.height <= freshBodyHeight()) {
            finishPage();
            ensurePage();
            continue;
        }
        Micrometres at = splitPoint(band, room);
        // No clean cut fits in the remaining room, so the band starts a new page if anything is
        // already there. Only a page that is still empty forces a cut.
        if (at <= 0) {
            if (!bodyEmpty_) {
                finishPage();
                ensurePage();
                continue;
            }
            at = qMax(room, 1); // a line taller than a whole page: cut through it rather than loop
        }
        const BandInstance top = cut(band, at);
        put(top, setup_.marginLeft, y_);
        // The rest of the band, already shifted up by cut(), is tried again at the top of the next
        // page. The loop ends once it fits.
        finishPage();
        ensurePage();
    }
}

void PageComposer::placeInColumn(BandInstance& band)
{
    const int columns = setup_.columns.count;
    const Micrometres pitchAcross = setup_.columnWidth() + setup_.columns.gap;
    if (slot_ == 0)
        slotTop_ = y_;
    // Example: with 3 columns, slot 4 is in row 1, column 1.
    int row = slot_ / columns;
    int column = slot_ % columns;
    // Every label's place is computed from the run's top and its index, never added up step by step.
    Micrometres top = slotTop_ + row * band.height;
    // The first label on an empty page is placed even if it overflows, so an oversized label
    // cannot trigger endless page breaks.
    if (top + band.height > bodyBottom_ && !(bodyEmpty_ && slot_ == 0)) {
        finishPage();
        ensurePage();
        slot_ = 0;
        slotTop_ = y_;
        row = column = 0;
        top = slotTop_;
    }
    put(band, setup_.marginLeft + column * pitchAcross, top);
    ++slot_;
    // y_ moves below the last row started. Example: with 3 columns and slot_ now 5, two rows are
    // used, so y_ = slotTop_ + 2 × height. This assumes every label in the run has this band's
    // height.
    y_ = slotTop_ + ((slot_ + columns - 1) / columns) * band.height;
    bodyEmpty_ = false;
}

} // namespace dw::report
