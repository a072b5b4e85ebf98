#include "reports/layout/TextMeasurer.h"

#include "reports/prepared/ReportFonts.h"

namespace {

// The resolution of the measuring device, as the PDF writer's: widths keep their fractions of a unit.
constexpr int MeasuringDpi = 1200;

} // namespace

TextMeasurer::TextMeasurer()
    : m_device(8, 8, QImage::Format_ARGB32) {
    const int dotsPerMetre = qRound(MeasuringDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

TextMeasurer::Font& TextMeasurer::fontOf(const ReportFont& font) {
    // Most bands use one or two fonts: the last one asked for is checked first.
    if (m_lastFont && m_lastFont->font == font)
        return *m_lastFont;
    for (const auto& known : m_fonts) {
        if (known->font == font) {
            m_lastFont = known.get();
            return *known;
        }
    }
    auto made = std::make_unique<Font>();
    made->font = font;
    made->metrics = std::make_unique<QFontMetricsF>(ReportFonts::font(font, m_device.logicalDpiY()), &m_device);
    made->lineSpacing = made->metrics->lineSpacing() / ReportFonts::TextScale;
    for (int c = 0; c < 256; ++c)
        made->latin1[size_t(c)] = made->metrics->horizontalAdvance(QChar(c)) / ReportFonts::TextScale;
    m_fonts.push_back(std::move(made));
    m_lastFont = m_fonts.back().get();
    return *m_lastFont;
}

double TextMeasurer::width(const Font& font, const QString& text) {
    return font.metrics->horizontalAdvance(text) / ReportFonts::TextScale;
}

bool TextMeasurer::surelyFits(const Font& font, const QString& text, double width) {
    double sum = 0;
    for (const QChar c : text) {
        if (c.unicode() > 255)
            return false;
        sum += font.latin1[c.unicode()];
    }
    // Kerning rarely widens a text, and never by this much.
    return sum * 1.05 + 0.5 <= width;
}

double TextMeasurer::lineSpacing(const ReportFont& font) {
    return fontOf(font).lineSpacing;
}

TextMeasurer::Layout TextMeasurer::layout(const QString& text, const ReportFont& font, double width, bool wordWrap) {
    const Font& metrics = fontOf(font);
    Layout result;
    if (!text.contains(QLatin1Char('\n'))) {
        // The usual cell: one line that fits.
        if (text.isEmpty() || fits(metrics, text, width))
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
            result.overflows = result.overflows || !fits(metrics, paragraph, width);
        return result;
    }
    for (const QString& paragraph : paragraphs)
        wrapParagraph(paragraph, metrics, width, result.lines);
    result.lineCount = int(result.lines.size());
    if (result.lines == paragraphs)
        result.lines.clear();
    return result;
}

void TextMeasurer::wrapParagraph(const QString& paragraph, const Font& font, double width, QStringList& lines) {
    if (paragraph.isEmpty() || fits(font, paragraph, width)) {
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
        if (fits(font, candidate, width)) {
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
        // A word wider than the box: as much of it as fits on each line (at least one character, and a
        // surrogate pair stays whole).
        QString rest = word.trimmed();
        while (!rest.isEmpty() && !fits(font, rest, width)) {
            qsizetype low = 1;
            qsizetype high = rest.size();
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (fits(font, rest.left(middle), width))
                    low = middle;
                else
                    high = middle - 1;
            }
            if (low < rest.size() && rest[low].isLowSurrogate())
                low = low > 1 ? low - 1 : low + 1;
            lines.append(rest.left(low));
            rest = rest.mid(low);
        }
        line = rest;
        position = end;
    }
    if (!line.isEmpty())
        lines.append(line);
}
