/*
 * Tests how `DisplayFormats` turns stored values and grid rows into the text a user sees under the
 * workstation locale. Date-times, dates, money and hours follow the locale's short forms and
 * separators. Each grid cell's text depends on its column kind, some kinds align right, and
 * captions are built from column names. Each locale is set through `ScopedWorkstationLocale`, and
 * the German one replaces the US one for the rest of the first test.
 */
#include "app/DisplayFormats.h"

#include "ScopedWorkstationLocale.h"

#include <gtest/gtest.h>

namespace {

using DisplayFormats::GridColumn;
using Kind = DisplayFormats::Kind;

// A US-style locale with a 12-hour short time that needs AM and PM designators.
WorkstationLocale usLocale() {
    WorkstationLocale locale;
    locale.shortDateFormat = QStringLiteral("M/d/yyyy");
    locale.shortTimeFormat = QStringLiteral("h:mm AP");
    locale.amDesignator = QStringLiteral("AM");
    locale.pmDesignator = QStringLiteral("PM");
    return locale;
}

// A German-style locale: '.' in dates, ',' for decimals, two-digit years and a 24-hour clock.
WorkstationLocale germanLocale() {
    WorkstationLocale locale;
    locale.dateSeparator = QLatin1Char('.');
    locale.decimalSeparator = QLatin1Char(',');
    locale.shortDateFormat = QStringLiteral("dd.MM.yy");
    locale.shortTimeFormat = QStringLiteral("HH:mm");
    locale.twentyFourHour = true;
    return locale;
}

} // namespace

TEST(DisplayFormats, StoredValuesInTheWorkstationsShortForms) {
    const QDateTime start(QDate(2026, 12, 11), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(2026, 12, 11), QTime(13, 30), Qt::UTC);
    {
        ScopedWorkstationLocale locale(usLocale());
        EXPECT_EQ(DisplayFormats::dateTime(end), QStringLiteral("12/11/2026 1:30 PM"));
        // Midnight shows as 12:00 AM in the 12-hour form.
        EXPECT_EQ(DisplayFormats::dateTime(start), QStringLiteral("12/11/2026 12:00 AM"));
        // A date column of a stored date-time shows no time of day.
        EXPECT_EQ(DisplayFormats::valueText(QStringLiteral("2026-12-11 00:00:00.000"), Kind::Date),
                  QStringLiteral("12/11/2026"));
        // Money always shows two decimals.
        EXPECT_EQ(DisplayFormats::money(12.5), QStringLiteral("12.50"));
    }
    ScopedWorkstationLocale locale(germanLocale());
    EXPECT_EQ(DisplayFormats::valueText(QStringLiteral("2026-12-11 13:30:00.000"), Kind::DateTime),
              QStringLiteral("11.12.26 13:30"));
    EXPECT_EQ(DisplayFormats::valueText(QVariant(end), Kind::Date), QStringLiteral("11.12.26"));
    // Numbers take the workstation's separator, so that they read back as typed numbers do.
    EXPECT_EQ(DisplayFormats::hours(7.5), QStringLiteral("7,50"));
    // Money rounds to two decimals with the locale's separator: 12.345 shows as 12,35.
    EXPECT_EQ(DisplayFormats::valueText(12.345, Kind::Money), QStringLiteral("12,35"));
    EXPECT_EQ(DisplayFormats::valueText(QVariant(), Kind::DateTime), QString());
    // A null date-time is empty text, but a null check value reads No.
    EXPECT_EQ(DisplayFormats::valueText(QVariant(), Kind::Check), QStringLiteral("No"));
}

TEST(DisplayFormats, GridCellsOfARow) {
    ScopedWorkstationLocale locale(usLocale());
    const QVariantList overnight{QStringLiteral("2026-03-28 22:15:00.000"), QStringLiteral("2026-03-29 06:45:00.000"),
                                 2, 1};
    const QVariantList open{QStringLiteral("2026-03-29 08:00:00.000"), QVariant(), QVariant(), 0};
    // The duration column reads its start from field 0 and its end from field 1. From 22:15 to
    // 06:45 the next day is 8.5 hours.
    const GridColumn duration{QStringLiteral("Hours"), Kind::Duration, 0, 1};
    const GridColumn type{QStringLiteral("Billing Type"),
                          Kind::Choice,
                          2,
                          -1,
                          {QStringLiteral("normal hours"), QStringLiteral("holiday hours")}};
    const GridColumn flag{QStringLiteral("Billable"), Kind::Check, 3};
    // Wall-clock hours: a night across a clock change in some zones still lasts eight and a half hours.
    EXPECT_EQ(DisplayFormats::cellText(overnight, duration), QStringLiteral("8.50"));
    // An open row with no end time has no duration to show.
    EXPECT_EQ(DisplayFormats::cellText(open, duration), QString());
    EXPECT_EQ(DisplayFormats::cellText(overnight, type), QStringLiteral("2"));
    EXPECT_EQ(DisplayFormats::cellText(open, type), QString());
    // Choice values index the list from zero, so 1 picks holiday hours. The value 2 has no entry
    // and shows as the number, while null shows nothing.
    EXPECT_EQ(DisplayFormats::cellText({QVariant(), QVariant(), 1}, type), QStringLiteral("holiday hours"));
    // A check column shows 1 as Yes and 0 as No.
    EXPECT_EQ(DisplayFormats::cellText(overnight, flag), QStringLiteral("Yes"));
    EXPECT_EQ(DisplayFormats::cellText(open, flag), QStringLiteral("No"));
    // Durations align right; date-times align left.
    EXPECT_TRUE(DisplayFormats::alignsRight(Kind::Duration));
    EXPECT_FALSE(DisplayFormats::alignsRight(Kind::DateTime));
}

TEST(DisplayFormats, CaptionsOfColumnNames) {
    const struct {
        const char* column;
        const char* caption;
    } cases[] = {{"StartTime", "Start Time"}, {"LoginID", "Login ID"}, {"EMail", "E-mail"}, {"ID", "ID"},
                 {"Comments", "Comments"},    {"SQLText", "SQL Text"}};
    for (const auto& each : cases)
        EXPECT_EQ(DisplayFormats::captionOf(QString::fromLatin1(each.column)), QString::fromLatin1(each.caption))
            << each.column;
}
