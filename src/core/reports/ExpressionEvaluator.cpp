/*
 * Evaluates a parsed expression tree by recursion over the node kinds. Leaves return constants or
 * ask the ExpressionContext for fields, variables, page and line numbers, aggregates and user
 * functions. Inner nodes evaluate their children and combine the results. Binary nodes go through
 * binary, which short-circuits and/or, sends comparisons to compareValues and everything else to
 * arithmetic. Numbers are ExactDecimal throughout, and date-time arithmetic turns day counts into
 * milliseconds; a type mismatch throws ExpressionError with a message naming the values.
 */
#include "reports/ExpressionEvaluator.h"

#include "reports/BuiltinFunctions.h"
#include "reports/ExpressionContext.h"
#include "reports/ExpressionError.h"
#include "reports/ExpressionNode.h"
#include "reports/ValueFormatting.h"

namespace {

using Operator = ExpressionNode::Operator;
using Type = ReportValue::Type;

// Converts between day counts and the millisecond offsets QDateTime works with.
const qint64 MillisecondsPerDay = 86400000;

QDateTime addDays(const QDateTime& dateTime, const ExactDecimal& days) {
    // The offset is rounded to a whole millisecond, with halves away from zero. For example, 0.5
    // days becomes 43200000 ms.
    return dateTime.addMSecs((days * ExactDecimal::fromInteger(MillisecondsPerDay)).rounded(0).toInteger());
}

bool isNumeric(const ReportValue& value) {
    // Null counts as a number here, so null meets a number in the numeric branches.
    return value.type() == Type::Number || value.type() == Type::Null;
}

bool readsAsNumber(const ReportValue& value) {
    // Only text that fromText accepts counts, so "12.5" does and "1,5" does not.
    return value.type() == Type::Text && ExactDecimal::fromText(value.toText(ValueFormatting())).has_value();
}

// -1, 0 or 1. Throws when the two values cannot be compared.
int compareValues(const ReportValue& left, const ReportValue& right, ExpressionContext& context) {
    // The order of the tests decides mixed cases. Two texts, or a text and null, compare as text
    // even when both read as numbers, so '10' < '9' is true. A number against a numeric text, or
    // null against a number, compares through toNumber.
    const Type a = left.type();
    const Type b = right.type();
    // Maps any ordered pair, including the signed result of QString::compare, to -1, 0 or 1 using
    // only <.
    const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a == Type::Null && b == Type::Null)
        return 0;
    if ((a == Type::Text || a == Type::Null) && (b == Type::Text || b == Type::Null)) {
        const int result =
            left.toText(context.formatting()).compare(right.toText(context.formatting()), Qt::CaseSensitive);
        return order(result, 0);
    }
    if ((isNumeric(left) || readsAsNumber(left)) && (isNumeric(right) || readsAsNumber(right)))
        return left.toNumber().compare(right.toNumber());
    if ((a == Type::DateTime || a == Type::Null) && (b == Type::DateTime || b == Type::Null)) {
        // A missing date-time sorts before every date.
        if (a == Type::Null || b == Type::Null)
            return a == Type::Null ? -1 : 1;
        return order(left.toDateTime(), right.toDateTime());
    }
    // Reached for two booleans, or null against a boolean, both read through toBoolean.
    if ((a == Type::Boolean || a == Type::Null) && (b == Type::Boolean || b == Type::Null))
        return order(left.toBoolean(), right.toBoolean());
    throw ExpressionError(QStringLiteral("Cannot compare %1 with %2").arg(left.describe(), right.describe()));
}

ReportValue arithmetic(Operator op, const ReportValue& left, const ReportValue& right, ExpressionContext& context) {
    const Type a = left.type();
    const Type b = right.type();
    // A text on either side makes + join the two values as the formatting writes them, so a number
    // plus a text is text.
    if (op == Operator::Add) {
        if (a == Type::Text || b == Type::Text)
            return ReportValue::fromText(left.toText(context.formatting()) + right.toText(context.formatting()));
        if (a == Type::DateTime && b != Type::DateTime)
            return ReportValue::fromDateTime(addDays(left.toDateTime(), right.toNumber()));
        if (b == Type::DateTime && a != Type::DateTime)
            return ReportValue::fromDateTime(addDays(right.toDateTime(), left.toNumber()));
    }
    if (op == Operator::Subtract && a == Type::DateTime) {
        if (b == Type::DateTime) {
            // Example: when the right date-time is 36 hours earlier, msecsTo gives -129600000.
            // Negated and divided by a day, that is 1.5 days.
            const qint64 milliseconds = left.toDateTime().msecsTo(right.toDateTime());
            return ReportValue::fromNumber(-ExactDecimal::fromInteger(milliseconds) /
                                           ExactDecimal::fromInteger(MillisecondsPerDay));
        }
        // Any other right side moves the date back by that number of days, through addDays with
        // the negated number.
        return ReportValue::fromDateTime(addDays(left.toDateTime(), -right.toNumber()));
    }
    // Refuses texts that do not read as numbers, and date-times; every other type goes through
    // toNumber.
    const auto number = [](const ReportValue& value, const char* side) {
        if (value.type() == Type::Text && !ExactDecimal::fromText(value.toText(ValueFormatting())))
            throw ExpressionError(
                QStringLiteral("Expected a number %1, found %2").arg(QLatin1String(side), value.describe()));
        if (value.type() == Type::DateTime)
            throw ExpressionError(
                QStringLiteral("Expected a number %1, found %2").arg(QLatin1String(side), value.describe()));
        return value.toNumber();
    };
    const ExactDecimal x = number(left, "on the left");
    const ExactDecimal y = number(right, "on the right");
    switch (op) {
    case Operator::Add:
        return ReportValue::fromNumber(x + y);
    case Operator::Subtract:
        return ReportValue::fromNumber(x - y);
    case Operator::Multiply:
        return ReportValue::fromNumber(x * y);
    case Operator::Divide:
        return ReportValue::fromNumber(x / y);
    case Operator::IntegerDivide:
        return ReportValue::fromNumber(x.integerDivide(y));
    case Operator::Modulo:
        return ReportValue::fromNumber(x.remainder(y));
    default:
        return ReportValue();
    }
}

// And and Or evaluate the right child only when the left does not decide. A guard such as "<x> <>
// 0 and 10 / <x> > 1" therefore never divides by zero. Xor and all other operators evaluate both
// sides, left first.
ReportValue binary(const ExpressionNode& node, ExpressionContext& context) {
    const ReportValue left = ExpressionEvaluator::evaluate(*node.children[0], context);
    switch (node.op) {
    case Operator::And:
        if (!left.toBoolean())
            return ReportValue::fromBoolean(false);
        return ReportValue::fromBoolean(ExpressionEvaluator::evaluate(*node.children[1], context).toBoolean());
    case Operator::Or:
        if (left.toBoolean())
            return ReportValue::fromBoolean(true);
        return ReportValue::fromBoolean(ExpressionEvaluator::evaluate(*node.children[1], context).toBoolean());
    default:
        break;
    }
    const ReportValue right = ExpressionEvaluator::evaluate(*node.children[1], context);
    switch (node.op) {
    case Operator::Xor:
        return ReportValue::fromBoolean(left.toBoolean() != right.toBoolean());
    case Operator::Equal:
        return ReportValue::fromBoolean(compareValues(left, right, context) == 0);
    case Operator::NotEqual:
        return ReportValue::fromBoolean(compareValues(left, right, context) != 0);
    case Operator::Less:
        return ReportValue::fromBoolean(compareValues(left, right, context) < 0);
    case Operator::LessOrEqual:
        return ReportValue::fromBoolean(compareValues(left, right, context) <= 0);
    case Operator::Greater:
        return ReportValue::fromBoolean(compareValues(left, right, context) > 0);
    case Operator::GreaterOrEqual:
        return ReportValue::fromBoolean(compareValues(left, right, context) >= 0);
    default:
        return arithmetic(node.op, left, right, context);
    }
}

// Arguments are evaluated in order, left to right, before the function sees any of them.
QList<ReportValue> evaluateArguments(const ExpressionNode& node, ExpressionContext& context) {
    QList<ReportValue> arguments;
    for (const auto& child : node.children)
        arguments.append(ExpressionEvaluator::evaluate(*child, context));
    return arguments;
}

} // namespace

// Dispatches on the node kind. Children are evaluated before the operator that combines them,
// except where binary short-circuits and in Condition.
ReportValue ExpressionEvaluator::evaluate(const ExpressionNode& node, ExpressionContext& context) {
    switch (node.kind) {
    case ExpressionNode::Kind::Constant:
        return node.constant;
    case ExpressionNode::Kind::Field:
        return context.fieldValue(node.dataSource, node.name);
    case ExpressionNode::Kind::Variable:
        return context.variableValue(node.name);
    case ExpressionNode::Kind::PageNumber:
        return ReportValue::fromInteger(context.pageNumber());
    case ExpressionNode::Kind::TotalPages:
        return ReportValue::fromInteger(context.totalPages());
    case ExpressionNode::Kind::LineNumber:
        return ReportValue::fromInteger(context.lineNumber());
    case ExpressionNode::Kind::Unary: {
        const ReportValue operand = evaluate(*node.children[0], context);
        if (node.op == Operator::Not)
            return ReportValue::fromBoolean(!operand.toBoolean());
        // Texts that do not read as numbers are refused; other types are negated through toNumber.
        if (operand.type() == Type::Text && !ExactDecimal::fromText(operand.toText(ValueFormatting())))
            throw ExpressionError(QStringLiteral("Cannot negate %1").arg(operand.describe()));
        return ReportValue::fromNumber(-operand.toNumber());
    }
    case ExpressionNode::Kind::Binary:
        return binary(node, context);
    case ExpressionNode::Kind::Condition:
        // Only the chosen branch is evaluated, so the other may hold an expression that would
        // throw.
        return evaluate(*node.children[evaluate(*node.children[0], context).toBoolean() ? 1 : 2], context);
    case ExpressionNode::Kind::Builtin:
        // The int stored by the parser is cast back to the built-in id.
        return BuiltinFunctions::call(static_cast<BuiltinFunctions::Id>(node.builtin), evaluateArguments(node, context),
                                      context.formatting());
    case ExpressionNode::Kind::UserFunction: {
        const auto result = context.callUserFunction(node.name, evaluateArguments(node, context));
        // The context answers nothing for an unknown name. This is where calls that the parser
        // could not check against a registry fail.
        if (!result)
            throw ExpressionError(QStringLiteral("Unknown function \"%1\"").arg(node.name));
        return *result;
    }
    case ExpressionNode::Kind::Aggregate:
        return context.aggregateValue(node);
    }
    // Reached only for a kind value outside the enumerators, each of which returns above; the
    // result is null.
    return ReportValue();
}
