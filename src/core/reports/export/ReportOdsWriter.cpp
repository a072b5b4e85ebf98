#include "reports/export/ReportOdsWriter.h"

#include "reports/export/OpenDocumentPackage.h"
#include "reports/export/ReportTable.h"
#include "reports/export/ReportXlsxWriter.h"
#include "reports/prepared/PreparedReport.h"

#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

using namespace OpenDocumentPackage;

const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

// What a cell is: its text, whether it is a number (decimals >= 0) and bold.
struct CellValue {
    QString text;
    double number = 0;
    int decimals = -1;
    bool bold = false;

    // The name of its cell style; empty for the default.
    QString style() const {
        if (decimals < 0)
            return bold ? QStringLiteral("ceB") : QString();
        return QStringLiteral("ce%1%2").arg(bold ? QStringLiteral("B") : QString()).arg(decimals);
    }
};

CellValue valueOf(const PreparedReport& report, const ReportTable::Cell& cell) {
    CellValue value;
    value.text = ReportTable::text(cell);
    value.bold = report.originOf(*cell.items.front()).font.bold;
    int decimals = 0;
    if (ReportXlsxWriter::plainNumber(value.text, value.number, decimals))
        value.decimals = decimals;
    return value;
}

void writeStyles(QXmlStreamWriter& xml, const QSet<QString>& styles, const std::vector<qsizetype>& widths) {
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
    QList<QString> names = styles.values();
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const bool bold = name.startsWith(QLatin1String("ceB"));
        const QString digits = name.mid(bold ? 3 : 2);
        if (!digits.isEmpty()) {
            xml.writeStartElement(NumberNs, QStringLiteral("number-style"));
            xml.writeAttribute(StyleNs, QStringLiteral("name"), QLatin1Char('N') + name);
            xml.writeEmptyElement(NumberNs, QStringLiteral("number"));
            xml.writeAttribute(NumberNs, QStringLiteral("decimal-places"), digits);
            xml.writeAttribute(NumberNs, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
            xml.writeEndElement();
        }
        xml.writeStartElement(StyleNs, QStringLiteral("style"));
        xml.writeAttribute(StyleNs, QStringLiteral("name"), name);
        xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("table-cell"));
        if (!digits.isEmpty())
            xml.writeAttribute(StyleNs, QStringLiteral("data-style-name"), QLatin1Char('N') + name);
        if (bold) {
            xml.writeEmptyElement(StyleNs, QStringLiteral("text-properties"));
            xml.writeAttribute(FoNs, QStringLiteral("font-weight"), QStringLiteral("bold"));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeCell(QXmlStreamWriter& xml, const CellValue& value) {
    xml.writeStartElement(TableNs, QStringLiteral("table-cell"));
    if (!value.style().isEmpty())
        xml.writeAttribute(TableNs, QStringLiteral("style-name"), value.style());
    if (value.decimals >= 0) {
        xml.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("float"));
        xml.writeAttribute(OfficeNs, QStringLiteral("value"), QString::number(value.number, 'g', 17));
    } else {
        xml.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("string"));
    }
    for (const QString& line : value.text.split(QLatin1Char('\n'))) {
        xml.writeStartElement(TextNs, QStringLiteral("p"));
        writeText(xml, line);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void emptyCells(QXmlStreamWriter& xml, int count) {
    if (count <= 0)
        return;
    xml.writeEmptyElement(TableNs, QStringLiteral("table-cell"));
    if (count > 1)
        xml.writeAttribute(TableNs, QStringLiteral("number-columns-repeated"), QString::number(count));
}

QByteArray content(const PreparedReport& report) {
    const ReportTable table = ReportTable::build(report, ReportTable::Content::Data);
    QSet<QString> styles;
    std::vector<qsizetype> widths(size_t(table.columnCount()), 8);
    for (const ReportTable::Row& row : table.rows()) {
        for (const ReportTable::Cell& cell : row.cells) {
            const CellValue value = valueOf(report, cell);
            if (!value.style().isEmpty())
                styles.insert(value.style());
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
            column = cell.column + 1;
        }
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

QByteArray ReportOdsWriter::toOds(const PreparedReport& report) {
    return OpenDocumentPackage::package(MimeType, content(report));
}
