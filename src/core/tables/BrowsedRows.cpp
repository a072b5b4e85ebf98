/*
 * Caches rows read lazily from the data module: a hash maps page number to the rows of that page,
 * and a list keeps the page numbers in the order they were read so the oldest can be dropped.
 */
#include "BrowsedRows.h"

namespace {
// At 200 rows a page this holds up to 60,000 rows in memory.
constexpr qsizetype keptPages = 300;
}

void BrowsedRows::setQuery(const TDM* dm, const BrowseQuery& query) {
    m_dm = dm;
    m_query = query;
    reload();
}

void BrowsedRows::clear() {
    m_dm = nullptr;
    m_query = BrowseQuery();
    m_count = 0;
    m_pages.clear();
    m_pageOrder.clear();
}

void BrowsedRows::reload() {
    m_pages.clear();
    m_pageOrder.clear();
    m_count = 0;
    if (m_dm && m_query.table)
        m_count = CountBrowsedRows(*m_dm, m_query);
}

const QVariantList& BrowsedRows::row(qint64 index) {
    static const QVariantList none;
    if (index < 0 || index >= m_count || !m_dm)
        return none;
    // For example, index 450 falls on page 2 at position 50. A missing page is read whole, and
    // once 300 pages are held the oldest is dropped first.
    const qint64 page = index / PageSize;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        if (m_pageOrder.size() >= keptPages)
            m_pages.remove(m_pageOrder.takeFirst());
        found = m_pages.insert(page, ReadBrowsedRows(*m_dm, m_query, page * PageSize, PageSize));
        m_pageOrder << page;
    }
    const qint64 within = index % PageSize;
    // Rows removed by another workstation since the count leave the page short.
    return within < found->size() ? found->at(within) : none;
}

RowKey BrowsedRows::keyOf(qint64 index) {
    const QVariantList& values = row(index);
    if (values.isEmpty() || !m_query.table)
        return {};
    return KeyOfRow(*m_query.table, values);
}
