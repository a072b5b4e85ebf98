#pragma once

class ReportEngine;

// Shows the preview window of a report (the widget side). The preview generates the report itself through
// ReportEngine::prepareReport, so that the end-of-document notification fires as for printing, and may print,
// export and generate again from the engine it was given. The window is not modal: showPreview returns once it
// is shown.
class ReportPreviewer {
public:
    virtual ~ReportPreviewer() = default;
    // Throws ChvError when the report cannot be generated.
    virtual void showPreview(ReportEngine& engine) = 0;

protected:
    ReportPreviewer() = default;
    ReportPreviewer(const ReportPreviewer&) = default;
    ReportPreviewer& operator=(const ReportPreviewer&) = default;
};
