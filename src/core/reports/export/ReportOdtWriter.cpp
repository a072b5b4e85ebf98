#include "reports/export/ReportOdtWriter.h"

#include "app/ChvError.h"
#include "reports/ReportUnits.h"
#include "reports/export/ReportTable.h"
#include "reports/prepared/PreparedReport.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>

namespace {

using HorizontalAlignment = ReportTextObject::HorizontalAlignment;

QTextCharFormat charFormat(const PreparedItemOrigin& origin) {
    QTextCharFormat format;
    format.setFontFamilies({origin.font.family});
    // Qt 6.4's OpenDocument writer reads the family from the older single-family property only.
    format.setProperty(QTextFormat::OldFontFamily, origin.font.family);
    format.setFontPointSize(origin.font.size);
    format.setFontWeight(origin.font.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(origin.font.italic);
    format.setFontUnderline(origin.font.underline);
    format.setForeground(origin.color);
    return format;
}

Qt::Alignment alignment(HorizontalAlignment horizontal) {
    switch (horizontal) {
    case HorizontalAlignment::Left:
        break;
    case HorizontalAlignment::Center:
        return Qt::AlignHCenter;
    case HorizontalAlignment::Right:
        return Qt::AlignRight;
    case HorizontalAlignment::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

class OdtDocument {
public:
    explicit OdtDocument(const PreparedReport& report)
        : m_report(report) {
        m_document.setMetaInformation(QTextDocument::DocumentTitle, report.title);
        m_document.setDocumentMargin(0);
    }

    QTextDocument& build() {
        const ReportTable table = ReportTable::build(m_report, ReportTable::Content::WholePages);
        QTextCursor cursor(&m_document);
        size_t next = 0;
        for (int page = 0; page < int(m_report.pages.size()); ++page) {
            const size_t first = next;
            while (next < table.rows().size() && table.rows()[next].page == page)
                ++next;
            if (page > 0) {
                QTextBlockFormat pageBreak;
                pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.movePosition(QTextCursor::End);
                cursor.insertBlock(pageBreak);
            }
            if (next > first)
                writePage(cursor, table, first, next);
        }
        return m_document;
    }

private:
    void writePage(QTextCursor& cursor, const ReportTable& table, size_t first, size_t end) {
        QTextTableFormat format;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(1);
        QList<QTextLength> widths;
        const std::vector<double>& lefts = table.columnLefts();
        const double right =
            m_report.paperSizeUnits().width() - ReportUnits::fromMillimetres(m_report.page.marginRight);
        for (size_t c = 0; c < lefts.size(); ++c) {
            const double columnEnd = c + 1 < lefts.size() ? lefts[c + 1] : std::max(right, lefts[c] + 1);
            widths.append(QTextLength(QTextLength::FixedLength, columnEnd - lefts[c]));
        }
        format.setColumnWidthConstraints(widths);
        QTextTable* textTable = cursor.insertTable(int(end - first), table.columnCount(), format);
        for (size_t r = first; r < end; ++r) {
            const ReportTable::Row& row = table.rows()[r];
            for (const ReportTable::Cell& cell : row.cells) {
                if (cell.span > 1)
                    textTable->mergeCells(int(r - first), cell.column, 1, cell.span);
                QTextTableCell tableCell = textTable->cellAt(int(r - first), cell.column);
                writeCell(tableCell, cell);
            }
        }
    }

    void writeCell(QTextTableCell& tableCell, const ReportTable::Cell& cell) {
        const PreparedItemOrigin& firstOrigin = m_report.originOf(*cell.items.front());
        if (firstOrigin.kind == PreparedItemOrigin::Kind::Text && firstOrigin.fill.isValid()) {
            QTextTableCellFormat cellFormat = tableCell.format().toTableCellFormat();
            cellFormat.setBackground(firstOrigin.fill);
            tableCell.setFormat(cellFormat);
        }
        QTextCursor cursor = tableCell.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(alignment(firstOrigin.horizontalAlignment));
        cursor.setBlockFormat(block);
        bool afterText = false;
        for (const PreparedItem* item : cell.items) {
            const PreparedItemOrigin& origin = m_report.originOf(*item);
            if (origin.kind == PreparedItemOrigin::Kind::Picture) {
                const QString name = QStringLiteral("picture%1.png").arg(item->origin);
                m_document.addResource(QTextDocument::ImageResource, QUrl(name), origin.image);
                QTextImageFormat image;
                image.setName(name);
                image.setWidth(item->rect.width());
                image.setHeight(item->rect.height());
                cursor.insertImage(image);
                continue;
            }
            // Each line of the text its own paragraph: Qt writes a line separator with a stray tab.
            const QStringList lines = item->text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    cursor.insertBlock(block);
                cursor.insertText(i == 0 && afterText ? QLatin1Char(' ') + lines[i] : lines[i], charFormat(origin));
            }
            afterText = true;
        }
    }

    const PreparedReport& m_report;
    QTextDocument m_document;
};

} // namespace

QByteArray ReportOdtWriter::toOdt(const PreparedReport& report) {
    OdtDocument document(report);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document.build()))
        throw ChvError(QStringLiteral("Could not make the OpenDocument text"));
    return bytes;
}
