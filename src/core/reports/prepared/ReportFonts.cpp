/*
 * Builds the Qt font of a report text for one device resolution, TextScale times as large and
 * unhinted.
 */
#include "reports/prepared/ReportFonts.h"

#include "reports/ReportUnits.h"

QFont ReportFonts::font(const ReportFont& font, double deviceDpi) {
    QFont result(font.family);
    // At 1200 dpi a 10 point font becomes 10 × 10 × 96 / 1200 = 8 points.
    result.setPointSizeF(font.size * TextScale * ReportUnits::PerInch / deviceDpi);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}
