#include "reports/layout/AggregateScopes.h"

#include "app/ChvError.h"
#include "reports/ExpressionEvaluator.h"
#include "reports/ExpressionNode.h"
#include "reports/TextWithExpressions.h"

void AggregateScopes::add(const ExpressionNode* node, const ReportBand* dataBand, Scope scope,
                          const ReportBand* scopeBand, const QString& objectName, const QString& expressionText) {
    m_byNode.insert(node, int(m_slots.size()));
    m_byDataBand[dataBand].push_back(int(m_slots.size()));
    m_slots.push_back({node, dataBand, scope, scopeBand, objectName, expressionText,
                       std::make_shared<AggregateAccumulator>(node->aggregate)});
}

void AggregateScopes::start(Scope scope, const ReportBand* scopeBand) {
    for (Slot& slot : m_slots) {
        if (slot.scope == scope && slot.scopeBand == scopeBand)
            slot.current = std::make_shared<AggregateAccumulator>(slot.node->aggregate);
    }
}

void AggregateScopes::addRow(const ReportBand* dataBand, ExpressionContext& context,
                             std::vector<PageValue>& pageValues) {
    const auto found = m_byDataBand.constFind(dataBand);
    if (found == m_byDataBand.constEnd())
        return;
    for (const int index : *found) {
        Slot& slot = m_slots[size_t(index)];
        ReportValue value;
        try {
            if (!slot.node->children.empty())
                value = ExpressionEvaluator::evaluate(*slot.node->children[0], context);
            if (slot.scope == Scope::Page)
                pageValues.push_back({index, value});
            else
                slot.current->add(value);
        } catch (const ChvError& error) {
            throw ChvError(TextWithExpressions::errorMessage(slot.objectName, slot.expressionText, error.message()),
                           error.detail());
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
    const int index = m_byNode.value(node, -1);
    return index < 0 ? nullptr : m_slots[size_t(index)].current;
}
