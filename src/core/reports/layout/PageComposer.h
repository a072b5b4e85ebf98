#pragma once

#include "reports/layout/BandInstance.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeferredText;
struct PreparedReport;

// Places printed bands on pages from top to bottom. A band that does not fit below the last one starts a new page
// (unless the page holds nothing yet: a band taller than a page is placed as it is). Every page gets the page
// header at its top (below the title on the first page) and the page footer at its bottom; the headers of the
// open groups that ask for it are printed again below the page header. A group kept together is held back until
// it is complete and then moved to a new page when it does not fit on the current one but would on an empty one.
class PageComposer {
public:
    // The bands the composer asks for as pages begin and end, and the page totals of the rows it places.
    struct Events {
        std::function<void(int pageNumber)> pageStarted;
        std::function<std::optional<BandInstance>(int pageNumber)> pageHeader;
        std::function<std::optional<BandInstance>(int pageNumber)> pageFooter;
        std::function<void(const std::vector<AggregateScopes::PageValue>&)> rowPlaced;
    };
    // A deferred text placed on a page: item index of page index.
    struct DeferredPlacement {
        int page;
        size_t item;
        std::shared_ptr<DeferredText> text;
    };

    // report: its page gives the paper and margins; pages are appended to it. The footer's designed height is
    // kept free at the bottom of every page, the header's is counted when judging what fits on an empty page.
    PageComposer(PreparedReport& report, double pageHeaderHeight, double pageFooterHeight, Events events);

    // The first page, with the title above its page header.
    void start(std::optional<BandInstance> title);
    void place(BandInstance instance);
    // A group begins; its header is printed again at the top of the pages it continues on when given.
    void openGroup(std::optional<BandInstance> reprintedHeader);
    void closeGroup();
    // The bands placed until the matching end belong together (nested calls count).
    void beginKeepTogether();
    void endKeepTogether();
    // Ends the last page.
    void finish();

    const std::vector<DeferredPlacement>& deferred() const { return m_deferred; }

private:
    struct Held {
        enum class Kind { Band, OpenGroup, CloseGroup };
        Kind kind;
        BandInstance band; // Band; OpenGroup: the header to reprint (band null when none)
    };

    void placeNow(BandInstance instance);
    void put(const BandInstance& instance);
    void putAt(const BandInstance& instance, double top);
    void newPage();
    void finishPage();
    void release(std::vector<Held>& held);
    double bottom() const { return m_bottom - m_footerHeight; }
    double emptyPageRoom() const { return bottom() - m_top - m_headerHeight; }

    PreparedReport& m_report;
    Events m_events;
    double m_left;
    double m_top;
    double m_bottom;
    double m_headerHeight;
    double m_footerHeight;
    double m_y = 0;
    bool m_pageHasContent = false;
    std::vector<std::optional<BandInstance>> m_openGroups; // the headers to reprint, outermost first
    std::vector<DeferredPlacement> m_deferred;

    int m_keepDepth = 0;
    bool m_keepOverflowed = false; // the group held back is taller than a page: it is placed as it comes
    std::vector<Held> m_held;
    double m_heldHeight = 0;
};
