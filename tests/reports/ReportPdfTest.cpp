/*
 * Checks the PDF export of a prepared report from outside, by running the poppler command-line
 * tools pdfinfo, pdffonts and pdftotext on the written file and matching their text output. The
 * fixture seeds a charge history and loads the example template, and each test prepares the report
 * before exporting it. The prepared pages also supply the expected page count, the group totals
 * and the rendered page images. Tests are skipped where pdftotext cannot be found, and
 * keepForLooking copies results into a folder for inspection only when asked to.
 */
#include "ReportFixture.h"

#include "reports/prepared/PreparedReport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The standard output of a poppler tool; empty when it fails.
QString poppler(const QString& program, const QStringList& arguments) {
    // Waits up to 60 seconds; a timeout or a nonzero exit code yields an empty string, which then
    // fails the text matches of the test instead of stalling the run.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportPdfTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // Only pdftotext is looked for, and pdfinfo and pdffonts are assumed to come with it; if
        // one of them is missing, its empty output fails the matches.
        if (QStandardPaths::findExecutable(S("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    // The PDF file and the pages of the prepared report as PNG files in the folder CHV_REPORT_PAGES names, for
    // looking at them.
    void keepForLooking(const QString& pdfFile) {
        // Does nothing unless the variable is set, so ordinary runs leave no files behind.
        const QString folder = qEnvironmentVariable("CHV_REPORT_PAGES");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QString name = QFileInfo(pdfFile).completeBaseName();
        // QFile::copy does not overwrite an existing file, so an older copy under the same name is
        // removed first; the paper test writes paper.pdf once for each case.
        QFile::remove(QDir(folder).filePath(name + S(".pdf")));
        QFile::copy(pdfFile, QDir(folder).filePath(name + S(".pdf")));
        // PNG names count pages from 1, like the page numbers printed in the report, while
        // renderPage takes the index from 0.
        for (int page = 0; page < int(m_engine.preparedReport()->pages.size()); ++page)
            m_engine.renderPage(page, 110).save(QDir(folder).filePath(S("%1-%2.png").arg(name).arg(page + 1)));
    }
};

TEST_F(ReportPdfTest, TheDocumentedExampleAsPdfHoldsItsTextsInEmbeddedFontsOnEveryPage) {
    seedHistory(3, 60);
    loadTemplate(formatExample());
    m_engine.prepareReport();
    const QString file = m_folder.filePath(S("Example.pdf"));
    m_engine.exportToPdf(file);
    keepForLooking(file);
    EXPECT_EQ(m_endOfDocument, 1); // exporting generates nothing more

    // The prepared page count is the reference: pdfinfo must report the same number, and each page
    // is extracted separately below.
    const int pages = int(m_engine.preparedReport()->pages.size());
    const QString info = poppler(S("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(S("Pages: +%1\\n").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(S("Title: +Example\\n")))) << info.toStdString();
    // Every font is embedded, so that the text prints and reads the same everywhere.
    const QStringList fonts = poppler(S("pdffonts"), {file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression(S(" yes +(yes|no) +yes +\\d+ +\\d+$")))) << font.toStdString();

    QString all;
    for (int page = 1; page <= pages; ++page) {
        // -layout keeps the columns of a row on one line, which the regexes spanning several
        // columns need; -f and -l pick a single page counted from 1, and "-" sends the text to
        // standard output.
        const QString text = poppler(S("pdftotext"), {S("-layout"), S("-f"), QString::number(page), S("-l"),
                                                      QString::number(page), file, S("-")});
        EXPECT_TRUE(text.contains(S("Page %1 of %2").arg(page).arg(pages))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("Printed 3/31/2026"))) << page;
        EXPECT_TRUE(text.contains(QRegularExpression(S("Date +Project / Task +Comment +Hours +Amount")))) << page;
        all += text;
    }
    EXPECT_TRUE(all.contains(S("Time by client")));
    EXPECT_TRUE(all.contains(S("3/2/2026 - 3/30/2026")));
    // A charge line with its columns in order, group totals and the report total.
    EXPECT_TRUE(all.contains(QRegularExpression(S("Mon 2 Mar 2026 +ACME-WEB / DEV +Work item 0 +0.25 +\\$23.88"))))
        << all.toStdString();
    // Expected group totals are summed again from the seeded charges and formatted with grouped,
    // then escaped because the formatted numbers hold characters such as the decimal point that a
    // regex treats specially.
    for (const QString& client : {S("ACME"), S("BETA"), S("CITY")}) {
        qint64 hours = 0;
        qint64 cents = 0;
        for (const Charge& charge : m_charges) {
            if (charge.client == client) {
                hours += charge.hundredthHours;
                cents += charge.amountCents;
            }
        }
        EXPECT_TRUE(all.contains(QRegularExpression(
            S("Total %1 +%2 +\\$%3")
                .arg(client, QRegularExpression::escape(grouped(hours)), QRegularExpression::escape(grouped(cents))))))
            << client.toStdString();
    }
    EXPECT_TRUE(all.contains(QRegularExpression(S("Total \\(180 charges\\) +[0-9.,]+ +\\$[0-9,]+\\.\\d\\d"))));
}

TEST_F(ReportPdfTest, PaperAndOrientationComeFromTheTemplatePage) {
    struct Case {
        ReportPage::Paper paper;
        ReportPage::Orientation orientation;
        const char* size;
    };
    // Sizes are in PDF points of 1/72 inch, as pdfinfo prints them; landscape swaps width and
    // height.
    const Case cases[] = {
        {ReportPage::Paper::A4, ReportPage::Orientation::Portrait, "595 x 842 pts (A4)"},
        {ReportPage::Paper::A4, ReportPage::Orientation::Landscape, "842 x 595 pts (A4)"},
        {ReportPage::Paper::Letter, ReportPage::Orientation::Portrait, "612 x 792 pts (letter)"},
        {ReportPage::Paper::Letter, ReportPage::Orientation::Landscape, "792 x 612 pts (letter)"},
    };
    seedHistory(1, 3);
    loadTemplate(formatExample());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.size);
        // The template's page settings are changed in place, so each case prepares and exports
        // again, overwriting the same file.
        m_engine.reportTemplate().page().paper = test.paper;
        m_engine.reportTemplate().page().orientation = test.orientation;
        m_engine.prepareReport();
        const QString file = m_folder.filePath(S("paper.pdf"));
        m_engine.exportToPdf(file);
        keepForLooking(file);
        EXPECT_TRUE(
            poppler(S("pdfinfo"), {file})
                .contains(QRegularExpression(S("Page size: +%1\\n").arg(QRegularExpression::escape(S(test.size))))));
        // The page image has the paper's size at its resolution, and the margins stay white.
        const QImage image = m_engine.renderPage(0, 96);
        // At 96 dots per inch one screen unit is one pixel, so the image size equals the paper
        // size in units: the A4 width of 210 / 25.4 × 96 = 793.7 rounds to 794.
        const QSizeF paper = m_engine.preparedReport()->paperSizeUnits();
        EXPECT_EQ(image.size(), QSize(qRound(paper.width()), qRound(paper.height())));
        // Probes a column just inside a 10 mm left margin: 10 / 25.4 × 96 = 37.8 rounds to 38,
        // less 2 gives x = 36, sampled on every 7th row.
        const int margin = qRound(10 / 25.4 * 96) - 2;
        for (int y = 0; y < image.height(); y += 7)
            ASSERT_EQ(image.pixel(margin, y), qRgb(255, 255, 255)) << y;
    }
    // Index 1 is past the prepared pages of this report, which renderPage reports by throwing
    // ChvError.
    EXPECT_THROW(m_engine.renderPage(1, 96), ChvError);
}

} // namespace
