#pragma once

#include "reports/ReportValue.h"

#include <QString>

#include <memory>
#include <vector>

// One node of a compiled report expression. The parser builds the tree once; the evaluator walks it for every
// row and page. The layout engine reads the aggregate nodes (kind Aggregate) to know which values to collect.
struct ExpressionNode {
    enum class Kind {
        Constant,     // constant
        Field,        // dataSource, name
        Variable,     // name
        PageNumber,   // [Page#]
        TotalPages,   // [TotalPages#]: known after the first pass of the layout
        LineNumber,   // [Line#]: the row number within its data band
        Unary,        // op, children[0]
        Binary,       // op, children[0], children[1]
        Condition,    // IIF(children[0], children[1], children[2]); only the chosen branch is evaluated
        Builtin,      // builtin, children are the arguments
        UserFunction, // name, children are the arguments
        Aggregate,    // aggregate, children[0] the value per row (none for COUNT), bandName (may be empty)
    };
    enum class Operator {
        Negate,
        Not,
        Add,
        Subtract,
        Multiply,
        Divide,
        IntegerDivide,
        Modulo,
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        And,
        Or,
        Xor,
    };
    enum class AggregateKind { Sum, Count, Avg, Min, Max };

    Kind kind = Kind::Constant;
    Operator op = Operator::Add;
    AggregateKind aggregate = AggregateKind::Sum;
    int builtin = 0; // BuiltinFunctions::Id
    ReportValue constant;
    QString name;
    QString dataSource;
    QString bandName;
    qsizetype position = 0; // where the node starts in the expression text, counted from 1
    std::vector<std::unique_ptr<ExpressionNode>> children;
};
