/*
 * Tests the converter between elapsed time written as h:m:s and decimal hours, the form that fills
 * one field when the other is left, and the arithmetic calculator with its error messages. SetUp
 * sets "." as the decimal separator and TearDown restores the locale saved at construction.
 * useDecimalSeparator can switch to a comma within a test.
 */
#include "clock/TfConvert.h"
#include "app/ChvError.h"
#include "app/WorkstationLocale.h"
#include "clock/ArithmeticExpression.h"

#include <gtest/gtest.h>

namespace {

// The converter and the calculator with a fixed locale ("." decimals unless a test says otherwise).
class TfConvertTest : public ::testing::Test {
protected:
    void SetUp() override { useDecimalSeparator(QLatin1Char('.')); }
    void TearDown() override { WorkstationLocale::setCurrent(m_saved); }
    void useDecimalSeparator(QChar separator) {
        WorkstationLocale locale = m_saved;
        locale.decimalSeparator = separator;
        WorkstationLocale::setCurrent(locale);
    }
    // Gives the ChvError message, or an empty string when evaluation succeeds, so a missing throw
    // shows up as a mismatch; other exception types still propagate.
    static QString errorOf(const char* expression) {
        try {
            ArithmeticExpression::Evaluate(QLatin1String(expression));
        } catch (const ChvError& error) {
            return error.message();
        }
        return QString();
    }

    WorkstationLocale m_saved = WorkstationLocale::current();
};

} // namespace

TEST_F(TfConvertTest, ElapsedTimeToHours) {
    // Worked example: 1:45:30 is 1 + 45/60 + 30/3600 = 1.7583, shown as 1.76; 1:2:3:4 gives 1.03,
    // so the fourth field adds nothing, and 100:90 accepts 90 minutes as 1.5 hours.
    const std::pair<const char*, const char*> cases[] = {
        {"0:30:00", "0.50"}, {"1:45:30", "1.76"}, {"2", "2.00"},     {":30", "0.50"},     {"1h:30m", "1.50"},
        {"", "0.00"},        {"0:0:36", "0.01"},  {"1::36", "1.01"}, {"1:2:3:4", "1.03"}, {"100:90", "101.50"},
    };
    for (const auto& [elapsed, hours] : cases)
        EXPECT_EQ(TfConvert::ElapsedToHours(QLatin1String(elapsed)), QLatin1String(hours)) << elapsed;
}

TEST_F(TfConvertTest, HoursToElapsedTime) {
    // 1.0083 h is 3629.88 s, which rounds to 1:0:30; the output is not zero-padded, and text that
    // is not a number gives 0:0:0.
    const std::pair<const char*, const char*> cases[] = {
        {"1.0083", "1:0:30"},    {"2.5", "2:30:0"}, {"1.75", "1:45:0"},    {"0.999999", "1:0:0"}, // 3599.9964 s
        {"0.01666655", "0:1:0"},                                                                  // 59.99958 s
        {"-1.5", "-1:30:0"},     {"abc", "0:0:0"},  {"$3.25/h", "3:15:0"}, {"1000", "1000:0:0"},
    };
    for (const auto& [hours, elapsed] : cases)
        EXPECT_EQ(TfConvert::HoursToElapsed(QLatin1String(hours)), QLatin1String(elapsed)) << hours;
}

TEST_F(TfConvertTest, LeavingAFieldFillsTheOtherWithoutDriftingBack) {
    TfConvert convert;
    convert.edtElapsed.text = QStringLiteral("1:45:30");
    convert.ElapsedExit();
    EXPECT_EQ(convert.edtHours.text, QStringLiteral("1.76"));
    convert.HoursExit(); // tabbing on: the shown 1.76 is no new entry
    EXPECT_EQ(convert.edtElapsed.text, QStringLiteral("1:45:30"));
    convert.edtHours.text = QStringLiteral("2.5");
    convert.HoursExit();
    EXPECT_EQ(convert.edtElapsed.text, QStringLiteral("2:30:0"));
    // The unchanged elapsed text leaves the typed "2.5" alone instead of rewriting it as "2.50".
    convert.ElapsedExit();
    EXPECT_EQ(convert.edtHours.text, QStringLiteral("2.5"));
}

TEST_F(TfConvertTest, ExpressionValues) {
    // 0.1+0.2 shows 0.3 and 1/3 shows 15 digits, so formatting hides binary rounding; 0*-1 prints
    // 0, not -0.
    const std::pair<const char*, const char*> cases[] = {
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {" 2 * ( 3 + 4 ) ", "14"},
        {"-4/8", "-0.5"},
        {"0.1+0.2", "0.3"},
        {"7/2", "3.5"},
        {"10-2-3", "5"},
        {"2*-3", "-6"},
        {"--2", "2"},
        {".5+1.", "1.5"},
        {"1/3", "0.333333333333333"},
        {"0*-1", "0"},
    };
    for (const auto& [expression, value] : cases)
        EXPECT_EQ(ArithmeticExpression::FormatResult(ArithmeticExpression::Evaluate(QLatin1String(expression))),
                  QLatin1String(value))
            << expression;
}

TEST_F(TfConvertTest, ExpressionErrors) {
    // 1e400 is beyond the range of a double and gets the same message as malformed input.
    const std::pair<const char*, const char*> cases[] = {
        {"1/0", "Division by zero"},     {"1/(2-2)", "Division by zero"}, {"abc", "Invalid expression"},
        {"2+", "Invalid expression"},    {"(1+2", "Invalid expression"},  {"1 2", "Invalid expression"},
        {"", "Invalid expression"},      {".", "Invalid expression"},     {"1+2)", "Invalid expression"},
        {"1e400", "Invalid expression"},
    };
    for (const auto& [expression, message] : cases)
        EXPECT_EQ(errorOf(expression), QLatin1String(message)) << expression;
    // Deep nesting is refused, not recursed into.
    const QString deep = QString(10000, QLatin1Char('(')) + QLatin1Char('1') + QString(10000, QLatin1Char(')'));
    // Only the exception type is checked here, not its message.
    EXPECT_THROW(ArithmeticExpression::Evaluate(deep), ChvError);
}

TEST_F(TfConvertTest, CalculatorFieldShowsTheResultOrWhatIsWrong) {
    TfConvert convert;
    convert.edtCalculator.text = QStringLiteral("1/0");
    convert.CalculatorEnter();
    // On an error the expression stays in the field, so it can be corrected, and the message goes
    // to the label.
    EXPECT_EQ(convert.edtCalculator.text, QStringLiteral("1/0"));
    EXPECT_EQ(convert.lblCalculatorError.text, QStringLiteral("Division by zero"));
    convert.edtCalculator.text = QStringLiteral("8*7.5");
    convert.CalculatorEnter();
    // On success the value replaces the expression and the label is cleared; 8*7.5 shows as 60
    // with no decimals.
    EXPECT_EQ(convert.edtCalculator.text, QStringLiteral("60"));
    EXPECT_TRUE(convert.lblCalculatorError.text.isEmpty());
}

TEST_F(TfConvertTest, CommaLocaleReadsAndWritesCommas) {
    // The separator changes after SetUp, so these calls show that the converters and the
    // calculator use the locale in force when they run.
    useDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(TfConvert::ElapsedToHours(QStringLiteral("0:30")), QStringLiteral("0,50"));
    EXPECT_EQ(TfConvert::HoursToElapsed(QStringLiteral("1,5")), QStringLiteral("1:30:0"));
    EXPECT_EQ(ArithmeticExpression::FormatResult(ArithmeticExpression::Evaluate(QStringLiteral("1,5*3"))),
              QStringLiteral("4,5"));
}
