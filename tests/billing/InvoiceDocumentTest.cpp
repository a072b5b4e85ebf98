/*
 * Unit tests of the invoice arithmetic with no database. HoursRounding turns a record's seconds
 * into billed hundredths of an hour. ComputeInvoiceDocument builds lines, expense lines, tax,
 * interest, totals, period and due date from an InvoiceInputs value. Helpers build records with
 * fixed January 2024 dates and shared defaults, so every amount and date can be checked exactly.
 */
#include "billing/InvoiceDocument.h"

#include <gtest/gtest.h>

namespace {

using Mode = HoursRounding::Mode;

// The billed hundredths of an hour of one record, by rounding mode and factor.
TEST(HoursRounding, EachModeRoundsARecordOnce) {
    struct Case {
        const char* name;
        qint64 seconds;
        Mode mode;
        double factor;
        qint64 hundredths;
    };
    const Case cases[] = {
        {"1:23 to the nearest quarter", 83 * 60, Mode::Nearest, 0.25, 150},
        {"1:23 down to the quarter", 83 * 60, Mode::Down, 0.25, 125},
        {"1:23 up to the quarter", 83 * 60, Mode::Up, 0.25, 150},
        {"1:23 unrounded", 83 * 60, Mode::None, 0.25, 138},
        {"exact quarter stays, up", 15 * 60, Mode::Up, 0.25, 25},
        {"exact tenth stays, up", 6 * 60, Mode::Up, 0.1, 10},
        {"exact tenth stays, down", 18 * 60, Mode::Down, 0.1, 30},
        {"one second up to a tenth", 1, Mode::Up, 0.1, 10},
        {"one second down to nothing", 1, Mode::Down, 0.1, 0},
        {"7:30 minutes nearest half to even", 450, Mode::Nearest, 0.25, 0},
        {"thousandth factor", 3600 + 18, Mode::Nearest, 0.001, 101},
        {"a half hundredth rounds up", 18, Mode::None, 0.0, 1},
        {"nothing for a negative length", -60, Mode::Up, 0.25, 0},
        {"factor zero leaves the hours", 83 * 60, Mode::Down, 0.0, 138},
    };
    // Worked: 83 minutes is 1.3833 h, or 5.53 quarters, so Nearest and Up give 1.50, Down gives
    // 1.25, and None keeps 138 hundredths. 450 s is 0.125 h, exactly half a quarter, and goes to
    // the even 0. 3618 s is 1.005 h, kept at the thousandth, and then 100.5 hundredths rounds up
    // to 101. A negative length bills nothing and a zero factor disables rounding.
    for (const Case& c : cases)
        EXPECT_EQ(HoursRounding(c.mode, c.factor).billedHundredths(c.seconds), c.hundredths) << c.name;
}

// Builds a record on project P1 starting at 09:00 UTC on the given January day, with the task
// named "<task> work" so line descriptions can be matched.
BilledRecord record(const QString& task, int day, qint64 seconds, double rate, const QString& comment = {}) {
    BilledRecord r;
    r.projectId = QStringLiteral("P1");
    r.taskId = task;
    r.taskName = task + QStringLiteral(" work");
    r.start = QDateTime(QDate(2024, 1, day), QTime(9, 0), Qt::UTC);
    r.seconds = seconds;
    r.rate = rate;
    r.comments = comment;
    return r;
}

// Defaults shared by the document tests: invoice dated 10 January, today 12 January,
// nearest-quarter rounding, 30 days to pay and 10% late interest.
InvoiceInputs inputs(const QList<BilledRecord>& records, bool linePerRecord = false) {
    InvoiceInputs in;
    in.number = QStringLiteral("2024000001");
    in.invoiceDate = QDate(2024, 1, 10);
    in.today = QDate(2024, 1, 12);
    in.records = records;
    in.rounding = HoursRounding(Mode::Nearest, 0.25);
    in.linePerRecord = linePerRecord;
    in.interestDays = 30;
    in.lateInterestPercent = 10;
    return in;
}

// A line per task sums its records' rounded hours and prices those hours once: 2 x 0.25 h at 33.33 is 16.67,
// not 8.33 + 8.33.
TEST(InvoiceDocument, ALinePricesTheSumOfItsRoundedHoursOnce) {
    // Worked: 14 and 16 minutes each round to 0.25 h, so T1 has 0.50 h at 33.33 = 16.665, which
    // becomes 1667 cents, and T2 is 1 h at 95 = 9500. The period runs from the earliest record, 2
    // January, to the latest, 3 January.
    const InvoiceDocument perTask = ComputeInvoiceDocument(
        inputs({record(QStringLiteral("T1"), 2, 14 * 60, 33.33), record(QStringLiteral("T1"), 3, 16 * 60, 33.33),
                record(QStringLiteral("T2"), 3, 3600, 95, QStringLiteral("review"))}));
    ASSERT_EQ(perTask.lines.size(), 2);
    EXPECT_EQ(perTask.lines[0].hundredths, 50);
    EXPECT_EQ(perTask.lines[0].amountCents, 1667);
    // A line summing several records has no single day, so its date is null.
    EXPECT_EQ(perTask.lines[0].date, QDate());
    EXPECT_EQ(perTask.lines[0].description(), QStringLiteral("T1 work"));
    // A one-record line shows its day and comment.
    EXPECT_EQ(perTask.lines[1].date, QDate(2024, 1, 3));
    EXPECT_EQ(perTask.lines[1].description(), QStringLiteral("T2 work: review"));
    EXPECT_EQ(perTask.servicesCents, 1667 + 9500);
    EXPECT_EQ(perTask.periodFrom, QDate(2024, 1, 2));
    EXPECT_EQ(perTask.periodTo, QDate(2024, 1, 3));

    // With linePerRecord each record prices its own 0.25 h: 8.3325 becomes 833, and two lines
    // total 1666, one cent under the per-task result.
    const InvoiceDocument perRecord = ComputeInvoiceDocument(inputs(
        {record(QStringLiteral("T1"), 2, 14 * 60, 33.33), record(QStringLiteral("T1"), 3, 16 * 60, 33.33)}, true));
    ASSERT_EQ(perRecord.lines.size(), 2);
    EXPECT_EQ(perRecord.lines[0].amountCents, 833);
    EXPECT_EQ(perRecord.servicesCents, 1666);
}

// Tax and interest are rounded once from the subtotal; the total is what is printed added up. Interest only for
// an unpaid invoice past its days; expenses in another currency are converted once.
TEST(InvoiceDocument, TotalsAreTheSumOfWhatIsPrinted) {
    struct Case {
        const char* name;
        bool paid;
        QDate today;
        qint64 interest;
    };
    const Case cases[] = {{"not yet due", false, QDate(2024, 2, 9), 0},
                          {"overdue", false, QDate(2024, 2, 10), 1139},
                          {"overdue but paid", true, QDate(2024, 2, 10), 0}};
    // Worked: 1 h at 99.99 is 9999 cents, the taxi's 2.675 is expected as 268, and 12.50 USD x 0.9
    // = 11.25 is 1125, for a subtotal of 11392. The due date is 10 January plus 30 days, 9
    // February, and nothing is owed on that day. On 10 February interest is 10% of 11392 = 1139.2,
    // so 1139, and a paid invoice owes none.
    for (const Case& c : cases) {
        InvoiceInputs in = inputs({record(QStringLiteral("T1"), 2, 3600, 99.99)});
        in.salesTaxRate = 0.19;
        in.paid = c.paid;
        in.today = c.today;
        BilledExpense taxi;
        taxi.description = QStringLiteral("Taxi");
        taxi.amount = 2.675;
        BilledExpense hotel;
        hotel.description = QStringLiteral("Hotel");
        hotel.amount = 12.5;
        hotel.currencyCode = QStringLiteral("USD");
        hotel.exchangeRate = 0.9;
        in.expenses = {taxi, hotel};
        const InvoiceDocument d = ComputeInvoiceDocument(in);
        ASSERT_EQ(d.expenses.size(), 2) << c.name;
        EXPECT_EQ(d.expenses[0].amountCents, 268) << c.name;
        EXPECT_EQ(d.expenses[1].amountCents, 1125) << c.name;
        EXPECT_EQ(d.expenses[1].text(), QStringLiteral("Hotel (USD 12.50 x 0.9)")) << c.name;
        EXPECT_EQ(d.subtotalCents, 9999 + 268 + 1125) << c.name;
        EXPECT_EQ(d.taxCents, 2164) << c.name; // 113.92 x 0.19 = 21.6448
        EXPECT_EQ(d.interestCents, c.interest) << c.name;
        EXPECT_EQ(d.totalCents, d.servicesCents + d.expensesCents + d.taxCents + d.interestCents) << c.name;
        EXPECT_EQ(d.dueDate, QDate(2024, 2, 9)) << c.name;
    }
}

} // namespace
