/*
 * Writes a prepared report as a one-sheet .xlsx through libxlsxwriter. The rows of ReportTable's
 * data content first set the column widths and are then written in order into a workbook file
 * inside a temporary folder. That file is read back and returned as bytes. Workbook holds the
 * library handle and closes it once, either through close() or else in its destructor. It also
 * hands out cell formats cached by bold, wrap and number pattern, while check() turns each library
 * error it is given into a ChvError.
 */
#include "reports/export/ReportXlsxWriter.h"

#include "app/ChvError.h"
#include "reports/export/ReportTable.h"
#include "reports/prepared/PreparedReport.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

constexpr int MaxCellText = 32767;

} // namespace

// Drops the characters in the literal and every unprintable one, cuts to 31, trims, then strips
// quotes from both ends; for example "Q1/Q2: 'Sales'" becomes "Q1Q2 'Sales". A title made only of
// such characters or quotes ends empty and gets the fallback name.
QString ReportXlsxWriter::sheetName(const QString& title) {
    QString name;
    for (const QChar c : title) {
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.isPrint())
            name += c;
    }
    name = name.left(31).trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

namespace {

// An Excel number format that prints the number as the report did: "#,##0.00", "\"$\"0".
QString numberPattern(const PrintedNumber& number) {
    // Example: grouped with two decimals and symbol "$" gives "\"$\"#,##0.00"; ungrouped with no
    // decimals and no symbol gives "0", so a pattern is never empty.
    QString pattern = number.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (number.decimals > 0)
        pattern += QLatin1Char('.') + QString(number.decimals, QLatin1Char('0'));
    if (!number.currencySymbol.isEmpty()) {
        QString symbol = number.currencySymbol;
        // The symbol's own double quotes are removed so they cannot end the quoted literal early.
        symbol.remove(QLatin1Char('"'));
        pattern = QLatin1Char('"') + symbol + QLatin1Char('"') + pattern;
    }
    return pattern;
}

class Workbook {
public:
    Workbook(const QString& fileName, const QString& tempFolder)
        : m_tempFolder(tempFolder.toUtf8()) {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE; // rows are written in order and leave memory as they go
        // m_tempFolder is a member because options.tmpdir points into its bytes for as long as the
        // workbook may write temporary files; the file name, by contrast, is only needed during
        // workbook_new_opt.
        options.tmpdir = m_tempFolder.data();
        m_workbook = workbook_new_opt(fileName.toUtf8().constData(), &options);
        if (!m_workbook)
            throw ChvError(QStringLiteral("Could not make the Excel workbook"));
    }
    // Closes a workbook still open when close() was not reached, as when a write throws, so the
    // handle is released on every path.
    ~Workbook() {
        if (m_workbook)
            workbook_close(m_workbook);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_workbook; }

    void close() {
        const lxw_error error = workbook_close(m_workbook);
        // Nulled before the error check so the destructor does not close the same workbook a
        // second time after a throw.
        m_workbook = nullptr;
        if (error != LXW_NO_ERROR)
            throw ChvError(
                QStringLiteral("Could not make the Excel workbook: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    }

    // The cell format for bold or not, wrapping or not, and for a number how it was printed (none: a text).
    lxw_format* format(bool bold, bool wrap, const std::optional<PrintedNumber>& number = std::nullopt) {
        const QString pattern = number ? numberPattern(*number) : QString();
        // Keys look like "B-" for bold unwrapped text or "--0" for a plain number; since number
        // patterns are never empty, a number format never shares a key with a text format, and
        // each combination is created once and reused.
        const QString key = QStringLiteral("%1%2%3").arg(bold ? 'B' : '-').arg(wrap ? 'W' : '-').arg(pattern);
        if (lxw_format* existing = m_formats.value(key))
            return existing;
        lxw_format* created = workbook_add_format(m_workbook);
        if (bold)
            format_set_bold(created);
        if (wrap)
            format_set_text_wrap(created);
        if (number)
            format_set_num_format(created, pattern.toUtf8().constData());
        m_formats.insert(key, created);
        return created;
    }

private:
    QByteArray m_tempFolder;
    lxw_workbook* m_workbook = nullptr;
    QMap<QString, lxw_format*> m_formats;
};

// An out-of-range index gets its own message because it means the table is larger than a sheet;
// any other error carries the library's text.
void check(lxw_error error) {
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw ChvError(QStringLiteral("The report has more rows or columns than an Excel sheet holds"));
    if (error != LXW_NO_ERROR)
        throw ChvError(
            QStringLiteral("Could not make the Excel workbook: %1").arg(QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

QByteArray ReportXlsxWriter::toXlsx(const PreparedReport& report) {
    const ReportTable table = ReportTable::build(report, ReportTable::Content::Data);
    // The folder lives until the function returns, after the file has been read back, and its
    // destructor removes the folder with the workbook in it.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ChvError(QStringLiteral("Could not make the Excel workbook: no temporary folder"));
    const QString fileName = folder.filePath(QStringLiteral("report.xlsx"));
    {
        // The inner block makes sure the Workbook is closed before the file is opened for reading,
        // and destroyed (closing it) if any step inside throws.
        Workbook workbook(fileName, folder.path());
        lxw_doc_properties properties = {};
        const QByteArray title = report.title.toUtf8();
        const QByteArray creator("Chronvale Enterprise");
        // The properties point into title and creator, which stay alive for the whole block.
        properties.title = const_cast<char*>(title.constData());
        properties.author = const_cast<char*>(creator.constData());
        workbook_set_properties(workbook.get(), &properties);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName(report.title).toUtf8().constData());
        if (!sheet)
            throw ChvError(QStringLiteral("Could not make the Excel workbook"));

        // Column widths (in characters) before any row: the longest line of each column's texts.
        std::vector<qsizetype> widths(size_t(table.columnCount()), 8);
        // Every column starts at 8 characters; a cell spanning several columns is skipped so a
        // wide heading does not widen its first column, and each line counts one character more
        // than its length. Example: a longest line of 12 characters gives 13, one of 100 is capped
        // at 60 below.
        for (const ReportTable::Row& row : table.rows()) {
            for (const ReportTable::Cell& cell : row.cells) {
                if (cell.span > 1)
                    continue;
                for (const QString& line : ReportTable::text(cell).split(QLatin1Char('\n')))
                    widths[size_t(cell.column)] = std::max(widths[size_t(cell.column)], line.size() + 1);
            }
        }
        for (int c = 0; c < table.columnCount(); ++c)
            check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                       double(std::min<qsizetype>(widths[size_t(c)], 60)), nullptr));

        // rowNumber advances once per table row, also for a row whose cells are all empty, so
        // blank rows of the report stay blank in the sheet.
        lxw_row_t rowNumber = 0;
        for (const ReportTable::Row& row : table.rows()) {
            for (const ReportTable::Cell& cell : row.cells) {
                const QString text = ReportTable::text(cell);
                if (text.isEmpty())
                    continue;
                // Bold comes from the font of the cell's first item only.
                const bool bold = report.originOf(*cell.items.front()).font.bold;
                if (const std::optional<PrintedNumber> number = ReportTable::number(cell)) {
                    // Through the decimal text, so that the cell holds the double nearest to what was printed.
                    check(worksheet_write_number(sheet, rowNumber, lxw_col_t(cell.column),
                                                 number->plainText().toDouble(), workbook.format(bold, false, number)));
                } else {
                    // Only texts with a line break wrap, so single-line texts stay on one line in
                    // their capped column.
                    const bool wrap = text.contains(QLatin1Char('\n'));
                    // Texts longer than MaxCellText are cut to that many characters.
                    check(worksheet_write_string(sheet, rowNumber, lxw_col_t(cell.column),
                                                 text.left(MaxCellText).toUtf8().constData(),
                                                 workbook.format(bold, wrap)));
                }
            }
            ++rowNumber;
        }
        // Closing writes the file; doing it here, inside the block, lets a write error throw
        // ChvError instead of being lost in the destructor.
        workbook.close();
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(QStringLiteral("Could not make the Excel workbook: %1").arg(file.errorString()));
    return file.readAll();
}
