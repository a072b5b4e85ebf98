/*
 * Exports one prepared example report to every format and reads each file back to check its
 * contents. SetUp calls seedHistory, writes a comment holding a quote, the separator, markup and a
 * line break onto one BETA row, loads the example template and prepares it. exportTo then writes a
 * chosen format into the fixture's folder. Helper readers parse the CSV, the workbook sheet XML
 * and the OpenDocument content pulled out through the unzip program. The expected hours and
 * amounts are summed per client from the fixture's charges, so every format is compared with the
 * same figures.
 */
#include "ReportFixture.h"

#include "reports/export/ReportExport.h"
#include "reports/prepared/PreparedReport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// A comment that every format must carry through as it is: the CSV separator, quotes, markup and a line break.
const QString Awkward = QStringLiteral("He said \"yes\"; <b>then</b> & left\nSecond line");

// The standard output of a program; empty when it fails.
QByteArray run(const QString& program, const QStringList& arguments) {
    // Waits up to a minute. A failed start, a timeout or a non-zero exit code all give an empty
    // array, which callers see as a missing file or member.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// RFC 4180 with ";" between fields: quoted fields may hold the separator, doubled quotes and line breaks.
std::vector<QStringList> parseCsv(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Walks the text one character at a time with a single flag for being inside quotes. Example:
    // the input "a""b";c followed by CR LF gives one row [a"b, c]. The doubled quote adds one
    // quote and skips the second, the separator closes a field, and CR LF closes the row.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a pair of quotes is one literal quote. A single quote only ends the
            // quoted part, so any text after it still joins the same field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            row.append(field);
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // The file must end outside quotes and with a CR LF, leaving nothing in row or field. A last
    // line without CR LF would otherwise be dropped without notice.
    EXPECT_FALSE(quoted);
    EXPECT_TRUE(row.isEmpty() && field.isEmpty()) << "the last line ends with CR LF";
    return rows;
}

// The cells of a spreadsheet's XML by reference ("D7"): the cell's type attribute and its text.
struct SheetCell {
    // Filled by both spreadsheet readers: type is the cell's type attribute and is empty when the
    // attribute is absent.
    QString type;
    QString text;
};

class ReportExportTest : public ReportFixture {
protected:
    // Order matters. The history must exist before the comment update, and the template must be
    // loaded before prepareReport builds the pages that report() reads.
    void SetUp() override {
        ReportFixture::SetUp();
        seedHistory(3, 60);
        exec(S("UPDATE TimeHist SET Comments = ? WHERE ClientID = 'BETA' AND Comments = 'Work item 1'"), {Awkward});
        loadTemplate(formatExample());
        m_engine.prepareReport();
    }

    // Dereferences the engine's prepared report, so it can only be used after prepareReport has
    // run.
    const PreparedReport& report() const { return *m_engine.preparedReport(); }

    QString exportTo(ReportExportFormat format) {
        // The name is built from the format's suffix, so a second export of the same format
        // overwrites the first.
        const QString file = m_folder.filePath(S("Example.") + ReportExportSuffix(format));
        ExportPreparedReport(report(), format, file);
        // With CHV_REPORT_PAGES set, the exports stay there for looking at them.
        const QString keep = qEnvironmentVariable("CHV_REPORT_PAGES");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            // QFile::copy does not overwrite an existing file, so the old copy is removed first.
            QFile::remove(QDir(keep).filePath(QFileInfo(file).fileName()));
            QFile::copy(file, QDir(keep).filePath(QFileInfo(file).fileName()));
        }
        return file;
    }

    static QByteArray unzip(const QString& archive, const QString& member) {
        // With -p, unzip writes the member to standard output. A missing archive or member gives
        // an empty array through run.
        return run(S("unzip"), {S("-p"), archive, member});
    }

    // The cells of the workbook's sheet by reference ("D7").
    static QHash<QString, SheetCell> xlsxCells(const QString& file) {
        const QByteArray sheet = unzip(file, S("xl/worksheets/sheet1.xml"));
        EXPECT_FALSE(sheet.isEmpty()) << "the workbook unzips";
        QHash<QString, SheetCell> cells;
        QXmlStreamReader xml(sheet);
        QString ref;
        // A start tag c opens a cell and records its r reference and t type. All character data up
        // to its end tag, including that of nested value or inline-string elements, is appended to
        // that cell. Clearing ref at the end tag keeps text between cells from being attached to
        // one.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == S("c")) {
                ref = xml.attributes().value(S("r")).toString();
                cells[ref].type = xml.attributes().value(S("t")).toString();
            } else if (xml.isCharacters() && !ref.isEmpty()) {
                cells[ref].text += xml.text().toString();
            } else if (xml.isEndElement() && xml.name() == S("c")) {
                ref.clear();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return cells;
    }

    // The rows of the OpenDocument spreadsheet: each cell's value type and its value (numbers) or text.
    static std::vector<std::vector<SheetCell>> odsRows(const QString& file) {
        QXmlStreamReader xml(unzip(file, S("content.xml")));
        std::vector<std::vector<SheetCell>> rows;
        SheetCell* cell = nullptr;
        while (!xml.atEnd()) {
            xml.readNext();
            // Matches attributes by local name only, so the table: and office: prefixes are
            // ignored.
            const auto attribute = [&](const char* name) {
                for (const QXmlStreamAttribute& each : xml.attributes()) {
                    if (each.name() == S(name))
                        return each.value().toString();
                }
                return QString();
            };
            if (xml.isStartElement() && xml.name() == S("table-row")) {
                rows.emplace_back();
            } else if (xml.isStartElement() && xml.name() == S("table-cell")) {
                // A cell carrying number-columns-repeated stands for that many cells; toInt gives
                // 0 when the attribute is absent, and max raises that to 1. Example: a value of 3
                // appends three cells of that value type, and cell then points at the last one.
                const int repeated = std::max(1, attribute("number-columns-repeated").toInt());
                for (int i = 0; i < repeated; ++i)
                    rows.back().push_back({attribute("value-type"), QString()});
                cell = &rows.back().back();
                // Number cells carry their value in the value attribute. String cells start empty
                // here and take their text from p elements.
                cell->text = attribute("value");
            } else if (xml.isStartElement() && xml.name() == S("p") && cell && cell->type == S("string")) {
                // Each further p is one more line of the text, joined with a newline, so a
                // two-paragraph cell reads back as the comment with its line break.
                if (!cell->text.isEmpty())
                    cell->text += QLatin1Char('\n');
                cell->text += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == S("table-cell")) {
                cell = nullptr;
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return rows;
    }

    // "1234.5" from hundredths: a number as a spreadsheet file writes it, without needless zeros.
    static QString plainDecimal(qint64 hundredths) {
        // Example: 123450 gives 1234.50, then the trailing zero is chopped to leave 1234.5. 1200
        // gives 12.00, then 12., then 12. 25 gives 0.25 unchanged.
        QString text = QString::number(hundredths / 100) + QLatin1Char('.') +
                       QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }

    // Both sums run over the fixture's charges for one client, and every format's totals are
    // compared with them.
    qint64 hoursOf(const QString& client) const {
        qint64 hours = 0;
        for (const Charge& charge : m_charges)
            hours += charge.client == client ? charge.hundredthHours : 0;
        return hours;
    }
    qint64 centsOf(const QString& client) const {
        qint64 cents = 0;
        for (const Charge& charge : m_charges)
            cents += charge.client == client ? charge.amountCents : 0;
        return cents;
    }
};

TEST_F(ReportExportTest, EveryFormatHasItsFilterAndSuffix) {
    QStringList suffixes;
    // Formats must come in exactly this order, and each filter text must end with the pattern for
    // its suffix.
    for (ReportExportFormat format : ReportExportFormats()) {
        const QString suffix = ReportExportSuffix(format);
        EXPECT_TRUE(ReportExportFilter(format).endsWith(S("(*.%1)").arg(suffix))) << suffix.toStdString();
        suffixes.append(suffix);
    }
    EXPECT_EQ(suffixes, QStringList({S("pdf"), S("html"), S("csv"), S("txt"), S("xlsx"), S("odt"), S("ods")}));
    EXPECT_EQ(ReportExportFilter(ReportExportFormat::Pdf), S("PDF file (*.pdf)"));
}

TEST_F(ReportExportTest, CsvHoldsTheHeadingsAndEveryPrintedRowInTheColumnsOfTheData) {
    QFile file(exportTo(ReportExportFormat::Csv));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";
    // mid(3) drops the three byte-order bytes before parsing.
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_FALSE(rows.empty());
    for (const QStringList& row : rows)
        ASSERT_EQ(row.size(), 5) << row.join(S("|")).toStdString();

    // The headings once, though every page prints them; no title, no page footers.
    EXPECT_EQ(rows.front(), QStringList({S("Date"), S("Project / Task"), S("Comment"), S("Hours"), S("Amount")}));
    int headings = 0, groupHeaders = 0, charges = 0;
    for (const QStringList& row : rows) {
        headings += row[0] == S("Date") ? 1 : 0;
        groupHeaders += row[0].startsWith(S("Client: ")) ? 1 : 0;
        // A charge row is recognised by a date in its first column that matches this pattern.
        charges += QRegularExpression(S("^\\w{3} \\d+ \\w{3} 2026$")).match(row[0]).hasMatch() ? 1 : 0;
        EXPECT_FALSE(row.join(QString()).contains(S("Page "))) << row.join(S("|")).toStdString();
        EXPECT_FALSE(row.join(QString()).contains(S("Time by client")));
    }
    EXPECT_EQ(headings, 1);
    // Counts bands that are repeated on a later page. Without any, the check that there are three
    // group headers would not show that repeats are left out.
    int repeated = 0;
    for (const PreparedPage& page : report().pages) {
        for (const PreparedBand& band : page.bands)
            repeated += band.repeated ? 1 : 0;
    }
    ASSERT_GT(repeated, 0) << "the example's client groups continue on new pages";
    EXPECT_EQ(groupHeaders, 3) << "a group header printed again on a new page is no new group";
    EXPECT_EQ(charges, 180);

    // Returns the first row whose given column equals the text, or an empty list, which the later
    // size checks catch.
    const auto find = [&](const QString& first, int column) -> QStringList {
        for (const QStringList& row : rows) {
            if (row[column] == first)
                return row;
        }
        return {};
    };
    EXPECT_EQ(find(S("Mon 2 Mar 2026"), 0),
              QStringList({S("Mon 2 Mar 2026"), S("ACME-WEB / DEV"), S("Work item 0"), S("0.25"), S("$23.88")}));
    // Totals stand under the values they add up.
    for (const QString& client : {S("ACME"), S("BETA"), S("CITY")}) {
        // The label is in column 2 with the first two columns empty, and the hours and amount stay
        // in columns 3 and 4.
        EXPECT_EQ(find(S("Total ") + client, 2),
                  QStringList({QString(), QString(), S("Total ") + client, grouped(hoursOf(client)),
                               S("$") + grouped(centsOf(client))}));
        const QStringList header = find(S("Client: ") + client, 0);
        ASSERT_EQ(header.size(), 5);
        EXPECT_TRUE(header[2].endsWith(S("charges, %1 h").arg(grouped(hoursOf(client))))) << header[2].toStdString();
    }
    // The last row is the grand summary: its label is in column 0 and its hours in column 3.
    const QStringList summary = rows.back();
    EXPECT_EQ(summary[0], S("Total (180 charges)"));
    EXPECT_EQ(summary[3], grouped(hoursOf(S("ACME")) + hoursOf(S("BETA")) + hoursOf(S("CITY"))));
    // The quoted comment reads back whole.
    const QStringList awkward = find(Awkward, 2);
    ASSERT_EQ(awkward.size(), 5);
    // The planted comment was set on a BETA row, which its project column shows.
    EXPECT_TRUE(awkward[1].startsWith(S("BETA-")));
}

TEST_F(ReportExportTest, ExcelWorkbookKeepsNumbersAsNumbersAndTextAsText) {
    const QString file = exportTo(ReportExportFormat::Xlsx);
    QHash<QString, SheetCell> cells = xlsxCells(file);
    EXPECT_EQ(cells[S("A1")].text, S("Date"));
    EXPECT_EQ(cells[S("E1")].text, S("Amount"));

    int numbers = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        // Only labels in column C that start with "Total " are taken as client totals. mid(6)
        // strips those six characters to leave the client.
        if (!it.key().startsWith(QLatin1Char('C')) || !it->text.startsWith(S("Total ")))
            continue;
        const QString row = it.key().mid(1);
        const SheetCell hours = cells[S("D") + row];
        const SheetCell amount = cells[S("E") + row];
        const QString client = it->text.mid(6);
        // Hours and amounts (printed "$1,234.50") are number cells (no type or "n") holding the printed value in
        // its shortest decimals, without the digits of a binary fraction.
        for (const SheetCell& number : {hours, amount})
            EXPECT_TRUE(number.type.isEmpty() || number.type == S("n")) << number.type.toStdString();
        // Example: 123450 cents must be written as 1234.5, not as a longer binary-fraction
        // expansion.
        EXPECT_EQ(hours.text, plainDecimal(hoursOf(client))) << client.toStdString();
        EXPECT_EQ(amount.text, plainDecimal(centsOf(client))) << client.toStdString();
        // Every amount has at least four digits before the point, so the thousands grouping in the
        // number format is actually exercised.
        EXPECT_GE(centsOf(client), 100000) << "an amount of 1,000 and more";
        ++numbers;
    }
    EXPECT_EQ(numbers, 3);
    // The amounts keep their look: the currency symbol and grouped thousands.
    EXPECT_TRUE(unzip(file, S("xl/styles.xml")).contains("formatCode=\"&quot;$&quot;#,##0.00\""))
        << unzip(file, S("xl/styles.xml")).toStdString();
    // The first charge: hours a number, the comment text.
    EXPECT_EQ(cells[S("A3")].text, S("Mon 2 Mar 2026"));
    EXPECT_EQ(cells[S("D3")].text.toDouble(), 0.25);
    EXPECT_TRUE(cells[S("D3")].type.isEmpty() || cells[S("D3")].type == S("n"));
}

TEST_F(ReportExportTest, OpenDocumentSpreadsheetHasTheSameCells) {
    const QString file = exportTo(ReportExportFormat::Ods);
    // The mimetype member must hold exactly the spreadsheet type, with nothing after it.
    EXPECT_EQ(unzip(file, S("mimetype")), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    ASSERT_FALSE(unzip(file, S("META-INF/manifest.xml")).isEmpty());
    const std::vector<std::vector<SheetCell>> rows = odsRows(file);
    ASSERT_GT(rows.size(), 180u);
    int totals = 0;
    bool awkward = false;
    for (const std::vector<SheetCell>& row : rows) {
        // odsRows expands repeated cells, so every row must still come to five cells.
        ASSERT_EQ(row.size(), 5u);
        awkward = awkward || row[2].text == Awkward;
        if (!row[2].text.startsWith(S("Total ")))
            continue;
        const QString client = row[2].text.mid(6);
        EXPECT_EQ(row[3].type, S("float"));
        EXPECT_EQ(row[3].text, plainDecimal(hoursOf(client)));
        EXPECT_EQ(row[4].type, S("float"));
        EXPECT_EQ(row[4].text, plainDecimal(centsOf(client)));
        ++totals;
    }
    EXPECT_EQ(totals, 3);
    EXPECT_TRUE(awkward);
    // Every number is the exact decimal printed: no more than the two decimals of the report.
    int numbers = 0;
    for (const std::vector<SheetCell>& row : rows) {
        for (const SheetCell& cell : row) {
            if (cell.type != S("float"))
                continue;
            // At most two decimals, so values such as 0.25 or 12 pass and a long binary remainder
            // does not.
            EXPECT_TRUE(QRegularExpression(S("^-?[0-9]+(\\.[0-9]{1,2})?$")).match(cell.text).hasMatch())
                << cell.text.toStdString();
            ++numbers;
        }
    }
    // 180 charges with two numbers each make 360, and the client and grand totals add more.
    EXPECT_GT(numbers, 360) << "the hours and amounts of every charge";
}

// A right-aligned total whose box is wider than the amounts above it, reaching into the column of the hours, still
// stands in the column of the amounts it adds up, in every export that writes columns.
TEST_F(ReportExportTest, ATotalStandsInTheColumnOfTheValuesItAddsUpWhateverItsWidth) {
    // The box's right edge stays put: 563.1496 + 117.1654 = 680.315 and 500 + 180.315 = 680.315.
    // The box only grows leftward into the hours column.
    QString wide = formatExample();
    const QString amountBox = S(R"(<text name="GrandAmount" left="563.1496" top="9.4488" width="117.1654")");
    // Asserting the original text first stops replace from quietly doing nothing if the template's
    // text differs.
    ASSERT_TRUE(wide.contains(amountBox));
    wide.replace(amountBox, S(R"(<text name="GrandAmount" left="500" top="9.4488" width="180.315")"));
    loadTemplate(wide);
    m_engine.prepareReport();
    const qint64 hours = hoursOf(S("ACME")) + hoursOf(S("BETA")) + hoursOf(S("CITY"));
    const qint64 cents = centsOf(S("ACME")) + centsOf(S("BETA")) + centsOf(S("CITY"));

    QFile csv(exportTo(ReportExportFormat::Csv));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Skips the three byte-order bytes and keeps the last row, which is the grand summary.
    const QStringList summary = parseCsv(QString::fromUtf8(csv.readAll().mid(3))).back();
    EXPECT_EQ(summary,
              QStringList({S("Total (180 charges)"), QString(), QString(), grouped(hours), S("$") + grouped(cents)}));

    const std::vector<SheetCell> last = odsRows(exportTo(ReportExportFormat::Ods)).back();
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[3].text, plainDecimal(hours));
    EXPECT_EQ(last[4].text, plainDecimal(cents));

    const QHash<QString, SheetCell> cells = xlsxCells(exportTo(ReportExportFormat::Xlsx));
    QString row;
    // Finds the summary label in any column. The numbers must then sit in D and E of that same
    // row.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it->text == S("Total (180 charges)"))
            row = it.key().mid(1);
    }
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(cells.value(S("D") + row).text, plainDecimal(hours));
    EXPECT_EQ(cells.value(S("E") + row).text, plainDecimal(cents));

    QFile text(exportTo(ReportExportFormat::Text));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'));
    QString heading, total;
    for (const QString& line : lines) {
        // The first line starting with "Date " is taken as the column heading.
        if (heading.isEmpty() && line.startsWith(S("Date ")))
            heading = line;
        if (line.contains(S("Total (180 charges)")))
            total = line;
    }
    const QString hoursText = grouped(hours);
    const QString amountText = S("$") + grouped(cents);
    EXPECT_TRUE(total.endsWith(amountText)) << total.toStdString();
    // Equal line lengths, and hours that end where "Hours" (five letters) ends, show the wider box
    // did not push the values into another column.
    EXPECT_EQ(total.size(), heading.size()) << total.toStdString() << "\n" << heading.toStdString();
    EXPECT_EQ(total.indexOf(hoursText) + hoursText.size(), heading.indexOf(S("Hours")) + 5) << total.toStdString();
}

TEST_F(ReportExportTest, HtmlIsOneWellFormedDocumentWithEveryPageAndEscapedTexts) {
    QFile file(exportTo(ReportExportFormat::Html));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\"/>"));
    // A style element is not unescaped by browsers: no entities in the style sheet.
    const QByteArray styles = bytes.mid(bytes.indexOf("<style>"), bytes.indexOf("</style>") - bytes.indexOf("<style>"));
    EXPECT_TRUE(styles.contains("font-family: 'Arial', sans-serif"));
    EXPECT_FALSE(styles.contains('&'));
    QXmlStreamReader xml(bytes);
    int pages = 0, images = 0;
    QStringList cells;
    QString cell;
    int depth = 0; // inside a td
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The planted comment contains a b tag. Finding it as an element would mean the text
            // was written out unescaped.
            EXPECT_NE(xml.name(), S("b")) << "texts are escaped, not markup";
            if (xml.name() == S("div") && xml.attributes().value(S("class")) == S("page"))
                ++pages;
            if (xml.name() == S("img") && xml.attributes().value(S("src")).startsWith(S("data:image/png;base64,")))
                ++images;
            if (xml.name() == S("td"))
                ++depth;
            // A br inside a cell stands for a line break, so the planted comment reads back with
            // its newline.
            if (xml.name() == S("br") && depth > 0)
                cell += QLatin1Char('\n');
        } else if (xml.isCharacters() && depth > 0) {
            cell += xml.text().toString();
        } else if (xml.isEndElement() && xml.name() == S("td")) {
            --depth;
            cells.append(cell);
            cell.clear();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // One page div for each prepared page.
    EXPECT_EQ(pages, int(report().pages.size()));
    EXPECT_EQ(images, 1) << "the logo of the title";
    EXPECT_TRUE(cells.contains(S("Time by client")));
    EXPECT_TRUE(cells.contains(Awkward));
    for (const QString& client : {S("ACME"), S("BETA"), S("CITY")}) {
        const qsizetype label = cells.indexOf(S("Total ") + client);
        ASSERT_GE(label, 0);
        EXPECT_EQ(cells.mid(label + 1, 2), QStringList({grouped(hoursOf(client)), S("$") + grouped(centsOf(client))}));
    }
    // Each page carries exactly one "Page n of N" cell, where N is the page count.
    EXPECT_EQ(cells.filter(QRegularExpression(S("^Page \\d+ of %1$").arg(report().pages.size()))).size(),
              qsizetype(report().pages.size()));
}

TEST_F(ReportExportTest, PlainTextLaysEveryPageOutInColumnsWithAFormFeedBetween) {
    QFile file(exportTo(ReportExportFormat::Text));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Form feeds only separate pages, so there is one fewer than the page count, and splitting
    // gives one piece per page.
    EXPECT_EQ(text.count(QLatin1Char('\f')), qsizetype(report().pages.size()) - 1);
    const QStringList pages = text.split(QLatin1Char('\f'));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        EXPECT_TRUE(pages[page].contains(S("Page %1 of %2").arg(page + 1).arg(pages.size()))) << page;
        EXPECT_TRUE(pages[page].contains(S("Printed 3/31/2026")));
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto lineWith = [&](const QString& part) {
        for (const QString& line : lines) {
            if (line.contains(part))
                return line;
        }
        return QString();
    };
    const QString heading = lineWith(S("Amount"));
    // The heading line must hold the five column titles in order, separated only by spaces.
    EXPECT_TRUE(QRegularExpression(S("^Date +Project / Task +Comment +Hours +Amount$")).match(heading).hasMatch())
        << heading.toStdString();
    // Right-aligned numbers end where their headings end; the total's label starts under "Comment".
    for (const QString& client : {S("ACME"), S("BETA"), S("CITY")}) {
        const QString total = lineWith(S("Total ") + client);
        // A total line must end with the hours, two spaces and the amount, or at least with the
        // amount.
        EXPECT_TRUE(total.endsWith(S("%1  $%2").arg(grouped(hoursOf(client)), grouped(centsOf(client)))) ||
                    total.endsWith(S("$%1").arg(grouped(centsOf(client)))))
            << total.toStdString();
        // Total lines have the heading's width, so right-aligned values end at the same column as
        // their titles.
        EXPECT_EQ(total.size(), heading.size()) << total.toStdString();
        EXPECT_GT(total.indexOf(S("Total")), heading.indexOf(S("Comment")));
        EXPECT_LT(total.indexOf(S("Total")), heading.indexOf(S("Hours")));
        const qsizetype hoursEnd = total.indexOf(grouped(hoursOf(client))) + grouped(hoursOf(client)).size();
        // Example: if "Hours" starts at column 60, the hours figure must end at column 65.
        EXPECT_EQ(hoursEnd, heading.indexOf(S("Hours")) + 5);
    }
    // A text with a line break prints its second line below the first, in its column.
    const QString first = lineWith(S("He said"));
    // The line after the comment's first line must show "Second line" starting at the same column.
    const qsizetype at = lines.indexOf(first);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1].indexOf(S("Second line")), first.indexOf(S("He said")));
}

TEST_F(ReportExportTest, OpenDocumentTextHoldsTheTextsOfEveryPage) {
    const QString file = exportTo(ReportExportFormat::Odt);
    EXPECT_EQ(unzip(file, S("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    // The page width in the styles member comes from the template's paper size.
    EXPECT_TRUE(unzip(file, S("styles.xml")).contains("fo:page-width=\"210.00mm\"")) << "the template's paper";
    const QByteArray listing = run(S("unzip"), {S("-l"), file});
    // unzip -l lists the members. The picture's name is the rest of the line from "Pictures/",
    // trimmed, and that member is then read and checked for its image header.
    const qsizetype picture = listing.indexOf("Pictures/");
    ASSERT_GE(picture, 0) << "the logo is in the package";
    EXPECT_TRUE(unzip(file, S(listing.mid(picture, listing.indexOf('\n', picture) - picture).trimmed().constData()))
                    .startsWith("\x89PNG"));
    QXmlStreamReader xml(unzip(file, S("content.xml")));
    QStringList paragraphs;
    int tables = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        // With child elements included, spans inside one paragraph are joined into a single text.
        if (xml.isStartElement() && xml.name() == S("p"))
            paragraphs.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        else if (xml.isStartElement() && xml.name() == S("table"))
            ++tables;
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // One table for each prepared page.
    EXPECT_EQ(tables, int(report().pages.size()));
    EXPECT_TRUE(paragraphs.contains(S("Time by client")));
    // The lines of a text are paragraphs of its cell.
    const qsizetype awkward = paragraphs.indexOf(Awkward.section(QLatin1Char('\n'), 0, 0));
    ASSERT_GE(awkward, 0);
    EXPECT_EQ(paragraphs[awkward + 1], S("Second line"));
    for (const QString& client : {S("ACME"), S("BETA"), S("CITY")}) {
        const qsizetype label = paragraphs.indexOf(S("Total ") + client);
        ASSERT_GE(label, 0);
        EXPECT_EQ(paragraphs.mid(label + 1, 2),
                  QStringList({grouped(hoursOf(client)), S("$") + grouped(centsOf(client))}));
    }
}

TEST_F(ReportExportTest, PdfHoldsTheTotals) {
    // Without the pdftotext program the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(S("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString text =
        QString::fromUtf8(run(S("pdftotext"), {S("-layout"), exportTo(ReportExportFormat::Pdf), S("-")}));
    for (const QString& client : {S("ACME"), S("BETA"), S("CITY")})
        EXPECT_TRUE(
            text.contains(QRegularExpression(S("Total %1 +%2 +\\$%3")
                                                 .arg(client, QRegularExpression::escape(grouped(hoursOf(client))),
                                                      QRegularExpression::escape(grouped(centsOf(client)))))))
            << client.toStdString();
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenNamesItselfAndLeavesNothingBehind) {
    // The folder does not exist, so every format has to fail when it opens its file.
    const QString folder = m_folder.filePath(S("missing"));
    for (ReportExportFormat format : ReportExportFormats()) {
        const QString file = folder + S("/Example.") + ReportExportSuffix(format);
        SCOPED_TRACE(file.toStdString());
        try {
            ExportPreparedReport(report(), format, file);
            ADD_FAILURE() << "no error";
        } catch (const ChvError& error) {
            // The error must name the full path, and no export may create the missing folder.
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    // An existing file is replaced whole.
    const QString existing = m_folder.filePath(S("old.csv"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // If the old content were not fully replaced, any leftover part would still contain byte 0x01.
    old.write(QByteArray(100000, '\x01'));
    old.close();
    ExportPreparedReport(report(), ReportExportFormat::Csv, existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_FALSE(old.readAll().contains('\x01'));
    // No side file with "old" in its name, such as a temporary or backup copy, may remain next to
    // the result.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).filter(S("old")), QStringList{S("old.csv")});
}

} // namespace
