#pragma once

#include "reports/ReportBand.h"
#include "reports/ReportPage.h"
#include "reports/ReportTextObject.h"

#include <QString>

class ReportTemplate;

// Writes a template as its canonical XML text (the format is described in reports/FORMAT.md): elements and
// attributes in a fixed order, attributes only where they differ from their defaults, numbers with "." and at most
// four decimals, colours as "#rrggbb", so that templates stay readable and differences between versions small.
class ReportTemplateWriter {
public:
    // The root element and the version of the format this program writes and reads.
    static const QString RootElement; // "chronvale-report"
    static constexpr int Version = 1;

    static QString write(const ReportTemplate& reportTemplate);
    // A number as the format writes it: "." as decimal point, at most four decimals, no needless zeros.
    static QString numberText(double value);

    // The names the format gives to band kinds and alignments; the reader maps them back.
    static QString bandElement(ReportBand::Kind kind);
    static QString horizontalAlignmentName(ReportTextObject::HorizontalAlignment alignment);
    static QString verticalAlignmentName(ReportTextObject::VerticalAlignment alignment);
    static QString paperName(ReportPage::Paper paper);
    static QString orientationName(ReportPage::Orientation orientation);
};
