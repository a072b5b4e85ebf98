#pragma once

#include "reports/engine/ReportDesigner.h"

class ShellLauncher;
class UserPrompt;

// The report designer while the program has no designer window of its own: the template opens in the desktop's
// text editor (the format is described in the user guide). A new template is first saved where the user says,
// with a small starting layout over its query. Returns as soon as the editor has started; a failure to start it is
// shown ("Could not launch ...").
class TextEditorReportDesigner : public ReportDesigner {
public:
    explicit TextEditorReportDesigner(UserPrompt& prompt, ShellLauncher* launcher = nullptr);

    void design(ReportEngine& engine) override;

private:
    UserPrompt& m_prompt;
    ShellLauncher* m_launcher;
};
