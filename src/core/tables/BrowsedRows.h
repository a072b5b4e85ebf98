#pragma once

#include "data/TableBrowse.h"

#include <QHash>
#include <QList>
#include <QVariantList>

class TDM;

// The rows of a browsed table as a grid needs them: the number of rows is counted once, and rows are read a page
// at a time when they are first shown, so that a table of a million rows opens at once. Pages are kept until the
// query changes or the rows are reloaded; a few hundred pages at most, the ones read longest ago go first.
class BrowsedRows {
public:
    static constexpr int PageSize = 200;

    // Shows the rows of the query (counted at once); with no data module or no table there are none. Throws
    // ChvError when the database refuses the count (the rows are then empty).
    void setQuery(const TDM* dm, const BrowseQuery& query);
    void clear();
    // Counts again and forgets the rows read (after a change). Throws ChvError like setQuery.
    void reload();

    const BrowseQuery& query() const { return m_query; }
    const BrowsedTable* table() const { return m_query.table; }
    qint64 count() const { return m_count; }
    // The row (one value per column); an empty list outside the rows. Reads its page when needed; throws
    // ChvError when the database refuses.
    const QVariantList& row(qint64 index);
    // The key of the row (see row()).
    RowKey keyOf(qint64 index);

private:
    const TDM* m_dm = nullptr;
    BrowseQuery m_query;
    qint64 m_count = 0;
    QHash<qint64, QList<QVariantList>> m_pages;
    QList<qint64> m_pageOrder; // pages in the order they were read
};
