#pragma once

#include "reports/engine/ReportPreviewer.h"
#include "reports/preview/ReportPreview.h"

#include <QPointer>
#include <QString>

class QWidget;
class ReportPreviewView;
class TLocalizer;
class UserPrompt;

// Shows the preview window of the widget build: generates the report with a wait cursor, then opens a
// ReportPreviewView on a copy of it and returns while the window stays open. The window prints through
// WidgetReportPrinter; saving, opening and e-mailing prepared reports use the hooks the program hands in (a hook
// left empty leaves its command disabled).
class WidgetReportPreviewer : public ReportPreviewer {
public:
    // settingsFile keeps the window's place and size (none when empty); localizer translates its texts when set.
    WidgetReportPreviewer(UserPrompt& prompt, const QString& settingsFile, const TLocalizer* localizer = nullptr,
                          QWidget* parent = nullptr);

    // Saving, opening and e-mailing prepared reports; the print hook is this previewer's own.
    void setHooks(const ReportPreview::Hooks& hooks) { m_hooks = hooks; }
    // The folder the preview's file choosers start in.
    void setFolder(const QString& folder) { m_folder = folder; }

    void showPreview(ReportEngine& engine) override;
    // The window shown last; nullptr once it closed.
    ReportPreviewView* lastWindow() const { return m_lastWindow; }

private:
    UserPrompt& m_prompt;
    QString m_settingsFile;
    const TLocalizer* m_localizer;
    QWidget* m_parent;
    ReportPreview::Hooks m_hooks;
    QString m_folder;
    QPointer<ReportPreviewView> m_lastWindow;
};
