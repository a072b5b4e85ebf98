#include "reports/layout/TextMeasurer.h"

#include "reports/prepared/ReportFonts.h"

namespace {

// The resolution of the measuring device, as the PDF writer's: widths keep their fractions of a unit.
constexpr int MeasuringDpi = 1200;

// The longest start of text that fits in width; at least one character, so that every line makes progress.
qsizetype fittingPrefix(const QString& text, const QFontMetricsF& metrics, double width) {
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Keep a surrogate pair together.
    if (low < text.size() && text[low].isLowSurrogate() && low > 1)
        --low;
    return low;
}

} // namespace

TextMeasurer::TextMeasurer()
    : m_device(8, 8, QImage::Format_ARGB32) {
    const int dotsPerMetre = qRound(MeasuringDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

const QFontMetricsF& TextMeasurer::metrics(const ReportFont& font) {
    // Most bands use one or two fonts: the last one asked for is checked first.
    if (m_lastFont >= 0 && m_metrics[size_t(m_lastFont)].first == font)
        return *m_metrics[size_t(m_lastFont)].second;
    for (size_t i = 0; i < m_metrics.size(); ++i) {
        if (m_metrics[i].first == font) {
            m_lastFont = qsizetype(i);
            return *m_metrics[i].second;
        }
    }
    m_metrics.emplace_back(font,
                           std::make_unique<QFontMetricsF>(ReportFonts::font(font, m_device.logicalDpiY()), &m_device));
    m_lastFont = qsizetype(m_metrics.size() - 1);
    return *m_metrics.back().second;
}

double TextMeasurer::lineSpacing(const ReportFont& font) {
    return metrics(font).lineSpacing();
}

TextMeasurer::Layout TextMeasurer::layout(const QString& text, const ReportFont& font, double width, bool wordWrap) {
    const QFontMetricsF& fontMetrics = metrics(font);
    Layout result;
    if (!text.contains(QLatin1Char('\n'))) {
        // The usual cell: one line that fits.
        if (text.isEmpty() || fontMetrics.horizontalAdvance(text) <= width)
            return result;
        if (!wordWrap) {
            result.overflows = true;
            return result;
        }
    }
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (!wordWrap) {
        result.lineCount = int(paragraphs.size());
        for (const QString& paragraph : paragraphs)
            result.overflows = result.overflows || fontMetrics.horizontalAdvance(paragraph) > width;
        return result;
    }
    for (const QString& paragraph : paragraphs)
        wrapParagraph(paragraph, fontMetrics, width, result.lines);
    result.lineCount = int(result.lines.size());
    if (result.lines == paragraphs)
        result.lines.clear();
    return result;
}

void TextMeasurer::wrapParagraph(const QString& paragraph, const QFontMetricsF& metrics, double width,
                                 QStringList& lines) {
    if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= width) {
        lines.append(paragraph);
        return;
    }
    QString line;
    qsizetype position = 0;
    while (position < paragraph.size()) {
        // The next word with the blanks before it.
        qsizetype end = position;
        while (end < paragraph.size() && paragraph[end] == QLatin1Char(' '))
            ++end;
        while (end < paragraph.size() && paragraph[end] != QLatin1Char(' '))
            ++end;
        const QString word = paragraph.mid(position, end - position);
        const QString candidate = line + word;
        if (metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            position = end;
            continue;
        }
        if (!line.isEmpty()) {
            // The word starts the next line, without the blanks that separated it.
            lines.append(line);
            line.clear();
            while (position < paragraph.size() && paragraph[position] == QLatin1Char(' '))
                ++position;
            continue;
        }
        // A word wider than the box: as much of it as fits on each line.
        QString rest = word.trimmed();
        while (metrics.horizontalAdvance(rest) > width) {
            const qsizetype fits = fittingPrefix(rest, metrics, width);
            lines.append(rest.left(fits));
            rest = rest.mid(fits);
        }
        line = rest;
        position = end;
    }
    if (!line.isEmpty())
        lines.append(line);
}
