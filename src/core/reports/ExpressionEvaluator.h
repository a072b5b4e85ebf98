#pragma once

#include "reports/ReportValue.h"

class ExpressionContext;
struct ExpressionNode;

// Works out the value of a compiled expression tree against a context.
//  - Null counts as 0 in arithmetic and as empty text where text is needed; it equals null and the empty text.
//  - "+" joins texts when either side is a text; a date-time plus or minus a number moves it by that many days;
//    the difference of two date-times is the days between them.
//  - "/" divides exactly (to 16 decimals), "div" cuts the quotient to a whole number, "mod" is its remainder.
//  - Comparisons take numbers with numbers (a text that reads as a number counts as one), texts with texts (case
//    matters), date-times with date-times and true/false with true/false.
//  - "and" and "or" look at their right side only when the left does not decide; IIF evaluates only the chosen
//    branch.
// Errors throw ChvError (ExpressionError for the evaluator's own) with the message for the report author.
class ExpressionEvaluator {
public:
    static ReportValue evaluate(const ExpressionNode& node, ExpressionContext& context);
};
