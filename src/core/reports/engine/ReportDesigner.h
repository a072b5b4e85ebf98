#pragma once

class ReportEngine;

// Opens the report designer on the engine's template, modally (the widget side). The designer edits the template
// in place, saves it where the user says and may generate previews through the engine.
class ReportDesigner {
public:
    virtual ~ReportDesigner() = default;
    virtual void design(ReportEngine& engine) = 0;

protected:
    ReportDesigner() = default;
    ReportDesigner(const ReportDesigner&) = default;
    ReportDesigner& operator=(const ReportDesigner&) = default;
};
