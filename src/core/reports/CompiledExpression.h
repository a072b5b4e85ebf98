#pragma once

#include "reports/ExpressionNode.h"
#include "reports/ReportValue.h"

#include <QList>
#include <QString>

#include <memory>

class ExpressionContext;
class UserFunctionRegistry;

// One report expression read once and evaluated for every row and page. Copies share the tree.
class CompiledExpression {
public:
    CompiledExpression() = default;

    // Reads the expression (grammar in ExpressionParser). Throws ExpressionError naming what is wrong and where.
    static CompiledExpression compile(const QString& text, const UserFunctionRegistry* userFunctions = nullptr);

    // The value against the context; throws ChvError (ExpressionError for the evaluator's own faults, the
    // context's own errors otherwise). A default-constructed expression gives null.
    ReportValue evaluate(ExpressionContext& context) const;

    const QString& text() const { return m_text; }
    bool isEmpty() const { return !m_root; }
    const ExpressionNode* root() const { return m_root.get(); }

    // The aggregate nodes in the order they appear; the layout engine collects a value per row for each (their
    // first child, evaluated with ExpressionEvaluator) and answers ExpressionContext::aggregateValue with it.
    QList<const ExpressionNode*> aggregates() const;
    // True when the value depends on [TotalPages#], known only after the first pass of the layout.
    bool usesTotalPages() const;

private:
    std::shared_ptr<const ExpressionNode> m_root;
    QString m_text;
};
