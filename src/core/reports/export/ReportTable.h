#pragma once

#include "reports/PrintedNumber.h"
#include "reports/ReportBand.h"

#include <QStringList>

#include <vector>

struct PreparedItem;
struct PreparedReport;

// A prepared report as rows and columns, for the exports that write tables (CSV, spreadsheets, HTML, plain text).
// A row is one line of a printed band: the band's texts whose boxes start at the same height (a band whose texts
// stand on two lines gives two rows). The columns are the left edges of the texts of the data bands. A text of
// another band goes into the column of the data texts it is aligned with (the same alignment and the same aligned
// edge), so that a total lands in the column of the values it adds up even where its box is wider than theirs;
// a text aligned with none, or spanning another column whole, goes into the column its left edge lies in. Two texts of one row in one column share that cell.
class ReportTable {
public:
    enum class Content {
        // The rows a spreadsheet wants: the column headings of the first page header, then the data bands, group
        // headers and footers, the summary and their child bands. The title, page footers, the page headers after
        // the first and group headers repeated on a new page are left out.
        Data,
        // Every printed band of every page, pictures included: for exports that show the pages.
        WholePages,
    };

    struct Cell {
        int column = 0;
        int span = 1; // the columns the box reaches over, up to the next cell of the row
        std::vector<const PreparedItem*> items;
    };

    struct Row {
        int page = 0;
        int band = 0; // index into the page's bands
        ReportBand::Kind kind = ReportBand::Kind::MasterData;
        std::vector<Cell> cells; // left to right
    };

    static ReportTable build(const PreparedReport& report, Content content);

    const std::vector<double>& columnLefts() const { return m_columnLefts; }
    int columnCount() const { return int(m_columnLefts.size()); }
    const std::vector<Row>& rows() const { return m_rows; }

    // The texts of a row, one per column (empty where the row has none); texts sharing a cell joined by a blank.
    QStringList texts(const Row& row) const;
    // The text of a cell: its texts joined by a blank.
    static QString text(const Cell& cell);
    // The number a cell shows, for spreadsheets: the number its one text printed, or its text when that is a plain
    // number ("12", "-0.25", no leading zeros); nothing for any other cell, nor for a number of more than 15
    // digits, which a spreadsheet would not keep whole.
    static std::optional<PrintedNumber> number(const Cell& cell);

private:
    std::vector<double> m_columnLefts;
    std::vector<Row> m_rows;
};
