#pragma once

#include "app/ViewTypes.h"
#include "reports/export/ReportExport.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/preview/ReportPreviewHooks.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class UserPrompt;

// The preview window of a prepared report without widgets: the pages shown one below the other at a zoom, the
// current page, finding texts, and the commands (print, export, e-mail, save and open a prepared report, close)
// with their enabled states. The preview holds its own copy of the report, so that the report window may generate
// the next one while this one is still open.
//
// Printing, e-mailing and the prepared-report files are done by others and handed in as hooks
// (ReportPreviewHooks); a command whose hook is not set stays disabled.
class ReportPreview : public QObject {
    Q_OBJECT
public:
    using Progress = ReportPreviewHooks::Progress;
    using Hooks = ReportPreviewHooks;

    enum class ZoomMode { FitWidth, WholePage, Percent };

    // Zoom in percent of the real size; the steps that zooming in and out go through.
    static constexpr int MinimumZoom = 50;
    static constexpr int MaximumZoom = 400;
    static const QList<int>& ZoomSteps();
    // The grey room around and between the pages, in pixels.
    static constexpr int PageMargin = 16;
    static constexpr int PageGap = 16;

    ReportPreview(UserPrompt& prompt, PreparedReport report, Hooks hooks = {}, QObject* parent = nullptr);

    // The window's caption: "Preview" and the report's title.
    QString Caption() const;
    const PreparedReport& report() const { return m_report; }
    UserPrompt& prompt() const { return m_prompt; }

    // Pages
    int pageCount() const { return int(m_report.pages.size()); }
    // The page shown, from 0 (0 also for a report without pages).
    int currentPage() const { return m_currentPage; }
    // "Page N of M".
    QString pageStatus() const;
    // Makes the page current (clamped to the report's pages) and asks the view to bring it into sight.
    void goToPage(int index);
    // The user scrolled the page into sight: it becomes current without moving the view.
    void pageScrolledTo(int index);

    // Zoom. 100 % shows a screen unit of the report as one pixel (the paper at its real size on a 96-dpi screen).
    // The fitting modes follow the size of the room the pages are shown in.
    void setViewportSize(const QSizeF& pixels);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // Pixels per screen unit as the pages are drawn now.
    double zoomFactor() const;
    // The zoom as the status bar shows it, e.g. "125 %".
    QString zoomStatus() const;
    // The paper of one page on the screen, in pixels.
    QSizeF pageSizePixels() const;
    void setZoomMode(ZoomMode mode);
    // A fixed zoom, held within MinimumZoom and MaximumZoom.
    void setZoomPercent(double percent);
    // The next step above / below the zoom shown now; nothing beyond the limits.
    void zoomIn();
    void zoomOut();

    // Finding texts: the texts of each page in reading order (top to bottom, left to right), without regard to
    // case. A search starts after the text found last while its page is current, otherwise on the current page;
    // at the end of the report it goes on from the first page.
    const QString& findText() const { return m_findText; }
    // A new text to look for; what was found for the old one is forgotten.
    void setFindText(const QString& text);
    // Finds the next / previous text holding the find text and makes its page current (foundItemChanged: the
    // view brings it into sight). Returns false after showing "not found" when no text holds it (or there is
    // nothing to look for).
    bool findNext();
    bool findPrevious();
    struct FoundItem {
        int page = 0;
        int item = 0; // index into the page's items
    };
    const std::optional<FoundItem>& foundItem() const { return m_found; }
    // The found text's box in screen units on its page; empty when nothing is found.
    QRectF foundRect() const;

    // A line for the status bar about the last thing done ("Exported to ..."); empty when none.
    const QString& statusMessage() const { return m_statusMessage; }

    // Commands: "Print1", "Export1" (its formats below), "SendMail1", "OpenReport1", "SaveReport1", "Close1",
    // "FirstPage1", "PriorPage1", "NextPage1", "LastPage1", "GoToPage1", "ZoomIn1", "ZoomOut1", "ZoomActualSize1",
    // "ZoomFitWidth1", "ZoomWholePage1", "Find1", "FindNext1", "FindPrevious1".
    QList<Command> commands;
    Command& command(const QString& name);
    const Command& command(const QString& name) const;
    // Runs a command by name when it is enabled. "Close1" asks the view to close, "GoToPage1" and "Find1" to
    // take the page number or the find text.
    void Execute(const QString& name);

    // The formats of the export menu, with their menu captions ("PDF file...").
    QList<ReportExportFormat> exportFormats() const;
    static QString exportCaption(ReportExportFormat format);
    // Asks for a file and exports the report to it; a failure is shown as a warning.
    void exportTo(ReportExportFormat format);

    // The folder the file choosers start in; the last folder used after that.
    void setFolder(const QString& folder) { m_folder = folder; }

signals:
    // Captions, enabled states, page and zoom texts changed.
    void changed();
    // The zoom changed: the pages are laid out anew.
    void zoomChanged();
    // Bring the page into sight.
    void pageShown(int index);
    // A text was found (or the mark went): show and mark it.
    void foundItemChanged();
    // Another report is shown (a prepared report file was opened).
    void reportReplaced();
    // Long work (writing a file, printing) begins and ends; the view shows a wait cursor and the text. Progress
    // follows when it is known.
    void workStarted(const QString& text);
    void workProgress(int done, int total);
    void workFinished();
    // The user wants to type into a field of the view: "edtPage" (the page number) or "edtFind" (the find text).
    void fieldRequested(const QString& fieldName);
    void closeWindow();

private:
    void updateCommands();
    bool find(bool forward);
    // The text items of a page in reading order, as indices into its items.
    const std::vector<int>& readingOrder(int page) const;
    void print();
    void saveReport();
    void openReport();
    void sendByMail();
    // The file to suggest in a save chooser: the folder, the report's title and the suffix.
    QString suggestedFile(const QString& suffix) const;
    // Adds the suffix when the name has none; returns empty when the user declined to replace that file.
    QString withSuffix(const QString& fileName, const QString& suffix);
    // Runs long work between workStarted and workFinished; a ChvError is shown as a warning. Returns success.
    bool runWork(const QString& text, const std::function<void()>& work);
    void setStatus(const QString& text);

    UserPrompt& m_prompt;
    PreparedReport m_report;
    Hooks m_hooks;
    int m_currentPage = 0;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    double m_zoomPercent = 100;
    QSizeF m_viewport{800, 600};
    QString m_findText;
    std::optional<FoundItem> m_found;
    mutable std::vector<std::optional<std::vector<int>>> m_readingOrders;
    QString m_statusMessage;
    QString m_folder;
};
