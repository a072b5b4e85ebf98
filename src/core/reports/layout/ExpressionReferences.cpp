/*
 * Walks the tree of a compiled expression and records in its public members which fields and
 * aggregates it reads, and whether it reads the page number or the number of pages. The subtree of
 * an aggregate node is not descended.
 */
#include "reports/layout/ExpressionReferences.h"

#include "reports/CompiledExpression.h"
#include "reports/ExpressionNode.h"

void ExpressionReferences::collect(const CompiledExpression& expression) {
    if (expression.root())
        visit(*expression.root());
}

void ExpressionReferences::visit(const ExpressionNode& node) {
    switch (node.kind) {
    case ExpressionNode::Kind::Field: {
        // A linear search keeps each pair of data source and field once; names are compared with
        // regard to case here.
        for (const Field& field : fields) {
            if (field.dataSource == node.dataSource && field.name == node.name)
                return;
        }
        fields.append({node.dataSource, node.name});
        return;
    }
    case ExpressionNode::Kind::PageNumber:
        pageNumber = true;
        return;
    case ExpressionNode::Kind::TotalPages:
        totalPages = true;
        return;
    case ExpressionNode::Kind::Aggregate:
        // The aggregate's own value is read over the rows of its band, not from the current row.
        aggregates.append(&node);
        return;
    default:
        break;
    }
    // Only node kinds not handled above get here, so only they have their children visited.
    for (const auto& child : node.children)
        visit(*child);
}
