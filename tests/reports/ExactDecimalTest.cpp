/*
 * Unit tests for the report layer's exact decimal type, number patterns and aggregate
 * accumulators, built on plain gtest without the data store fixture. S turns a UTF-8 literal into
 * a QString, and D parses one into an ExactDecimal, failing the current test when the text is not
 * a number. The cases pin down the text round trip, conversion from doubles, the four operations
 * with their overflow and division errors, and rounding of halves away from zero. They also cover
 * pattern output under two separator settings and how aggregates treat nulls and mixed types.
 */
#include "reports/ExactDecimal.h"
#include "app/ChvError.h"
#include "reports/AggregateAccumulator.h"
#include "reports/NumberPattern.h"
#include "reports/ValueFormatting.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

ExactDecimal D(const char* text) {
    const auto value = ExactDecimal::fromText(S(text));
    EXPECT_TRUE(value.has_value()) << text;
    // value_or keeps the test running on a bad literal, while the EXPECT above records the
    // failure.
    return value.value_or(ExactDecimal());
}

TEST(ExactDecimal, ReadsAndWritesPlainDecimals) {
    const struct {
        const char* text;
        const char* read; // "" when the text is no number
    } cases[] = {
        {"12.50", "12.5"},
        {" -0.250 ", "-0.25"},
        {"+3", "3"},
        {"1e3", "1000"},
        {"1.5E-2", "0.015"},
        {"007", "7"},
        {"0.0", "0"},
        {"", ""},
        {"1,5", ""},
        {"1.2.3", ""},
        {"abc", ""},
        {"-", ""},
        {"0.00000000000000001", ""},   // more decimals than kept
        {"123456789012345678901", ""}, // beyond the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ExactDecimal::fromText(S(c.text));
        // A refused text maps to an empty QString, matching "" in read. The accepted rows show
        // that exponents are expanded and that leading and trailing zeros are dropped.
        EXPECT_EQ(value ? value->toText() : QString(), S(c.read));
    }
}

TEST(ExactDecimal, DoublesBecomeTheirShortestDecimal) {
    EXPECT_EQ(ExactDecimal::fromDouble(0.1)->toText(), S("0.1"));
    EXPECT_EQ(ExactDecimal::fromDouble(1.0 / 3.0)->toText(), S("0.3333333333333333"));
    // Unlike fromText, which refuses too many decimals, fromDouble turns 1e-20 into 0. Infinity
    // and 1e25 give no value.
    EXPECT_EQ(ExactDecimal::fromDouble(1e-20)->toText(), S("0"));
    EXPECT_FALSE(ExactDecimal::fromDouble(qInf()));
    EXPECT_FALSE(ExactDecimal::fromDouble(1e25));
    // The sum of a thousand dimes from a database column is exactly 100, where doubles drift.
    ExactDecimal sum;
    double drifting = 0;
    for (int i = 0; i < 1000; ++i) {
        // A default ExactDecimal is zero, since a thousand added dimes reach exactly 100.
        sum = sum + *ExactDecimal::fromDouble(0.1);
        drifting += 0.1;
    }
    EXPECT_EQ(sum.toText(), S("100"));
    EXPECT_NE(drifting, 100.0);
}

TEST(ExactDecimal, Arithmetic) {
    EXPECT_EQ((D("0.1") + D("0.2")).toText(), S("0.3"));
    EXPECT_EQ((D("10") - D("0.01")).toText(), S("9.99"));
    EXPECT_EQ((D("1.5") * D("-1.5")).toText(), S("-2.25"));
    EXPECT_EQ((D("-1") / D("3")).toText(), S("-0.3333333333333333"));
    EXPECT_EQ((D("1") / D("0.0001")).toText(), S("10000"));
    // integerDivide truncates 7.5 / 2 = 3.75 to 3. remainder keeps the dividend's sign: -7.5 - (-3
    // * 2) = -1.5.
    EXPECT_EQ(D("7.5").integerDivide(D("2")).toText(), S("3"));
    EXPECT_EQ(D("-7.5").remainder(D("2")).toText(), S("-1.5"));
    // Long mantissas give up their last decimals instead of overflowing.
    EXPECT_EQ((D("1.3333333333333333") * D("12345678.9")).rounded(6).toText(), S("16460905.2"));
    // The square is just under 100000000, and rounding to six decimals carries it up.
    EXPECT_EQ((D("9999.9999999999999999") * D("9999.9999999999999999")).rounded(6).toText(), S("100000000"));
    EXPECT_THROW(D("1") / D("0"), ChvError);
    // Twenty nines plus 1 needs 21 digits, beyond the range, so it throws instead of wrapping.
    // 10^10 * 10^10 fails the same way below.
    EXPECT_THROW(D("99999999999999999999") + D("1"), ChvError);
    EXPECT_THROW(D("10000000000") * D("10000000000"), ChvError);
}

TEST(ExactDecimal, RoundsHalvesAwayFromZero) {
    const struct {
        const char* value;
        int decimals;
        const char* rounded;
        const char* fixed;
    } cases[] = {
        {"2.345", 2, "2.35", "2.35"}, {"-2.345", 2, "-2.35", "-2.35"}, {"2.5", 0, "3", "3"},
        {"-2.5", 0, "-3", "-3"},      {"2.4999", 0, "2", "2"},         {"1.005", 2, "1.01", "1.01"},
        {"12", 2, "12", "12.00"},     {"-0.004", 2, "0", "0.00"},      {"0.5", 3, "0.5", "0.500"},
    };
    // rounded drops trailing zeros while toFixedText pads: 12 to two places is 12 and 12.00, and
    // -0.004 becomes 0 with no minus sign. 1.005 reaching 1.01 shows the value is exact, where a
    // double holding 1.005 sits just below it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(D(c.value).rounded(c.decimals).toText(), S(c.rounded));
        EXPECT_EQ(D(c.value).toFixedText(c.decimals), S(c.fixed));
    }
    // truncated cuts toward zero, so -2.99 becomes -2, not -3.
    EXPECT_EQ(D("-2.99").truncated(0).toText(), S("-2"));
}

TEST(NumberPattern, FormatsAsReportAuthorsWriteThem) {
    ValueFormatting english;
    ValueFormatting german;
    german.decimalSeparator = QLatin1Char(',');
    german.thousandSeparator = QLatin1Char('.');
    const struct {
        const char* pattern;
        const char* value;
        const char* english;
        const char* german;
    } cases[] = {
        {"#,##0.00", "1234567.891", "1,234,567.89", "1.234.567,89"},
        {"#,##0.00", "-0.5", "-0.50", "-0,50"},
        {"#,##0.00", "-0.001", "0.00", "0,00"},
        {"0.0 h", "7.25", "7.3 h", "7,3 h"},
        {"$#,##0", "999.5", "$1,000", "$1.000"},
        {"0.##", "2.5", "2.5", "2,5"},
        {"0.##", "2", "2", "2"},
        {"#.00", "0.25", ".25", ",25"},
        {"000", "7", "007", "007"},
        {"'Total: '0.00", "3", "Total: 3.00", "Total: 3,00"},
        {"0.00;(0.00)", "-12.345", "(12.35)", "(12,35)"},
        {"0.00;(0.00);'none'", "0.001", "none", "none"},
        {"", "1234.5", "1234.5", "1234,5"},
    };
    // Each pattern runs with the default separators and with German ones. For example, 999.5 under
    // $#,##0 rounds up to 1,000. The zero section is chosen after rounding, since 0.001 under 0.00
    // shows none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(NumberPattern::format(S(c.pattern), D(c.value), english), S(c.english));
        EXPECT_EQ(NumberPattern::format(S(c.pattern), D(c.value), german), S(c.german));
    }
    // An unknown character, unquoted letters and a fourth section are each rejected with ChvError.
    for (const char* wrong : {"0x0", "text", "0;0;0;0"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(NumberPattern::format(S(wrong), D("1"), english), ChvError);
    }
}

TEST(AggregateAccumulator, SumsAmountsToTheCentAndSkipsNulls) {
    AggregateAccumulator sum(ExpressionNode::AggregateKind::Sum);
    AggregateAccumulator count(ExpressionNode::AggregateKind::Count);
    AggregateAccumulator average(ExpressionNode::AggregateKind::Avg);
    AggregateAccumulator minimum(ExpressionNode::AggregateKind::Min);
    AggregateAccumulator maximum(ExpressionNode::AggregateKind::Max);
    // Before any value, Sum reports 0 while Avg and Min report null.
    EXPECT_EQ(sum.result().describe(), S("number 0"));
    EXPECT_EQ(average.result().describe(), S("null"));
    EXPECT_EQ(minimum.result().describe(), S("null"));
    // The null double is skipped by sum, average, minimum and maximum, yet Count gives 5, so it
    // counts the null too. The average is 15.1 / 4 = 3.775.
    for (const QVariant& amount :
         {QVariant(19.99), QVariant(QMetaType(QMetaType::Double)), QVariant(0.01), QVariant(-5), QVariant(0.1)}) {
        for (AggregateAccumulator* accumulator : {&sum, &count, &average, &minimum, &maximum})
            accumulator->add(ReportValue::fromVariant(amount));
    }
    EXPECT_EQ(sum.result().describe(), S("number 15.1"));
    EXPECT_EQ(count.result().describe(), S("number 5"));
    EXPECT_EQ(average.result().describe(), S("number 3.775"));
    EXPECT_EQ(minimum.result().describe(), S("number -5"));
    EXPECT_EQ(maximum.result().describe(), S("number 19.99"));
    sum.reset();
    EXPECT_EQ(sum.result().describe(), S("number 0"));
    // Text that is no number throws when added to a Sum.
    EXPECT_THROW(sum.add(ReportValue::fromText(S("abc"))), ChvError);

    AggregateAccumulator earliest(ExpressionNode::AggregateKind::Min);
    // Min compares texts as text, so 'a b' sorts before 'b'. Once it holds text, an integer is
    // refused with ChvError rather than compared.
    earliest.add(ReportValue::fromText(S("b")));
    earliest.add(ReportValue::fromText(S("a b")));
    EXPECT_EQ(earliest.result().describe(), S("text 'a b'"));
    EXPECT_THROW(earliest.add(ReportValue::fromInteger(1)), ChvError);
}

} // namespace
