#pragma once

#include "reports/ReportFont.h"

#include <QFont>

// The fonts of report texts for painting and measuring. Report positions are screen units (96 per inch); a painter
// that draws in screen units on a device of another resolution needs the font's size in points scaled by
// 96 / that resolution, so that one screen unit of text height is one unit everywhere. Qt rounds the pixel size of
// a font to whole pixels, which in screen units would print 10 points as 9.75: texts are therefore measured and
// drawn in a font TextScale times as large, on a painter scaled down by as much. Hinting is off, so that a text
// measured for the layout has the same width on paper, in a PDF and in a page image.
class ReportFonts {
public:
    static constexpr double TextScale = 10.0;

    // The font, TextScale times as large, for a painter that draws in screen units times TextScale on a device of
    // deviceDpi dots per inch. Its metrics divided by TextScale are screen units.
    static QFont font(const ReportFont& font, double deviceDpi);
};
