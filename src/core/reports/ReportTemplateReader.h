#pragma once

#include <QString>

class ReportTemplate;

// Reads the XML text of a template (reports/FORMAT.md). Strict, so that a typing error in a hand-written template
// is reported rather than silently dropped: unknown elements or attributes, numbers that are not written with ".",
// unknown enumeration values, a document type declaration or another root or version are errors.
class ReportTemplateReader {
public:
    // Throws ChvError "Line n: ..." describing the first fault.
    static ReportTemplate read(const QString& text);
};
