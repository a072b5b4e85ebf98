/*
 * Folds the values of one aggregate row by row. add counts every row and stops there for COUNT or
 * a null value. SUM and AVG add into an exact decimal, while MIN and MAX keep the current extreme
 * through compareSameKind, which refuses values of different types. result reads the counters
 * without changing them, and reset clears them for the next group.
 */
#include "reports/AggregateAccumulator.h"

#include "app/ChvError.h"
#include "reports/ValueFormatting.h"

namespace {

// Orders two values of the same kind; MIN and MAX take numbers, texts or date-times.
int compareSameKind(const ReportValue& left, const ReportValue& right) {
    // Mixing types, such as a number with a text, throws instead of guessing an order.
    if (left.type() != right.type())
        throw ChvError(QStringLiteral("Cannot compare %1 with %2").arg(left.describe(), right.describe()));
    switch (left.type()) {
    case ReportValue::Type::Number:
        return left.toNumber().compare(right.toNumber());
    case ReportValue::Type::DateTime:
        // Date-times are ordered with operator< alone, in both directions.
        return left.toDateTime() < right.toDateTime() ? -1 : (right.toDateTime() < left.toDateTime() ? 1 : 0);
    case ReportValue::Type::Boolean:
        // false sorts before true.
        return int(left.toBoolean()) - int(right.toBoolean());
    default: {
        // Texts are compared as QString::compare does by default, case-sensitively by code unit,
        // and the result is reduced to -1, 0 or 1.
        const int order = left.toText(ValueFormatting()).compare(right.toText(ValueFormatting()));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    }
}

} // namespace

void AggregateAccumulator::add(const ReportValue& value) {
    ++m_rows;
    if (m_kind == ExpressionNode::AggregateKind::Count || value.isNull())
        return;
    switch (m_kind) {
    case ExpressionNode::AggregateKind::Sum:
    case ExpressionNode::AggregateKind::Avg:
        if (value.type() != ReportValue::Type::Number && value.type() != ReportValue::Type::Text)
            throw ChvError(QStringLiteral("Expected a number to add up, found %1").arg(value.describe()));
        m_sum = m_sum + value.toNumber();
        break;
    case ExpressionNode::AggregateKind::Min:
        // The first non-null value becomes the extreme; a later equal value does not replace it,
        // because the test is strict.
        if (m_values == 0 || compareSameKind(value, m_extreme) < 0)
            m_extreme = value;
        break;
    case ExpressionNode::AggregateKind::Max:
        if (m_values == 0 || compareSameKind(value, m_extreme) > 0)
            m_extreme = value;
        break;
    case ExpressionNode::AggregateKind::Count:
        break;
    }
    // m_values counts only non-null values and is the AVG divisor. For 2, null and 4, m_rows is 3,
    // m_values is 2 and the average is 6 / 2 = 3.
    ++m_values;
}

void AggregateAccumulator::reset() {
    m_rows = 0;
    m_values = 0;
    m_sum = ExactDecimal();
    m_extreme = ReportValue();
}

ReportValue AggregateAccumulator::result() const {
    switch (m_kind) {
    case ExpressionNode::AggregateKind::Sum:
        return ReportValue::fromNumber(m_sum);
    case ExpressionNode::AggregateKind::Count:
        // COUNT reports rows, nulls included.
        return ReportValue::fromInteger(m_rows);
    case ExpressionNode::AggregateKind::Avg:
        // With no non-null values, AVG is null rather than a division by zero.
        return m_values == 0 ? ReportValue() : ReportValue::fromNumber(m_sum / ExactDecimal::fromInteger(m_values));
    case ExpressionNode::AggregateKind::Min:
    case ExpressionNode::AggregateKind::Max:
        return m_extreme;
    }
    return ReportValue();
}
