/*
 * Checks parsing and formatting of numbers in text under the workstation locale. Each
 * ScopedWorkstationLocale sets a locale for its scope, so inner scopes and loop bodies switch
 * separators per case. Tables drive most checks, and SCOPED_TRACE names the failing entry.
 */
#include "app/NumberText.h"
#include "app/ChvError.h"

#include "ScopedWorkstationLocale.h"
#include "TypedNumberCases.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// A default locale with only the decimal separator changed to ','.
WorkstationLocale commaLocale() {
    WorkstationLocale locale;
    locale.decimalSeparator = QLatin1Char(',');
    return locale;
}

} // namespace

// The first run of digits counts, signed by a '-' directly before it. A doubled minus ("--5")
// gives 0, and a value beyond int ("99999999999") gives 0, while 2147483647 fits.
TEST(NumberText, FirstInteger) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12:30", 12},     {"-5", -5},
        {"no digits", 0},  {"", 0},
        {"-", 0},          {"abc42def7", 42},
        {"Task - 12", 12}, {"5-3", 5},
        {"--5", 0},        {"- -5", -5},
        {"x-7y", -7},      {"99999999999", 0},
        {"  08 ", 8},      {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstInteger(QString::fromLatin1(c.text)), c.value);
    }
}

// Reads the first number using the locale's decimal separator. A second separator ends it ("1.2.3"
// gives 1.2), and so does a group separator ("1,234.5" gives 1). A lone "." or "-" gives 0.
TEST(NumberText, ExtractNumber) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"$12.50/hr", 12.5}, {"  7.25 ", 7.25}, {"-3.5", -3.5}, {".5", 0.5}, {"1.2.3", 1.2},
        {"abc", 0},          {"", 0},           {"-", 0},       {".", 0},    {"8 hours", 8},
        {"1,234.5", 1},      {"12-5", 12},      {"--4", 0},     {"5.", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ExtractNumber(QString::fromLatin1(c.text)), c.value);
    }
    ScopedWorkstationLocale comma(commaLocale());
    // Under the comma locale a '.' ends the number, so "12.50" gives 12.
    EXPECT_DOUBLE_EQ(ExtractNumber(QStringLiteral("12,50 EUR")), 12.5);
    EXPECT_DOUBLE_EQ(ExtractNumber(QStringLiteral("12.50")), 12);
}

TEST(NumberText, ConversionsWithTheLocale) {
    {
        ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
        // IsNumber accepts a sign, an exponent, surrounding blanks and a leading or trailing
        // decimal point, all with the locale's separator. It refuses nan, inf, an inner blank and
        // units.
        for (const char* text : {"1", " 2.5 ", "-0.75", "+3", "1e3", "1.5E-2", ".5", "5."})
            EXPECT_TRUE(IsNumber(QString::fromLatin1(text))) << text;
        for (const char* text : {"", "abc", "1,5", "1.2.3", "1e", "- 1", "nan", "inf", "12 h"})
            EXPECT_FALSE(IsNumber(QString::fromLatin1(text))) << text;
        EXPECT_DOUBLE_EQ(TextToRealOrZero(QStringLiteral("2.5")), 2.5);
        EXPECT_DOUBLE_EQ(TextToRealOrZero(QStringLiteral("2,5")), 0);
        EXPECT_DOUBLE_EQ(TextToReal(QStringLiteral("1e3")), 1000);
        // TextToReal throws with this message where TextToRealOrZero would give 0.
        try {
            TextToReal(QStringLiteral("abc"));
            ADD_FAILURE();
        } catch (const ChvError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("'abc' is not a valid floating point value"));
        }
    }
    ScopedWorkstationLocale comma(commaLocale());
    EXPECT_TRUE(IsNumber(QStringLiteral("2,5")));
    EXPECT_FALSE(IsNumber(QStringLiteral("2.5")));
    EXPECT_DOUBLE_EQ(TextToRealOrZero(QStringLiteral("2,5")), 2.5);
    // Fixed figures are written so that they read back: a rate of 45.5 stays 45.5, not 45.
    EXPECT_EQ(FixedText(45.5, 2), QStringLiteral("45,50"));
    EXPECT_DOUBLE_EQ(ExtractNumber(FixedText(45.5, 2)), 45.5);
}

TEST(NumberText, IsAllDigits) {
    // At least one character is needed, and every one must be a digit; a sign, blank or point is
    // refused.
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123")));
    EXPECT_FALSE(IsAllDigits(QString()));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("12a")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("-1")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral(" 1")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("1.5")));
}

// RealToDotText uses '.' even under the comma locale, switching to an exponent for 1e20. EXPECT_EQ
// on the read-back shows the text restores the exact double. DotTextToReal trims blanks and throws
// on a comma or empty text.
TEST(NumberText, DotTextIgnoresTheLocale) {
    ScopedWorkstationLocale comma(commaLocale());
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {3, "3"},
        {0, "0"},
        {-0.1, "-0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e20, "1e+20"},
        {123456789.25, "123456789.25"},
        {0.0001, "0.0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RealToDotText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(DotTextToReal(RealToDotText(c.value)), c.value);
    }
    EXPECT_DOUBLE_EQ(DotTextToReal(QStringLiteral(" 7.25 ")), 7.25);
    EXPECT_THROW(DotTextToReal(QStringLiteral("7,25")), ChvError);
    EXPECT_THROW(DotTextToReal(QString()), ChvError);
}

// Rounds to a multiple of factor, with halves going to the even multiple: 0.375 is 1.5 quarters,
// which goes to 2, giving 0.5. With up set it takes the next multiple above. A zero factor gives
// 0. 1.0000000000000002 rounded up by 0.25 stays 1.0. 7.3 by 0.25 is 29.2 quarters, which gives
// 29, so 7.25.
TEST(NumberText, RoundToFactor) {
    const struct {
        double value;
        double factor;
        bool up;
        double result;
    } cases[] = {
        {1.1, 0.25, false, 1.0},   {1.2, 0.25, false, 1.25},
        {1.1, 0.25, true, 1.25},   {0.125, 0.25, false, 0.0}, // half: to the even 0
        {0.375, 0.25, false, 0.5},                            // half: to the even 2
        {2.5, 1, false, 2},        {3.5, 1, false, 4},
        {-2.5, 1, false, -2},      {7, 0, false, 0},
        {7, 0, true, 0},           {1.0000000000000002, 0.25, true, 1.0},
        {0.3, 0.1, true, 0.3},     {0.31, 0.1, true, 0.4},
        {2, 0.5, true, 2},         {7.3, 15.0 / 60, false, 7.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.factor << (c.up ? " up" : ""));
        EXPECT_NEAR(RoundToFactor(c.value, c.factor, c.up), c.result, 1e-12);
    }
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    // 2.4999999999999996 is just under the half, so it goes down to 2.
    EXPECT_EQ(RoundHalfEven(2.4999999999999996), 2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

// The reader of typed numbers takes the workstation's separators and nothing else; every refusal names the field
// and the form it takes.
TEST(NumberText, ReadTypedNumber) {
    // Each case gives the typed text, the kind, the locale choice and either the stored value or a
    // refusal; the locale lasts one loop pass.
    for (const TypedNumberCase& c : TypedNumberCases()) {
        SCOPED_TRACE(c.name);
        ScopedWorkstationLocale locale(c.commaLocale ? commaNumberLocale() : pointNumberLocale());
        if (c.stored) {
            EXPECT_EQ(ReadTypedNumber(c.typed, QStringLiteral("Rate:"), c.kind), *c.stored);
            continue;
        }
        try {
            ReadTypedNumber(c.typed, QStringLiteral("Rate:"), c.kind);
            ADD_FAILURE() << "accepted";
        } catch (const ChvError& error) {
            // A refusal starts with the label and an opening quote, then names the kind's form or
            // a range.
            EXPECT_TRUE(error.message().startsWith(QLatin1String("Rate: \""))) << error.message().toStdString();
            const bool namesForm = error.message().contains(TypedNumberForm(c.kind)) ||
                                   error.message().contains(QLatin1String("Type a number from"));
            EXPECT_TRUE(namesForm) << error.message().toStdString();
        }
    }
}

TEST(NumberText, ReadTypedNumberKindsAndForms) {
    ScopedWorkstationLocale locale(pointNumberLocale());
    // Money allows at most two decimals, and groups must hold three digits ("1,00" and "12,34,567"
    // are refused). Hours refuses "1,000,000". ReadTypedCount accepts the int minimum written with
    // groups.
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("7.50"), QString(), NumberKind::Hours), 7.5);
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("0.0833"), QString(), NumberKind::Real), 0.0833);
    EXPECT_THROW(ReadTypedNumber(QStringLiteral("7.505"), QString(), NumberKind::Money), ChvError);
    EXPECT_THROW(ReadTypedNumber(QStringLiteral("1,000,000"), QString(), NumberKind::Hours), ChvError);
    EXPECT_THROW(ReadTypedNumber(QStringLiteral("1,00"), QString(), NumberKind::Money), ChvError);
    EXPECT_THROW(ReadTypedNumber(QStringLiteral("12,34,567"), QString(), NumberKind::Money), ChvError);
    EXPECT_EQ(ReadTypedCount(QStringLiteral("-2,147,483,648"), QString()), std::numeric_limits<int>::min());
    EXPECT_EQ(TypedNumberForm(NumberKind::Money),
              QStringLiteral("digits with \".\" before the decimals and optionally \",\" between thousands, as in "
                             "1,234.56"));
    // A locale that groups with a blank takes the no-break blanks that look the same.
    WorkstationLocale french = commaNumberLocale();
    french.groupSeparator = QChar(0x202F);
    ScopedWorkstationLocale frenchLocale(french);
    // A no-break space and a plain space are both taken for the U+202F group separator.
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("1\u00A0250,5"), QString(), NumberKind::Money), 1250.5);
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("1 250,5"), QString(), NumberKind::Money), 1250.5);
}
