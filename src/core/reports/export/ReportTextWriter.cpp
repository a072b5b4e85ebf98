/*
 * Renders a prepared report as plain text in fixed-width columns, using ReportTable's columns over
 * all pages. Column widths come first, from the longest single-column text in each column, or else
 * from the room on paper. Then each row is laid out line by line, and every text is placed by its
 * alignment within the columns it spans. A form feed separates pages, and the result is UTF-8.
 */
#include "reports/export/ReportTextWriter.h"

#include "reports/export/ReportTable.h"
#include "reports/prepared/PreparedReport.h"

#include <algorithm>

namespace {

using HorizontalAlignment = ReportTextObject::HorizontalAlignment;

// Blank characters between one column's width and the next column's start.
constexpr int ColumnGap = 2;
// A column no single-column text fills is as wide as its room on paper at this many screen units a character.
constexpr double UnitsPerCharacter = 7.0;

// A cell's printed lines and the alignment they are placed with.
struct CellText {
    const ReportTable::Cell* cell;
    QStringList lines;
    HorizontalAlignment alignment;
};

// Merges line i of every text in a cell with a space: items printing {"Total","net"} and {"12.50"}
// give {"Total 12.50","net"}.
std::vector<CellText> cellTexts(const PreparedReport& report, const ReportTable::Row& row) {
    std::vector<CellText> result;
    for (const ReportTable::Cell& cell : row.cells) {
        // The lines as printed (wrapped to the box); texts sharing a cell side by side.
        QStringList lines;
        for (const PreparedItem* item : cell.items) {
            if (report.originOf(*item).kind != PreparedItemOrigin::Kind::Text)
                continue;
            const QStringList printed = item->printedLines();
            for (qsizetype i = 0; i < printed.size(); ++i) {
                if (i >= lines.size())
                    lines.append(printed[i]);
                else
                    lines[i] += (lines[i].isEmpty() ? QString() : QStringLiteral(" ")) + printed[i];
            }
        }
        // Cells with no printed characters, such as picture-only cells, are dropped and take no
        // room.
        if (lines.join(QString()).isEmpty())
            continue;
        // The cell's first item decides the alignment of all its lines.
        const HorizontalAlignment alignment = report.originOf(*cell.items.front()).horizontalAlignment;
        result.push_back({&cell, lines, alignment});
    }
    return result;
}

// Length in QString characters, which is the measure used for every width and position below.
qsizetype longest(const QStringList& lines) {
    qsizetype result = 0;
    for (const QString& line : lines)
        result = std::max(result, line.size());
    return result;
}

} // namespace

QByteArray ReportTextWriter::toText(const PreparedReport& report) {
    const ReportTable table = ReportTable::build(report, ReportTable::Content::WholePages);
    const int columns = table.columnCount();

    // Column widths: the longest text standing in one column alone, else the room on paper.
    std::vector<qsizetype> widths(size_t(columns), 0);
    // Marks the columns whose width comes from text; spanning texts are left out so they don't
    // widen a single column.
    std::vector<bool> filled(size_t(columns), false);
    for (const ReportTable::Row& row : table.rows()) {
        for (const CellText& cell : cellTexts(report, row)) {
            if (cell.cell->span == 1) {
                widths[size_t(cell.cell->column)] = std::max(widths[size_t(cell.cell->column)], longest(cell.lines));
                filled[size_t(cell.cell->column)] = true;
            }
        }
    }
    const std::vector<double>& lefts = table.columnLefts();
    for (int c = 0; c < columns; ++c) {
        // An empty column gets its paper room: edges 100 and 170 give 70 / 7 = 10 characters. An
        // empty last column stays at zero width.
        if (!filled[size_t(c)] && c + 1 < columns)
            widths[size_t(c)] = qsizetype((lefts[size_t(c + 1)] - lefts[size_t(c)]) / UnitsPerCharacter);
    }
    std::vector<qsizetype> starts(size_t(columns), 0);
    // Widths {5, 10} give starts {0, 7}, with the gap of 2 between them.
    for (int c = 1; c < columns; ++c)
        starts[size_t(c)] = starts[size_t(c - 1)] + widths[size_t(c - 1)] + ColumnGap;

    QString text;
    int page = -1;
    for (const ReportTable::Row& row : table.rows()) {
        // A form feed goes before the first row of each later page; pages with no rows add
        // nothing.
        if (row.page != page) {
            if (page >= 0)
                text += QLatin1Char('\f');
            page = row.page;
        }
        const std::vector<CellText> cells = cellTexts(report, row);
        qsizetype lineCount = 0;
        for (const CellText& cell : cells)
            lineCount = std::max(lineCount, cell.lines.size());
        for (qsizetype lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
            QString line;
            for (const CellText& cell : cells) {
                if (lineIndex >= cell.lines.size())
                    continue;
                const QString part = cell.lines[lineIndex];
                const int first = cell.cell->column;
                const int last = first + cell.cell->span - 1;
                const qsizetype start = starts[size_t(first)];
                const qsizetype end = starts[size_t(last)] + widths[size_t(last)];
                qsizetype position = start;
                // Right: start 7, end 17, "12.50" gives position 12. Center splits the spare room,
                // rounding down. Left and Justify keep start.
                if (cell.alignment == HorizontalAlignment::Right)
                    position = std::max(start, end - part.size());
                else if (cell.alignment == HorizontalAlignment::Center)
                    position = std::max(start, start + (end - start - part.size()) / 2);
                // A text longer than its columns pushes the next one along rather than covering it.
                position = std::max(position, line.isEmpty() ? 0 : line.size() + 1);
                // The position is never before the line's end, so this pads with zero or more
                // blanks.
                line += QString(position - line.size(), QLatin1Char(' '));
                line += part;
            }
            // Right-padding is dropped, so empty columns at the end leave no trailing blanks.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            text += line;
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}
