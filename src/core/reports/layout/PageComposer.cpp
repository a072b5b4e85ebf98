/*
 * Builds the pages of a prepared report by adding bands at a running y position. newPage and
 * finishPage add the page headers, page footers and reprinted group headers. Inside a
 * keep-together block, bands, group opens and group closes are stored in m_held. release replays
 * them in their original order when the block ends or grows taller than a page. Each deferred text
 * is recorded with its page and item index, so it can be filled once all pages exist.
 */
#include "reports/layout/PageComposer.h"

#include "reports/ReportBand.h"
#include "reports/ReportUnits.h"
#include "reports/prepared/PreparedReport.h"

namespace {

// Rounding in the sums of band heights must not push a band that fits exactly onto the next page.
constexpr double Tolerance = 0.01;

} // namespace

PageComposer::PageComposer(PreparedReport& report, double pageHeaderHeight, double pageFooterHeight, Events events)
    : m_report(report)
    , m_events(std::move(events))
    , m_left(ReportUnits::fromMillimetres(report.page.marginLeft))
    , m_top(ReportUnits::fromMillimetres(report.page.marginTop))
    , m_bottom(report.paperSizeUnits().height() - ReportUnits::fromMillimetres(report.page.marginBottom))
    , m_headerHeight(pageHeaderHeight)
    , m_footerHeight(pageFooterHeight) {}

// Must be called before any other placing: it creates page 1, which put, newPage and finishPage
// expect to exist.
void PageComposer::start(std::optional<BandInstance> title) {
    m_report.pages.emplace_back();
    m_y = m_top;
    m_pageHasContent = false;
    m_events.pageStarted(1);
    if (title) {
        // The title is not content, so a first band that starts a new page does not leave a page
        // holding only the title.
        title->content = false;
        put(*title);
    }
    if (std::optional<BandInstance> header = m_events.pageHeader(1)) {
        header->content = false;
        put(*header);
    }
}

void PageComposer::place(BandInstance instance) {
    if (m_keepDepth > 0 && !m_keepOverflowed) {
        m_heldHeight += instance.height;
        m_held.push_back({Held::Kind::Band, std::move(instance)});
        // With 250 of room on an empty page, held bands of 120 and 140 make 260 > 250.01, so the
        // block gives up and its bands go out at once.
        if (m_heldHeight > emptyPageRoom() + Tolerance) {
            // Taller than a page: it cannot be kept together, so it is placed as it comes.
            m_keepOverflowed = true;
            std::vector<Held> held = std::move(m_held);
            m_held.clear();
            release(held);
        }
        return;
    }
    placeNow(std::move(instance));
}

void PageComposer::placeNow(BandInstance instance) {
    // A break is made only when the page already holds content, so an empty page is never left
    // behind, and a band taller than the page is put on the empty page as it is.
    if (instance.startsNewPage && m_pageHasContent)
        newPage();
    else if (m_y + instance.height > bottom() + Tolerance && m_pageHasContent)
        newPage();
    put(instance);
}

void PageComposer::openGroup(std::optional<BandInstance> reprintedHeader) {
    if (reprintedHeader)
        reprintedHeader->content = false;
    if (m_keepDepth > 0 && !m_keepOverflowed) {
        // The group opening is stored in order, so release replays it between the right bands. A
        // default instance with a null band stands for "no header to reprint".
        m_held.push_back({Held::Kind::OpenGroup, reprintedHeader ? std::move(*reprintedHeader) : BandInstance()});
        return;
    }
    m_openGroups.push_back(std::move(reprintedHeader));
}

void PageComposer::closeGroup() {
    if (m_keepDepth > 0 && !m_keepOverflowed) {
        m_held.push_back({Held::Kind::CloseGroup, BandInstance()});
        return;
    }
    if (!m_openGroups.empty())
        m_openGroups.pop_back();
}

void PageComposer::beginKeepTogether() {
    ++m_keepDepth;
}

void PageComposer::endKeepTogether() {
    // Only the end that brings the depth back to 0 releases the held entries; an end without a
    // matching begin is ignored.
    if (m_keepDepth == 0 || --m_keepDepth > 0)
        return;
    // If the block overflowed, its bands were already placed as they came and no break is made for
    // the remainder.
    if (!m_keepOverflowed && m_y + m_heldHeight > bottom() + Tolerance && m_pageHasContent)
        newPage();
    m_keepOverflowed = false;
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    m_heldHeight = 0;
    release(held);
}

void PageComposer::release(std::vector<Held>& held) {
    // Placed with keeping together switched off for the moment, so that nothing is held back twice.
    const int depth = m_keepDepth;
    m_keepDepth = 0;
    for (Held& entry : held) {
        switch (entry.kind) {
        case Held::Kind::Band:
            placeNow(std::move(entry.band));
            break;
        case Held::Kind::OpenGroup:
            openGroup(entry.band.band ? std::optional<BandInstance>(std::move(entry.band)) : std::nullopt);
            break;
        case Held::Kind::CloseGroup:
            closeGroup();
            break;
        }
    }
    m_keepDepth = depth;
}

void PageComposer::finish() {
    if (m_keepDepth > 0) {
        // Setting the depth to 1 closes every unclosed block with a single endKeepTogether, so
        // held bands still reach a page.
        m_keepDepth = 1;
        endKeepTogether();
    }
    finishPage();
}

void PageComposer::newPage() {
    finishPage();
    m_report.pages.emplace_back();
    // The page was just appended, so the count of pages is its 1-based number.
    const int number = int(m_report.pages.size());
    m_y = m_top;
    m_pageHasContent = false;
    m_events.pageStarted(number);
    if (std::optional<BandInstance> header = m_events.pageHeader(number)) {
        header->content = false;
        put(*header);
    }
    // The headers of the open groups are reprinted below the page header, outermost first, and
    // each is marked as repeated.
    for (const std::optional<BandInstance>& group : m_openGroups) {
        if (group) {
            put(*group);
            m_report.pages.back().bands.back().repeated = true;
        }
    }
}

void PageComposer::finishPage() {
    const int number = int(m_report.pages.size());
    if (std::optional<BandInstance> footer = m_events.pageFooter(number))
        putAt(*footer, m_bottom - footer->height);
    // A long report keeps all its pages: none holds more room than its items need.
    m_report.pages.back().items.shrink_to_fit();
    m_report.pages.back().bands.shrink_to_fit();
}

void PageComposer::put(const BandInstance& instance) {
    putAt(instance, m_y);
    m_y += instance.height;
    // Once content is on a page it stays counted there; page headers, titles and reprinted headers
    // never set it.
    m_pageHasContent = m_pageHasContent || instance.content;
}

void PageComposer::putAt(const BandInstance& instance, double top) {
    const int pageIndex = int(m_report.pages.size()) - 1;
    PreparedPage& page = m_report.pages.back();
    const int bandIndex = int(page.bands.size());
    // The bands' item rectangles are relative to the band; translate moves them onto the page by
    // the left margin and the band's top.
    page.bands.push_back({instance.band->name, instance.band->kind(), top, instance.height});
    for (const PendingItem& pending : instance.items) {
        if (pending.deferred)
            m_deferred.push_back({pageIndex, page.items.size(), pending.deferred});
        page.items.push_back(pending.item);
        PreparedItem& item = page.items.back();
        item.rect.translate(m_left, top);
        item.band = bandIndex;
    }
    if (!instance.pageValues.empty())
        m_events.rowPlaced(instance.pageValues);
}
