/*
 * Drives the report preview window that WidgetReportPreviewer opens on an example report several
 * pages long: paging by keys and scrolling, zooming by keys, list, typing and wheel, finding text,
 * exporting and printing to PDF, and closing with its size kept. init opens the fixture, points
 * the previewer at a settings file in a fresh temporary folder and shows the preview; cleanup
 * deletes the window before the previewer and the fixture. ScriptedPrompt stands in for dialogs:
 * queued file names answer file choosers, and messages shown are recorded. The PDF tests read
 * their output back with pdftotext and are skipped when it is not installed.
 */
#include "reports/ReportPreviewView.h"
#include "reports/ReportPageView.h"
#include "reports/WidgetReportPreviewer.h"
#include "reports/WidgetReportPrinter.h"
#include "reports/preview/PrintPageSelection.h"

#include "../reports/ReportFixture.h"
#include "ScriptedPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

#include "WindowConventions.h"

namespace {

// The report fixture's database, engine and seeded history, outside a GoogleTest run: the documented example
// grouped by client, three clients of 60 charges each, over several pages.
class ExampleReport : public ReportFixture {
public:
    bool open() {
        SetUp();
        if (!m_folder.isValid() || !database().isOpen())
            return false;
        seedHistory(3, 60);
        loadTemplate(formatExample());
        // The open only succeeds when the loaded example defines the SQL variable the report reads
        // its data with.
        return m_engine.hasVariable(S("SQL"));
    }
    void close() { TearDown(); }
    ReportEngine& engine() { return m_engine; }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    int endOfDocument() const { return m_endOfDocument; }

private:
    // Empty so that the fixture can be made as an ordinary object; SetUp and TearDown are called
    // through open and close.
    void TestBody() override {}
};

} // namespace

class ReportPreviewViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTheReportAndPagesWithTheKeys();
    void zoomsByKeysTheListAndTheWheel();
    void findsATextAndShowsItsPage();
    void exportsToPdfThroughTheFileChooser();
    void printsTheChosenPagesOnAPdfPrinter();
    void closesWithEscapeAndKeepsItsSize();
    void keyboardLettersAndTabOrderFollowTheWindow();

private:
    template <typename Widget> Widget* widget(const char* name) {
        auto* found = m_view->findChild<Widget*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // Actions are found among the window's children by object name, stopping the run through
    // widget when the name is absent.
    QAction* action(const char* name) { return widget<QAction>(name); }
    ReportPreview& model() { return m_view->model(); }
    void openPreview();
    // The window as it looks, into the folder CHV_PREVIEW_SHOTS names, for looking at it.
    void keepShot(const QString& name);
    // The text of a PDF file by pdftotext, pages separated by form feeds; empty when it cannot be read.
    static QString pdfText(const QString& file);

    std::unique_ptr<ExampleReport> m_report;
    ScriptedPrompt m_prompt;
    std::unique_ptr<QTemporaryDir> m_settingsFolder;
    std::unique_ptr<WidgetReportPreviewer> m_previewer;
    // A guarded pointer, since the window deletes itself on closing: it becomes null then, and
    // cleanup's delete of a null pointer does nothing.
    QPointer<ReportPreviewView> m_view;
};

void ReportPreviewViewTest::init() {
    m_prompt = ScriptedPrompt();
    m_report = std::make_unique<ExampleReport>();
    QVERIFY(m_report->open());
    // A new settings file per test, so a window size stored by one test does not reach the next.
    m_settingsFolder = std::make_unique<QTemporaryDir>();
    m_previewer =
        std::make_unique<WidgetReportPreviewer>(m_prompt, m_settingsFolder->filePath(QStringLiteral("Chv.ini")));
    openPreview();
}

void ReportPreviewViewTest::openPreview() {
    // Generates the report and opens the window; the previewer keeps the newest window, read back
    // here.
    m_previewer->showPreview(m_report->engine());
    m_view = m_previewer->lastWindow();
    QVERIFY(m_view);
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_view->activateWindow();
    // Key events below go to the active window, so the test fails unless the preview gets there.
    QVERIFY(QTest::qWaitForWindowActive(m_view));
}

void ReportPreviewViewTest::cleanup() {
    // The window goes first, while the previewer and the engine it shows still exist.
    delete m_view;
    m_previewer.reset();
    m_report->close();
    m_report.reset();
    m_settingsFolder.reset();
}

QString ReportPreviewViewTest::pdfText(const QString& file) {
    QProcess text;
    // -layout keeps columns in place and "-" sends the text to standard output; pages come
    // separated by form feeds.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Waits up to 60 seconds; a timeout or a nonzero exit code yields an empty string, which makes
    // the content checks fail.
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

void ReportPreviewViewTest::keepShot(const QString& name) {
    const QString folder = qEnvironmentVariable("CHV_PREVIEW_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QApplication::processEvents();
    m_view->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void ReportPreviewViewTest::opensOnTheReportAndPagesWithTheKeys() {
    // Opening the preview generated the report once.
    QCOMPARE(m_report->endOfDocument(), 1); // the preview generated the report
    const int pages = model().pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Preview - Example"));
    QCOMPARE(widget<QLabel>("lblPage")->text(), QStringLiteral("Page 1 of %1").arg(pages));
    QCOMPARE(widget<QSpinBox>("edtPage")->text(), QStringLiteral("Page 1 of %1").arg(pages));
    QVERIFY(!action("PriorPage1")->isEnabled());
    // Fitted to the width, the first page fills the view's width but for the margins.
    ReportPageView* view = m_view->pageView();
    // Fit width leaves PageMargin on each side, so the page is the viewport's width less twice the
    // margin.
    QCOMPARE(view->pageRect(0).width(), view->viewport()->width() - 2 * ReportPreview::PageMargin);
    // A white sheet on the grey ground.
    const QImage shot = view->viewport()->grab().toImage();
    // The point (4, 4) shows the grey ground, and a point 6 inside the page's top-left corner the
    // white sheet.
    QCOMPARE(shot.pixelColor(4, 4), QColor(0x6b, 0x6f, 0x75));
    QCOMPARE(shot.pixelColor(view->pageRect(0).topLeft() + QPoint(6, 6)), QColor(Qt::white));
    keepShot(QStringLiteral("1-fit-width"));

    QTest::keyClick(view, Qt::Key_PageDown);
    QCOMPARE(model().currentPage(), 1);
    QCOMPARE(widget<QLabel>("lblPage")->text(), QStringLiteral("Page 2 of %1").arg(pages));
    // pageRect is in viewport coordinates, so a top of PageMargin means page 2 was scrolled to the
    // top.
    QCOMPARE(view->pageRect(1).top(), ReportPreview::PageMargin); // page 2 at the top of the view
    QVERIFY(action("PriorPage1")->isEnabled());

    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(model().currentPage(), pages - 1);
    QCOMPARE(widget<QSpinBox>("edtPage")->value(), pages);
    QVERIFY(!action("NextPage1")->isEnabled());
    QCOMPARE(view->pageRect(pages - 1).top(), ReportPreview::PageMargin);
    QTest::keyClick(view, Qt::Key_PageUp);
    QCOMPARE(model().currentPage(), pages - 2);
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(model().currentPage(), 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0);

    // Ctrl+G goes to the page number: typing one shows that page.
    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(widget<QSpinBox>("edtPage")->hasFocus());
    // The page field counts from 1 while the model counts from 0, so typing 3 shows page index 2.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(model().currentPage(), 2);

    // Scrolling by hand makes the page in sight the current one.
    view->verticalScrollBar()->setValue(view->pageRect(1).top() + view->verticalScrollBar()->value() - 20);
    QCOMPARE(model().currentPage(), 1);
    QCOMPARE(widget<QLabel>("lblPage")->text(), QStringLiteral("Page 2 of %1").arg(pages));
}

void ReportPreviewViewTest::zoomsByKeysTheListAndTheWheel() {
    ReportPageView* view = m_view->pageView();
    auto* zoom = widget<QComboBox>("cboZoom");
    QCOMPARE(zoom->currentText(), QStringLiteral("Fit width"));
    const double fitted = model().zoomFactor();

    // Ctrl++ goes to the next step above the fitted zoom, Ctrl+- back below it.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(model().zoomFactor() > fitted);
    // The zoom as a whole percent, which has to be one of the preset steps.
    const int stepped = qRound(model().zoomFactor() * 100);
    QVERIFY(ReportPreview::ZoomSteps().contains(stepped));
    QCOMPARE(zoom->currentText(), QStringLiteral("%1 %").arg(stepped));
    QCOMPARE(widget<QLabel>("lblZoom")->text(), QStringLiteral("%1 %").arg(stepped));
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    // One step down lands below the stepped zoom, not necessarily on the fitted one.
    QVERIFY(model().zoomFactor() < stepped / 100.0);

    // The list: 400 % shows a page four times its real size, still drawn sharp (keepShot).
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("400 %")));
    // setCurrentIndex does not emit activated, so the signal the window acts on is sent by hand.
    emit zoom->activated(zoom->currentIndex());
    QCOMPARE(model().zoomFactor(), 4.0);
    // At 4.0 the page is four times the paper width in units, rounded to whole pixels.
    QCOMPARE(view->pageRect(0).width(), qRound(model().report().paperSizeUnits().width() * 4));
    // The test expects no zoom step above 400 %.
    QVERIFY(!action("ZoomIn1")->isEnabled());
    keepShot(QStringLiteral("2-zoom-400"));

    // A typed zoom.
    zoom->lineEdit()->setFocus();
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("130"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QCOMPARE(widget<QLabel>("lblZoom")->text(), QStringLiteral("130 %"));

    // Ctrl with the wheel zooms one step per notch, about the point under the mouse.
    const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 3.0);
    // A delta of 120 is one wheel notch; with Ctrl the zoom goes one step up from 130 %, to 150 %.
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    QCOMPARE(widget<QLabel>("lblZoom")->text(), QStringLiteral("150 %"));

    // The whole page fits into the view.
    action("ZoomWholePage1")->trigger();
    QCOMPARE(zoom->currentText(), QStringLiteral("Whole page"));
    // The one extra pixel allows for rounding of the page height.
    QVERIFY(view->pageRect(0).height() <= view->viewport()->height() - 2 * ReportPreview::PageMargin + 1);
    keepShot(QStringLiteral("3-whole-page"));
}

void ReportPreviewViewTest::findsATextAndShowsItsPage() {
    ReportPageView* view = m_view->pageView();
    // The third client's rows come after the first page.
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    auto* find = widget<QLineEdit>("edtFind");
    QVERIFY(find->isVisible());
    QVERIFY(find->hasFocus());
    // Lower-case input finds the upper-case "CITY-OPS" in the report, so the search ignores case.
    QTest::keyClicks(find, QStringLiteral("city-ops"));
    QTest::keyClick(find, Qt::Key_Return);
    const auto found = model().foundItem();
    QVERIFY(found.has_value());
    // The match lies after the first page, and the window turned to it.
    QVERIFY(found->page > 0);
    QCOMPARE(model().currentPage(), found->page);
    QCOMPARE(widget<QLabel>("lblPage")->text(),
             QStringLiteral("Page %1 of %2").arg(found->page + 1).arg(model().pageCount()));
    QVERIFY(model().report().pages[size_t(found->page)].items[size_t(found->item)].text.contains(
        QStringLiteral("CITY-OPS")));
    // The found text is in sight, and marked.
    const QRectF units = model().foundRect();
    const QRect page = view->pageRect(found->page);
    // The middle of the found text, from units on the page to viewport pixels: the page's top-left
    // plus the unit position times the zoom.
    const QPoint middle(page.left() + qRound(units.center().x() * model().zoomFactor()),
                        page.top() + qRound(units.center().y() * model().zoomFactor()));
    QVERIFY(view->viewport()->rect().contains(middle));
    keepShot(QStringLiteral("4-found"));

    // F3 finds the next one further on.
    QTest::keyClick(view, Qt::Key_F3);
    QVERIFY(model().foundItem().has_value());
    // The next match is on a later page, or lower on the same page.
    QVERIFY(model().foundItem()->page > found->page ||
            (model().foundItem()->page == found->page && model().foundRect().top() > units.top()));

    find->selectAll();
    QTest::keyClicks(find, QStringLiteral("Nowhere to be found"));
    QTest::keyClick(find, Qt::Key_Return);
    // A failed search shows a message and clears the previous match.
    QCOMPARE(m_prompt.lastText(), QStringLiteral("The text \"Nowhere to be found\" was not found."));
    QVERIFY(!model().foundItem().has_value());

    // Esc in the find field puts the find bar away; the window stays.
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(m_view && m_view->isVisible());
    QVERIFY(view->hasFocus());
}

void ReportPreviewViewTest::exportsToPdfThroughTheFileChooser() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString file = m_report->filePath(QStringLiteral("Preview.pdf"));
    // Answers the file chooser that the PDF export opens.
    m_prompt.files.enqueue(file);
    QVERIFY(action("Export1")->menu());
    QAction* pdf = action("ExportPDF");
    QCOMPARE(pdf->text(), QStringLiteral("PDF file..."));
    pdf->trigger();
    // No message box appeared; success is shown in the status label instead.
    QVERIFY(m_prompt.messages.isEmpty());
    QCOMPARE(widget<QLabel>("lblStatus")->text(), QStringLiteral("Exported to %1.").arg(file));
    QVERIFY(QApplication::overrideCursor() == nullptr); // the wait cursor went

    const QString content = pdfText(file);
    QVERIFY(content.contains(QStringLiteral("Time by client")));
    // The last page's footer reads "Page N of N", so the last page made it into the file.
    QVERIFY(content.contains(QStringLiteral("Page %1 of %1").arg(model().pageCount())));
}

// Printing as after the print dialog, on a printer that writes a PDF file: the report's paper, the pages chosen.
void ReportPreviewViewTest::printsTheChosenPagesOnAPdfPrinter() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const PreparedReport& report = model().report();
    const int pages = model().pageCount();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_report->filePath(QStringLiteral("Printed.pdf"));
    printer.setOutputFileName(file);
    // The printer takes its paper from the report's page, which for the example is A4 portrait.
    WidgetReportPrinter::presetPaper(printer, report.page);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QList<int> progress;
    // PageRanges with "2-3" picks the second and third of the report's pages.
    WidgetReportPrinter::printPages(
        printer, report,
        PrintPageSelection::pages(PrintPageSelection::Range::PageRanges, QStringLiteral("2-3"), 0, pages),
        [&progress](int done, int) { progress << done; });
    // The callback ran three times for two pages, at 0, 1 and 2 pages done.
    QCOMPARE(progress, (QList<int>{0, 1, 2}));
    if (!qEnvironmentVariableIsEmpty("CHV_PREVIEW_SHOTS")) // to compare with the exported file by eye
        QFile::copy(file, QDir(qEnvironmentVariable("CHV_PREVIEW_SHOTS")).filePath(QStringLiteral("printed.pdf")));

    const QString content = pdfText(file);
    // Form feeds split the text into pages, empty pieces dropped, leaving exactly the two printed
    // pages.
    const QStringList printed = content.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), 2);
    QVERIFY(printed[0].contains(QStringLiteral("Page 2 of %1").arg(pages)));
    QVERIFY(printed[1].contains(QStringLiteral("Page 3 of %1").arg(pages)));
    // The column heads are separated by runs of spaces because -layout keeps them in columns.
    QVERIFY(printed[0].contains(QRegularExpression(QStringLiteral("Date +Project / Task +Comment +Hours +Amount"))));
}

void ReportPreviewViewTest::closesWithEscapeAndKeepsItsSize() {
    // A chosen size, looked for again after reopening.
    m_view->resize(700, 640);
    QTest::keyClick(m_view->pageView(), Qt::Key_Escape);
    // QTRY_VERIFY keeps processing events until the guarded pointer goes null, which happens only
    // once the window is deleted.
    QTRY_VERIFY(m_view.isNull()); // closed and deleted
    QFile settings(m_settingsFolder->filePath(QStringLiteral("Chv.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(settings.readAll());
    // Closing wrote the window's settings under the [frmReportPreview] group.
    QVERIFY2(text.contains(QStringLiteral("[frmReportPreview]")), qPrintable(text));

    openPreview();
    // The reopened window takes its size from the stored settings.
    QCOMPARE(m_view->size(), QSize(700, 640));
    // The second preview generated the report again.
    QCOMPARE(m_report->endOfDocument(), 2);
}

void ReportPreviewViewTest::keyboardLettersAndTabOrderFollowTheWindow() {
    const QStringList keyboardFaults = WindowConventions::keyboardFaults(m_view);
    QVERIFY2(keyboardFaults.isEmpty(), qPrintable(keyboardFaults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(ReportPreviewViewTest)
#include "ReportPreviewViewTest.moc"
