/*
 * Holds the planned objects of each band, registered once with addObject, and prints a band from
 * them with build. Each text is taken as written, evaluated and laid out now, or turned into a
 * DeferredText that captures the aggregate accumulators current at that moment. Stretching texts
 * report their growth, and a second pass moves the objects below them down and lengthens the band.
 * fill lays out a deferred text later with the same routine but without growth; the measurer and
 * aggregate scopes are held by reference and must outlive the builder.
 */
#include "reports/layout/BandBuilder.h"

#include "reports/ReportBand.h"
#include "reports/ReportTextObject.h"
#include "reports/TextWithExpressions.h"
#include "reports/layout/AggregateScopes.h"
#include "reports/layout/DeferredText.h"
#include "reports/layout/TextMeasurer.h"
#include "reports/prepared/TextPadding.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions closer than this count as touching: an object that starts where a stretching one ends moves with it.
constexpr double Touching = 0.01;

} // namespace

BandBuilder::BandBuilder(TextMeasurer& measurer, AggregateScopes& aggregates)
    : m_measurer(measurer)
    , m_aggregates(aggregates) {}

void BandBuilder::addObject(const ReportBand* band, PlannedObject object) {
    m_objects[band].push_back(std::move(object));
}

BandInstance BandBuilder::build(const ReportBand& band, ExpressionContext& context) {
    BandInstance instance;
    instance.band = &band;
    instance.height = band.height;
    const auto found = m_objects.constFind(&band);
    if (found == m_objects.constEnd())
        return instance;
    const std::vector<PlannedObject>& objects = *found;
    instance.items.reserve(objects.size());
    std::vector<double> growth(objects.size(), 0.0);
    bool anyGrowth = false;
    // Every object, text or not, gets exactly one item, so instance.items, growth and shift all
    // share the index of objects.
    for (size_t i = 0; i < objects.size(); ++i) {
        const PlannedObject& planned = objects[i];
        const ReportObject& object = *planned.object;
        PendingItem pending;
        pending.item.origin = planned.origin;
        pending.item.rect = QRectF(object.left, object.top, object.width, object.height);
        if (planned.text) {
            if (planned.deferred) {
                // The accumulators are looked up now because a later start() replaces them; the
                // shared pointers keep this group's totals alive until the deferred text is
                // filled.
                QHash<const ExpressionNode*, std::shared_ptr<AggregateAccumulator>> accumulators;
                for (const ExpressionReferences& references : planned.references) {
                    for (const ExpressionNode* aggregate : references.aggregates)
                        accumulators.insert(aggregate, m_aggregates.current(aggregate));
                }
                pending.deferred = std::make_shared<DeferredText>(*planned.expressions, planned.text->displayFormat,
                                                                  planned.references, context, accumulators);
            } else {
                const QString text =
                    planned.constant
                        ? planned.text->text
                        : planned.expressions->evaluate(context, planned.text->displayFormat, &pending.item.number);
                layOut(pending.item, text, *planned.text, &growth[i]);
                anyGrowth = anyGrowth || growth[i] > 0;
            }
        }
        instance.items.push_back(std::move(pending));
    }
    if (!anyGrowth)
        return instance;
    // Objects below a stretching text move down by its growth (and by the moves of the texts above it).
    std::vector<size_t> byTop(objects.size());
    for (size_t i = 0; i < byTop.size(); ++i)
        byTop[i] = i;
    // Stable, so objects with equal tops keep the order they were added in.
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return objects[a].object->top < objects[b].object->top; });
    std::vector<double> shift(objects.size(), 0.0);
    double extra = 0;
    for (size_t position = 0; position < byTop.size(); ++position) {
        const size_t i = byTop[position];
        const ReportObject& object = *objects[i].object;
        // An object is pushed by each grown object above it whose bottom is at or above its top
        // (within Touching), by that object's shift plus growth; objects beside a grown text stay.
        // Example: A at top 10, height 20, grows 15; B at top 30, height 20, moves 15; if B also
        // grows 5, C at top 60 moves max(15, 15 + 5) = 20.
        for (size_t earlier = 0; earlier < position; ++earlier) {
            const size_t above = byTop[earlier];
            const ReportObject& stretched = *objects[above].object;
            if (growth[above] > 0 && stretched.top + stretched.height <= object.top + Touching)
                shift[i] = std::max(shift[i], shift[above] + growth[above]);
        }
        // The band grows by the largest shift plus growth of any object, whether or not that
        // object reached the band's bottom.
        extra = std::max(extra, shift[i] + growth[i]);
        instance.items[i].item.rect.translate(0, shift[i]);
    }
    instance.height = band.height + extra;
    return instance;
}

void BandBuilder::layOut(PreparedItem& item, const QString& text, const ReportTextObject& object, double* growth) {
    item.text = text;
    // An empty text keeps no lines and never grows.
    if (text.isEmpty())
        return;
    const double width = object.width - 2 * TextPadding::Horizontal;
    TextMeasurer::Layout layout = m_measurer.layout(text, object.font, width, object.wordWrap);
    item.lines = layout.lines;
    item.clip = layout.overflows;
    const double lineSpacing = m_measurer.lineSpacing(object.font);
    // Example, taking 2 for the vertical padding: three lines at spacing 12 need 3 * 12 + 4 = 40.
    const double needed = double(layout.lineCount) * lineSpacing + 2 * TextPadding::Vertical;
    if (needed <= object.height + Touching)
        return;
    // A stretching text in a 30-high box grows by 10 and its box becomes 40; fill passes no
    // growth, so there the text is cut instead.
    if (object.stretch && growth) {
        *growth = needed - object.height;
        item.rect.setHeight(needed);
        return;
    }
    // The lines that fit in the box, at least the first; the rest is not printed.
    const int fitting =
        std::max(1, int(std::floor((object.height - 2 * TextPadding::Vertical) / lineSpacing + Touching)));
    if (fitting < layout.lineCount) {
        // When the measurer gave no wrapped lines, the text's own line breaks are the lines that
        // get cut.
        const QStringList lines = item.lines.isEmpty() ? text.split(QLatin1Char('\n')) : item.lines;
        item.lines = lines.mid(0, fitting);
    }
    // Clipped if the measurer found overflow or the kept lines still exceed the box, as one line
    // in the 10-high box does with 12 + 4 = 16.
    item.clip = item.clip || double(fitting) * lineSpacing + 2 * TextPadding::Vertical > object.height + Touching;
}

void BandBuilder::fill(PreparedItem& item, const QString& text, const ReportTextObject& object) {
    layOut(item, text, object, nullptr);
}
