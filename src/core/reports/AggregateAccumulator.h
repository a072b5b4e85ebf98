#pragma once

#include "reports/ExpressionNode.h"
#include "reports/ReportValue.h"

// Collects the values of one aggregate (SUM, COUNT, AVG, MIN, MAX) row by row for the layout engine. Sums are
// exact decimals, so a total of amounts is the sum of the amounts to the cent. Null values are skipped by SUM,
// AVG, MIN and MAX; COUNT counts rows.
class AggregateAccumulator {
public:
    explicit AggregateAccumulator(ExpressionNode::AggregateKind kind)
        : m_kind(kind) {}

    // Takes the value of one row (for COUNT any value, null included). Throws ChvError when SUM or AVG get a value
    // that is no number or MIN and MAX get values that do not compare.
    void add(const ReportValue& value);
    // Starts again (a new group or page).
    void reset();
    // SUM of no rows is 0, COUNT 0, AVG, MIN and MAX of no values are null.
    ReportValue result() const;

private:
    ExpressionNode::AggregateKind m_kind;
    qint64 m_rows = 0;
    qint64 m_values = 0;
    ExactDecimal m_sum;
    ReportValue m_extreme;
};
