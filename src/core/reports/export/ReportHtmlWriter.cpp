/*
 * Writes a prepared report as HTML through QXmlStreamWriter, so every report text is escaped as
 * XML character data. toHtml hands the output buffer to HtmlDocument, whose write builds
 * ReportTable's whole-page content once and then emits the head with a style sheet and one page
 * block per prepared page. The style sheet gives each text origin a class "o" plus its index in
 * origins, and writeRow puts the same class on a cell, which ties each cell to the looks of its
 * first text. Pictures become PNG data addresses cached per origin for the life of the document.
 */
#include "reports/export/ReportHtmlWriter.h"

#include "reports/ReportUnits.h"
#include "reports/export/ReportTable.h"
#include "reports/prepared/PreparedReport.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

using HorizontalAlignment = ReportTextObject::HorizontalAlignment;
using VerticalAlignment = ReportTextObject::VerticalAlignment;

// Screen units are CSS pixels: both are 1/96 inch.
QString px(double units) {
    // Two decimals, e.g. 37.795 becomes "37.80px".
    return QString::number(units, 'f', 2) + QLatin1String("px");
}

// A font name as a CSS string: only characters that cannot end the string or the style sheet. Single quotes, as
// the writer escapes double ones, which a style element would not read back.
QString cssFamily(const QString& family) {
    // Example: the family Ari"al</style> keeps only its letters and becomes 'Arialstyle',
    // sans-serif.
    QString result;
    for (const QChar c : family) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            result += c;
    }
    return QLatin1Char('\'') + result + QLatin1String("', sans-serif");
}

QString border(const ReportFrame& frame) {
    // Every side drawn uses the same width and colour, e.g. "1.00px solid #000000".
    return px(frame.width) + QLatin1String(" solid ") + frame.color.name(QColor::HexRgb);
}

// Builds the CSS declarations of one text origin, joined by "; " for a class rule in the style
// sheet.
QString textStyle(const PreparedItemOrigin& origin) {
    QStringList rules;
    rules << QLatin1String("font-family: ") + cssFamily(origin.font.family)
          << QLatin1String("font-size: ") + QString::number(origin.font.size, 'g', 6) + QLatin1String("pt");
    if (origin.font.bold)
        rules << QStringLiteral("font-weight: bold");
    if (origin.font.italic)
        rules << QStringLiteral("font-style: italic");
    if (origin.font.underline)
        rules << QStringLiteral("text-decoration: underline");
    rules << QLatin1String("color: ") + origin.color.name(QColor::HexRgb);
    if (origin.fill.isValid())
        rules << QLatin1String("background-color: ") + origin.fill.name(QColor::HexRgb);
    // Left adds no rule and leaves the cell's default alignment.
    switch (origin.horizontalAlignment) {
    case HorizontalAlignment::Left:
        break;
    case HorizontalAlignment::Center:
        rules << QStringLiteral("text-align: center");
        break;
    case HorizontalAlignment::Right:
        rules << QStringLiteral("text-align: right");
        break;
    case HorizontalAlignment::Justify:
        rules << QStringLiteral("text-align: justify");
        break;
    }
    // Top adds no rule since the td rule of the style sheet already aligns to the top.
    if (origin.verticalAlignment == VerticalAlignment::Center)
        rules << QStringLiteral("vertical-align: middle");
    else if (origin.verticalAlignment == VerticalAlignment::Bottom)
        rules << QStringLiteral("vertical-align: bottom");
    // Borders are written only when at least one side is on and the width is positive; a zero
    // width draws nothing.
    if (origin.frame.anySide() && origin.frame.width > 0) {
        if (origin.frame.left)
            rules << QLatin1String("border-left: ") + border(origin.frame);
        if (origin.frame.top)
            rules << QLatin1String("border-top: ") + border(origin.frame);
        if (origin.frame.right)
            rules << QLatin1String("border-right: ") + border(origin.frame);
        if (origin.frame.bottom)
            rules << QLatin1String("border-bottom: ") + border(origin.frame);
    }
    return rules.join(QLatin1String("; "));
}

// The sheet sizes each page block to the paper, and border-box keeps its padding inside that
// width.
QString styleSheet(const PreparedReport& report) {
    const QSizeF paper = report.paperSizeUnits();
    QString css =
        QStringLiteral("body { background: #e8e8e8; margin: 0; padding: 16px; }\n"
                       ".page { background: #ffffff; width: %1; min-height: %2; margin: 0 auto 16px; "
                       "padding: %3 %4; box-sizing: border-box; page-break-after: always; }\n"
                       "table { border-collapse: collapse; table-layout: fixed; }\n"
                       "td { padding: 1px 2px; vertical-align: top; white-space: pre-wrap; overflow: hidden; }\n")
            .arg(px(paper.width()), px(paper.height()), px(ReportUnits::fromMillimetres(report.page.marginTop)),
                 px(ReportUnits::fromMillimetres(report.page.marginRight)));
    // Only text origins get a rule, so the class numbers skip pictures; the index i is the same
    // number item->origin carries.
    for (size_t i = 0; i < report.origins.size(); ++i) {
        if (report.origins[i].kind == PreparedItemOrigin::Kind::Text)
            css += QStringLiteral(".o%1 { %2 }\n").arg(i).arg(textStyle(report.origins[i]));
    }
    return css;
}

// Writes one document into the caller's byte array; it keeps a reference to the report, so the
// report must outlive the object.
class HtmlDocument {
public:
    HtmlDocument(const PreparedReport& report, QByteArray& bytes)
        : m_report(report)
        , m_xml(&bytes) {}

    void write() {
        // Whole-page content so that the tables carry every printed row, not only data.
        const ReportTable table = ReportTable::build(m_report, ReportTable::Content::WholePages);
        // No automatic indentation: cells keep their blanks (pre-wrap), so only rows get line breaks between them.
        m_xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
        m_xml.writeStartElement(QStringLiteral("html"));
        m_xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
        m_xml.writeStartElement(QStringLiteral("head"));
        m_xml.writeEmptyElement(QStringLiteral("meta"));
        m_xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
        m_xml.writeTextElement(QStringLiteral("title"), m_report.title);
        m_xml.writeTextElement(QStringLiteral("style"), styleSheet(m_report));
        m_xml.writeEndElement(); // head
        m_xml.writeCharacters(QStringLiteral("\n"));
        m_xml.writeStartElement(QStringLiteral("body"));
        // Index of the next table row to write; it runs on across pages, so the rows must come
        // sorted by page.
        size_t next = 0;
        for (int page = 0; page < int(m_report.pages.size()); ++page) {
            m_xml.writeStartElement(QStringLiteral("div"));
            m_xml.writeAttribute(QStringLiteral("class"), QStringLiteral("page"));
            m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("page%1").arg(page + 1));
            startTable(table);
            // A page with no rows still gets its block and an empty table, and the page number
            // shown in the id counts from 1.
            while (next < table.rows().size() && table.rows()[next].page == page)
                writeRow(table.rows()[next++], table.columnCount());
            m_xml.writeEndElement(); // table
            m_xml.writeEndElement(); // div
            m_xml.writeCharacters(QStringLiteral("\n"));
        }
        m_xml.writeEndElement(); // body
        m_xml.writeEndElement(); // html
    }

private:
    // Opens the table and writes one col per column with widths taken from the column left edges,
    // stretched to the page margins. columnLefts must hold at least one edge, as front and back
    // are read.
    void startTable(const ReportTable& table) {
        const std::vector<double>& lefts = table.columnLefts();
        const double right =
            m_report.paperSizeUnits().width() - ReportUnits::fromMillimetres(m_report.page.marginRight);
        const double left = ReportUnits::fromMillimetres(m_report.page.marginLeft);
        m_xml.writeStartElement(QStringLiteral("table"));
        // Example: left margin at 76, right edge at 718 and lefts {76, 300} give a table 642 wide
        // with columns 224 and 418. The +1 keeps the last column at least one unit wide when it
        // starts past the right margin.
        m_xml.writeAttribute(QStringLiteral("style"), QLatin1String("width: ") + px(std::max(right, lefts.back() + 1) -
                                                                                    std::min(left, lefts.front())));
        m_xml.writeStartElement(QStringLiteral("colgroup"));
        for (size_t c = 0; c < lefts.size(); ++c) {
            // The first column starts at the margin or at its own edge, whichever is further left,
            // so the col widths add up to the table width.
            const double start = c == 0 ? std::min(left, lefts.front()) : lefts[c];
            const double end = c + 1 < lefts.size() ? lefts[c + 1] : std::max(right, lefts.back() + 1);
            m_xml.writeEmptyElement(QStringLiteral("col"));
            m_xml.writeAttribute(QStringLiteral("style"), QLatin1String("width: ") + px(end - start));
        }
        m_xml.writeEndElement(); // colgroup
        m_xml.writeCharacters(QStringLiteral("\n"));
    }

    // Fills gaps before, between and after cells with spanning empty cells so every row is columns
    // wide. Example: 5 columns and cells at column 1 spanning 2 and at column 4 give one empty
    // cell, the spanning cell, one empty cell, the last cell and no tail.
    void writeRow(const ReportTable::Row& row, int columns) {
        m_xml.writeStartElement(QStringLiteral("tr"));
        int column = 0;
        for (const ReportTable::Cell& cell : row.cells) {
            emptyCells(cell.column - column);
            m_xml.writeStartElement(QStringLiteral("td"));
            if (cell.span > 1)
                m_xml.writeAttribute(QStringLiteral("colspan"), QString::number(cell.span));
            // The cell takes the looks of its first text (a picture beside it has none).
            for (const PreparedItem* item : cell.items) {
                if (m_report.originOf(*item).kind == PreparedItemOrigin::Kind::Text) {
                    m_xml.writeAttribute(QStringLiteral("class"), QStringLiteral("o%1").arg(item->origin));
                    break;
                }
            }
            // Ends the start tag, so an empty cell is written as <td></td> rather than the
            // self-closing form; the class attribute above must come before this.
            m_xml.writeCharacters(QString());
            bool afterText = false;
            for (const PreparedItem* item : cell.items) {
                const bool text = m_report.originOf(*item).kind == PreparedItemOrigin::Kind::Text;
                // A blank separates each text from an earlier text of the cell; pictures neither
                // get one nor count as text, so text, picture, text gives "A", the picture, " B".
                if (afterText && text)
                    m_xml.writeCharacters(QStringLiteral(" "));
                writeItem(*item);
                afterText = afterText || text;
            }
            m_xml.writeEndElement(); // td
            column = cell.column + cell.span;
        }
        // Pads the rest of the row, which does nothing when the last cell reached the final
        // column.
        emptyCells(columns - column);
        m_xml.writeEndElement(); // tr
        m_xml.writeCharacters(QStringLiteral("\n"));
    }

    // A run of missing columns becomes one cell spanning them all; zero or a negative count writes
    // nothing.
    void emptyCells(int count) {
        if (count <= 0)
            return;
        m_xml.writeStartElement(QStringLiteral("td"));
        if (count > 1)
            m_xml.writeAttribute(QStringLiteral("colspan"), QString::number(count));
        m_xml.writeCharacters(QString());
        // Same empty-characters step as in writeRow, so the cell closes with its own end tag.
        m_xml.writeEndElement();
    }

    void writeItem(const PreparedItem& item) {
        const PreparedItemOrigin& origin = m_report.originOf(item);
        if (origin.kind == PreparedItemOrigin::Kind::Picture) {
            m_xml.writeEmptyElement(QStringLiteral("img"));
            m_xml.writeAttribute(QStringLiteral("src"), pictureSource(item.origin));
            m_xml.writeAttribute(QStringLiteral("alt"), origin.objectName);
            // Contain keeps the picture's proportions inside the item's box, while fill stretches
            // it to the box.
            m_xml.writeAttribute(QStringLiteral("style"),
                                 QStringLiteral("width: %1; height: %2; object-fit: %3")
                                     .arg(px(item.rect.width()), px(item.rect.height()),
                                          origin.keepAspectRatio ? QStringLiteral("contain") : QStringLiteral("fill")));
            return;
        }
        // Line breaks become br elements between the lines, e.g. "a\nb" gives a, br, b; each piece
        // is escaped by the writer.
        const QStringList lines = item.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_xml.writeEmptyElement(QStringLiteral("br"));
            m_xml.writeCharacters(lines[i]);
        }
    }

    // The picture as a data address, made once however many rows show it.
    QString pictureSource(int origin) {
        // The cache is keyed by origin index, so two items of the same origin share one encoded
        // picture.
        auto found = m_pictures.constFind(origin);
        if (found != m_pictures.constEnd())
            return *found;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded to PNG in memory and the bytes are base64-encoded for the data
        // address.
        m_report.origins[size_t(origin)].image.save(&buffer, "PNG");
        const QString source = QLatin1String("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        m_pictures.insert(origin, source);
        return source;
    }

    const PreparedReport& m_report;
    QXmlStreamWriter m_xml;
    QHash<int, QString> m_pictures;
};

} // namespace

// The writer appends to bytes, which hold the whole document once write returns.
QByteArray ReportHtmlWriter::toHtml(const PreparedReport& report) {
    QByteArray bytes;
    HtmlDocument(report, bytes).write();
    return bytes;
}
