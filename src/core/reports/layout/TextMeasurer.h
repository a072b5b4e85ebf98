#pragma once

#include "reports/ReportFont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// Measures report texts in screen units and breaks them into lines, as the painter will draw them
// (PreparedPagePainter): the same fonts (ReportFonts) measured on a fine device, so that a text laid out here has
// the same width in a PDF, on paper and in a page image. The metrics of each font are made once, with the
// advances of its Latin-1 characters, so that the usual short cell is known to fit without shaping it.
class TextMeasurer {
public:
    struct Layout {
        QStringList lines;      // the lines when the text was wrapped; empty when it prints its own lines as they stand
        int lineCount = 1;      // the number of lines printed
        bool overflows = false; // a line is wider than the width (only without word wrap, or a single character)
    };

    TextMeasurer();

    // The height of one line of the font.
    double lineSpacing(const ReportFont& font);
    // The text laid out in a box width units wide: each of its own lines (paragraphs) as it stands when it fits or
    // wordWrap is off, otherwise broken at the blanks between words (a word wider than the box is broken between
    // characters).
    Layout layout(const QString& text, const ReportFont& font, double width, bool wordWrap);

private:
    struct Font {
        ReportFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        double lineSpacing = 0;
        std::array<double, 256> latin1{}; // advances of the Latin-1 characters
    };
    Font& fontOf(const ReportFont& font);
    // The exact width of a text (shaped, with kerning).
    static double width(const Font& font, const QString& text);
    // True when the text is certainly no wider than width: the sum of its characters' advances, with room for
    // kerning, fits. False when that cannot be told without shaping.
    static bool surelyFits(const Font& font, const QString& text, double width);
    static bool fits(const Font& font, const QString& text, double width) {
        return surelyFits(font, text, width) || TextMeasurer::width(font, text) <= width;
    }
    void wrapParagraph(const QString& paragraph, const Font& font, double width, QStringList& lines);

    QImage m_device;
    std::vector<std::unique_ptr<Font>> m_fonts;
    Font* m_lastFont = nullptr;
};
