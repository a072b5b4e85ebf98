/*
 * Keeps one slot per aggregate node and groups the slots of each data band by the expression they
 * aggregate, so addRow evaluates that expression once per row for all of them. start gives
 * matching slots a fresh accumulator instead of clearing the old one, so whoever already holds the
 * old pointer from current() keeps that group's total. Rows feed the accumulators at once, except
 * page slots, whose values go back to the caller and return through addPageValues once the row is
 * placed.
 */
#include "reports/layout/AggregateScopes.h"

#include "app/ChvError.h"
#include "reports/ExpressionEvaluator.h"
#include "reports/ExpressionNode.h"
#include "reports/TextWithExpressions.h"

#include <algorithm>

namespace {

// The same text for two expression trees that compute the same value.
QString structureKey(const ExpressionNode& node) {
    // Encodes the node's kind, operator, aggregate, builtin, constant, name, data source and band
    // name, followed by its children's keys inside the parentheses, so two separately parsed trees
    // of the same expression give equal keys.
    QString key = QStringLiteral("(%1 %2 %3 %4 %5 %6 %7 %8")
                      .arg(int(node.kind))
                      .arg(int(node.op))
                      .arg(int(node.aggregate))
                      .arg(node.builtin)
                      .arg(node.constant.describe(), node.name, node.dataSource, node.bandName);
    for (const auto& child : node.children)
        key += structureKey(*child);
    return key + QLatin1Char(')');
}

} // namespace

void AggregateScopes::add(const ExpressionNode* node, const ReportBand* dataBand, Scope scope,
                          const ReportBand* scopeBand, const QString& objectName, const QString& expressionText) {
    const int index = int(m_slots.size());
    // Registering the same node twice points m_byNode at the later slot.
    m_byNode.insert(node, index);
    // The key comes from the aggregated value, the first child, not from the aggregate node, so
    // two different aggregates of the same amount on one band share one evaluation; aggregates
    // without children, such as COUNT, all share the empty key and a group with no value.
    const ExpressionNode* value = node->children.empty() ? nullptr : node->children[0].get();
    const QString key = value ? structureKey(*value) : QString();
    std::vector<SameValue>& values = m_byDataBand[dataBand];
    const auto same =
        std::find_if(values.begin(), values.end(), [&](const SameValue& known) { return known.key == key; });
    if (same != values.end())
        same->members.push_back(index);
    else
        values.push_back({value, key, {index}});
    m_slots.push_back({node, dataBand, scope, scopeBand, objectName, expressionText,
                       std::make_shared<AggregateAccumulator>(node->aggregate)});
}

void AggregateScopes::start(Scope scope, const ReportBand* scopeBand) {
    for (Slot& slot : m_slots) {
        // Only slots with this exact scope and scope band are renewed; Report and Page slots match
        // only if they were added with the same band, which is nullptr here by default.
        if (slot.scope == scope && slot.scopeBand == scopeBand)
            slot.current = std::make_shared<AggregateAccumulator>(slot.node->aggregate);
    }
}

void AggregateScopes::addRow(const ReportBand* dataBand, ExpressionContext& context,
                             std::vector<PageValue>& pageValues) {
    const auto found = m_byDataBand.constFind(dataBand);
    if (found == m_byDataBand.constEnd())
        return;
    for (const SameValue& same : *found) {
        // A group without a value (COUNT) adds a default ReportValue for each row.
        ReportValue value;
        if (same.value) {
            try {
                value = ExpressionEvaluator::evaluate(*same.value, context);
            } catch (const ChvError& error) {
                // The error names the group's first slot, since the failing value is shared by all
                // its members.
                const Slot& slot = m_slots[size_t(same.members.front())];
                throw ChvError(TextWithExpressions::errorMessage(slot.objectName, slot.expressionText, error.message()),
                               error.detail());
            }
        }
        for (const int index : same.members) {
            Slot& slot = m_slots[size_t(index)];
            if (slot.scope == Scope::Page) {
                // The value is evaluated now, but page slots receive it only once the row's page
                // is known.
                pageValues.push_back({index, value});
                continue;
            }
            try {
                slot.current->add(value);
            } catch (const ChvError& error) {
                throw ChvError(TextWithExpressions::errorMessage(slot.objectName, slot.expressionText, error.message()),
                               error.detail());
            }
        }
    }
}

void AggregateScopes::addPageValues(const std::vector<PageValue>& values) {
    for (const PageValue& value : values) {
        Slot& slot = m_slots[size_t(value.slot)];
        try {
            slot.current->add(value.value);
        } catch (const ChvError& error) {
            throw ChvError(TextWithExpressions::errorMessage(slot.objectName, slot.expressionText, error.message()));
        }
    }
}

std::shared_ptr<AggregateAccumulator> AggregateScopes::current(const ExpressionNode* node) const {
    // An unknown node gives -1 and so nullptr.
    const int index = m_byNode.value(node, -1);
    return index < 0 ? nullptr : m_slots[size_t(index)].current;
}
