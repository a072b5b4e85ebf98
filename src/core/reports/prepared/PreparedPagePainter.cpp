/*
 * Draws the items of one prepared page onto any QPainter, scaling the painter so that one painter
 * unit is one report screen unit on that device, and chooses the drawing for each item by the kind
 * of its origin: text, line, rectangle or picture. Texts use the enlarged font of ReportFonts on a
 * painter scaled down by TextScale, with every coordinate multiplied by TextScale to match.
 * Justified texts use paragraphEnds to leave the last line of each paragraph unstretched and
 * drawJustified to spread the other lines. renderPage wraps paint to give a white page image at a
 * chosen resolution.
 */
#include "reports/prepared/PreparedPagePainter.h"

#include "reports/ReportUnits.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/prepared/ReportFonts.h"
#include "reports/prepared/TextPadding.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <functional>

namespace {

using HorizontalAlignment = ReportTextObject::HorizontalAlignment;
using VerticalAlignment = ReportTextObject::VerticalAlignment;

// Flat caps end a line exactly at its end points; Qt's default square cap would run it half the
// pen width further, past the edges of the box it belongs to.
QPen linePen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintFrame(QPainter& painter, const QRectF& rect, const ReportFrame& frame) {
    // A frame with no side on, or with a width of zero or less, draws nothing, since a zero-width
    // pen would still give a one-pixel cosmetic line.
    if (!frame.anySide() || frame.width <= 0)
        return;
    painter.setPen(linePen(frame.color, frame.width));
    if (frame.top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (frame.bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (frame.left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
}

// A line of justified text: the blanks between its words take up the room left over. Positions in screen units,
// drawn on a painter scaled for ReportFonts::TextScale.
void drawJustified(QPainter& painter, const std::function<double(const QString&)>& advance, const QRectF& box,
                   double baseline, const QString& line) {
    const double scale = ReportFonts::TextScale;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A line of one word, or none, has no blank to widen and is drawn as it stands at the box's
    // left edge.
    if (words.size() < 2) {
        painter.drawText(QPointF(box.left() * scale, baseline * scale), line);
        return;
    }
    double wordsWidth = 0;
    for (const QString& word : words)
        wordsWidth += advance(word);
    // Example: a box 200 units wide holding words 40, 50 and 30 units wide leaves 80 units for two
    // gaps of 40, so the words start at 0, 80 and 170 from the left and the last one ends on the
    // right edge.
    const double gap = (box.width() - wordsWidth) / double(words.size() - 1);
    double x = box.left();
    for (const QString& word : words) {
        painter.drawText(QPointF(x * scale, baseline * scale), word);
        x += advance(word) + gap;
    }
}

// For each laid-out line, whether it ends its paragraph (a justified paragraph keeps its last line as it is).
// The wrapped lines follow their paragraphs in order, so each is found after the one before.
std::vector<bool> paragraphEnds(const QStringList& lines, const QString& text) {
    // Example: "aa bb cc\ndd" laid out as "aa bb", "cc", "dd": the first line leaves " cc" after
    // it in its paragraph and is no end, "cc" leaves nothing and ends the first paragraph, and
    // "dd" ends the second.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // Every line counts as an end until matched otherwise, so lines that cannot be found in the
    // text, including all those after a failed match, are drawn unstretched.
    std::vector<bool> ends(size_t(lines.size()), true);
    qsizetype paragraph = 0;
    qsizetype position = 0;
    for (qsizetype i = 0; i < lines.size() && paragraph < paragraphs.size(); ++i) {
        qsizetype found = paragraphs[paragraph].indexOf(lines[i], position);
        // A line not found from the current position belongs to a later paragraph, for instance
        // after empty paragraphs that gave no line of their own; each later paragraph is searched
        // from its beginning.
        while (found < 0 && paragraph + 1 < paragraphs.size()) {
            ++paragraph;
            position = 0;
            found = paragraphs[paragraph].indexOf(lines[i]);
        }
        if (found < 0)
            break;
        position = found + lines[i].size();
        // Only blanks left after the line in its paragraph make it that paragraph's last line.
        ends[size_t(i)] = paragraphs[paragraph].mid(position).trimmed().isEmpty();
        if (ends[size_t(i)]) {
            ++paragraph;
            position = 0;
        }
    }
    return ends;
}

} // namespace

void PreparedPagePainter::paint(QPainter& painter, const PreparedReport& report, int pageIndex) {
    const PreparedPage& page = report.pages[size_t(pageIndex)];
    const double dpi = painter.device()->logicalDpiY();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // One screen unit becomes logicalDpi / PerInch device pixels, for instance 1200 / 96 = 12.5 on
    // the PDF writer; items are then drawn in their own screen-unit coordinates.
    painter.scale(painter.device()->logicalDpiX() / ReportUnits::PerInch, dpi / ReportUnits::PerInch);
    // Items are drawn in their stored order, so a later item covers an earlier one.
    for (const PreparedItem& item : page.items) {
        const PreparedItemOrigin& origin = report.originOf(item);
        switch (origin.kind) {
        case PreparedItemOrigin::Kind::Text:
            paintText(painter, item, origin, dpi);
            break;
        case PreparedItemOrigin::Kind::Line:
            if (origin.lineWidth > 0) {
                painter.setPen(linePen(origin.color, origin.lineWidth));
                // A line item's rect runs from one end point to the other, so a horizontal line
                // has a rect of zero height.
                painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            }
            break;
        case PreparedItemOrigin::Kind::Rectangle:
            // The fill goes down first so that the outline is drawn over it.
            if (origin.fill.isValid())
                painter.fillRect(item.rect, origin.fill);
            if (origin.lineWidth > 0) {
                painter.setPen(linePen(origin.color, origin.lineWidth));
                // The brush is cleared so that drawRect only outlines, whatever brush the painter
                // holds.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(item.rect);
            }
            break;
        case PreparedItemOrigin::Kind::Picture:
            paintPicture(painter, item, origin);
            break;
        }
    }
    // restore undoes the scaling, so a caller drawing several pages on one painter, as the PDF
    // writer does, starts each page unscaled.
    painter.restore();
}

void PreparedPagePainter::paintText(QPainter& painter, const PreparedItem& item, const PreparedItemOrigin& origin,
                                    double dpi) {
    // The fill covers the whole item box, padding included, and lies under the text; the frame is
    // drawn last, over both.
    if (origin.fill.isValid())
        painter.fillRect(item.rect, origin.fill);
    if (!item.text.isEmpty()) {
        // The font is made TextScale times larger and drawn scaled down, in screen units times TextScale.
        const double scale = ReportFonts::TextScale;
        const QFont font = ReportFonts::font(origin.font, dpi);
        // Metrics are taken on the painter's device so that widths and line spacing are those of
        // the font as drawn there.
        const QFontMetricsF metrics(font, painter.device());
        const auto advance = [&metrics, scale](const QString& text) { return metrics.horizontalAdvance(text) / scale; };
        const QStringList lines = item.printedLines();
        const QRectF box = item.rect.adjusted(TextPadding::Horizontal, TextPadding::Vertical, -TextPadding::Horizontal,
                                              -TextPadding::Vertical);
        // Example: a box 40 units high holding two lines of 15 units gives a text height of 30;
        // Center moves the first line down by 5, Bottom by 10.
        const double lineHeight = metrics.lineSpacing() / scale;
        const double textHeight = lineHeight * double(lines.size());
        double top = box.top();
        if (origin.verticalAlignment == VerticalAlignment::Center)
            top += (box.height() - textHeight) / 2;
        else if (origin.verticalAlignment == VerticalAlignment::Bottom)
            top += box.height() - textHeight;
        // Paragraph ends are worked out only for justified text; for other alignments the vector
        // stays empty and is never read.
        const std::vector<bool> ends = origin.horizontalAlignment == HorizontalAlignment::Justify
                                           ? paragraphEnds(lines, item.text)
                                           : std::vector<bool>();
        painter.save();
        // The clip is the whole item box, not the padded one, intersected with any clip already
        // set; it is set before the scaling, so it is in screen units.
        if (item.clip)
            painter.setClipRect(item.rect, Qt::IntersectClip);
        painter.scale(1 / scale, 1 / scale);
        painter.setFont(font);
        painter.setPen(origin.color);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            // Each baseline is the top of its line plus the font's ascent, both in screen units.
            const double baseline = top + double(i) * lineHeight + metrics.ascent() / scale;
            double x = box.left();
            switch (origin.horizontalAlignment) {
            case HorizontalAlignment::Left:
                break;
            case HorizontalAlignment::Center:
                x += (box.width() - advance(line)) / 2;
                break;
            case HorizontalAlignment::Right:
                x += box.width() - advance(line);
                break;
            case HorizontalAlignment::Justify:
                // The last line of a paragraph falls through and is drawn like left-aligned text;
                // every other line is spread over the box and skips the drawing below.
                if (!ends[size_t(i)]) {
                    drawJustified(painter, advance, box, baseline, line);
                    continue;
                }
                break;
            }
            painter.drawText(QPointF(x * scale, baseline * scale), line);
        }
        // restore also drops the clip, so the frame drawn next is not clipped.
        painter.restore();
    }
    paintFrame(painter, item.rect, origin.frame);
}

void PreparedPagePainter::paintPicture(QPainter& painter, const PreparedItem& item, const PreparedItemOrigin& origin) {
    if (origin.image.isNull() || item.rect.isEmpty())
        return;
    QRectF target = item.rect;
    if (origin.keepAspectRatio) {
        // Example: a 400 by 200 image in a 100 by 100 box is scaled to 100 by 50 and centred,
        // leaving 25 units above and below; without keepAspectRatio it is stretched over the whole
        // box.
        const QSizeF fitted = QSizeF(origin.image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), fitted);
        target.moveCenter(item.rect.center());
    }
    painter.drawImage(target, origin.image);
}

QImage PreparedPagePainter::renderPage(const PreparedReport& report, int pageIndex, int dpi) {
    // At 300 dpi each screen unit becomes 300 / 96 = 3.125 pixels.
    const QSizeF paper = report.paperSizeUnits() * (double(dpi) / ReportUnits::PerInch);
    QImage image(qRound(paper.width()), qRound(paper.height()), QImage::Format_RGB32);
    // With 0.0254 metres to the inch, 300 dpi gives qRound(11811.02) = 11811 dots per metre; paint
    // takes its scale from the image's logical dpi, which comes from these, so they are set before
    // painting.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds undefined pixels; the white fill is the paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, report, pageIndex);
    painter.end();
    return image;
}
