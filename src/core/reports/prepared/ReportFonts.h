#pragma once

#include "reports/ReportFont.h"

#include <QFont>

// The fonts of report texts for painting and measuring. Report positions are screen units (96 per inch); a painter
// that draws in screen units on a device of another resolution needs the font's size in points scaled by
// 96 / that resolution, so that one screen unit of text height is one unit everywhere. Hinting is off, so that a
// text measured for the layout has the same width on paper, in a PDF and in a page image.
class ReportFonts {
public:
    // The font for a painter that draws in screen units on a device of deviceDpi dots per inch.
    static QFont font(const ReportFont& font, double deviceDpi);
};
