#pragma once

#include "reports/CompiledExpression.h"
#include "reports/layout/BandInstance.h"
#include "reports/layout/ExpressionReferences.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

class AggregateScopes;
class ExpressionContext;
class ReportBand;
class ReportObject;
class ReportTextObject;
class TextMeasurer;
class TextWithExpressions;

// Prints one band: evaluates its texts against the current rows, measures them, lets stretching texts grow and
// pushes the objects below them down, and gives the band's items with its final height. Texts whose values come
// later become deferred texts.
class BandBuilder {
public:
    // An object of the template as the layout prints it.
    struct PlannedObject {
        const ReportObject* object = nullptr;
        int origin = 0; // index into the prepared report's origins
        // Texts
        const ReportTextObject* text = nullptr;
        const TextWithExpressions* expressions = nullptr;
        std::vector<ExpressionReferences> references; // one per expression
        bool constant = false;                        // no expressions: the text prints as written
        bool deferred = false;                        // printed once the report is laid out
    };

    BandBuilder(TextMeasurer& measurer, AggregateScopes& aggregates);

    // Adds an object of a band; objects print in the order added.
    void addObject(const ReportBand* band, PlannedObject object);
    // The band printed against the context. Throws ChvError naming the object and the expression that fails.
    BandInstance build(const ReportBand& band, ExpressionContext& context);
    // Lays out a deferred text once known: in its box, without stretching (lines below the box are left out).
    void fill(PreparedItem& item, const QString& text, const ReportTextObject& object);

private:
    void layOut(PreparedItem& item, const QString& text, const ReportTextObject& object, double* growth);

    TextMeasurer& m_measurer;
    AggregateScopes& m_aggregates;
    QHash<const ReportBand*, std::vector<PlannedObject>> m_objects;
};
