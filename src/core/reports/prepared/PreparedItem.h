#pragma once

#include "reports/PrintedNumber.h"

#include <QRectF>
#include <QString>
#include <QStringList>

// One drawing on a prepared page: a text, a line, a rectangle or a picture, placed in screen units (96 per inch)
// from the paper's top left corner. What it looks like is its origin (PreparedReport::origins); which printed band
// it belongs to is its band (PreparedPage::bands), so that an export can rebuild rows and columns.
struct PreparedItem {
    int origin = 0; // index into PreparedReport::origins
    int band = 0;   // index into PreparedPage::bands
    // Texts, rectangles and pictures: the box. Lines: from the top left to the bottom right corner (a width or
    // height of 0 draws a horizontal or vertical line; either may be negative).
    QRectF rect;
    // Texts: the printed text with its own line breaks, as an export wants it.
    QString text;
    // Texts: the lines as laid out when the text was wrapped to its width; empty when the text's own lines are
    // printed as they stand (printedLines gives them either way).
    QStringList lines;
    // Texts: some of the text is wider than its box and is cut at the box's edges.
    bool clip = false;
    // Texts that print one number alone: that number, so that a spreadsheet holds it as a number.
    std::optional<PrintedNumber> number;

    QStringList printedLines() const { return lines.isEmpty() ? text.split(QLatin1Char('\n')) : lines; }
};
