/*
 * Tests how a report evaluates its bracketed expressions, without laying out a page. A fixture
 * registers the seven user functions with fixed formatting and quarter-hour rounding, and answers
 * fields from a map. Each expression in a table is compiled against the registry, evaluated, and
 * compared as one described string. Further tests check how the registry reads Pascal-style
 * declarations and refuses clashing names, how template variables are evaluated as expressions,
 * and that TemplateExpressions::compile reports a faulty text or group condition before any
 * layout.
 */
#include "MapExpressionContext.h"

#include "ScopedWorkstationLocale.h"
#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "reports/CompiledExpression.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTextObject.h"
#include "reports/ReportUserFunctions.h"
#include "reports/TemplateExpressions.h"
#include "reports/TemplateVariableEvaluator.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// The user functions as a report sees them: registered, called through one callback.
class UserFunctionsTest : public ::testing::Test {
protected:
    // Pins the short date, time and currency formats so results do not follow the machine's
    // settings. HoursRounding Up with step 0.25 is what FracRound applies. StartTime, 3 March 2024
    // at 14:05, feeds the date and time functions.
    void SetUp() override {
        formatting.shortDateFormat = S("dd.MM.yyyy");
        formatting.shortTimeFormat = S("HH:mm");
        formatting.currencySymbol = S("kr.");
        ReportUserFunctions(HoursRounding(HoursRounding::Mode::Up, 0.25), formatting).registerWith(registry);
        context.userFunctions = &registry;
        context.fields[S("frxDBDataset1.StartTime")] =
            ReportValue::fromDateTime(WallDateTime(QDate(2024, 3, 3), QTime(14, 5)));
    }
    // Compiles against the registry so user function names resolve, then folds either the
    // described result or a ChvError message into one string, so the table lists successes and
    // failures alike.
    QString outcome(const char* expression) {
        try {
            return CompiledExpression::compile(S(expression), &registry).evaluate(context).describe();
        } catch (const ChvError& error) {
            return S("error: ") + error.message();
        }
    }

    // Declared first, so the English locale is in place before the other members are built and
    // lasts until after they are destroyed; the expected texts below are written for it.
    ScopedWorkstationLocale locale{ScopedWorkstationLocale::english()};
    ValueFormatting formatting;
    UserFunctionRegistry registry;
    MapExpressionContext context;
};

// The seventh declaration is FracRound's. In the table, StartTime + 3 moves the Sunday three days
// on, to Wednesday. Text that reads as a number ('1.25') is converted, while '12.5 h' or the comma
// in '1,5' give zero. FracRound rounds 1.01 up to the next quarter, 1.25, and leaves 1.5, already
// a multiple of 0.25.
TEST_F(UserFunctionsTest, TheSevenFunctionsAnswerThroughOneCallback) {
    ASSERT_EQ(registry.declarations().size(), 7);
    EXPECT_EQ(registry.declarations()[6].declaration, S("function FracRound(dbl: double): double"));
    EXPECT_EQ(registry.declarations()[6].category, S("Userfunctions"));
    EXPECT_EQ(registry.declarations()[6].description, S("returns decimal number fractionally rounded"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"WeekDayName(frxDBDataset1.StartTime)", "text 'Sunday'"},
        {"weekdayname(frxDBDataset1.StartTime + 3)", "text 'Wednesday'"},
        {"HoursToTime(7.5)", "text '7:30'"},
        {"HoursToTime('1.25')", "text '1:15'"},
        {"FormatTime(frxDBDataset1.StartTime)", "text '14:05'"},
        {"FormatDate(frxDBDataset1.StartTime)", "text '03.03.2024'"},
        {"FormatDate(frxDBDataset1.Missing)", "text ''"},
        {"FormatCurr(1234.565)", "text 'kr.1,234.57'"},
        {"FormatCurr(-0.5)", "text '-kr.0.50'"},
        {"FormatCurr('12.5 h')", "text 'kr.0.00'"},
        {"FormatDec(2.675)", "text '2.68'"},
        {"FormatDec('1,5')", "text '0.00'"},
        {"FracRound(1.01)", "number 1.25"},
        {"FracRound(1.5)", "number 1.5"},
        {"FormatDec()", "error: FormatDec takes 1 argument, not 0 at position 1"},
        {"FormatDate('tomorrow')", "error: Expected a date, found text 'tomorrow'"},
    };
    // A null field prints as empty text through FormatDate, whereas a text value such as
    // 'tomorrow' is an error.
    context.fields[S("frxDBDataset1.Missing")] = ReportValue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(outcome(c.expression), S(c.result));
    }
    // Other names leave the result unset.
    EXPECT_FALSE(registry.call(S("Nope"), {ReportValue::fromInteger(1)}));
}

// With rounding off, FracRound returns its argument unchanged; the lookup ignores case, and the
// text '1.01' is read as the number 1.01.
TEST_F(UserFunctionsTest, RoundingOffLeavesFracRoundAlone) {
    UserFunctionRegistry plain;
    ReportUserFunctions(HoursRounding(HoursRounding::Mode::None, 0.25), formatting).registerWith(plain);
    EXPECT_EQ(plain.call(S("FRACROUND"), {ReportValue::fromText(S("1.01"))})->describe(), S("number 1.01"));
}

// Names sharing one type, as in 'a, b: double', count separately, so Split has three parameters
// and a declaration without parentheses has none; lookups ignore case. add throws for split in
// another case, for Round and for a procedure. Split has no callback, so calling it leaves the
// result unset.
TEST(UserFunctionRegistry, DeclarationsAreReadAndNamesKeptApart) {
    UserFunctionRegistry registry;
    registry.add(S("function Split(a, b: double; c: string): string"), S("Mine"), S("three parameters"));
    registry.add(S("function Today: TDateTime"), S("Mine"), S("no parameters"));
    EXPECT_EQ(registry.find(S("SPLIT"))->parameterCount, 3);
    EXPECT_EQ(registry.find(S("today"))->parameterCount, 0);
    EXPECT_EQ(registry.find(S("Other")), nullptr);
    EXPECT_THROW(registry.add(S("function split(x: double): double"), S(""), S("")), ChvError);
    EXPECT_THROW(registry.add(S("function Round(x: double): double"), S(""), S("")), ChvError);
    EXPECT_THROW(registry.add(S("procedure Run(x: string)"), S(""), S("")), ChvError);
    EXPECT_FALSE(registry.call(S("Split"), {}));
}

// A context whose variables are those of a template, as the layout engine answers them.
class TemplateContext : public MapExpressionContext {
public:
    // Holds the evaluator by reference, so the evaluator must outlive this context.
    explicit TemplateContext(TemplateVariableEvaluator& evaluator)
        : m_variables(evaluator) {}
    // Passing itself as the context lets a variable's expression read other variables through the
    // same evaluator, as varNet reads varSalesTax.
    ReportValue variableValue(const QString& name) override { return m_variables.value(name, *this); }

private:
    TemplateVariableEvaluator& m_variables;
};

// Each variable holds expression text. The doubled quote in 'O''Brien' reads as one quote, lookups
// ignore case (VARNET), an empty value is null, and varNet gives 100 * (1 + 8.25 / 100) = 108.25.
// A self-referring variable throws ChvError; an undefined name throws MissingVariableError.
TEST(TemplateVariableEvaluator, VariablesPrintAsTheExpressionsTheyHold) {
    ReportTemplate report;
    report.setVariable(S("varLogin"), S("'User: O''Brien'"));
    report.setVariable(S("varSalesTax"), S("8.25"));
    report.setVariable(S("varNet"), S("100 * (1 + varSalesTax / 100)"));
    report.setVariable(S("varEmpty"), S(""));
    report.setVariable(S("varLoop"), S("varLoop + 1"));
    report.setVariable(S("SQL"), S("SELECT * FROM TimeHist"));
    TemplateVariableEvaluator variables(report);
    TemplateContext context(variables);
    EXPECT_EQ(variables.value(S("varLogin"), context).describe(), S("text 'User: O'Brien'"));
    EXPECT_EQ(variables.value(S("VARNET"), context).describe(), S("number 108.25"));
    EXPECT_EQ(variables.value(S("varEmpty"), context).describe(), S("null"));
    EXPECT_THROW(variables.value(S("varNope"), context), MissingVariableError);
    EXPECT_THROW(variables.value(S("varLoop"), context), ChvError);
    // SQL is not an expression. The message names the variable and its text, and gives the 1-based
    // position 15, where TimeHist begins.
    try {
        variables.value(S("SQL"), context);
        FAIL();
    } catch (const ChvError& error) {
        EXPECT_EQ(error.message(),
                  S("Variable \"SQL\" = SELECT * FROM TimeHist: Unexpected \"TimeHist\" at position 15"));
    }
    // A value the program sets later is read anew.
    report.setVariable(S("varSalesTax"), S("10"));
    EXPECT_EQ(variables.value(S("varNet"), context).describe(), S("number 110"));
}

// Group conditions are compiled per band: GroupHeader1 has one, MasterData1 has none, so its
// lookup is null. The footer's SUM is the single aggregate of Total's first expression.
TEST(TemplateExpressions, EveryExpressionIsReadBeforeTheLayout) {
    ReportTemplate report;
    report.addDataSource(ReportTemplate::MainDataSource);
    ReportBand& group = report.addBand(ReportBand::Kind::GroupHeader, S("GroupHeader1"));
    group.condition = S("frxDBDataset1.ClientID");
    report.addBand(ReportBand::Kind::MasterData, S("MasterData1"));
    ReportBand& footer = report.addBand(ReportBand::Kind::GroupFooter, S("GroupFooter1"));
    auto total = std::make_unique<ReportTextObject>();
    total->name = S("Total");
    total->text = S("[SUM(<frxDBDataset1.\"Hours\">, MasterData1)]");
    ReportTextObject* totalText = total.get();
    footer.objects.push_back(std::move(total));

    const TemplateExpressions compiled = TemplateExpressions::compile(report);
    ASSERT_NE(compiled.text(S("Total")), nullptr);
    EXPECT_EQ(compiled.text(S("Total"))->expressions()[0].aggregates().size(), 1);
    ASSERT_NE(compiled.condition(S("GroupHeader1")), nullptr);
    EXPECT_EQ(compiled.condition(S("MasterData1")), nullptr);

    const auto error = [&]() -> QString {
        try {
            TemplateExpressions::compile(report);
        } catch (const ChvError& e) {
            return e.message();
        }
        return S("no error");
    };
    // An aggregate's band argument must be a data band, so naming the group footer is refused at
    // compile time.
    totalText->text = S("[SUM(<frxDBDataset1.\"Hours\">, GroupFooter1)]");
    EXPECT_EQ(error(), S("Object \"Total\", expression \"[SUM(<frxDBDataset1.\"Hours\">, GroupFooter1)]\": "
                         "\"GroupFooter1\" is not a data band of the report"));
    // Total is made valid again so the broken condition is the error reported; position 15 is just
    // past the 14 characters of 'frxDBDataset1.'.
    totalText->text = S("[SUM(1)]");
    group.condition = S("frxDBDataset1.");
    EXPECT_EQ(error(), S("Group header \"GroupHeader1\", condition \"frxDBDataset1.\": Expected a field name after "
                         "\"frxDBDataset1.\" at position 15"));
}

} // namespace
