/*
 * Tests the preview of a prepared report: page navigation and the enabled state of its named
 * commands, zoom steps and fitting modes, searching texts in reading order, and the optional hooks
 * for printing, mail, saving and opening. Most tests build small reports by hand so that positions
 * and texts are exact; the example tests instead use the fixture's generated report.
 * ScriptedPrompt stands between the preview and the user: queued file names and answers are handed
 * out in order, and each message shown is recorded for checking. The last two tests cover
 * PrintPageSelection, which turns the print dialog's choice into the list of page indexes to
 * print.
 */
#include "ReportFixture.h"
#include "ScriptedPrompt.h"

#include "reports/prepared/PreparedReport.h"
#include "reports/preview/PrintPageSelection.h"
#include "reports/preview/ReportPreview.h"

#include <QFileInfo>

namespace {

// Builds a QString from a UTF-8 literal; every text compared below goes through it.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Counts the emissions of a signal.
template <typename Signal> std::shared_ptr<int> counter(ReportPreview& preview, Signal signal) {
    // The count is shared between the caller and the connected lambda, so it stays valid for as
    // long as the connection can fire, even after the caller's copy is gone.
    auto count = std::make_shared<int>(0);
    QObject::connect(&preview, signal, [count] { ++*count; });
    return count;
}

// A text as placed on a hand-made page: its box's left and top and its text.
struct PlacedText {
    double left;
    double top;
    const char* text;
};

// An A4 report whose pages hold a rule across the top and the given texts, in the order given, which need not be
// the reading order.
PreparedReport handMadeReport(const std::vector<std::vector<PlacedText>>& pages) {
    // Origin 0 describes the texts and origin 1 the rule; items refer to these by index into
    // report.origins.
    PreparedReport report;
    report.title = S("Hours");
    PreparedItemOrigin text;
    text.objectName = S("Memo1");
    PreparedItemOrigin rule;
    rule.kind = PreparedItemOrigin::Kind::Line;
    rule.objectName = S("Line1");
    report.origins = {text, rule};
    for (const auto& texts : pages) {
        PreparedPage page;
        page.bands.push_back(PreparedBand{S("MasterData1"), ReportBand::Kind::MasterData, 0, 1000});
        PreparedItem line;
        // Points at the rule origin, index 1 of report.origins.
        line.origin = 1;
        // A rule of zero height across 700 units at y = 10, above every placed text.
        line.rect = QRectF(0, 10, 700, 0);
        page.items.push_back(line);
        for (const PlacedText& placed : texts) {
            PreparedItem item;
            // Each text gets a box of 150 × 18 at its given left and top.
            item.rect = QRectF(placed.left, placed.top, 150, 18);
            item.text = S(placed.text);
            page.items.push_back(item);
        }
        report.pages.push_back(page);
    }
    return report;
}

PreparedReport threePages() {
    // On the second page "Gamma" is given after "Beta two" but sits at left 20 against 400, with
    // tops 40.2 and 40, so find must sort by position rather than list order.
    return handMadeReport({{{20, 40, "Alpha"}, {20, 60, "beta one"}},
                           {{400, 40, "Beta two"}, {20, 40.2, "Gamma"}}, // one line: Gamma reads first
                           {{20, 40, "Delta"}}});
}

class ReportPreviewTest : public ::testing::Test {
protected:
    ScriptedPrompt m_prompt;
};

TEST_F(ReportPreviewTest, PagesAreNavigatedWithinTheReportAndTheCommandsFollow) {
    ReportPreview preview(m_prompt, threePages());
    QList<int> shown;
    // Records every page the preview asks the view to show, to check which actions move the view.
    QObject::connect(&preview, &ReportPreview::pageShown, [&shown](int page) { shown << page; });
    EXPECT_EQ(preview.pageStatus(), S("Page 1 of 3"));
    EXPECT_EQ(preview.Caption(), S("Preview - Hours"));
    EXPECT_FALSE(preview.command(S("PriorPage1")).enabled);
    EXPECT_FALSE(preview.command(S("FirstPage1")).enabled);
    EXPECT_TRUE(preview.command(S("NextPage1")).enabled);

    preview.Execute(S("NextPage1"));
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_TRUE(preview.command(S("PriorPage1")).enabled);
    preview.Execute(S("LastPage1"));
    EXPECT_EQ(preview.pageStatus(), S("Page 3 of 3"));
    EXPECT_FALSE(preview.command(S("NextPage1")).enabled);
    EXPECT_FALSE(preview.command(S("LastPage1")).enabled);
    preview.Execute(S("NextPage1")); // disabled: nothing happens
    EXPECT_EQ(preview.currentPage(), 2);
    // Only NextPage1 and LastPage1 moved the view; the disabled NextPage1 emitted nothing.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), 2);

    // A typed page beyond either end shows the nearest page.
    preview.goToPage(7);
    EXPECT_EQ(preview.currentPage(), 2);
    preview.goToPage(-3);
    EXPECT_EQ(preview.currentPage(), 0);

    // Scrolling makes a page current without moving the view again.
    shown.clear();
    preview.pageScrolledTo(1);
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ReportPreviewTest, AReportWithoutPagesShowsPageZeroOfZeroAndOffersNothingToPrintOrFind) {
    ReportPreview::Hooks hooks;
    // The print hook is set, yet Print1 must stay disabled because there are no pages to print.
    hooks.print = [](const PreparedReport&, int, const ReportPreview::Progress&) { return true; };
    ReportPreview preview(m_prompt, handMadeReport({}), hooks);
    EXPECT_EQ(preview.pageStatus(), S("Page 0 of 0"));
    EXPECT_FALSE(preview.command(S("Print1")).enabled);
    EXPECT_FALSE(preview.command(S("Export1")).enabled);
    EXPECT_FALSE(preview.command(S("NextPage1")).enabled);
    preview.setFindText(S("x"));
    EXPECT_FALSE(preview.findNext());
    preview.goToPage(3);
    EXPECT_EQ(preview.currentPage(), 0);
}

TEST_F(ReportPreviewTest, ZoomStepsStayBetweenFiftyAndFourHundredPercent) {
    ReportPreview preview(m_prompt, threePages());
    preview.setZoomPercent(100);
    EXPECT_TRUE(preview.command(S("ZoomActualSize1")).checked);
    // Steps above 100 % are 125, 150, 200, 300 and 400; the last zoomIn stays at the 400 % limit.
    const std::vector<int> upwards{125, 150, 200, 300, 400, 400};
    for (int expected : upwards) {
        preview.zoomIn();
        EXPECT_EQ(preview.zoomStatus(), S("%1 %").arg(expected));
    }
    EXPECT_FALSE(preview.command(S("ZoomIn1")).enabled);
    EXPECT_TRUE(preview.command(S("ZoomOut1")).enabled);
    preview.setZoomPercent(60); // between steps: out goes to the step below
    preview.zoomOut();
    EXPECT_EQ(preview.zoomStatus(), S("50 %"));
    EXPECT_FALSE(preview.command(S("ZoomOut1")).enabled);
    preview.zoomOut();
    EXPECT_EQ(preview.zoomStatus(), S("50 %"));

    preview.setZoomPercent(1000);
    // Percentages set directly are clamped to the same range: 1000 gives a factor of 4.0 and 5
    // gives 0.5.
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 4.0);
    preview.setZoomPercent(5);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 0.5);
    // 100 % is the paper at its real size: A4 is 793.7 screen units wide.
    preview.Execute(S("ZoomActualSize1"));
    // 210 mm / 25.4 × 96 = 793.7 units, so A4 at 100 % is that many pixels wide.
    EXPECT_NEAR(preview.pageSizePixels().width(), 793.7, 0.1);
}

TEST_F(ReportPreviewTest, FittingZoomsFollowTheRoomForThePagesAndStepFromWhatTheyShow) {
    ReportPreview preview(m_prompt, threePages());
    const QSizeF paper = preview.report().paperSizeUnits(); // A4: 793.7 x 1122.5
    // The page margin is counted on both sides, so the room for the page is the viewport minus
    // twice PageMargin.
    const double margins = 2 * ReportPreview::PageMargin;
    const auto zoomed = counter(preview, &ReportPreview::zoomChanged);

    preview.setViewportSize(QSizeF(720, 900));
    preview.Execute(S("ZoomFitWidth1"));
    EXPECT_TRUE(preview.command(S("ZoomFitWidth1")).checked);
    // Fit width divides the room across by the paper width in units.
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), (720 - margins) / paper.width());
    EXPECT_EQ(preview.zoomStatus(), S("87 %"));
    const int before = *zoomed;
    preview.setViewportSize(QSizeF(1000, 900)); // a wider window: a larger page
    // In a fitting mode the factor is worked out again on each viewport change, and zoomChanged
    // tells the view.
    EXPECT_GT(*zoomed, before);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), (1000 - margins) / paper.width());

    preview.Execute(S("ZoomWholePage1")); // the height limits a whole page here
    // With 1000 × 900, the room across (1000 - margins) / 793.7 is larger than (900 - margins) /
    // 1122.5, so the smaller, height-based factor wins.
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), (900 - margins) / paper.height());
    EXPECT_FALSE(preview.command(S("ZoomFitWidth1")).checked);

    preview.setViewportSize(QSizeF(720, 900));
    preview.Execute(S("ZoomFitWidth1"));
    // Stepping leaves the fitting mode and goes to the next step above the fitted value, switching
    // to a fixed percentage.
    preview.zoomIn(); // 87 % -> 100 %
    EXPECT_EQ(preview.zoomMode(), ReportPreview::ZoomMode::Percent);
    EXPECT_EQ(preview.zoomStatus(), S("100 %"));
    preview.Execute(S("ZoomFitWidth1"));
    // 75 % is the step below 100 %; stepping down from the fitted 87 % lands there.
    preview.zoomOut(); // 87 % -> 75 %
    EXPECT_EQ(preview.zoomStatus(), S("75 %"));
    // A fixed zoom stays when the window changes.
    preview.setViewportSize(QSizeF(400, 300));
    EXPECT_EQ(preview.zoomStatus(), S("75 %"));
}

TEST_F(ReportPreviewTest, FindGoesThroughThePagesInReadingOrderAndWrapsAtTheEnd) {
    ReportPreview preview(m_prompt, threePages());
    const auto found = [&preview] {
        const auto& item = preview.foundItem();
        return item ? preview.report().pages[size_t(item->page)].items[size_t(item->item)].text : QString();
    };
    EXPECT_FALSE(preview.command(S("FindNext1")).enabled);
    // Matching ignores case, so "A" matches every text on the three pages.
    preview.setFindText(S("A"));
    EXPECT_TRUE(preview.command(S("FindNext1")).enabled);

    // Without regard to case; on the second page "Gamma" stands left of "Beta two" on the same line.
    QStringList forward;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(preview.findNext());
        forward << found();
    }
    // After the fifth match, Delta on the last page, the search wraps to the first page and
    // reports that in the status line, without a message box.
    EXPECT_EQ(forward, (QStringList{S("Alpha"), S("beta one"), S("Gamma"), S("Beta two"), S("Delta"), S("Alpha")}));
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(preview.statusMessage(), S("Reached the end of the report; continued from the beginning."));
    EXPECT_TRUE(m_prompt.messages.isEmpty());

    // Searching back from Alpha wraps to the last match on the last page.
    ASSERT_TRUE(preview.findPrevious());
    EXPECT_EQ(found(), S("Delta"));
    EXPECT_EQ(preview.currentPage(), 2);
    ASSERT_TRUE(preview.findPrevious());
    EXPECT_EQ(found(), S("Beta two"));
    EXPECT_EQ(preview.statusMessage(), S("Found on page 2."));
    // The found rect is the item's box in page units, as placed in threePages.
    EXPECT_EQ(preview.foundRect(), QRectF(400, 40, 150, 18));

    // A new text starts on the current page, not after the old find.
    preview.setFindText(S("beta"));
    // Setting a new text clears the previous mark, and the next search starts on the current page,
    // here page index 1.
    EXPECT_FALSE(preview.foundItem().has_value());
    ASSERT_TRUE(preview.findNext());
    EXPECT_EQ(found(), S("Beta two"));
    preview.goToPage(2);
    preview.setFindText(S("BETA"));
    // The previous search ended on page index 1, but the view was moved to the last page;
    // searching back from its end skips Delta and finds Beta two.
    ASSERT_TRUE(preview.findPrevious()); // from the end of page 3 backwards
    EXPECT_EQ(found(), S("Beta two"));

    // The user went to another page: the next search starts there, not after the text found before.
    preview.setFindText(S("a"));
    // The current page is index 1 after the last find, and Gamma reads first there.
    ASSERT_TRUE(preview.findNext());
    EXPECT_EQ(found(), S("Gamma"));
    preview.goToPage(0);
    // Moving to the first page makes the search start there instead of after Gamma.
    ASSERT_TRUE(preview.findNext());
    EXPECT_EQ(found(), S("Alpha"));
}

TEST_F(ReportPreviewTest, TextNotFoundIsToldAndTheMarkGoes) {
    ReportPreview preview(m_prompt, threePages());
    preview.setFindText(S("Delta"));
    ASSERT_TRUE(preview.findNext());
    // Counted only after the first find, so the single emission is the mark being cleared by the
    // new text.
    const auto marked = counter(preview, &ReportPreview::foundItemChanged);
    preview.setFindText(S("Epsilon"));
    EXPECT_FALSE(preview.findNext());
    EXPECT_FALSE(preview.foundItem().has_value());
    EXPECT_EQ(*marked, 1);
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.lastText(), S("The text \"Epsilon\" was not found."));
    // A failed search shows one information message naming the text and leaves the page where
    // Delta was found.
    EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Information);
    EXPECT_EQ(preview.currentPage(), 2); // the page shown stays
}

TEST_F(ReportPreviewTest, CommandsWithoutTheirHookStayDisabled) {
    ReportPreview preview(m_prompt, threePages());
    // These four commands depend on their hooks, and none was given here.
    for (const char* name : {"Print1", "SendMail1", "OpenReport1", "SaveReport1"}) {
        EXPECT_FALSE(preview.command(S(name)).enabled) << name;
        preview.Execute(S(name)); // does nothing, and does not fail
    }
    // Export needs no hook, since the preview writes the export formats itself.
    EXPECT_TRUE(preview.command(S("Export1")).enabled);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_F(ReportPreviewTest, PrintingHandsTheCurrentPageToThePrinterAndShowsItsFailure) {
    int printedFrom = -1;
    bool fail = false;
    ReportPreview::Hooks hooks;
    // The hook receives the prepared report, the current page index and a progress callback; a
    // ChvError it throws is caught by the preview.
    hooks.print = [&](const PreparedReport& report, int currentPage, const ReportPreview::Progress& progress) {
        if (fail)
            throw ChvError(S("The printer is out of paper"));
        printedFrom = currentPage;
        progress(0, int(report.pages.size()));
        return true;
    };
    ReportPreview preview(m_prompt, threePages(), hooks);
    const auto started = counter(preview, &ReportPreview::workStarted);
    const auto finished = counter(preview, &ReportPreview::workFinished);
    preview.goToPage(1);
    ASSERT_TRUE(preview.command(S("Print1")).enabled);
    preview.Execute(S("Print1"));
    EXPECT_EQ(printedFrom, 1);
    // workStarted and workFinished each fire once around the print hook.
    EXPECT_EQ(*started, 1);
    EXPECT_EQ(*finished, 1);

    fail = true;
    preview.Execute(S("Print1"));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.lastText(), S("The printer is out of paper"));
    // The hook's error text is shown as is, with the Warning caption.
    EXPECT_EQ(m_prompt.messages.last().caption, S("Warning"));
}

TEST_F(ReportPreviewTest, PreparedReportsAreSavedAndOpenedThroughTheirHooks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString savedTo;
    ReportPreview::Hooks hooks;
    hooks.saveReport = [&](const PreparedReport&, const QString& fileName) { savedTo = fileName; };
    hooks.loadReport = [&](const QString& fileName) {
        if (fileName.endsWith(S("broken.chvp")))
            throw ChvError(S("Could not read %1").arg(fileName));
        return handMadeReport({{{20, 40, "Opened"}}, {{20, 40, "Second"}}});
    };
    ReportPreview preview(m_prompt, threePages(), hooks);
    preview.setFolder(folder.path());

    // A name typed without its suffix gets it.
    m_prompt.files.enqueue(folder.filePath(S("kept")));
    preview.Execute(S("SaveReport1"));
    EXPECT_EQ(savedTo, folder.filePath(S("kept.chvp")));
    EXPECT_EQ(preview.statusMessage(), S("Saved as %1.").arg(savedTo));
    savedTo.clear();
    // With no file name queued, the chooser gives nothing and the save hook is not called.
    preview.Execute(S("SaveReport1")); // the chooser cancelled
    EXPECT_TRUE(savedTo.isEmpty());

    // A file that cannot be read leaves the report shown as it was.
    preview.goToPage(2);
    m_prompt.files.enqueue(folder.filePath(S("broken.chvp")));
    preview.Execute(S("OpenReport1"));
    // The load hook's error becomes the message, while page count and current page stay as before.
    EXPECT_EQ(m_prompt.lastText(), S("Could not read %1").arg(folder.filePath(S("broken.chvp"))));
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 2);

    preview.setFindText(S("Delta"));
    ASSERT_TRUE(preview.findNext());
    // Counted after the find so that the effect of replacing the report on the mark can be
    // checked.
    const auto replaced = counter(preview, &ReportPreview::reportReplaced);
    m_prompt.files.enqueue(folder.filePath(S("other.chvp")));
    preview.Execute(S("OpenReport1"));
    EXPECT_EQ(*replaced, 1);
    EXPECT_EQ(preview.pageCount(), 2);
    // A new report resets to its first page and drops the old find mark, whose indexes would not
    // fit the new pages.
    EXPECT_EQ(preview.pageStatus(), S("Page 1 of 2"));
    EXPECT_FALSE(preview.foundItem().has_value());
    preview.setFindText(S("second"));
    ASSERT_TRUE(preview.findNext());
    // "second" matches "Second" on the second page of the opened report, so find searches the new
    // pages.
    EXPECT_EQ(preview.currentPage(), 1);
}

TEST_F(ReportPreviewTest, TheMailHookGetsTheReportShown) {
    int mailedPages = 0;
    ReportPreview::Hooks hooks;
    hooks.sendByMail = [&](const PreparedReport& report) { mailedPages = int(report.pages.size()); };
    ReportPreview preview(m_prompt, threePages(), hooks);
    preview.Execute(S("SendMail1"));
    // The mail hook receives the report as shown, all three pages of it.
    EXPECT_EQ(mailedPages, 3);
}

// The preview over the documented example, generated from the seeded history.
class ReportPreviewExampleTest : public ReportFixture {
protected:
    ScriptedPrompt m_prompt;
};

TEST_F(ReportPreviewExampleTest, FindReadsEachPageAsItsTextsDo) {
    seedHistory(3, 60);
    loadTemplate(formatExample());
    ReportPreview preview(m_prompt, m_engine.prepareReport());
    ASSERT_GE(preview.pageCount(), 3);
    // "Page N of M" is the last text of each page: finding it page by page visits every text in order.
    preview.setFindText(S("Page "));
    for (int page = 0; page < preview.pageCount(); ++page) {
        ASSERT_TRUE(preview.findNext());
        EXPECT_EQ(preview.currentPage(), page);
        const QStringList texts = preview.report().pageTexts(page);
        const auto& found = preview.foundItem();
        // pageTexts lists a page's texts in reading order; its last one must be the item found.
        EXPECT_EQ(preview.report().pages[size_t(page)].items[size_t(found->item)].text, texts.last());
    }
}

TEST_F(ReportPreviewExampleTest, ExportWritesTheChosenFileAndNamesAFileItCannotWrite) {
    seedHistory(2, 20);
    loadTemplate(formatExample());
    ReportPreview preview(m_prompt, m_engine.prepareReport());
    ASSERT_EQ(preview.exportFormats().first(), ReportExportFormat::Pdf);
    EXPECT_EQ(ReportPreview::exportCaption(ReportExportFormat::Pdf), S("PDF file..."));

    // Exported files get the suffix of their format added: "Hours" becomes Hours.pdf.
    m_prompt.files.enqueue(m_folder.filePath(S("Hours")));
    preview.exportTo(ReportExportFormat::Pdf);
    const QString written = m_folder.filePath(S("Hours.pdf"));
    QFile pdf(written);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(preview.statusMessage(), S("Exported to %1.").arg(written));
    EXPECT_TRUE(m_prompt.messages.isEmpty());

    // The same name again, typed without its suffix: the replacement is asked for.
    m_prompt.files.enqueue(m_folder.filePath(S("Hours")));
    // The answer No declines the replacement; only the question is checked.
    m_prompt.answers.enqueue(PromptButton::No);
    preview.exportTo(ReportExportFormat::Pdf);
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.lastText(), S("The file %1 exists. Replace it?").arg(written));

    // The folder "missing" is not created, so the file cannot be written; the warning names the
    // path and no file appears.
    const QString unwritable = m_folder.filePath(S("missing/Hours.pdf"));
    m_prompt.files.enqueue(unwritable);
    preview.exportTo(ReportExportFormat::Pdf);
    ASSERT_EQ(m_prompt.messages.size(), 2);
    EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(m_prompt.lastText().contains(unwritable)) << m_prompt.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

// Page ranges as the print dialog gives them.
TEST(PrintPageSelectionTest, PageListsAreReadAsTyped) {
    struct Case {
        const char* typed;
        // Page indexes here start at 0, while typed page numbers start at 1.
        QList<int> pages; // from 0
    };
    // Each list is parsed against a report of 6 pages. Ranges past the end are cut off ("5-9"
    // gives indexes 4 and 5), an open range runs to the last page, repeated pages appear once and
    // in ascending order, and pages beyond the report give an empty list rather than an error.
    const std::vector<Case> cases{
        {"1-3, 5", {0, 1, 2, 4}},
        {"3-", {2, 3, 4, 5}},
        {" 2 , 2,1", {0, 1}},
        {"5-9", {4, 5}},
        {"4-4", {3}},
        {"8", {}},
        {"7-", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        EXPECT_EQ(PrintPageSelection::parseRanges(S(test.typed), 6), test.pages);
    }
    // Empty text, page 0, letters, a reversed range, an empty item, a missing start and a fraction
    // are each rejected with ChvError.
    for (const char* wrong : {"", "0", "a", "3-1", "1,,2", "-2", "2-x", "1.5"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(PrintPageSelection::parseRanges(S(wrong), 6), ChvError);
    }
}

TEST(PrintPageSelectionTest, TheDialogsChoiceGivesThePagesInPrintingOrder) {
    using Range = PrintPageSelection::Range;
    // The arguments after the range and its text are the current page index, the page count and,
    // where given, a flag that reverses the printing order.
    EXPECT_EQ(PrintPageSelection::pages(Range::AllPages, QString(), 1, 3), (QList<int>{0, 1, 2}));
    EXPECT_EQ(PrintPageSelection::pages(Range::CurrentPage, QString(), 1, 3), (QList<int>{1}));
    EXPECT_EQ(PrintPageSelection::pages(Range::PageRanges, S("2-3"), 0, 3, true), (QList<int>{2, 1}));
    EXPECT_EQ(PrintPageSelection::pages(Range::AllPages, QString(), 0, 3, true), (QList<int>{2, 1, 0}));
    // Pages the report does not have print nothing, and say so.
    EXPECT_THROW(PrintPageSelection::pages(Range::PageRanges, S("4-6"), 0, 3), ChvError);
    EXPECT_THROW(PrintPageSelection::pages(Range::CurrentPage, QString(), -1, 3), ChvError);
    EXPECT_THROW(PrintPageSelection::pages(Range::AllPages, QString(), 0, 0), ChvError);

    // With true the whole list repeats for each copy; with false each page repeats in place.
    EXPECT_EQ(PrintPageSelection::withCopies({0, 1}, 2, true), (QList<int>{0, 1, 0, 1}));
    EXPECT_EQ(PrintPageSelection::withCopies({0, 1}, 2, false), (QList<int>{0, 0, 1, 1}));
}

} // namespace
