/*
 * Tests the report expression language from text to value. A fixture fills a MapExpressionContext
 * with one data row, variables, page numbers, aggregate results and a user function. Each test
 * compiles expressions with CompiledExpression, or text objects with TextWithExpressions, and
 * evaluates them against that context. Errors from compiling carry a 1-based position; both they
 * and errors from evaluating arrive as ChvError and are compared as text. Later tests cover what a
 * compiled expression exposes to the layout engine, how text objects apply a DisplayFormat and the
 * context's separators, and when a printed text hands on a PrintedNumber.
 */
#include "MapExpressionContext.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "reports/CompiledExpression.h"
#include "reports/ExpressionError.h"
#include "reports/TextWithExpressions.h"

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString; every expression and expected result in the tables goes
// through it.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Parses the text as an ExactDecimal and dereferences the result without a check, so only
// well-formed literals such as "8.25" may be passed.
ReportValue number(const char* text) {
    return ReportValue::fromNumber(*ExactDecimal::fromText(S(text)));
}

// A report row of the main data source and the variables the program sets before a report.
class ExpressionTest : public ::testing::Test {
protected:
    // Field keys are "frxDBDataset1." and the field name, the same form fieldValue builds from a
    // data source and a field, including names with a blank such as "Client Name".
    void SetUp() override {
        const QString main = QStringLiteral("frxDBDataset1.");
        context.fields[main + S("ClientID")] = ReportValue::fromText(S("ACME"));
        context.fields[main + S("Client Name")] = ReportValue::fromText(S("Acme & Co"));
        // Hours is a binary double, yet the cases expect Hours * Rate to be exactly 82.5 and
        // FormatDec(Hours) to show 1.10, so the value must be taken as the decimal 1.1.
        context.fields[main + S("Hours")] = ReportValue::fromVariant(1.1);
        context.fields[main + S("Rate")] = ReportValue::fromVariant(QVariant(75));
        context.fields[main + S("Billable")] = ReportValue::fromVariant(QVariant(1));
        // A QVariant of type QString with no value: describe() calls it "null", and the cases
        // expect it to act as 0 in arithmetic and as empty text in concatenation and comparison.
        context.fields[main + S("Comments")] = ReportValue::fromVariant(QVariant(QMetaType(QMetaType::QString)));
        // StartTime and EndTime are 12 hours apart on the same day, so EndTime - StartTime is 0.5
        // days and times 24 gives 12.
        context.fields[main + S("StartTime")] = ReportValue::fromDateTime(WallDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        context.fields[main + S("EndTime")] = ReportValue::fromDateTime(WallDateTime(QDate(2024, 3, 1), QTime(20, 0)));
        // SQLite hands date-times and dates back as text.
        context.fields[main + S("StoredStart")] = ReportValue::fromVariant(S("2024-03-01 08:00:00.000"));
        // StoredEnd has no seconds while StoredStart has milliseconds; both must parse, because
        // 09:30 minus 08:00, times 24, is expected to give 1.5.
        context.fields[main + S("StoredEnd")] = ReportValue::fromVariant(S("2024-03-01 09:30"));
        // Printed bare, a date alone stays text; a Date display format later prints it as a date.
        context.fields[main + S("StoredDate")] = ReportValue::fromVariant(S("2024-03-01"));
        // varSalesTax / 100 gives exactly 0.0825 because the value is an exact decimal.
        context.variables[S("varSalesTax")] = number("8.25");
        // varDateFrom holds text, so "<varDateFrom>" yields text, not a date.
        context.variables[S("varDateFrom")] = ReportValue::fromText(S("3/1/2024"));
        // With page 2, a total of 5 and the context's default line of 1, "<Page#> * 10 + Line#"
        // gives 21.
        context.page = 2;
        context.pages = 5;
        // Aggregate results are keyed by the function name, a blank and the band name, the key
        // aggregateValue builds; SUM(..., MasterData1) * 2 therefore gives 25 without summing any
        // rows.
        context.aggregates[S("SUM MasterData1")] = number("12.5");
        context.aggregates[S("COUNT MasterData1")] = ReportValue::fromInteger(4);
        // Registering FormatDec lets the compiler check its argument count, so "FormatDec(1, 2)"
        // fails with a position while compiling and not during evaluation.
        functions.add(S("function FormatDec(dbl: double): string"), S("Userfunctions"), S("decimal"));
        // The callback answers FORMATDEC in any letter case with its first argument to two
        // decimals inside angle brackets, so 1.1 gives "<1.10>". Any other name gets std::nullopt,
        // which ends in an "Unknown function" error.
        functions.setCallback(
            [](const QString& name, const QList<ReportValue>& arguments) -> std::optional<ReportValue> {
                if (name.compare(S("FORMATDEC"), Qt::CaseInsensitive) == 0)
                    return ReportValue::fromText(S("<") + arguments[0].toNumber().toFixedText(2) + S(">"));
                return std::nullopt;
            });
        // When evaluation calls a user function, the context reaches the callback through this
        // registry.
        context.userFunctions = &functions;
    }

    // The value as describe() names it, or "error: " and the message.
    QString outcome(const QString& expression, bool withRegistry = true) {
        try {
            // With a null registry, calls to names the compiler does not know are not checked;
            // they are left to the context when the expression is evaluated.
            return CompiledExpression::compile(expression, withRegistry ? &functions : nullptr)
                .evaluate(context)
                .describe();
        } catch (const ChvError& error) {
            // Parse errors, run-time errors and the MissingVariableError for an unknown variable
            // all land here, because the table expects each of them as text.
            return S("error: ") + error.message();
        }
    }

    // gtest builds a new fixture for each test, so a test that changes format or fields leaves the
    // other tests untouched.
    MapExpressionContext context;
    UserFunctionRegistry functions;
};

TEST_F(ExpressionTest, ValuesOfExpressions) {
    // Each case is compiled with the registry and evaluated once. The result is compared as
    // describe() text: a kind and a value such as "number 7" or "text 'x'", or "true", "false",
    // "null", or "error: " and the message. Positions count characters from 1, so "1 +" fails at
    // position 4, just past its end.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        // arithmetic, exact decimals and precedence
        {"1 + 2 * 3", "number 7"},
        {"(1 + 2) * 3", "number 9"},
        {"2 - -3", "number 5"},
        {"10 / 4", "number 2.5"},
        {"1 / 3", "number 0.3333333333333333"},
        {"2 / 3", "number 0.6666666666666667"},
        {"7 div 2", "number 3"},
        {"-7 mod 2", "number -1"},
        {"0.1 + 0.2 = 0.3", "true"},
        {"19.99 * 3", "number 59.97"},
        {"frxDBDataset1.Hours * frxDBDataset1.Rate", "number 82.5"},
        // data fields, variables, page numbers
        {"frxDBDataset1.\"ClientID\"", "text 'ACME'"},
        {"<frxDBDataset1.\"Client Name\">", "text 'Acme & Co'"},
        {"<frxDBDataset1.ClientID> + '-' + frxDBDataset1 . \"ClientID\"", "text 'ACME-ACME'"},
        {"varSalesTax / 100", "number 0.0825"},
        {"<varDateFrom>", "text '3/1/2024'"},
        {"'Page ' + Page# + ' of ' + TotalPages#", "text 'Page 2 of 5'"},
        {"<Page#> * 10 + Line#", "number 21"},
        // comparisons and logic
        {"'abc' < 'abd'", "true"},
        {"'2' > '10'", "true"},
        {"'10' = 10", "true"},
        {"1 = 1.000", "true"},
        {"1 <> 1", "false"},
        {"2 >= 2 and 1 <= 0", "false"},
        {"1 < 2 and 2 < 3 or false", "true"},
        {"not (1 = 1) or false", "false"},
        {"true xor true", "false"},
        {"1 = 1 or 1 / 0 = 1", "true"},
        {"frxDBDataset1.Billable and not false", "true"},
        // IIF evaluates only the branch it takes
        {"IIF(<frxDBDataset1.\"Billable\"> = 1, 'Yes', 'No')", "text 'Yes'"},
        {"iif(false, 1 / 0, 2)", "number 2"},
        // empty database values count as 0 and empty text
        {"frxDBDataset1.Comments", "null"},
        {"frxDBDataset1.Comments + 'x'", "text 'x'"},
        {"frxDBDataset1.Comments * 2 + 1", "number 1"},
        {"frxDBDataset1.Comments = ''", "true"},
        // dates: differences in days, days added
        {"frxDBDataset1.EndTime - frxDBDataset1.StartTime", "number 0.5"},
        {"(frxDBDataset1.EndTime - frxDBDataset1.StartTime) * 24", "number 12"},
        {"frxDBDataset1.StartTime + 1.5", "date-time 2024-03-02 20:00:00"},
        {"frxDBDataset1.StartTime < frxDBDataset1.EndTime", "true"},
        {"FormatDateTime('yyyy-MM-dd hh:mm', frxDBDataset1.EndTime)", "text '2024-03-01 20:00'"},
        {"(frxDBDataset1.StoredEnd - frxDBDataset1.StoredStart) * 24", "number 1.5"},
        {"frxDBDataset1.StoredDate", "text '2024-03-01'"},
        {"DayOfWeek(frxDBDataset1.StartTime)", "number 6"},
        {"YearOf(frxDBDataset1.StartTime) * 100 + MonthOf(frxDBDataset1.StartTime)", "number 202403"},
        {"DateToStr(frxDBDataset1.StartTime)", "text '3/1/2024'"},
        // text and number functions
        {"Copy('Chronvale', 2, 3)", "text 'hro'"},
        {"copy('abc', 0, 2)", "text 'a'"},
        {"Pos('v', 'Chronvale')", "number 6"},
        {"UpperCase('a') + LowerCase('B') + Trim('  c ')", "text 'Abc'"},
        {"Length('it''s')", "number 4"},
        {"Str(2.50) + 'h'", "text '2.5h'"},
        {"Round(2.345, 2)", "number 2.35"},
        {"Round(-2.5)", "number -3"},
        {"Trunc(-2.7) + Abs(-1)", "number -1"},
        {"FormatFloat('#,##0.00', 1234567.891)", "text '1,234,567.89'"},
        {"FormatFloat('0.0;(0.0);-', -2.25)", "text '(2.3)'"},
        {"FormatFloat('0.0;(0.0);-', 0.01)", "text '-'"},
        // aggregates are answered by the context, user functions by the callback
        {"SUM(<frxDBDataset1.\"Hours\">, MasterData1) * 2", "number 25"},
        {"COUNT(MasterData1)", "number 4"},
        {"FormatDec(frxDBDataset1.Hours)", "text '<1.10>'"},
        // what does not read
        {"", "error: Empty expression"},
        {"1 +", "error: Expected a value at position 4"},
        {"(1 + 2", "error: Expected \")\" at position 7"},
        {"1 2", "error: Unexpected \"2\" at position 3"},
        {"varA varB", "error: Unexpected \"varB\" at position 6"},
        {"'abc", "error: Text without its closing quote at position 1"},
        {"12abc", "error: Invalid number at position 1"},
        {"1 + and", "error: Expected a value before \"and\" at position 5"},
        {"IIF(1, 2)", "error: IIF takes 3 arguments, not 2 at position 1"},
        {"Round(1, 2, 3)", "error: Round takes 1 to 2 arguments, not 3 at position 1"},
        {"SUM()", "error: SUM needs a value to aggregate at position 1"},
        {"SUM(1, )", "error: Expected a band name in SUM at position 8"},
        {"MAX(SUM(1))", "error: SUM inside another aggregate at position 5"},
        {"Nope(1)", "error: Unknown function \"Nope\" at position 1"},
        {"FormatDec(1, 2)", "error: FormatDec takes 1 argument, not 2 at position 1"},
        {"Foo#", "error: Unknown system value \"Foo#\" at position 1"},
        {"<frxDBDataset1.\"Hours\"", "error: Expected \">\" to close \"<\" at position 1"},
        {"frxDBDataset1.", "error: Expected a field name after \"frxDBDataset1.\" at position 15"},
        // what fails while it runs
        {"1 / 0", "error: Division by zero"},
        {"5 mod 0", "error: Division by zero"},
        {"'a' * 2", "error: Expected a number on the left, found text 'a'"},
        {"-'a'", "error: Cannot negate text 'a'"},
        {"1 < 'a'", "error: Cannot compare number 1 with text 'a'"},
        {"IIF(frxDBDataset1.StartTime, 1, 2)",
         "error: Expected a true/false value, found date-time 2024-03-01 08:00:00"},
        {"varMissing + 1", "error: Unknown variable \"varMissing\""},
        {"frxDBDataset1.\"Nope\"", "error: Unknown field \"Nope\" in \"frxDBDataset1\""},
        {"Copy('abc', 1.5, 1)", "error: Expected a whole number, found number 1.5"},
        {"100000000000000000000 * 1", "error: Number out of range at position 1"},
        {"99999999999999999999 * 10", "error: Numeric overflow"},
    };
    // SCOPED_TRACE adds the expression to any failure, and EXPECT_EQ lets the loop go on, so one
    // run reports every failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(outcome(S(c.expression)), S(c.result));
    }
}

// Without a registry, formatdec is not checked while compiling and still reaches the callback
// through the context. An unknown name then fails only during evaluation, so its message has no
// position.
TEST_F(ExpressionTest, UserFunctionsWithoutARegistryAreLeftToTheCallback) {
    EXPECT_EQ(outcome(S("formatdec(2)"), false), S("text '<2.00>'"));
    EXPECT_EQ(outcome(S("Nope(1)"), false), S("error: Unknown function \"Nope\""));
}

// The 101st opening parenthesis is the first one refused, so nesting is capped and gives an error
// instead of crashing. A chain of 5000 unary minus signs must fail the same way; only the start of
// that message is checked.
TEST_F(ExpressionTest, PathologicalNestingIsRefusedNotCrashed) {
    const QString deep = QString(5000, QLatin1Char('(')) + S("1") + QString(5000, QLatin1Char(')'));
    EXPECT_EQ(outcome(deep), S("error: Expression nested too deeply at position 101"));
    EXPECT_TRUE(outcome(QString(5000, QLatin1Char('-')) + S("1")).startsWith(S("error: Expression nested too deeply")));
}

TEST_F(ExpressionTest, CompiledOnceEvaluatedPerRow) {
    // Compiled once outside the loop; each evaluate reads the field the loop has just replaced, so
    // one compiled tree serves every row.
    const CompiledExpression amount = CompiledExpression::compile(S("<frxDBDataset1.\"Hours\"> * 0.1"));
    // Starts at zero, as the expected total shows.
    ExactDecimal total;
    for (int row = 0; row < 1000; ++row) {
        context.fields[S("frxDBDataset1.Hours")] = ReportValue::fromVariant(0.1);
        total = total + amount.evaluate(context).toNumber();
    }
    // Each row adds 0.1 * 0.1. The total comes to exactly "10" after 1000 rows only if every
    // product is the exact decimal 0.01.
    EXPECT_EQ(total.toText(), S("10"));
}

TEST_F(ExpressionTest, LayoutEngineFindsAggregatesAndPageTotals) {
    const CompiledExpression expression = CompiledExpression::compile(
        S("IIF(TotalPages# > 1, SUM(<frxDBDataset1.\"Hours\">, MasterData1), AVG(frxDBDataset1.Rate)) + COUNT()"));
    // Aggregates are listed in the order they appear, from both IIF branches even though only one
    // branch runs. The band name is empty when none is given, and COUNT() has no children.
    const QList<const ExpressionNode*> aggregates = expression.aggregates();
    ASSERT_EQ(aggregates.size(), 3);
    EXPECT_EQ(aggregates[0]->aggregate, ExpressionNode::AggregateKind::Sum);
    EXPECT_EQ(aggregates[0]->bandName, S("MasterData1"));
    EXPECT_EQ(aggregates[1]->aggregate, ExpressionNode::AggregateKind::Avg);
    EXPECT_TRUE(aggregates[1]->bandName.isEmpty());
    EXPECT_EQ(aggregates[2]->aggregate, ExpressionNode::AggregateKind::Count);
    EXPECT_TRUE(aggregates[2]->children.empty());
    // TotalPages# anywhere in the expression sets usesTotalPages; Page# alone does not.
    EXPECT_TRUE(expression.usesTotalPages());
    EXPECT_FALSE(CompiledExpression::compile(S("Page#")).usesTotalPages());
}

TEST_F(ExpressionTest, TextObjectsPrintTheirExpressionsThroughTheDisplayFormat) {
    // Compiles the text as object "Memo1", whose bracketed parts are expressions, and prints it
    // with the given DisplayFormat, which is empty by default.
    const auto print = [&](const char* text, const DisplayFormat& format = {}) {
        return TextWithExpressions::compile(S("Memo1"), S(text), &functions).evaluate(context, format);
    };
    EXPECT_EQ(print("Client: [frxDBDataset1.\"ClientID\"], [Page#] of [TotalPages#]"), S("Client: ACME, 2 of 5"));
    // A "]" inside quoted text does not end the expression, so '[ok]' prints whole; 1.50 with no
    // format prints as 1.5.
    EXPECT_EQ(print("[IIF(1 < 2, '[ok]', 'no')] [1.50]"), S("[ok] 1.5"));
    EXPECT_EQ(print("no expression"), S("no expression"));
    // A null value prints as nothing.
    EXPECT_EQ(print("[frxDBDataset1.\"Comments\"]"), S(""));
    // The number format shapes only number results; the text field beside it prints unchanged.
    EXPECT_EQ(print("[1234.5]/[frxDBDataset1.ClientID]", {DisplayFormat::Kind::Number, S("#,##0.00")}),
              S("1,234.50/ACME"));
    EXPECT_EQ(print("[-1234.5]", {DisplayFormat::Kind::Currency, {}}), S("-$1,234.50"));
    // -0.001 rounds to zero at two decimals and prints with no minus sign.
    EXPECT_EQ(print("[-0.001]", {DisplayFormat::Kind::Currency, {}}), S("$0.00"));
    EXPECT_EQ(print("[frxDBDataset1.StartTime]", {DisplayFormat::Kind::Date, S("dd.MM.yy")}), S("01.03.24"));
    // Under a Date format the stored date text prints as a date, while the ClientID text is left
    // as it is.
    EXPECT_EQ(print("[frxDBDataset1.StoredDate] [frxDBDataset1.ClientID]", {DisplayFormat::Kind::Date, {}}),
              S("3/1/2024 ACME"));
    // With no format, a date-time prints as month/day/year and then a 12-hour time.
    EXPECT_EQ(print("[frxDBDataset1.EndTime]"), S("3/1/2024 8:00:00 PM"));
    // The Boolean format gives the false text first and the true text second.
    EXPECT_EQ(print("[1 = 1]/[1 = 2]", {DisplayFormat::Kind::Boolean, S("No,Yes")}), S("Yes/No"));
    // The context's separators apply both to a Number format without a pattern and to numbers
    // printed with no format, so 2.25 becomes "2,25".
    context.format.decimalSeparator = QLatin1Char(',');
    context.format.thousandSeparator = QLatin1Char('.');
    EXPECT_EQ(print("[1234.5] [2.25]", {DisplayFormat::Kind::Number, {}}), S("1.234,50 2,25"));
    EXPECT_EQ(print("[2.25]"), S("2,25"));
}

// A text that prints one number alone hands that number on as printed, for spreadsheets; any other text none.
TEST_F(ExpressionTest, ATextThatPrintsOneNumberAloneCarriesItAsPrinted) {
    using Kind = DisplayFormat::Kind;
    // One case: a text, its display format, whether the context uses ',' as the decimal separator
    // and '.' for thousands, and the expected PrintedNumber, given by its plain text, whether the
    // printed form groups thousands, and its currency symbol.
    const struct {
        const char* text;
        DisplayFormat format;
        bool germanSeparators;
        const char* number; // plain, with the printed decimals; empty: none
        bool grouped;
        const char* currency;
    } cases[] = {
        {"[1234.5]", {Kind::Number, S("#,##0.00")}, false, "1234.50", true, ""},
        {" [8.456] ", {Kind::Number, S("0.00")}, false, "8.46", false, ""},
        {"[-1234.5]", {Kind::Currency, {}}, false, "-1234.50", true, "$"},
        {"[1234567.891]", {Kind::Number, {}}, true, "1234567.89", true, ""},
        {"[0.1 + 0.2]", {}, false, "0.3", false, ""},
        {"[COUNT(MasterData1)]", {}, false, "4", false, ""},
        {"[frxDBDataset1.Rate]", {}, false, "75", false, ""},
        {"[-1234.5]", {Kind::Number, S("#,##0.00;(#,##0.00)")}, false, "", false, ""},
        {"[1.5]", {Kind::Number, S("0.0 h")}, false, "", false, ""},
        {"[0]", {Kind::Number, S("0.00;-0.00;-")}, false, "", false, ""},
        {"[2.5] h", {}, false, "", false, ""},
        {"[1] [2]", {}, false, "", false, ""},
        {"['1234']", {}, false, "", false, ""}, // a text, as an ID, stays text
        {"[frxDBDataset1.ClientID]", {}, false, "", false, ""},
    };
    // A number is handed on when the text is one number expression with at most blanks around it,
    // printed with no format, a plain pattern or as currency. Its plain text uses '.' and the
    // printed decimals, so 1234567.891 with German separators gives 1234567.89. A negative in
    // brackets, a unit in the pattern, a zero shown as '-', extra text, two expressions or a text
    // result give none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for every case; otherwise a case with German separators would leave them in place
        // for the cases after it.
        context.format = ValueFormatting();
        if (c.germanSeparators) {
            context.format.decimalSeparator = QLatin1Char(',');
            context.format.thousandSeparator = QLatin1Char('.');
        }
        // Declared afresh for each case, so it is empty unless evaluate fills it.
        std::optional<PrintedNumber> number;
        TextWithExpressions::compile(S("Memo1"), S(c.text), &functions).evaluate(context, c.format, &number);
        // A missing number compares as an empty string, the same as an empty expected number.
        EXPECT_EQ(number ? number->plainText() : QString(), S(c.number));
        if (number) {
            // grouped and currencySymbol are checked only when a number was handed on.
            EXPECT_EQ(number->grouped, c.grouped);
            EXPECT_EQ(number->currencySymbol, S(c.currency));
        }
    }
}

TEST_F(ExpressionTest, ErrorsInTextObjectsNameTheObjectAndTheExpression) {
    // Returns the message of the ChvError thrown while compiling or printing the text as "Memo7",
    // or "no error" when nothing is thrown.
    const auto error = [&](const char* text) -> QString {
        try {
            TextWithExpressions::compile(S("Memo7"), S(text), &functions).evaluate(context, {});
        } catch (const ChvError& e) {
            return e.message();
        }
        return S("no error");
    };
    // The message names the object and the bracketed expression. The position counts from the
    // start of the expression, not of the whole text: the blank before ")" is character 30 of
    // "SUM(...".
    EXPECT_EQ(error("Total: [SUM(<frxDBDataset1.\"Hours\">, )]"),
              S("Object \"Memo7\", expression \"[SUM(<frxDBDataset1.\"Hours\">, )]\": Expected a band name in SUM at "
                "position 30"));
    EXPECT_EQ(error("Rate: [frxDBDataset1.Rate / 0] per hour"),
              S("Object \"Memo7\", expression \"[frxDBDataset1.Rate / 0]\": Division by zero"));
    EXPECT_EQ(error("[varNope]"), S("Object \"Memo7\", expression \"[varNope]\": Unknown variable \"varNope\""));
    // An unclosed "[" takes the rest of the text as the expression named in the message.
    EXPECT_EQ(error("Open [1 + 1"), S("Object \"Memo7\", expression \"[1 + 1\": \"[\" without its \"]\""));
}

} // namespace
