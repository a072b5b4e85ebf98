#include "reports/export/ReportTable.h"

#include "reports/prepared/PreparedReport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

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

// The texts that make the columns: those of the data bands, or of every band when the data bands print none (a
// summary that prints only group footers).
std::vector<const PreparedItem*> columnTexts(const PreparedReport& report, const std::vector<BandItems>& bands) {
    std::vector<const PreparedItem*> texts;
    const auto gather = [&](bool dataOnly) {
        for (const BandItems& band : bands) {
            const Kind kind = report.pages[size_t(band.page)].bands[size_t(band.band)].kind;
            if (dataOnly && !isDataKind(kind))
                continue;
            for (const PreparedItem* item : band.items) {
                if (report.originOf(*item).kind == PreparedItemOrigin::Kind::Text)
                    texts.push_back(item);
            }
        }
    };
    gather(true);
    if (texts.empty())
        gather(false);
    return texts;
}

std::vector<double> columnEdges(const std::vector<const PreparedItem*>& texts) {
    std::vector<double> lefts;
    for (const PreparedItem* item : texts)
        lefts.push_back(item->rect.left());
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

// Where a text stands by the edge its alignment keeps: the right edge of a right-aligned text, the middle of a
// centred one, else the left edge.
double alignedEdge(const PreparedReport& report, const PreparedItem& item) {
    using Alignment = ReportTextObject::HorizontalAlignment;
    switch (report.originOf(item).horizontalAlignment) {
    case Alignment::Right:
        return item.rect.right();
    case Alignment::Center:
        return item.rect.center().x();
    case Alignment::Left:
    case Alignment::Justify:
        break;
    }
    return item.rect.left();
}

// The columns of the table and where the texts of the other bands go.
class ColumnMap {
public:
    ColumnMap(const PreparedReport& report, const std::vector<BandItems>& bands)
        : m_report(report) {
        const std::vector<const PreparedItem*> texts = columnTexts(report, bands);
        m_edges = columnEdges(texts);
        m_extents.assign(m_edges.size(), {0.0, 0.0});
        std::vector<bool> seen(m_edges.size(), false);
        for (const PreparedItem* item : texts) {
            const int column = columnOf(m_edges, item->rect.left());
            m_columnTexts.push_back({column, item});
            auto& [left, right] = m_extents[size_t(column)];
            left = seen[size_t(column)] ? std::min(left, item->rect.left()) : item->rect.left();
            right = seen[size_t(column)] ? std::max(right, item->rect.right()) : item->rect.right();
            seen[size_t(column)] = true;
        }
    }

    const std::vector<double>& edges() const { return m_edges; }

    // A text of a data band goes into the column of its left edge. Any other text (a heading, a total) goes into
    // the column of the data texts it is aligned with: a right-aligned total whose box is wider than the amounts
    // above it, and so starts left of their column, still stands under them. A text that is aligned with no data
    // text, or spans another column whole (a heading over several columns), goes into the column its left edge
    // lies in.
    int columnFor(const PreparedItem& item, Kind bandKind) const {
        const int byLeft = columnOf(m_edges, item.rect.left());
        if (isDataKind(bandKind) || m_report.originOf(item).kind != PreparedItemOrigin::Kind::Text)
            return byLeft;
        const double edge = alignedEdge(m_report, item);
        for (const auto& [column, text] : m_columnTexts) {
            if (std::abs(alignedEdge(m_report, *text) - edge) <= Tolerance &&
                m_report.originOf(*text).horizontalAlignment == m_report.originOf(item).horizontalAlignment)
                return spansAnotherColumn(item, column) ? byLeft : column;
        }
        return byLeft;
    }

private:
    bool spansAnotherColumn(const PreparedItem& item, int column) const {
        for (size_t other = 0; other < m_extents.size(); ++other) {
            const auto& [left, right] = m_extents[other];
            if (int(other) != column && left >= item.rect.left() - Tolerance && right <= item.rect.right() + Tolerance)
                return true;
        }
        return false;
    }

    const PreparedReport& m_report;
    std::vector<double> m_edges;
    std::vector<std::pair<int, const PreparedItem*>> m_columnTexts;
    std::vector<std::pair<double, double>> m_extents; // per column: the left and right edges of its data texts
};

} // namespace

ReportTable ReportTable::build(const PreparedReport& report, Content content) {
    ReportTable table;
    const std::vector<BandItems> bands = collect(report, content);
    const ColumnMap columns(report, bands);
    table.m_columnLefts = columns.edges();
    const std::vector<double>& edges = table.m_columnLefts;

    for (const BandItems& band : bands) {
        const Kind kind = report.pages[size_t(band.page)].bands[size_t(band.band)].kind;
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
        for (const std::vector<const PreparedItem*>& line : lines) {
            std::vector<std::pair<int, const PreparedItem*>> placed;
            for (const PreparedItem* item : line)
                placed.emplace_back(columns.columnFor(*item, kind), item);
            std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : a.second->rect.left() < b.second->rect.left();
            });
            Row row;
            row.page = band.page;
            row.band = band.band;
            row.kind = kind;
            for (const auto& [column, item] : placed) {
                if (!row.cells.empty() && row.cells.back().column == column) {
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

std::optional<PrintedNumber> ReportTable::number(const Cell& cell) {
    constexpr int MaxDigits = 15;
    std::optional<PrintedNumber> found;
    if (cell.items.size() == 1 && cell.items.front()->number) {
        found = cell.items.front()->number;
    } else {
        static const QRegularExpression plain(QStringLiteral("^-?(?:0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
        const QString shown = text(cell);
        const QRegularExpressionMatch match = plain.match(shown);
        const std::optional<ExactDecimal> value = match.hasMatch() ? ExactDecimal::fromText(shown) : std::nullopt;
        if (!value)
            return std::nullopt;
        found = PrintedNumber{*value, int(match.capturedLength(1)), false, QString()};
    }
    QString digits = found->plainText();
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > MaxDigits)
        return std::nullopt;
    return found;
}

QStringList ReportTable::texts(const Row& row) const {
    QStringList result(columnCount());
    for (const Cell& cell : row.cells)
        result[cell.column] = text(cell);
    return result;
}
