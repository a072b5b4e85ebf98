/*
 * Opens the report preview window. The report is prepared under a wait cursor, a ReportPreview
 * model is built with the given hooks and its print hook replaced, and the optional start folder
 * is applied. The model is then handed to a ReportPreviewView, which is shown without blocking.
 * The last window is remembered through a QPointer.
 */
#include "WidgetReportPreviewer.h"

#include "ReportPreviewView.h"
#include "WidgetReportPrinter.h"
#include "reports/engine/ReportEngine.h"

#include <QApplication>

#include <memory>

namespace {

// The wait cursor while a report is generated, gone however generation ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so the cursor is pushed exactly once and restored exactly once.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

WidgetReportPreviewer::WidgetReportPreviewer(UserPrompt& prompt, const QString& settingsFile,
                                             const TLocalizer* localizer, QWidget* parent)
    : m_prompt(prompt)
    , m_settingsFile(settingsFile)
    , m_localizer(localizer)
    , m_parent(parent) {}

// The print hook has to be set before the model and window exist, so it captures a shared QPointer
// that is filled once the view is created. If the window is deleted, the QPointer is null, and the
// printer gets no dialog parent.
void WidgetReportPreviewer::showPreview(ReportEngine& engine) {
    // Printing belongs to the window, so that its dialog stands over it.
    const auto window = std::make_shared<QPointer<QWidget>>();
    ReportPreview::Hooks hooks = m_hooks;
    hooks.print = [window](const PreparedReport& report, int currentPage, const ReportPreview::Progress& progress) {
        return WidgetReportPrinter(*window).printReport(report, currentPage, progress);
    };
    std::unique_ptr<ReportPreview> model;
    {
        // The cursor's scope covers preparing the report and building the model. If either throws,
        // the cursor is still restored, the exception propagates and no window opens.
        const WaitCursor wait;
        model = std::make_unique<ReportPreview>(m_prompt, engine.prepareReport(), hooks);
    }
    if (!m_folder.isEmpty())
        model->setFolder(m_folder);
    // The view takes ownership of the model. m_lastWindow becomes null once the view deletes
    // itself on close.
    auto* view = new ReportPreviewView(std::move(model), m_settingsFile, m_localizer, m_parent);
    *window = view;
    m_lastWindow = view;
    view->show();
}
