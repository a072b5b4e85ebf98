/*
 * Turns a prepared report into an OpenDocument text package, one table per page with the columns
 * that ReportTable found over the whole report. OdtDocument writes content.xml in a single pass:
 * first the automatic styles (one cell and one paragraph style per text origin, plus the column
 * and page-table styles), then one table per page. While rows are written, picturePath encodes
 * each picture once and queues it in m_files. files() then adds styles.xml with the paper and
 * margins, so it has to run after all rows are written.
 */
#include "reports/export/ReportOdtWriter.h"

#include "reports/ReportUnits.h"
#include "reports/export/OpenDocumentPackage.h"
#include "reports/export/ReportTable.h"
#include "reports/prepared/PreparedReport.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

using namespace OpenDocumentPackage;
using HorizontalAlignment = ReportTextObject::HorizontalAlignment;

// The media type handed to OpenDocumentPackage::package for the package being built.
const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.text");

// Screen units as inches, the unit OpenDocument lengths are written in here.
QString inches(double units) {
    // Four decimals keep small lengths such as frame widths: a value of half of
    // ReportUnits::PerInch gives "0.5000in".
    return QString::number(units / ReportUnits::PerInch, 'f', 4) + QLatin1String("in");
}

QString millimetres(double value) {
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

// Maps to fo:text-align values; Right becomes "end", and Left (by its break) and any value not
// listed fall through to "start".
QString alignmentName(HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::Left:
        break;
    case HorizontalAlignment::Center:
        return QStringLiteral("center");
    case HorizontalAlignment::Right:
        return QStringLiteral("end");
    case HorizontalAlignment::Justify:
        return QStringLiteral("justify");
    }
    return QStringLiteral("start");
}

// Decides the style of a whole cell, since fill and frame are cell properties; a cell holding only
// pictures gets nullptr and so the plain "Cell" style.
const PreparedItem* firstText(const PreparedReport& report, const ReportTable::Cell& cell) {
    for (const PreparedItem* item : cell.items) {
        if (report.originOf(*item).kind == PreparedItemOrigin::Kind::Text)
            return item;
    }
    return nullptr;
}

// Single-use builder: m_files, m_pictures and m_frames only grow while build() runs, so build() is
// called once per instance.
class OdtDocument {
public:
    // WholePages keeps every printed band and the pictures; m_report is held by reference, so the
    // report must outlive this object.
    explicit OdtDocument(const PreparedReport& report)
        : m_report(report)
        , m_table(ReportTable::build(report, ReportTable::Content::WholePages)) {}

    // The styles are written before the body so every style name used in the rows is already
    // declared; the rows then fill m_files with pictures, which files() packs at the end.
    QByteArray build() {
        QByteArray content;
        QXmlStreamWriter xml(&content);
        startContent(xml);
        writeStyles(xml);
        xml.writeStartElement(OfficeNs, QStringLiteral("body"));
        xml.writeStartElement(OfficeNs, QStringLiteral("text"));
        // ReportTable collects rows page by page, so they arrive grouped by ascending page, and
        // one cursor shared across the pages visits each row exactly once.
        size_t next = 0;
        for (int page = 0; page < int(m_report.pages.size()); ++page) {
            xml.writeStartElement(TableNs, QStringLiteral("table"));
            xml.writeAttribute(TableNs, QStringLiteral("name"), QStringLiteral("Page%1").arg(page + 1));
            // "NextPage" carries break-before, so every page after the first starts on a new
            // sheet.
            xml.writeAttribute(TableNs, QStringLiteral("style-name"),
                               page == 0 ? QStringLiteral("Page") : QStringLiteral("NextPage"));
            // Every page table declares all columns of the report, because ReportTable finds one
            // set of columns for all pages.
            for (int c = 0; c < m_table.columnCount(); ++c) {
                xml.writeEmptyElement(TableNs, QStringLiteral("table-column"));
                xml.writeAttribute(TableNs, QStringLiteral("style-name"), QStringLiteral("Column%1").arg(c));
            }
            bool rows = false;
            for (; next < m_table.rows().size() && m_table.rows()[next].page == page; ++next) {
                writeRow(xml, m_table.rows()[next]);
                rows = true;
            }
            if (!rows) // a table needs a row
                writeRow(xml, ReportTable::Row());
            xml.writeEndElement(); // table
        }
        xml.writeEndElement(); // text
        xml.writeEndElement(); // body
        xml.writeEndElement(); // document-content
        xml.writeEndDocument();
        // files() is called only here, after all rows, because writeItem adds the pictures to
        // m_files while rows are written.
        return OpenDocumentPackage::package(MimeType, content, files());
    }

private:
    // Column edges as on paper, the first from the left margin.
    std::vector<double> columnWidths() const {
        const std::vector<double>& lefts = m_table.columnLefts();
        // The first column starts at the left margin, or further left if a text lies left of it.
        // The last column ends at the right margin, and at least one unit past its own edge.
        // Example: left margin as 38 units, lefts {40, 200}, right margin edge 760: left = 38,
        // right = 760.
        const double left = std::min(ReportUnits::fromMillimetres(m_report.page.marginLeft), lefts.front());
        const double right =
            std::max(m_report.paperSizeUnits().width() - ReportUnits::fromMillimetres(m_report.page.marginRight),
                     lefts.back() + 1);
        std::vector<double> widths;
        for (size_t c = 0; c < lefts.size(); ++c)
            widths.push_back((c + 1 < lefts.size() ? lefts[c + 1] : right) - (c == 0 ? left : lefts[c]));
        return widths;
    }

    // Writes the table width as the sum of the column widths, so the table spans from the first
    // column's start to the last column's end.
    void writeStyles(QXmlStreamWriter& xml) {
        xml.writeStartElement(OfficeNs, QStringLiteral("automatic-styles"));
        const std::vector<double> widths = columnWidths();
        double total = 0;
        for (double width : widths)
            total += width;
        // Two table styles that differ only in the page break, "Page" for the first table and
        // "NextPage" for the others.
        for (const bool breakBefore : {false, true}) {
            xml.writeStartElement(StyleNs, QStringLiteral("style"));
            xml.writeAttribute(StyleNs, QStringLiteral("name"),
                               breakBefore ? QStringLiteral("NextPage") : QStringLiteral("Page"));
            xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("table"));
            xml.writeEmptyElement(StyleNs, QStringLiteral("table-properties"));
            xml.writeAttribute(StyleNs, QStringLiteral("width"), inches(total));
            xml.writeAttribute(TableNs, QStringLiteral("align"), QStringLiteral("left"));
            if (breakBefore)
                xml.writeAttribute(FoNs, QStringLiteral("break-before"), QStringLiteral("page"));
            xml.writeEndElement();
        }
        for (size_t c = 0; c < widths.size(); ++c) {
            xml.writeStartElement(StyleNs, QStringLiteral("style"));
            xml.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("Column%1").arg(c));
            xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("table-column"));
            xml.writeEmptyElement(StyleNs, QStringLiteral("table-column-properties"));
            xml.writeAttribute(StyleNs, QStringLiteral("column-width"), inches(widths[c]));
            xml.writeEndElement();
        }
        // The plain style used for empty cells, covered gaps and cells without text; it has no
        // fill and takes its borders from a default ReportFrame.
        writeCellStyle(xml, QStringLiteral("Cell"), nullptr);
        // Styles are named by origin index ("Cell3", "P3"), the same number writeRow and writeItem
        // take from PreparedItem::origin. Only text origins get them, since pictures use no
        // paragraph or cell style.
        for (size_t i = 0; i < m_report.origins.size(); ++i) {
            const PreparedItemOrigin& origin = m_report.origins[i];
            if (origin.kind != PreparedItemOrigin::Kind::Text)
                continue;
            writeCellStyle(xml, QStringLiteral("Cell%1").arg(i), &origin);
            writeParagraphStyle(xml, QStringLiteral("P%1").arg(i), origin);
        }
        xml.writeEndElement();
    }

    // With origin null, the fill is left out and the frame is a default ReportFrame.
    static void writeCellStyle(QXmlStreamWriter& xml, const QString& name, const PreparedItemOrigin* origin) {
        xml.writeStartElement(StyleNs, QStringLiteral("style"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), name);
        xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("table-cell"));
        xml.writeEmptyElement(StyleNs, QStringLiteral("table-cell-properties"));
        // The padding is one screen unit, converted like every other length.
        xml.writeAttribute(FoNs, QStringLiteral("padding"), inches(1));
        if (origin && origin->fill.isValid())
            xml.writeAttribute(FoNs, QStringLiteral("background-color"), origin->fill.name(QColor::HexRgb));
        const ReportFrame frame = origin ? origin->frame : ReportFrame();
        // One border value serves all four sides, e.g. "0.0100in solid #000000". A side that is
        // switched off, or any side when the width is zero or less, gets "none".
        const QString line = inches(frame.width) + QLatin1String(" solid ") + frame.color.name(QColor::HexRgb);
        const QString none = QStringLiteral("none");
        const bool framed = frame.width > 0;
        xml.writeAttribute(FoNs, QStringLiteral("border-left"), framed && frame.left ? line : none);
        xml.writeAttribute(FoNs, QStringLiteral("border-top"), framed && frame.top ? line : none);
        xml.writeAttribute(FoNs, QStringLiteral("border-right"), framed && frame.right ? line : none);
        xml.writeAttribute(FoNs, QStringLiteral("border-bottom"), framed && frame.bottom ? line : none);
        xml.writeEndElement();
    }

    static void writeParagraphStyle(QXmlStreamWriter& xml, const QString& name, const PreparedItemOrigin& origin) {
        xml.writeStartElement(StyleNs, QStringLiteral("style"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), name);
        xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("paragraph"));
        xml.writeEmptyElement(StyleNs, QStringLiteral("paragraph-properties"));
        xml.writeAttribute(FoNs, QStringLiteral("text-align"), alignmentName(origin.horizontalAlignment));
        xml.writeEmptyElement(StyleNs, QStringLiteral("text-properties"));
        xml.writeAttribute(FoNs, QStringLiteral("font-family"), origin.font.family);
        // 'g' with six digits writes 10.5 as "10.5pt" and 10 as "10pt", with no trailing zeros.
        xml.writeAttribute(FoNs, QStringLiteral("font-size"),
                           QString::number(origin.font.size, 'g', 6) + QLatin1String("pt"));
        if (origin.font.bold)
            xml.writeAttribute(FoNs, QStringLiteral("font-weight"), QStringLiteral("bold"));
        if (origin.font.italic)
            xml.writeAttribute(FoNs, QStringLiteral("font-style"), QStringLiteral("italic"));
        // Underlining takes three attributes: a solid line of automatic width in the text's own
        // colour.
        if (origin.font.underline) {
            xml.writeAttribute(StyleNs, QStringLiteral("text-underline-style"), QStringLiteral("solid"));
            xml.writeAttribute(StyleNs, QStringLiteral("text-underline-width"), QStringLiteral("auto"));
            xml.writeAttribute(StyleNs, QStringLiteral("text-underline-color"), QStringLiteral("font-color"));
        }
        xml.writeAttribute(FoNs, QStringLiteral("color"), origin.color.name(QColor::HexRgb));
        xml.writeEndElement();
    }

    // Writes exactly columnCount cells per row. Example with 5 columns and cells at column 1 (span
    // 2) and column 4: one empty cell, the cell plus one covered cell, one empty cell, then the
    // cell at 4. This relies on cells being ordered left to right and not overlapping, which
    // ReportTable ensures by clamping each span to the next cell.
    void writeRow(QXmlStreamWriter& xml, const ReportTable::Row& row) {
        xml.writeStartElement(TableNs, QStringLiteral("table-row"));
        int column = 0;
        const auto emptyCells = [&](int count) {
            for (int i = 0; i < count; ++i) {
                xml.writeEmptyElement(TableNs, QStringLiteral("table-cell"));
                xml.writeAttribute(TableNs, QStringLiteral("style-name"), QStringLiteral("Cell"));
            }
        };
        for (const ReportTable::Cell& cell : row.cells) {
            // Fills the gap between the previous cell's end and this cell's column; a count of
            // zero writes nothing.
            emptyCells(cell.column - column);
            const PreparedItem* text = firstText(m_report, cell);
            xml.writeStartElement(TableNs, QStringLiteral("table-cell"));
            xml.writeAttribute(TableNs, QStringLiteral("style-name"),
                               text ? QStringLiteral("Cell%1").arg(text->origin) : QStringLiteral("Cell"));
            // The spanned columns must be followed by span − 1 covered cells, so the row keeps its
            // column count.
            if (cell.span > 1)
                xml.writeAttribute(TableNs, QStringLiteral("number-columns-spanned"), QString::number(cell.span));
            for (const PreparedItem* item : cell.items)
                writeItem(xml, *item);
            xml.writeEndElement();
            for (int i = 1; i < cell.span; ++i)
                xml.writeEmptyElement(TableNs, QStringLiteral("covered-table-cell"));
            column = cell.column + cell.span;
        }
        // Pads the row out to the table's width; for the empty Row used for a page without rows,
        // this writes all the cells.
        emptyCells(m_table.columnCount() - column);
        xml.writeEndElement();
    }

    // A cell holds its items in order, each as one or more paragraphs, so texts sharing a cell are
    // stacked one under another.
    void writeItem(QXmlStreamWriter& xml, const PreparedItem& item) {
        const PreparedItemOrigin& origin = m_report.originOf(item);
        if (origin.kind == PreparedItemOrigin::Kind::Picture) {
            xml.writeStartElement(TextNs, QStringLiteral("p"));
            xml.writeStartElement(DrawNs, QStringLiteral("frame"));
            // The counter runs across the whole document, so frame names are unique: "Picture1",
            // "Picture2", and so on.
            xml.writeAttribute(DrawNs, QStringLiteral("name"), QStringLiteral("Picture%1").arg(++m_frames));
            xml.writeAttribute(TextNs, QStringLiteral("anchor-type"), QStringLiteral("as-char"));
            xml.writeAttribute(SvgNs, QStringLiteral("width"), inches(item.rect.width()));
            xml.writeAttribute(SvgNs, QStringLiteral("height"), inches(item.rect.height()));
            xml.writeEmptyElement(DrawNs, QStringLiteral("image"));
            xml.writeAttribute(XlinkNs, QStringLiteral("href"), picturePath(item.origin));
            xml.writeAttribute(XlinkNs, QStringLiteral("type"), QStringLiteral("simple"));
            xml.writeAttribute(XlinkNs, QStringLiteral("show"), QStringLiteral("embed"));
            xml.writeAttribute(XlinkNs, QStringLiteral("actuate"), QStringLiteral("onLoad"));
            xml.writeEndElement(); // frame
            xml.writeEndElement(); // p
            return;
        }
        // Each line of the text a paragraph of its cell.
        for (const QString& line : item.text.split(QLatin1Char('\n'))) {
            // "a\n\nb" gives three paragraphs, the middle one empty.
            xml.writeStartElement(TextNs, QStringLiteral("p"));
            // Every non-picture item here is a non-empty text, because WholePages keeps only
            // pictures and such texts, so its P style was written in writeStyles.
            xml.writeAttribute(TextNs, QStringLiteral("style-name"), QStringLiteral("P%1").arg(item.origin));
            writeText(xml, line);
            xml.writeEndElement();
        }
    }

    // The picture of an object in the package, stored once however many rows show it.
    QString picturePath(int origin) {
        // The path depends only on the origin, so every item of one picture object points at the
        // same file.
        const QString path = QStringLiteral("Pictures/picture%1.png").arg(origin);
        // Only the first request encodes the image; later ones just return the path recorded in
        // m_pictures.
        if (!m_pictures.contains(origin)) {
            m_pictures.insert(origin);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            m_report.origins[size_t(origin)].image.save(&buffer, "PNG");
            m_files.push_back({path, QStringLiteral("image/png"), png});
        }
        return path;
    }

    // The further files: the pictures and the page layout (styles.xml).
    std::vector<PackageFile> files() const {
        // Copies m_files so this const method can append styles.xml without changing the queued
        // pictures.
        std::vector<PackageFile> result = m_files;
        QByteArray styles;
        QXmlStreamWriter xml(&styles);
        xml.writeStartDocument();
        xml.writeNamespace(OfficeNs, QStringLiteral("office"));
        xml.writeNamespace(StyleNs, QStringLiteral("style"));
        xml.writeNamespace(FoNs, QStringLiteral("fo"));
        xml.writeStartElement(OfficeNs, QStringLiteral("document-styles"));
        xml.writeAttribute(OfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
        xml.writeStartElement(OfficeNs, QStringLiteral("automatic-styles"));
        xml.writeStartElement(StyleNs, QStringLiteral("page-layout"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("Paper"));
        xml.writeEmptyElement(StyleNs, QStringLiteral("page-layout-properties"));
        // A single page layout "Paper" carries the template's paper size, orientation and margins.
        const QSizeF paper = m_report.page.paperSizeMillimetres();
        xml.writeAttribute(FoNs, QStringLiteral("page-width"), millimetres(paper.width()));
        xml.writeAttribute(FoNs, QStringLiteral("page-height"), millimetres(paper.height()));
        xml.writeAttribute(StyleNs, QStringLiteral("print-orientation"),
                           m_report.page.orientation == ReportPage::Orientation::Portrait
                               ? QStringLiteral("portrait")
                               : QStringLiteral("landscape"));
        xml.writeAttribute(FoNs, QStringLiteral("margin-left"), millimetres(m_report.page.marginLeft));
        xml.writeAttribute(FoNs, QStringLiteral("margin-top"), millimetres(m_report.page.marginTop));
        xml.writeAttribute(FoNs, QStringLiteral("margin-right"), millimetres(m_report.page.marginRight));
        xml.writeAttribute(FoNs, QStringLiteral("margin-bottom"), millimetres(m_report.page.marginBottom));
        xml.writeEndElement(); // page-layout
        xml.writeEndElement(); // automatic-styles
        xml.writeStartElement(OfficeNs, QStringLiteral("master-styles"));
        // The master page "Standard" links the page layout to the document's pages.
        xml.writeEmptyElement(StyleNs, QStringLiteral("master-page"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("Standard"));
        xml.writeAttribute(StyleNs, QStringLiteral("page-layout-name"), QStringLiteral("Paper"));
        xml.writeEndElement(); // master-styles
        xml.writeEndElement(); // document-styles
        xml.writeEndDocument();
        result.push_back({QStringLiteral("styles.xml"), QStringLiteral("text/xml"), styles});
        return result;
    }

    // Held by reference and read during build() and files().
    const PreparedReport& m_report;
    const ReportTable m_table;
    // Pictures queued for the package, added by picturePath as rows are written.
    std::vector<PackageFile> m_files;
    // Origin indices whose picture is already in m_files.
    QSet<int> m_pictures;
    // The number of picture frames written so far, used to name the next one.
    int m_frames = 0;
};

} // namespace

// A temporary OdtDocument is built once and then dropped, as its state only grows.
QByteArray ReportOdtWriter::toOdt(const PreparedReport& report) {
    return OdtDocument(report).build();
}
