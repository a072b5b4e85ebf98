/*
 * Holds the state of a report preview (the prepared report, the page shown, zoom mode and percent,
 * viewport size, find text, the item found and the folder last used) and turns commands into
 * changes of that state, which a view hears of through signals. Each state change ends in
 * updateCommands, which recomputes every command's enabled and checked flags and emits changed.
 * Printing, saving, opening and mailing go through the hooks given at construction, exporting
 * through ExportPreparedReport, and ChvErrors reach the user as message boxes through UserPrompt.
 * Each page's reading order is worked out at its first search and cached until another report is
 * opened.
 */
#include "reports/preview/ReportPreview.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/UserPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

Command makeCommand(const char* name, const char* caption, const char* shortcut, const char* hint) {
    return Command{QLatin1String(name), QLatin1String(caption), QLatin1String(shortcut), QLatin1String(hint)};
}

// Zoom steps are compared with this much room, so that a fitting zoom of 99.9999 % counts as 100 %.
constexpr double ZoomTolerance = 0.01;

} // namespace

const QList<int>& ReportPreview::ZoomSteps() {
    // The steps must stay ascending: zoomIn takes the first one above the zoom shown, zoomOut the
    // first one below it counting from the end.
    static const QList<int> steps{50, 75, 100, 125, 150, 200, 300, 400};
    return steps;
}

// m_readingOrders starts with one empty slot per page, filled by readingOrder when first searched;
// m_folder starts at the user's documents folder.
ReportPreview::ReportPreview(UserPrompt& prompt, PreparedReport report, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_prompt(prompt)
    , m_report(std::move(report))
    , m_hooks(std::move(hooks))
    , m_readingOrders(m_report.pages.size())
    , m_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {
    setObjectName(QStringLiteral("frmReportPreview"));
    commands = {
        makeCommand("Print1", "&Print...", "Ctrl+P", "Print the report"),
        makeCommand("Export1", "&Export", "", "Save the report as a file of another program"),
        makeCommand("SendMail1", "Send by E-&mail...", "", "Send the report as a PDF file by e-mail"),
        makeCommand("OpenReport1", "&Open Prepared Report...", "Ctrl+O", "Show a prepared report saved before"),
        makeCommand("SaveReport1", "&Save Prepared Report...", "Ctrl+S", "Keep the report as it is now in a file"),
        makeCommand("Close1", "&Close", "Esc", "Close the preview"),
        makeCommand("FirstPage1", "&First Page", "Home", "First page"),
        makeCommand("PriorPage1", "&Previous Page", "PgUp", "Previous page"),
        makeCommand("NextPage1", "&Next Page", "PgDown", "Next page"),
        makeCommand("LastPage1", "&Last Page", "End", "Last page"),
        makeCommand("GoToPage1", "&Go to Page...", "Ctrl+G", "Type the number of the page to show"),
        makeCommand("ZoomIn1", "Zoom &In", "Ctrl++", "Zoom in"),
        makeCommand("ZoomOut1", "Zoom &Out", "Ctrl+-", "Zoom out"),
        makeCommand("ZoomActualSize1", "&Actual Size", "Ctrl+0", "Show the pages at their real size"),
        makeCommand("ZoomFitWidth1", "Fit &Width", "", "Fit the page width into the window"),
        makeCommand("ZoomWholePage1", "W&hole Page", "", "Show a whole page in the window"),
        makeCommand("Find1", "&Find...", "Ctrl+F", "Find a text in the report"),
        makeCommand("FindNext1", "Find &Next", "F3", "Find the text again further on"),
        makeCommand("FindPrevious1", "Find Pre&vious", "Shift+F3", "Find the text again further back"),
    };
    // updateCommands can run only once the list is filled, since command() throws for a name the
    // list does not hold.
    updateCommands();
}

QString ReportPreview::Caption() const {
    const QString caption = Translate(QStringLiteral("Preview"));
    // Without a title the caption is the translated "Preview" alone.
    return m_report.title.isEmpty() ? caption : caption + QStringLiteral(" - ") + m_report.title;
}

QString ReportPreview::pageStatus() const {
    // A report with no pages reads "Page 0 of 0".
    return Translate(QStringLiteral("Page %1 of %2")).arg(pageCount() == 0 ? 0 : m_currentPage + 1).arg(pageCount());
}

void ReportPreview::goToPage(int index) {
    // The index is clamped to the pages there are: with 5 pages, -1 becomes 0 and 7 becomes 4;
    // with none it is 0. pageShown is emitted even when the page stays the same.
    m_currentPage = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    updateCommands();
    emit pageShown(m_currentPage);
}

void ReportPreview::pageScrolledTo(int index) {
    // Clamped like goToPage, but only the state changes: no pageShown is emitted, and an unchanged
    // page does nothing.
    const int page = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    updateCommands();
}

// Zoom

void ReportPreview::setViewportSize(const QSizeF& pixels) {
    if (pixels == m_viewport)
        return;
    m_viewport = pixels;
    // Only the fitting modes depend on the viewport, so a fixed percent needs no update.
    if (m_zoomMode != ZoomMode::Percent) {
        updateCommands();
        emit zoomChanged();
    }
}

double ReportPreview::zoomFactor() const {
    const QSizeF paper = m_report.paperSizeUnits();
    // A fixed percent, or paper with no size, uses m_zoomPercent as it is.
    if (m_zoomMode == ZoomMode::Percent || paper.isEmpty())
        return m_zoomPercent / 100.0;
    // A page too small to read helps nobody: a tiny window scrolls instead.
    constexpr double Smallest = 0.1;
    // Example: a viewport leaving 1200 by 900 pixels inside its margins, for paper of 800 by 1100
    // units, fits the width at 1.5 and the height at about 0.82; Whole Page takes the smaller, so
    // the page shows whole.
    const double width = (m_viewport.width() - 2 * PageMargin) / paper.width();
    if (m_zoomMode == ZoomMode::FitWidth)
        return std::max(width, Smallest);
    const double height = (m_viewport.height() - 2 * PageMargin) / paper.height();
    return std::max(std::min(width, height), Smallest);
}

QString ReportPreview::zoomStatus() const {
    return QStringLiteral("%1 %").arg(qRound(zoomFactor() * 100));
}

QSizeF ReportPreview::pageSizePixels() const {
    return m_report.paperSizeUnits() * zoomFactor();
}

void ReportPreview::setZoomMode(ZoomMode mode) {
    // The fitting zoom is read before the mode changes and kept as the fixed percent, so the page
    // stays the size it was.
    if (mode == ZoomMode::Percent)
        m_zoomPercent = std::clamp(zoomFactor() * 100, double(MinimumZoom), double(MaximumZoom));
    m_zoomMode = mode;
    updateCommands();
    emit zoomChanged();
}

void ReportPreview::setZoomPercent(double percent) {
    m_zoomPercent = std::clamp(percent, double(MinimumZoom), double(MaximumZoom));
    m_zoomMode = ZoomMode::Percent;
    updateCommands();
    emit zoomChanged();
}

void ReportPreview::zoomIn() {
    // Example: 110 % goes to 125 %; a fitted 99.995 % counts as 100 % and also goes to 125 %; from
    // about 400 % on nothing happens.
    const double shown = zoomFactor() * 100;
    for (int step : ZoomSteps()) {
        if (step > shown + ZoomTolerance) {
            setZoomPercent(step);
            return;
        }
    }
}

void ReportPreview::zoomOut() {
    // Example: 110 % goes to 100 %; a fitted 100.005 % goes to 75 %; at about 50 % or below
    // nothing happens.
    const double shown = zoomFactor() * 100;
    for (auto step = ZoomSteps().crbegin(); step != ZoomSteps().crend(); ++step) {
        if (*step < shown - ZoomTolerance) {
            setZoomPercent(*step);
            return;
        }
    }
}

// Finding texts

void ReportPreview::setFindText(const QString& text) {
    // The same text again keeps the found item, so Find Next carries on from it.
    if (text == m_findText)
        return;
    m_findText = text;
    const bool hadFound = m_found.has_value();
    m_found.reset();
    updateCommands();
    // The view is told only when a found item was shown before.
    if (hadFound)
        emit foundItemChanged();
}

bool ReportPreview::findNext() {
    return find(true);
}

bool ReportPreview::findPrevious() {
    return find(false);
}

const std::vector<int>& ReportPreview::readingOrder(int page) const {
    // The cache is filled from a const method and holds indices into the page's items, in the same
    // order as pageTexts gives.
    std::optional<std::vector<int>>& order = m_readingOrders[size_t(page)];
    if (!order) {
        // The order of PreparedReport::pageTexts: boxes whose tops round to the same half unit stand on one line
        // and read from left to right.
        const std::vector<PreparedItem>& items = m_report.pages[size_t(page)].items;
        std::vector<int> texts;
        for (int index = 0; index < int(items.size()); ++index) {
            if (m_report.originOf(items[size_t(index)]).kind == PreparedItemOrigin::Kind::Text)
                texts.push_back(index);
        }
        const auto line = [&items](int index) { return qRound64(items[size_t(index)].rect.top() * 2); };
        std::stable_sort(texts.begin(), texts.end(), [&](int a, int b) {
            if (line(a) != line(b))
                return line(a) < line(b);
            return items[size_t(a)].rect.left() < items[size_t(b)].rect.left();
        });
        order = std::move(texts);
    }
    return *order;
}

bool ReportPreview::find(bool forward) {
    // With no find text or no pages nothing is searched and no message appears.
    if (m_findText.isEmpty() || pageCount() == 0)
        return false;
    // Every text of the report in reading order, as one sequence: the search starts next to the text found last
    // while its page is shown, otherwise at the start (the end, going back) of the page shown, and runs once round
    // the whole report.
    const bool afterFound = m_found && m_found->page == m_currentPage;
    std::vector<FoundItem> sequence;
    int start = 0;
    for (int page = 0; page < pageCount(); ++page) {
        // Forward, the search starts at the first text of the shown page, or at the first text of
        // a later page when the shown one has none.
        if (page == m_currentPage && !afterFound && forward)
            start = int(sequence.size());
        for (int item : readingOrder(page)) {
            if (afterFound && m_found->page == page && m_found->item == item)
                start = int(sequence.size()) + (forward ? 1 : -1);
            sequence.push_back({page, item});
        }
        // Going back, the search starts at the last text of the shown page or of an earlier page;
        // -1, wrapping to the very last text, when none comes before.
        if (page == m_currentPage && !afterFound && !forward)
            start = int(sequence.size()) - 1;
    }
    const int count = int(sequence.size());
    for (int step = 0; step < count; ++step) {
        const int position = forward ? start + step : start - step;
        // Example with 10 texts, going forward from 8: steps 0 to 3 look at 8, 9, 0 and 1, the
        // last two having wrapped; each text is visited once, none when count is 0.
        const int index = ((position % count) + count) % count;
        const FoundItem& candidate = sequence[size_t(index)];
        const PreparedItem& item = m_report.pages[size_t(candidate.page)].items[size_t(candidate.item)];
        // The match is a case-insensitive search for the find text anywhere in the item's whole
        // text.
        if (!item.text.contains(m_findText, Qt::CaseInsensitive))
            continue;
        const bool wrapped = forward ? position >= count : position < 0;
        m_found = candidate;
        // The page changes without pageShown; foundItemChanged makes the view show the found text
        // and so its page.
        m_currentPage = candidate.page;
        setStatus(wrapped ? Translate(forward ? QStringLiteral("Reached the end of the report; continued from the "
                                                               "beginning.")
                                              : QStringLiteral("Reached the beginning of the report; continued "
                                                               "from the end."))
                          : Translate(QStringLiteral("Found on page %1.")).arg(candidate.page + 1));
        updateCommands();
        emit foundItemChanged(); // the view shows the found text, which shows its page
        return true;
    }
    // Nothing matched: any earlier find is dropped, the status cleared and the user told.
    const bool hadFound = m_found.has_value();
    m_found.reset();
    setStatus(QString());
    if (hadFound)
        emit foundItemChanged();
    ShowMessageBox(m_prompt, Translate(QStringLiteral("The text \"%1\" was not found.")).arg(m_findText),
                   MessageIcon::Information);
    return false;
}

QRectF ReportPreview::foundRect() const {
    // An empty rect means nothing is found.
    if (!m_found)
        return QRectF();
    return m_report.pages[size_t(m_found->page)].items[size_t(m_found->item)].rect;
}

// Commands

Command& ReportPreview::command(const QString& name) {
    // Names are matched one by one; an unknown name throws ChvError instead of returning nothing.
    for (Command& entry : commands) {
        if (entry.name == name)
            return entry;
    }
    throw ChvError(QStringLiteral("Unknown command %1").arg(name));
}

const Command& ReportPreview::command(const QString& name) const {
    // The const version reuses the other; the lookup changes nothing.
    return const_cast<ReportPreview*>(this)->command(name);
}

void ReportPreview::updateCommands() {
    // Commands that need pages are off for an empty report, and those that need a hook are off
    // when it is missing, which keeps Execute from calling an empty hook. With no pages
    // pageCount() - 1 is -1, so Next Page and Last Page are off as well.
    const bool pages = pageCount() > 0;
    // Zoom In stays on while the zoom shown is more than ZoomTolerance below MaximumZoom, Zoom Out
    // while it is more than that above MinimumZoom; Actual Size is checked only for a fixed 100 %,
    // never for a fitting zoom that comes to 100 %.
    const double shown = zoomFactor() * 100;
    const auto set = [this](const char* name, bool enabled, bool checked = false) {
        Command& entry = command(QLatin1String(name));
        entry.enabled = enabled;
        entry.checked = checked;
    };
    set("Print1", pages && bool(m_hooks.print));
    set("Export1", pages && !exportFormats().isEmpty());
    set("SendMail1", pages && bool(m_hooks.sendByMail));
    set("OpenReport1", bool(m_hooks.loadReport));
    set("SaveReport1", pages && bool(m_hooks.saveReport));
    set("Close1", true);
    set("FirstPage1", m_currentPage > 0);
    set("PriorPage1", m_currentPage > 0);
    set("NextPage1", m_currentPage < pageCount() - 1);
    set("LastPage1", m_currentPage < pageCount() - 1);
    set("GoToPage1", pageCount() > 1);
    set("ZoomIn1", shown < MaximumZoom - ZoomTolerance);
    set("ZoomOut1", shown > MinimumZoom + ZoomTolerance);
    set("ZoomActualSize1", true, m_zoomMode == ZoomMode::Percent && std::abs(m_zoomPercent - 100) < ZoomTolerance);
    set("ZoomFitWidth1", true, m_zoomMode == ZoomMode::FitWidth);
    set("ZoomWholePage1", true, m_zoomMode == ZoomMode::WholePage);
    set("Find1", pages);
    set("FindNext1", pages && !m_findText.isEmpty());
    set("FindPrevious1", pages && !m_findText.isEmpty());
    emit changed();
}

void ReportPreview::Execute(const QString& name) {
    // A disabled command does nothing, so the needs of each command are checked in updateCommands
    // alone.
    if (!command(name).enabled)
        return;
    // Export uses the first format offered; Go to Page and Find only ask the view to focus their
    // field, edtPage or edtFind.
    if (name == QLatin1String("Print1"))
        print();
    else if (name == QLatin1String("Export1") && !exportFormats().isEmpty())
        exportTo(exportFormats().first());
    else if (name == QLatin1String("SendMail1"))
        sendByMail();
    else if (name == QLatin1String("OpenReport1"))
        openReport();
    else if (name == QLatin1String("SaveReport1"))
        saveReport();
    else if (name == QLatin1String("Close1"))
        emit closeWindow();
    else if (name == QLatin1String("FirstPage1"))
        goToPage(0);
    else if (name == QLatin1String("PriorPage1"))
        goToPage(m_currentPage - 1);
    else if (name == QLatin1String("NextPage1"))
        goToPage(m_currentPage + 1);
    else if (name == QLatin1String("LastPage1"))
        goToPage(pageCount() - 1);
    else if (name == QLatin1String("ZoomIn1"))
        zoomIn();
    else if (name == QLatin1String("ZoomOut1"))
        zoomOut();
    else if (name == QLatin1String("ZoomActualSize1"))
        setZoomPercent(100);
    else if (name == QLatin1String("ZoomFitWidth1"))
        setZoomMode(ZoomMode::FitWidth);
    else if (name == QLatin1String("ZoomWholePage1"))
        setZoomMode(ZoomMode::WholePage);
    else if (name == QLatin1String("GoToPage1"))
        emit fieldRequested(QStringLiteral("edtPage"));
    else if (name == QLatin1String("Find1"))
        emit fieldRequested(QStringLiteral("edtFind"));
    else if (name == QLatin1String("FindNext1"))
        findNext();
    else if (name == QLatin1String("FindPrevious1"))
        findPrevious();
}

QList<ReportExportFormat> ReportPreview::exportFormats() const {
    return ReportExportFormats();
}

QString ReportPreview::exportCaption(ReportExportFormat format) {
    // "PDF file (*.pdf)" is offered as "PDF file...".
    const QString filter = ReportExportFilter(format);
    // A filter without " (" is offered whole, with "..." added.
    const qsizetype patterns = filter.indexOf(QStringLiteral(" ("));
    return (patterns < 0 ? filter : filter.left(patterns)) + QStringLiteral("...");
}

QString ReportPreview::suggestedFile(const QString& suffix) const {
    // The title of a report opened from a file may hold anything; it names a file in the folder all the same.
    QString name = m_report.title;
    // Slashes of either kind become underscores, so a title such as "a/b" suggests "a_b.pdf" in
    // m_folder rather than a file in a subfolder; a blank title gives "Report".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Report");
    return QDir(m_folder).filePath(name + QLatin1Char('.') + suffix);
}

QString ReportPreview::withSuffix(const QString& fileName, const QString& suffix) {
    // A name with any suffix is kept as typed, even a suffix other than the one asked for; "Sales"
    // with suffix pdf becomes "Sales.pdf".
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    // The file chooser asked about replacing the name as typed, not about this one.
    const QString named = fileName + QLatin1Char('.') + suffix;
    if (QFileInfo::exists(named) &&
        ShowConfirmation(m_prompt, Translate(QStringLiteral("The file %1 exists. Replace it?")).arg(named)) !=
            PromptButton::Yes)
        return QString();
    return named;
}

bool ReportPreview::runWork(const QString& text, const std::function<void()>& work) {
    // workFinished follows workStarted both on success and on a ChvError, before any message box;
    // a ChvError is shown as a warning and gives false.
    emit workStarted(text);
    try {
        work();
    } catch (const ChvError& error) {
        emit workFinished();
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
    emit workFinished();
    return true;
}

void ReportPreview::setStatus(const QString& text) {
    // Every status change emits changed, so the view shows the new text.
    m_statusMessage = text;
    emit changed();
}

void ReportPreview::exportTo(ReportExportFormat format) {
    if (pageCount() == 0)
        return;
    const QString suffix = ReportExportSuffix(format);
    QString fileName =
        m_prompt.chooseSaveFile(Translate(QStringLiteral("Export")), suggestedFile(suffix), ReportExportFilter(format));
    if (fileName.isEmpty())
        return;
    fileName = withSuffix(fileName, suffix);
    if (fileName.isEmpty())
        return;
    // The folder is remembered before the export runs, so it is offered next time even when
    // writing fails.
    m_folder = QFileInfo(fileName).absolutePath();
    if (runWork(Translate(QStringLiteral("Exporting to %1...")).arg(fileName),
                [&] { ExportPreparedReport(m_report, format, fileName); }))
        setStatus(Translate(QStringLiteral("Exported to %1.")).arg(fileName));
}

void ReportPreview::print() {
    bool started = false;
    // The busy state starts only at the hook's first progress report, so nothing shows as busy
    // when the hook returns without reporting any.
    const Progress progress = [this, &started](int done, int total) {
        if (!started) {
            started = true;
            emit workStarted(Translate(QStringLiteral("Printing...")));
        }
        emit workProgress(done, total);
    };
    bool printed = false;
    try {
        // The hook gets the shown page and tells whether anything was printed; false leaves the
        // status as it is.
        printed = m_hooks.print(m_report, m_currentPage, progress);
    } catch (const ChvError& error) {
        // workFinished is sent only to close a workStarted that was sent.
        if (started)
            emit workFinished();
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return;
    }
    if (started)
        emit workFinished();
    if (printed)
        setStatus(Translate(QStringLiteral("The report was sent to the printer.")));
}

void ReportPreview::saveReport() {
    // The suffix and filter of prepared report files come from the hooks.
    const QString suffix = m_hooks.reportFileSuffix;
    QString fileName = m_prompt.chooseSaveFile(Translate(QStringLiteral("Save Prepared Report")), suggestedFile(suffix),
                                               m_hooks.reportFileFilter);
    if (fileName.isEmpty())
        return;
    fileName = withSuffix(fileName, suffix);
    if (fileName.isEmpty())
        return;
    m_folder = QFileInfo(fileName).absolutePath();
    if (runWork(Translate(QStringLiteral("Saving %1...")).arg(fileName),
                [&] { m_hooks.saveReport(m_report, fileName); }))
        setStatus(Translate(QStringLiteral("Saved as %1.")).arg(fileName));
}

void ReportPreview::openReport() {
    const QString fileName =
        m_prompt.chooseOpenFile(Translate(QStringLiteral("Open Prepared Report")), m_folder, m_hooks.reportFileFilter);
    if (fileName.isEmpty())
        return;
    m_folder = QFileInfo(fileName).absolutePath();
    PreparedReport loaded;
    // The report is loaded into a local copy, so a failed load leaves the report shown as it was.
    if (!runWork(Translate(QStringLiteral("Opening %1...")).arg(fileName),
                 [&] { loaded = m_hooks.loadReport(fileName); }))
        return; // the report shown stays
    m_report = std::move(loaded);
    // Everything tied to the old report is reset: one empty reading-order slot per new page, the
    // first page, no found text and no status.
    m_readingOrders.assign(m_report.pages.size(), std::nullopt);
    m_currentPage = 0;
    m_found.reset();
    m_statusMessage.clear();
    updateCommands();
    // The view hears of the new report before the zoom, the cleared find and the first page.
    emit reportReplaced();
    emit zoomChanged();
    emit foundItemChanged();
    emit pageShown(0);
}

void ReportPreview::sendByMail() {
    try {
        // Errors are shown as warnings; a successful send sets no status.
        m_hooks.sendByMail(m_report);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}
