/*
 * Writes a prepared report as an OpenDocument spreadsheet: content builds ReportTable's data
 * content into the content XML, and toOds packs it under the spreadsheet mime type. The first pass
 * over the cells collects every distinct cell look by its style name and the column widths from
 * the longest lines. The second pass writes the styles, then one table row per report row, each
 * cell as a number or text value whose style-name points at a style written in the first step.
 * Names must match between the passes, which holds because both compute them with
 * CellValue::style.
 */
#include "reports/export/ReportOdsWriter.h"

#include "reports/export/OpenDocumentPackage.h"
#include "reports/export/ReportTable.h"
#include "reports/export/ReportXlsxWriter.h"
#include "reports/prepared/PreparedReport.h"

#include <QMap>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

using namespace OpenDocumentPackage;

// Passed to OpenDocumentPackage::package as the document's mime type.
const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

// What a cell is: its text, the number it shows (none: a text) and whether it is bold.
struct CellValue {
    QString text;
    std::optional<PrintedNumber> number;
    bool bold = false;

    // The name of its cell style, which says all of its look: "ceB" bold, then for a number "N", its decimals, "G"
    // when grouped and "C" with the currency symbol's code points; empty for the default.
    QString style() const {
        // Example: a bold cell showing a grouped number with 2 decimals and the symbol "$" is
        // named "ceBN2GC36"; a plain number with 0 decimals is "ceN0"; plain text stays "ce" and
        // returns empty.
        QString name = bold ? QStringLiteral("ceB") : QStringLiteral("ce");
        if (number) {
            name += QStringLiteral("N%1").arg(number->decimals);
            if (number->grouped)
                name += QLatin1Char('G');
            // Each code point is written as a decimal number, so any symbol yields a name of
            // letters and digits only.
            for (const char32_t c : number->currencySymbol.toUcs4())
                name += QStringLiteral("C%1").arg(quint32(c));
        }
        return name == QLatin1String("ce") ? QString() : name;
    }
};

// Reads text, number and boldness of one cell; the boldness comes from the first item's font, so a
// cell needs at least one item.
CellValue valueOf(const PreparedReport& report, const ReportTable::Cell& cell) {
    CellValue value;
    value.text = ReportTable::text(cell);
    value.bold = report.originOf(*cell.items.front()).font.bold;
    value.number = ReportTable::number(cell);
    return value;
}

// Writes one column style per column, named "co" plus its index, then for each collected look a
// number style named "N" plus the cell style's name and the cell style itself.
void writeStyles(QXmlStreamWriter& xml, const QMap<QString, CellValue>& styles, const std::vector<qsizetype>& widths) {
    xml.writeStartElement(OfficeNs, QStringLiteral("automatic-styles"));
    for (size_t c = 0; c < widths.size(); ++c) {
        xml.writeStartElement(StyleNs, QStringLiteral("style"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("co%1").arg(c));
        xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("table-column"));
        xml.writeEmptyElement(StyleNs, QStringLiteral("table-column-properties"));
        // About 0.2 cm a character of the default font.
        xml.writeAttribute(StyleNs, QStringLiteral("column-width"),
                           QString::number(double(std::min<qsizetype>(widths[c], 60)) * 0.2, 'f', 2) +
                               QLatin1String("cm"));
        xml.writeEndElement();
    }
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        const QString& name = it.key();
        const CellValue& look = it.value();
        if (look.number) {
            xml.writeStartElement(NumberNs, QStringLiteral("number-style"));
            // Example: the cell style "ceBN2GC36" gets the number style "NceBN2GC36", which
            // data-style-name refers to below.
            xml.writeAttribute(StyleNs, QStringLiteral("name"), QLatin1Char('N') + name);
            // The currency symbol is written as fixed text before the number.
            if (!look.number->currencySymbol.isEmpty())
                xml.writeTextElement(NumberNs, QStringLiteral("text"), look.number->currencySymbol);
            xml.writeEmptyElement(NumberNs, QStringLiteral("number"));
            xml.writeAttribute(NumberNs, QStringLiteral("decimal-places"), QString::number(look.number->decimals));
            xml.writeAttribute(NumberNs, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
            if (look.number->grouped)
                xml.writeAttribute(NumberNs, QStringLiteral("grouping"), QStringLiteral("true"));
            xml.writeEndElement();
        }
        xml.writeStartElement(StyleNs, QStringLiteral("style"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), name);
        xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("table-cell"));
        if (look.number)
            xml.writeAttribute(StyleNs, QStringLiteral("data-style-name"), QLatin1Char('N') + name);
        // Bold is the only text property a cell style sets; other looks keep the defaults.
        if (look.bold) {
            xml.writeEmptyElement(StyleNs, QStringLiteral("text-properties"));
            xml.writeAttribute(FoNs, QStringLiteral("font-weight"), QStringLiteral("bold"));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeCell(QXmlStreamWriter& xml, const CellValue& value) {
    xml.writeStartElement(TableNs, QStringLiteral("table-cell"));
    // An empty style name means the default look, so no style-name attribute is written.
    if (!value.style().isEmpty())
        xml.writeAttribute(TableNs, QStringLiteral("style-name"), value.style());
    if (value.number) {
        xml.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("float"));
        // The exact decimal, never a binary fraction's digits.
        xml.writeAttribute(OfficeNs, QStringLiteral("value"), value.number->value.toText());
    } else {
        xml.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("string"));
    }
    // One paragraph per line; an empty text still splits into one empty line and so writes one
    // empty paragraph.
    for (const QString& line : value.text.split(QLatin1Char('\n'))) {
        xml.writeStartElement(TextNs, QStringLiteral("p"));
        writeText(xml, line);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// A gap of several columns is one cell element repeated by count; zero or less writes nothing.
void emptyCells(QXmlStreamWriter& xml, int count) {
    if (count <= 0)
        return;
    xml.writeEmptyElement(TableNs, QStringLiteral("table-cell"));
    if (count > 1)
        xml.writeAttribute(TableNs, QStringLiteral("number-columns-repeated"), QString::number(count));
}

QByteArray content(const PreparedReport& report) {
    const ReportTable table = ReportTable::build(report, ReportTable::Content::Data);
    // Keyed by style name, so a look shared by many cells is written once, and the map's order
    // fixes the order of the styles in the file.
    QMap<QString, CellValue> styles; // by name, one cell of that look
    // Every column starts at 8 characters wide, and a single-column cell widens it to its longest
    // line plus one.
    std::vector<qsizetype> widths(size_t(table.columnCount()), 8);
    for (const ReportTable::Row& row : table.rows()) {
        for (const ReportTable::Cell& cell : row.cells) {
            const CellValue value = valueOf(report, cell);
            if (!value.style().isEmpty())
                styles.insert(value.style(), value);
            // Spanning cells are left out of the width count, so they do not widen the column they
            // start in.
            if (cell.span == 1) {
                for (const QString& line : value.text.split(QLatin1Char('\n')))
                    widths[size_t(cell.column)] = std::max(widths[size_t(cell.column)], line.size() + 1);
            }
        }
    }

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startContent(xml);
    writeStyles(xml, styles, widths);
    xml.writeStartElement(OfficeNs, QStringLiteral("body"));
    xml.writeStartElement(OfficeNs, QStringLiteral("spreadsheet"));
    xml.writeStartElement(TableNs, QStringLiteral("table"));
    // Uses the Excel writer's sheet name, so both spreadsheet exports name the sheet alike.
    xml.writeAttribute(TableNs, QStringLiteral("name"), ReportXlsxWriter::sheetName(report.title));
    for (int c = 0; c < table.columnCount(); ++c) {
        xml.writeEmptyElement(TableNs, QStringLiteral("table-column"));
        xml.writeAttribute(TableNs, QStringLiteral("style-name"), QStringLiteral("co%1").arg(c));
    }
    for (const ReportTable::Row& row : table.rows()) {
        xml.writeStartElement(TableNs, QStringLiteral("table-row"));
        int column = 0;
        for (const ReportTable::Cell& cell : row.cells) {
            emptyCells(xml, cell.column - column);
            writeCell(xml, valueOf(report, cell));
            // Counts one column for each written cell, so the next gap is measured from the column
            // after it.
            column = cell.column + 1;
        }
        // Pads each row to the full column count of the table.
        emptyCells(xml, table.columnCount() - column);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // table
    xml.writeEndElement(); // spreadsheet
    xml.writeEndElement(); // body
    xml.writeEndElement(); // document-content
    xml.writeEndDocument();
    return bytes;
}

} // namespace

// The content XML is built whole before packing.
QByteArray ReportOdsWriter::toOds(const PreparedReport& report) {
    return OpenDocumentPackage::package(MimeType, content(report));
}
