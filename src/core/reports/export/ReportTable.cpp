#include "reports/export/ReportTable.h"

#include "reports/prepared/PreparedReport.h"

#include <algorithm>

namespace {

using Kind = ReportBand::Kind;

// Edges closer than this (screen units) are one column: templates place objects by hand.
constexpr double Tolerance = 2.0;

bool isDataKind(Kind kind) {
    return kind == Kind::MasterData || kind == Kind::DetailData;
}

// Whether the printed band gives rows for the content; headings tells whether the page header is the first one.
bool exported(const PreparedBand& band, ReportTable::Content content, bool& headingsDone) {
    if (content == ReportTable::Content::WholePages)
        return true;
    switch (band.kind) {
    case Kind::ReportTitle:
    case Kind::PageFooter:
        return false;
    case Kind::PageHeader:
        if (headingsDone)
            return false;
        headingsDone = true;
        return true;
    case Kind::GroupHeader:
        return !band.repeated;
    case Kind::MasterData:
    case Kind::DetailData:
    case Kind::GroupFooter:
    case Kind::ReportSummary:
    case Kind::Child:
        return true;
    }
    return false;
}

bool wanted(const PreparedReport& report, const PreparedItem& item, ReportTable::Content content) {
    const PreparedItemOrigin::Kind kind = report.originOf(item).kind;
    if (kind == PreparedItemOrigin::Kind::Picture)
        return content == ReportTable::Content::WholePages;
    return kind == PreparedItemOrigin::Kind::Text && !item.text.isEmpty();
}

// The items of each exported band, by page and band.
struct BandItems {
    int page;
    int band;
    std::vector<const PreparedItem*> items;
};

std::vector<BandItems> collect(const PreparedReport& report, ReportTable::Content content) {
    std::vector<BandItems> result;
    bool headingsDone = false;
    for (int pageIndex = 0; pageIndex < int(report.pages.size()); ++pageIndex) {
        const PreparedPage& page = report.pages[size_t(pageIndex)];
        const size_t first = result.size();
        std::vector<int> slot(page.bands.size(), -1);
        for (int bandIndex = 0; bandIndex < int(page.bands.size()); ++bandIndex) {
            if (exported(page.bands[size_t(bandIndex)], content, headingsDone)) {
                slot[size_t(bandIndex)] = int(result.size());
                result.push_back({pageIndex, bandIndex, {}});
            }
        }
        for (const PreparedItem& item : page.items) {
            if (item.band >= 0 && size_t(item.band) < slot.size() && slot[size_t(item.band)] >= 0 &&
                wanted(report, item, content))
                result[size_t(slot[size_t(item.band)])].items.push_back(&item);
        }
        // Bands are listed in the order they were placed, which is not always top to bottom (the page footer is
        // placed when the page is done): rows follow the page from top to bottom.
        std::stable_sort(result.begin() + qsizetype(first), result.end(), [&](const BandItems& a, const BandItems& b) {
            return page.bands[size_t(a.band)].top < page.bands[size_t(b.band)].top;
        });
    }
    return result;
}

std::vector<double> columnEdges(const PreparedReport& report, const std::vector<BandItems>& bands) {
    std::vector<double> lefts;
    const auto gather = [&](bool dataOnly) {
        for (const BandItems& band : bands) {
            const Kind kind = report.pages[size_t(band.page)].bands[size_t(band.band)].kind;
            if (dataOnly && !isDataKind(kind))
                continue;
            for (const PreparedItem* item : band.items) {
                if (report.originOf(*item).kind == PreparedItemOrigin::Kind::Text)
                    lefts.push_back(item->rect.left());
            }
        }
    };
    gather(true);
    if (lefts.empty())
        gather(false);
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    for (double left : lefts) {
        if (edges.empty() || left > edges.back() + Tolerance)
            edges.push_back(left);
    }
    if (edges.empty())
        edges.push_back(0);
    return edges;
}

int columnOf(const std::vector<double>& edges, double left) {
    const auto after = std::upper_bound(edges.begin(), edges.end(), left + Tolerance);
    return std::max(0, int(after - edges.begin()) - 1);
}

} // namespace

ReportTable ReportTable::build(const PreparedReport& report, Content content) {
    ReportTable table;
    const std::vector<BandItems> bands = collect(report, content);
    table.m_columnLefts = columnEdges(report, bands);
    const std::vector<double>& edges = table.m_columnLefts;

    for (const BandItems& band : bands) {
        std::vector<const PreparedItem*> items = band.items;
        std::stable_sort(items.begin(), items.end(),
                         [](const PreparedItem* a, const PreparedItem* b) { return a->rect.top() < b->rect.top(); });
        // Lines: items whose tops are (nearly) the same stand beside each other.
        std::vector<std::vector<const PreparedItem*>> lines;
        double lineTop = 0;
        for (const PreparedItem* item : items) {
            if (lines.empty() || item->rect.top() > lineTop + Tolerance) {
                lines.emplace_back();
                lineTop = item->rect.top();
            }
            lines.back().push_back(item);
        }
        for (std::vector<const PreparedItem*>& line : lines) {
            std::stable_sort(line.begin(), line.end(), [](const PreparedItem* a, const PreparedItem* b) {
                return a->rect.left() < b->rect.left();
            });
            Row row;
            row.page = band.page;
            row.band = band.band;
            row.kind = report.pages[size_t(band.page)].bands[size_t(band.band)].kind;
            for (const PreparedItem* item : line) {
                const int column = columnOf(edges, item->rect.left());
                if (!row.cells.empty() && row.cells.back().column >= column) {
                    row.cells.back().items.push_back(item);
                    continue;
                }
                Cell cell;
                cell.column = column;
                cell.span = std::max(1, columnOf(edges, item->rect.right() - Tolerance) - column + 1);
                cell.items.push_back(item);
                row.cells.push_back(std::move(cell));
            }
            for (size_t i = 0; i + 1 < row.cells.size(); ++i)
                row.cells[i].span = std::min(row.cells[i].span, row.cells[i + 1].column - row.cells[i].column);
            table.m_rows.push_back(std::move(row));
        }
    }
    return table;
}

QString ReportTable::text(const Cell& cell) {
    QStringList parts;
    for (const PreparedItem* item : cell.items) {
        if (!item->text.isEmpty())
            parts.append(item->text);
    }
    return parts.join(QLatin1Char(' '));
}

QStringList ReportTable::texts(const Row& row) const {
    QStringList result(columnCount());
    for (const Cell& cell : row.cells)
        result[cell.column] = text(cell);
    return result;
}
