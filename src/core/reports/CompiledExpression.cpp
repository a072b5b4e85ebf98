/*
 * Parses an expression text once into a tree held by a shared pointer, so copies share it.
 * evaluate hands the root to ExpressionEvaluator. aggregates and usesTotalPages both walk the tree
 * with visitNodes.
 */
#include "reports/CompiledExpression.h"

#include "reports/ExpressionEvaluator.h"
#include "reports/ExpressionParser.h"

namespace {

// The walk is pre-order: a node is visited before its children, left to right, so an outer
// aggregate is listed before one nested in it.
template <typename Visit> void visitNodes(const ExpressionNode& node, const Visit& visit) {
    visit(node);
    for (const auto& child : node.children)
        visitNodes(*child, visit);
}

} // namespace

CompiledExpression CompiledExpression::compile(const QString& text, const UserFunctionRegistry* userFunctions) {
    CompiledExpression compiled;
    compiled.m_root = ExpressionParser::parse(text, userFunctions);
    // The text is stored only once parsing has succeeded; a parse error leaves no object behind.
    compiled.m_text = text;
    return compiled;
}

ReportValue CompiledExpression::evaluate(ExpressionContext& context) const {
    if (!m_root)
        return ReportValue();
    return ExpressionEvaluator::evaluate(*m_root, context);
}

QList<const ExpressionNode*> CompiledExpression::aggregates() const {
    QList<const ExpressionNode*> found;
    if (m_root) {
        visitNodes(*m_root, [&](const ExpressionNode& node) {
            if (node.kind == ExpressionNode::Kind::Aggregate)
                found.append(&node);
        });
    }
    return found;
}

bool CompiledExpression::usesTotalPages() const {
    bool uses = false;
    if (m_root) {
        visitNodes(*m_root,
                   [&](const ExpressionNode& node) { uses = uses || node.kind == ExpressionNode::Kind::TotalPages; });
    }
    return uses;
}
