/*
 * Tests the date, time and hours text helpers, each under a locale set by
 * `ScopedWorkstationLocale` for the rest of its scope, where a later one overrides an earlier one.
 * It covers SQL forms that ignore the locale, locale-shaped time parsing and normalizing, hours
 * written as h:m, day names, week starts and dates a user can edit. Table-driven tests loop over a
 * case array with `SCOPED_TRACE`, so a failure names its input. Refused text is expected as
 * `ChvError`, with the exact message checked where it matters.
 */
#include "app/DateTimeText.h"
#include "app/ChvError.h"

#include "ScopedWorkstationLocale.h"

#include <gtest/gtest.h>

namespace {

// No separator here is the usual one: '/' for dates, '.' for times and ',' for decimals. Any SQL
// result that still uses '-' and ':' therefore shows that the locale was ignored.
WorkstationLocale slashAndDotLocale() {
    WorkstationLocale locale;
    locale.dateSeparator = QLatin1Char('/');
    locale.timeSeparator = QLatin1Char('.');
    locale.decimalSeparator = QLatin1Char(',');
    locale.shortDateFormat = QStringLiteral("d/M/yyyy");
    locale.longTimeFormat = QStringLiteral("HH.mm.ss");
    locale.twentyFourHour = true;
    return locale;
}

} // namespace

TEST(DateTimeText, SQLFormsIgnoreTheLocaleSeparators) {
    ScopedWorkstationLocale locale(slashAndDotLocale());
    const QDateTime value(QDate(2012, 3, 4), QTime(5, 6, 7, 89));
    // Milliseconds are padded to three digits, so 89 ms is written .089, not .89.
    EXPECT_EQ(FormatSQLDateTime(value), QStringLiteral("2012-03-04 05:06:07.089"));
    EXPECT_EQ(FormatSQLDate(value), QStringLiteral("2012-03-04"));
    // A three-digit year is padded to four digits.
    EXPECT_EQ(FormatSQLDate(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    EXPECT_EQ(FormatSQLDateTime(QDateTime(QDate(2012, 3, 4), QTime(23, 59, 59, 999))),
              QStringLiteral("2012-03-04 23:59:59.999"));
    // An invalid `QDateTime` formats as 1899-12-30 at midnight, not as empty text.
    EXPECT_EQ(FormatSQLDateTime(QDateTime()), QStringLiteral("1899-12-30 00:00:00.000"));
}

TEST(DateTimeText, ParsesSQLDatesAndDateTimes) {
    ScopedWorkstationLocale locale(slashAndDotLocale());
    EXPECT_EQ(ParseSQLDate(QStringLiteral("2012-03-04")), QDate(2012, 3, 4));
    // Surrounding spaces are trimmed and one-digit months and days are accepted.
    EXPECT_EQ(ParseSQLDate(QStringLiteral(" 2012-3-4 ")), QDate(2012, 3, 4));

    // Fractions are fractions of a second: .5 is 500 ms and .089123 keeps 89 ms. A 'T' separator
    // is accepted, and a bare date reads as midnight.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2012-03-04 05:06", QDateTime(QDate(2012, 3, 4), QTime(5, 6))},
        {"2012-03-04 05:06:07", QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7))},
        {"2012-03-04 05:06:07.089", QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7, 89))},
        {"2012-03-04 05:06:07.5", QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7, 500))},
        {"2012-03-04 05:06:07.089123", QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7, 89))},
        {"2012-03-04T23:59:59", QDateTime(QDate(2012, 3, 4), QTime(23, 59, 59))},
        {"2012-03-04", QDateTime(QDate(2012, 3, 4), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSQLDateTime(QString::fromLatin1(c.text)), c.expected);
    }
    const QDateTime roundTrip(QDate(1999, 12, 31), QTime(13, 14, 15, 16));
    // Formatting then parsing returns the same value, milliseconds included.
    EXPECT_EQ(ParseSQLDateTime(FormatSQLDateTime(roundTrip)), roundTrip);
}

TEST(DateTimeText, InvalidSQLTextIsAConversionError) {
    // Refused dates: a '/' separator, month 13, February 30, day-first order and trailing text.
    for (const char* text : {"", "2012/03/04", "2012-13-01", "2012-02-30", "04-03-2012", "2012-03-04x"})
        EXPECT_THROW(ParseSQLDate(QString::fromLatin1(text)), ChvError) << text;
    // Refused date-times: hour 25, minute 60, a '.' between hour and minutes, an hour with no
    // minutes, an impossible day and a day-half designator.
    for (const char* text : {"", "2012-03-04 25:00", "2012-03-04 05.06", "2012-03-04 05:60", "2012-03-04 5",
                             "2012-02-30 05:06", "2012-03-04 05:06:07 PM"})
        EXPECT_THROW(ParseSQLDateTime(QString::fromLatin1(text)), ChvError) << text;
    try {
        ParseSQLDate(QStringLiteral("x"));
    } catch (const ChvError& error) {
        // The message quotes the rejected text.
        EXPECT_EQ(error.message(), QStringLiteral("'x' is not a valid date"));
    }
}

TEST(DateTimeText, FormatTimeHMSHasNoLeadingZeros) {
    // Fields are not padded, and milliseconds are dropped rather than rounded, so 58.999 seconds
    // shows as 58.
    EXPECT_EQ(FormatTimeHMS(QDateTime(QDate(2020, 1, 1), QTime(9, 5, 7))), QStringLiteral("9:5:7"));
    EXPECT_EQ(FormatTimeHMS(QTime(0, 0)), QStringLiteral("0:0:0"));
    EXPECT_EQ(FormatTimeHMS(QTime(23, 59, 58, 999)), QStringLiteral("23:59:58"));
}

TEST(DateTimeText, FormatHoursHMRoundsMinutesHalfToEven) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    // Minutes round to whole numbers with ties to even, and a rounded 60 carries into the hour:
    // 1.9999999999999998 hours is 119.99... minutes, which rounds to 120 and shows as 2:0. Minutes
    // are not padded (0:5), and a negative value keeps its sign on the hours only.
    const struct {
        double hours;
        const char* text;
    } cases[] = {
        {7.5, "7:30"},   {0, "0:0"},    {1.0 / 12, "0:5"},           {0.125, "0:8"}, // 7.5 minutes: up to the even 8
        {0.375, "0:22"}, // 22.5 minutes: down to the even 22
        {2.99, "2:59"},  {8.7, "8:42"}, {1.9999999999999998, "2:0"}, {25.25, "25:15"}, {-1.5, "-1:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(FormatHoursHM(c.hours), QString::fromLatin1(c.text));
    }
    ScopedWorkstationLocale dotted(slashAndDotLocale());
    // Hours and minutes are joined by the locale's time separator, so the dotted locale gives
    // 7.30.
    EXPECT_EQ(FormatHoursHM(7.5), QStringLiteral("7.30"));
}

TEST(DateTimeText, ParseHoursHMReadsWholeNumbers) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    EXPECT_DOUBLE_EQ(ParseHoursHM(QStringLiteral("7:30")), 7.5);
    EXPECT_DOUBLE_EQ(ParseHoursHM(QStringLiteral("0:45")), 0.75);
    // Minutes above 59 are accepted and carry: 2:90 is 2 + 90/60 = 3.5.
    EXPECT_DOUBLE_EQ(ParseHoursHM(QStringLiteral("2:90")), 3.5);
    // Text needs exactly one separator with whole numbers on both sides; a missing part, a third
    // field or a letter is refused.
    for (const char* text : {"7:30:00", "7", "a:30", "7:", ":30", "7:3x"})
        EXPECT_THROW(ParseHoursHM(QString::fromLatin1(text)), ChvError) << text;
    try {
        ParseHoursHM(QStringLiteral("7:30:00"));
        ADD_FAILURE();
    } catch (const ChvError& error) {
        // Everything after the first separator, here 30:00, is read as the minutes, so a seconds
        // field fails as a bad integer.
        EXPECT_EQ(error.message(), QStringLiteral("'30:00' is not a valid integer value"));
    }
}

TEST(DateTimeText, DayNames) {
    // Day 1 is Sunday. 9 gives Monday, as 9 - 7, while 14 and 0 give empty text. A second argument
    // of 3 gives the short form Wed, 9 and 20 give full names, and 0 gives nothing.
    EXPECT_EQ(DayName(1, 20), QStringLiteral("Sunday"));
    EXPECT_EQ(DayName(4, 3), QStringLiteral("Wed"));
    EXPECT_EQ(DayName(7, 9), QStringLiteral("Saturday"));
    EXPECT_EQ(DayName(9, 9), QStringLiteral("Monday"));
    EXPECT_EQ(DayName(14, 9), QString());
    EXPECT_EQ(DayName(0, 9), QString());
    EXPECT_EQ(DayName(2, 0), QString());
}

TEST(DateTimeText, WeekStartGoesBackToTheFirstDay) {
    // 2024-05-15 is a Wednesday (4).
    const QDateTime wednesday(QDate(2024, 5, 15), QTime(14, 30));
    // The result is the latest date on or before the given day whose weekday number is `firstDay`.
    // For Wednesday (4) and `firstDay` 5 the step back is (4 - 5 + 7) mod 7 = 6 days, which gives
    // Thursday the 9th.
    const struct {
        int firstDay;
        QDate expected;
    } cases[] = {
        {1, QDate(2024, 5, 12)}, // Sunday
        {2, QDate(2024, 5, 13)}, // Monday
        {4, QDate(2024, 5, 15)}, // the day itself
        {5, QDate(2024, 5, 9)},  // Thursday of the week before
        {7, QDate(2024, 5, 11)}, // Saturday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstDay);
        // The `QDateTime` overload keeps the time of day and moves only the date; the `QDate`
        // overload gives the same date.
        EXPECT_EQ(WeekStart(wednesday, c.firstDay), QDateTime(c.expected, QTime(14, 30)));
        EXPECT_EQ(WeekStart(wednesday.date(), c.firstDay), c.expected);
    }
}

TEST(DateTimeText, ClockAndUserComeFromTheWorkstation) {
    WorkstationLocale twentyFour;
    twentyFour.twentyFourHour = true;
    {
        ScopedWorkstationLocale locale(twentyFour);
        // The 24-hour answer follows the locale's flag; the english locale uses a 12-hour clock.
        EXPECT_TRUE(IsTwentyFourHourClock());
    }
    {
        ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
        EXPECT_FALSE(IsTwentyFourHourClock());
    }
    // Only non-emptiness is checked, since the name depends on the machine running the tests.
    EXPECT_FALSE(WindowsUserName().isEmpty());
}

TEST(DateTimeText, IsValidTimeFollowsTheLocale) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    // 12:00:00 AM is midnight and 12:15 pm is just past noon. A designator may come first and in
    // any case, and a bare 9 reads as 9:00. Hours past 12 with a designator, 24:00, minute 60,
    // trailing text and a '.' separator are refused.
    const struct {
        const char* text;
        bool valid;
        QTime time;
    } cases[] = {
        {"09:30:00 PM", true, QTime(21, 30)},
        {"12:00:00 AM", true, QTime(0, 0)},
        {"12:15 pm", true, QTime(12, 15)},
        {"AM 9:05", true, QTime(9, 5)},
        {"00:00:00", true, QTime(0, 0)},
        {"23:59:59", true, QTime(23, 59, 59)},
        {"9", true, QTime(9, 0)},
        {"93:00:00 AM", false, QTime()},
        {"13:00 PM", false, QTime()},
        {"24:00:00", false, QTime()},
        {"9:60", false, QTime()},
        {"", false, QTime()},
        {"9:30x", false, QTime()},
        {"9.30", false, QTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QTime time;
        // The Try form and `IsValidTime` must agree on every case; the parsed time is compared
        // only when valid.
        EXPECT_EQ(TryParseLocaleTime(QString::fromLatin1(c.text), &time), c.valid);
        EXPECT_EQ(IsValidTime(QString::fromLatin1(c.text)), c.valid);
        if (c.valid) {
            EXPECT_EQ(time, c.time);
        }
    }
    // The throwing form raises `ChvError` where the Try form returns false.
    EXPECT_THROW(ParseLocaleTime(QStringLiteral("x")), ChvError);
    // Under the dotted locale the accepted separator flips: 9.30 passes and 9:30 fails.
    ScopedWorkstationLocale dotted(slashAndDotLocale());
    EXPECT_TRUE(IsValidTime(QStringLiteral("9.30")));
    EXPECT_FALSE(IsValidTime(QStringLiteral("9:30")));
}

TEST(DateTimeText, NormalizeTimeText) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    // Each field is padded to two digits and missing fields become 00. An a or p before or after
    // the time picks the half, and a 12-hour result without one gets AM. The hour is not
    // range-checked: 930 becomes 93:00:00 AM, which `IsValidTime` refuses. 24:00 turns into 00
    // only on a 24-hour clock, and a designator is dropped when the clock is 24-hour.
    const struct {
        const char* typed;
        bool twelveHour;
        const char* shown;
    } cases[] = {
        {"9", true, "09:00:00 AM"},
        {"9:30p", true, "09:30:00 PM"},
        {"1:5", true, "01:05:00 AM"},
        {"930", true, "93:00:00 AM"},
        {"", true, "00:00:00 AM"},
        {"", false, "00:00:00"},
        {"24:00", false, "00:00:00"},
        {"24:00", true, "24:00:00 AM"},
        {"9:30 pm", true, "09:30:00 PM"},
        {"9am", true, "09:00:00 AM"},
        {"P9:15", true, "09:15:00 PM"},
        {"12:5:7", false, "12:05:07"},
        {"9:5:7", false, "09:05:07"},
        {"9305", true, "93:05:00 AM"},
        {"9 30", false, "09:30:00"},
        {":30", false, "01:30:00"},
        {"09:30:00 PM", true, "09:30:00 PM"},
        {"x", true, "01:00:00 AM"},
        {"9:30:15pm", true, "09:30:15 PM"},
        {"12:30:00 PM", false, "12:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NormalizeTimeText(QString::fromLatin1(c.typed), c.twelveHour), QString::fromLatin1(c.shown));
    }
}

TEST(DateTimeText, NormalizeTimeTextUsesTheLocaleSeparatorAndDesignators) {
    WorkstationLocale german = slashAndDotLocale();
    german.amDesignator = QStringLiteral("vorm.");
    german.pmDesignator = QStringLiteral("nachm.");
    ScopedWorkstationLocale locale(german);
    // A typed n is matched to the start of the PM designator nachm. The output uses the locale's
    // '.' separator even where ':' was typed, as in 9:5:7.
    EXPECT_EQ(NormalizeTimeText(QStringLiteral("9.30n"), true), QStringLiteral("09.30.00 nachm."));
    EXPECT_EQ(NormalizeTimeText(QString(), false), QStringLiteral("00.00.00"));
    EXPECT_EQ(NormalizeTimeText(QStringLiteral("9:5:7"), false), QStringLiteral("09.05.07"));
}

TEST(DateTimeText, InferDayHalf) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    const struct {
        const char* earlier;
        const char* later;
        const char* result;
    } cases[] = {
        {"11:30 AM", "1:15", "1:15PM"},      // rule 1: past noon
        {"12:30:00 PM", "1:00", "1:00PM"},   // rule 2
        {"05:00:00 PM", "1:00", "1:00AM"},   // next morning
        {"01:00:00 PM", "3:00", "3:00PM"},   // rule 3
        {"08:00:00 AM", "12:30", "12:30PM"}, // rule 4: noon
        {"08:00:00 AM", "11:30", "11:30AM"}, // still the morning
        {"01:00:00 PM", "1:30", "1:30PM"},   // rule 5
        {"09:00:00 AM", "9:45", "9:45AM"},   // same hour in the morning
        {"11:30 AM", "1:15p", "1:15p"},      // the later text names its half
        {"11:30 AM", "1:15 A", "1:15 A"},    //
        {"11:30", "1:15", "1:15"},           // the earlier text names none
        {"11:30 AM", "", ""},                // nothing typed yet
        {"11:30 am", "1:15", "1:15PM"},      // designators compare without case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " / " + c.later);
        EXPECT_EQ(InferDayHalf(QString::fromLatin1(c.earlier), QString::fromLatin1(c.later)),
                  QString::fromLatin1(c.result));
    }
    // The inferred 1:15PM feeds `NormalizeTimeText` and becomes 01:15:00 PM.
    EXPECT_EQ(NormalizeTimeText(InferDayHalf(QStringLiteral("11:30 AM"), QStringLiteral("1:15")), true),
              QStringLiteral("01:15:00 PM"));
}

// Typed hours are hours and minutes or a number of hours in the workstation's form; words are refused, not 0.
TEST(DateTimeText, ParseTypedHoursRefusesWhatIsNoNumber) {
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    // Both h:m and a decimal number of hours are read; spaces are trimmed and empty text is zero.
    EXPECT_EQ(ParseTypedHours(QStringLiteral("7:30")), 7.5);
    EXPECT_EQ(ParseTypedHours(QStringLiteral(" 1.25 ")), 1.25);
    EXPECT_EQ(ParseTypedHours(QString()), 0.0);
    // Words, units, nan, exponents and ',' (not the english decimal separator) are refused with a
    // message that starts `Hours: "`.
    for (const char* typed : {"forty", "7.5h", "nan", "1e3", "7,5"}) {
        SCOPED_TRACE(typed);
        try {
            ParseTypedHours(QLatin1String(typed));
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const ChvError& error) {
            EXPECT_TRUE(error.message().startsWith(QLatin1String("Hours: \""))) << error.message().toStdString();
        }
    }
}

// A date a user can edit shows its year with four digits and reads back as the same day; a two-digit year is
// refused rather than put into another century.
TEST(DateTimeText, ShownDateTimesHaveFourDigitYearsAndReadBack) {
    WorkstationLocale twoDigits;
    twoDigits.shortDateFormat = QStringLiteral("M/d/yy");
    ScopedWorkstationLocale locale(twoDigits);
    // The locale's short date has a two-digit year, yet the shown text uses four digits.
    const QDateTime value = WallDateTime(QDate(2025, 1, 6), QTime(9, 0));
    EXPECT_EQ(FormatShownDateTime(value), QStringLiteral("1/6/2025 9:00:00 AM"));
    EXPECT_EQ(ReadShownDateTime(QStringLiteral("1/6/2025 9:00:00 AM"), false), value);
    // Year-first order is also read back.
    EXPECT_EQ(ReadShownDateTime(QStringLiteral("2025-01-06 9:00 AM"), false), value);
    // A date with no time is accepted only when the second argument is true, and it gives the
    // start of that day.
    EXPECT_EQ(ReadShownDateTime(QStringLiteral("1/6/2025"), true), WallDayStart(QDate(2025, 1, 6)));
    EXPECT_FALSE(ReadShownDateTime(QStringLiteral("1/6/2025"), false).isValid());
    // A two-digit year gives an invalid result, not an exception.
    EXPECT_FALSE(ReadShownDateTime(QStringLiteral("1/6/25 9:00:00 AM"), false).isValid());
    WorkstationLocale monthNames;
    // Month names in the short date still read back to the same value.
    monthNames.shortDateFormat = QStringLiteral("d MMM yy");
    ScopedWorkstationLocale named(monthNames);
    EXPECT_EQ(ReadShownDateTime(FormatShownDateTime(value), false), value);
}
