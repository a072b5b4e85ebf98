#pragma once

#include "reports/ReportFont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Measures report texts in screen units and breaks them into lines, as the painter will draw them
// (PreparedPagePainter): the same fonts (ReportFonts) measured on a fine device, so that a text laid out here has
// the same width in a PDF, on paper and in a page image. The metrics of each font are made once.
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
    const QFontMetricsF& metrics(const ReportFont& font);
    void wrapParagraph(const QString& paragraph, const QFontMetricsF& metrics, double width, QStringList& lines);

    QImage m_device;
    std::vector<std::pair<ReportFont, std::unique_ptr<QFontMetricsF>>> m_metrics;
    qsizetype m_lastFont = -1;
};
