#pragma once

#include "reports/layout/AggregateScopes.h"
#include "reports/prepared/PreparedItem.h"

#include <memory>
#include <vector>

class DeferredText;
class ReportBand;

// An item of a printed band before it is placed: positions relative to the band's top left corner; a deferred
// text is filled in once the report is laid out.
struct PendingItem {
    PreparedItem item;
    std::shared_ptr<DeferredText> deferred;
};

// A band printed once (for one row, one group, one page) and not yet placed on a page: its items, its height after
// stretching, the values it adds to page totals when placed, and whether it must start a page.
struct BandInstance {
    const ReportBand* band = nullptr;
    double height = 0;
    std::vector<PendingItem> items;
    std::vector<AggregateScopes::PageValue> pageValues;
    bool startsNewPage = false;
    // The band counts as the page's content (a band after which a group starting a new page does start one);
    // page headers, the title and reprinted group headers do not.
    bool content = true;
};
