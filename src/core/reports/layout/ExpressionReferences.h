#pragma once

#include <QList>
#include <QString>

class CompiledExpression;
struct ExpressionNode;

// What a compiled expression reads from the report run, found by walking its tree once when a report is laid out:
// the fields of data sources, the aggregates, and whether it needs the page number or the number of pages. The
// layout decides from this which texts can be printed at once and which wait for values still to come.
struct ExpressionReferences {
    struct Field {
        QString dataSource;
        QString name;
    };
    QList<Field> fields;                     // once each; fields inside aggregates are not listed
    QList<const ExpressionNode*> aggregates; // in order of appearance
    bool pageNumber = false;
    bool totalPages = false;

    // Adds what the expression reads.
    void collect(const CompiledExpression& expression);

private:
    void visit(const ExpressionNode& node);
};
