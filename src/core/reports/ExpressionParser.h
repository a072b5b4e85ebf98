#pragma once

#include "reports/ExpressionNode.h"

#include <QString>

#include <memory>

class UserFunctionRegistry;

// Reads the text of one report expression (what stands between "[" and "]" in a text object) into a tree.
//
//   expression := or-term { ("or" | "xor") or-term }          and binds tighter than or
//   or-term    := not-term { "and" not-term }
//   not-term   := "not" not-term | comparison
//   comparison := sum { ("=" | "<>" | "<" | "<=" | ">" | ">=") sum }
//   sum        := product { ("+" | "-") product }
//   product    := unary { ("*" | "/" | "div" | "mod") unary }
//   unary      := ("-" | "+") unary | primary
//   primary    := number | 'text' | true | false | "(" expression ")" | reference | "<" reference ">"
//               | IIF(condition, then, else) | SUM(value[, Band]) | AVG | MIN | MAX likewise | COUNT([Band])
//               | function "(" arguments ")"
//   reference  := DataSource."Field name" | DataSource.Field | Variable | Page# | TotalPages# | Line#
//
// Keywords and function names are read without regard to case; texts are in single quotes with '' for a quote;
// numbers use "." as decimal point. Inside "<...>" a variable name may hold blanks.
class ExpressionParser {
public:
    // The tree of the expression. Function names are checked against the built-in functions and, when given,
    // the registered user functions (names and argument counts); without a registry any other name is left to
    // the context's callback at evaluation. Throws ExpressionError with the position for anything that does not
    // read.
    static std::unique_ptr<ExpressionNode> parse(const QString& text, const UserFunctionRegistry* userFunctions);

private:
    ExpressionParser(const QString& text, const UserFunctionRegistry* userFunctions)
        : m_text(text)
        , m_userFunctions(userFunctions) {}

    using Node = std::unique_ptr<ExpressionNode>;

    Node parseOr();
    Node parseAnd();
    Node parseNot();
    Node parseComparison();
    Node parseSum();
    Node parseProduct();
    Node parseUnary();
    Node parsePrimary();
    Node parseNumber();
    Node parseText();
    Node parseAngleReference();
    Node parseNameReference(const QString& name, qsizetype start);
    Node parseCall(const QString& name, qsizetype start);
    Node parseAggregate(ExpressionNode::AggregateKind kind, const QString& name, qsizetype start);
    std::vector<Node> parseArguments();
    QString parseQuotedName();

    Node binary(ExpressionNode::Operator op, Node left, Node right, qsizetype position);
    Node reference(const QString& name, const QString& dataSource, qsizetype position);

    void skipBlanks();
    bool atEnd();
    QChar peek();
    bool take(QChar c);
    bool takeSymbol(const char* symbol);
    bool takeKeyword(const char* keyword);
    QString peekIdentifier();
    QString takeIdentifier();
    void expect(QChar c);
    [[noreturn]] void fail(const QString& message, qsizetype position = -1);

    const QString& m_text;
    const UserFunctionRegistry* m_userFunctions;
    qsizetype m_pos = 0;
    int m_aggregateDepth = 0;
    int m_depth = 0;
};
