/*
 * Runs table-driven punch sequences straight against the punch clock service, without the main
 * window, on PunchClockFixture's database. Each Sequence names its settings, its Steps and the
 * TimeHist rows it must leave. run() turns a Step into a punch-in, punch-out, cancel or edit
 * request, and the test checks each outcome, the chargeChanged signal and the rows read back by
 * records(). A Step marked confirm is run once unconfirmed, must come back NeedsConfirmation, and
 * is then run again confirmed. All sequences share one fixture, so the test clears TimeHist and
 * resets the settings it touches before each one.
 */
#include "app/DateTimeText.h"
#include "app/WorkstationLocale.h"
#include "clock/PunchClock.h"
#include "data/StoredLogin.h"

#include "PunchClockFixture.h"

#include <QSqlQuery>
#include <functional>

namespace {

using Kind = PunchOutcome::Kind;

// One call of a sequence: what, when (the clock, or the time typed), and the outcome it must have.
struct Step {
    // In and Out take their time from the test clock. InTyped and OutTyped pass it as typed
    // instead. OutQuiet is an Out with the quiet flag. Cancel ignores when, and EditTimes uses it
    // as the new start.
    enum class Op { In, InTyped, Out, OutTyped, OutQuiet, Cancel, EditTimes };
    Op op;
    QDateTime when;
    // The outcome the step must end with: after the confirming rerun if confirm is set, otherwise
    // the outcome of the single call.
    Kind expected = Kind::Done;
    // The question of the step is answered Yes (the step is run again confirmed).
    bool confirm = false;
    // Sent as the closed charge's comment on Out steps only; run() ignores it for the other ops.
    QString comment = QString();
    // EditTimes: the new end (when is the new start).
    QDateTime editEnd = QDateTime();
};

// One TimeHist row as records() reads it, compared field by field through the defaulted
// operator==.
struct Record {
    QDateTime start;
    QDateTime end; // invalid: open
    // Every sequence leaves this at 0, so a row written with another billing type fails the
    // comparison.
    int billingType = 0;
    bool operator==(const Record&) const = default;
};

// A sequence of punches with the settings it runs under and the records it must leave.
struct Sequence {
    const char* name;
    // Applied after the test's own resets, so it only needs to set what differs from MinBill 0, no
    // forced task or comment, and several punch-ins allowed.
    std::function<void(TConfig&)> settings;
    QList<Step> steps;
    QList<Record> records;
};

// Wall-clock time on the given day of one fixed month. Second and msec let a step carry a fraction
// of a second that the stored record must drop.
QDateTime wall(int day, int hour, int minute, int second = 0, int msec = 0) {
    return WallDateTime(QDate(2026, 3, day), QTime(hour, minute, second, msec));
}
// Wall-clock time on any given day, used with the clock-change days below.
QDateTime on(const QDate& day, int hour, int minute) {
    return WallDateTime(day, QTime(hour, minute));
}
// Last millisecond of the value's day, where a charge crossing midnight is cut. Only the date of
// the argument matters, so dayEnd(wall(2, 0, 0)) is 23:59:59.999 on day 2.
QDateTime dayEnd(const QDateTime& value) {
    return WallDateTime(value.date(), QTime(23, 59, 59, 999));
}

using Op = Step::Op;
// Settings hook for sequences that run under the defaults.
const auto none = [](TConfig&) {};

// Worked rows: MinBill 0.25 is a quarter hour, so an Out at 09:05 after an In at 09:00 is
// stretched to 09:15, while a typed end of 09:05 stays. With MinBill 0.5, an In at 23:50 is
// stretched to 00:20 and split into 23:50 to dayEnd and 00:00 to 00:20. The long-charge cases end
// 18 hours and one minute after the In, which asks; a quiet Out after 20 hours bills without
// asking.
QList<Sequence> sequences() {
    // Days used with on() for the clock-change sequences at the end of the list.
    const QDate berlinSpring(2026, 3, 29), berlinFall(2026, 10, 25), newYorkFall(2026, 11, 1);
    // More traces: an In at 09:00:00.700 and an Out at 09:20:05.300 are stored as 09:00:00 to
    // 09:20:05. Editing the second charge to 08:45 overlaps the first, which ends at 09:00, so it
    // asks and, unanswered, changes nothing; 09:15 to 10:15 overlaps nothing and is saved. After a
    // confirmed cancel removes 09:30 to 10:00, a second cancel is refused.
    return {
        {"InThenOutIsStoredToTheSecond",
         none,
         {{Op::In, wall(2, 9, 0, 0, 700)}, {Op::Out, wall(2, 9, 20, 5, 300)}},
         {{wall(2, 9, 0), wall(2, 9, 20, 5)}}},
        {"InWhilePunchedInAsksBeforeDroppingRecordedTime",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::In, wall(2, 9, 40), Kind::NeedsConfirmation}, {Op::Out, wall(2, 10, 0)}},
         {{wall(2, 9, 0), wall(2, 10, 0)}}},
        {"ConfirmedRestartStartsTheChargeAgain",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::In, wall(2, 9, 40), Kind::Done, true}},
         {{wall(2, 9, 40), QDateTime()}}},
        {"OnePunchInAtATimeRefusesTheSecond",
         [](TConfig& config) { config.AllowMultPunchIn = false; },
         {{Op::In, wall(2, 9, 0)}, {Op::In, wall(2, 9, 5), Kind::Refused}},
         {{wall(2, 9, 0), QDateTime()}}},
        {"TypedEarlierInTimeAddsTimeWithoutAQuestion",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::InTyped, wall(2, 8, 30)}, {Op::Out, wall(2, 9, 30)}},
         {{wall(2, 8, 30), wall(2, 9, 30)}}},
        {"TypedLaterInTimeAsksFirst",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::InTyped, wall(2, 9, 15), Kind::NeedsConfirmation}},
         {{wall(2, 9, 0), QDateTime()}}},
        {"MinimumBillingStretchesAnAutomaticEnd",
         [](TConfig& config) { config.MinBill = 0.25; },
         {{Op::In, wall(2, 9, 0)}, {Op::Out, wall(2, 9, 5)}},
         {{wall(2, 9, 0), wall(2, 9, 15)}}},
        {"MinimumBillingDoesNotStretchATypedEnd",
         [](TConfig& config) { config.MinBill = 0.25; },
         {{Op::In, wall(2, 9, 0)}, {Op::OutTyped, wall(2, 9, 5)}},
         {{wall(2, 9, 0), wall(2, 9, 5)}}},
        {"MinimumBillingPastMidnightIsSplit",
         [](TConfig& config) { config.MinBill = 0.5; },
         {{Op::In, wall(2, 23, 50)}, {Op::Out, wall(2, 23, 55)}},
         {{wall(2, 23, 50), dayEnd(wall(2, 0, 0))}, {wall(3, 0, 0), wall(3, 0, 20)}}},
        {"ChargeAcrossMidnightIsSplitPerDay",
         none,
         {{Op::In, wall(2, 22, 0)}, {Op::Out, wall(3, 2, 30)}},
         {{wall(2, 22, 0), dayEnd(wall(2, 0, 0))}, {wall(3, 0, 0), wall(3, 2, 30)}}},
        {"NegativeChargeIsRefusedAndStaysOpen",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::OutTyped, wall(2, 8, 0), Kind::Refused}},
         {{wall(2, 9, 0), QDateTime()}}},
        {"LongChargeAsksAndNoKeepsItOpen",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::Out, wall(3, 3, 1), Kind::NeedsConfirmation}},
         {{wall(2, 9, 0), QDateTime()}}},
        {"LongChargeConfirmedIsClosed",
         none,
         {{Op::In, wall(2, 9, 0)},
          {Op::Out, wall(2, 23, 0)},
          {Op::In, wall(3, 6, 0)},
          {Op::Out, wall(4, 0, 1), Kind::Done, true}},
         {{wall(2, 9, 0), wall(2, 23, 0)}, {wall(3, 6, 0), dayEnd(wall(3, 0, 0))}, {wall(4, 0, 0), wall(4, 0, 1)}}},
        {"QuietPunchOutBillsALongChargeWithoutAsking",
         none,
         {{Op::In, wall(2, 6, 0)}, {Op::OutQuiet, wall(3, 2, 0)}},
         {{wall(2, 6, 0), dayEnd(wall(2, 0, 0))}, {wall(3, 0, 0), wall(3, 2, 0)}}},
        {"RequiredCommentIsAskedForEvenWhenQuiet",
         [](TConfig& config) { config.ForceComments = true; },
         {{Op::In, wall(2, 9, 0)},
          {Op::OutQuiet, wall(2, 10, 0), Kind::Refused},
          {Op::Out, wall(2, 10, 5), Kind::Done, false, QStringLiteral("Review")}},
         {{wall(2, 9, 0), wall(2, 10, 5)}}},
        {"RequiredTaskIsRefusedBeforeAnythingIsWritten",
         [](TConfig& config) { config.ForceTask = true; },
         {{Op::In, wall(2, 9, 0), Kind::Refused}},
         {}},
        {"OutWithoutAnOpenChargeIsRefused", none, {{Op::Out, wall(2, 9, 0), Kind::Refused}}, {}},
        {"CancelAsksFirst",
         none,
         {{Op::In, wall(2, 9, 0)}, {Op::Out, wall(2, 10, 0)}, {Op::Cancel, QDateTime(), Kind::NeedsConfirmation}},
         {{wall(2, 9, 0), wall(2, 10, 0)}}},
        {"CancelConfirmedDeletesOnlyTheLastCharge",
         none,
         {{Op::In, wall(2, 8, 0)},
          {Op::Out, wall(2, 9, 0)},
          {Op::In, wall(2, 9, 30)},
          {Op::Out, wall(2, 10, 0)},
          {Op::Cancel, QDateTime(), Kind::Done, true},
          {Op::Cancel, QDateTime(), Kind::Refused}},
         {{wall(2, 8, 0), wall(2, 9, 0)}}},
        {"EditOverlappingAnotherChargeAsks",
         none,
         {{Op::In, wall(2, 8, 0)},
          {Op::Out, wall(2, 9, 0)},
          {Op::In, wall(2, 9, 30)},
          {Op::Out, wall(2, 10, 0)},
          {Op::EditTimes, wall(2, 8, 45), Kind::NeedsConfirmation, false, QString(), wall(2, 10, 0)},
          {Op::EditTimes, wall(2, 9, 15), Kind::Done, false, QString(), wall(2, 10, 15)}},
         {{wall(2, 8, 0), wall(2, 9, 0)}, {wall(2, 9, 15), wall(2, 10, 15)}}},
        {"EditToANegativeChargeIsRefused",
         none,
         {{Op::In, wall(2, 9, 0)},
          {Op::Out, wall(2, 10, 0)},
          {Op::EditTimes, wall(2, 11, 0), Kind::Refused, false, QString(), wall(2, 10, 0)}},
         {{wall(2, 9, 0), wall(2, 10, 0)}}},
        // Wall-clock times on the days the clocks change: 02:30 exists in the records even where it does not
        // exist on the clock, and a repeated hour is charged once.
        {"SpringForwardGapIsWallClockTime",
         none,
         {{Op::In, on(berlinSpring, 1, 30)}, {Op::Out, on(berlinSpring, 3, 30)}, {Op::In, on(berlinSpring, 2, 30)}},
         {{on(berlinSpring, 1, 30), on(berlinSpring, 3, 30)}, {on(berlinSpring, 2, 30), QDateTime()}}},
        {"FallBackHourIsChargedOnce",
         none,
         {{Op::In, on(berlinFall, 1, 30)},
          {Op::Out, on(berlinFall, 3, 0)},
          {Op::In, on(newYorkFall, 0, 45)},
          {Op::Out, on(newYorkFall, 2, 15)}},
         {{on(berlinFall, 1, 30), on(berlinFall, 3, 0)}, {on(newYorkFall, 0, 45), on(newYorkFall, 2, 15)}}},
    };
}

// The punch clock service alone, on the punch clock's fixture (24-hour workstation, project WEB).
class PunchSequenceTest : public PunchClockFixture {
protected:
    // Builds the service from the fixture's config, session, clock and prompt, and gives it the
    // same data module the test reads the records from.
    void SetUp() override {
        PunchClockFixture::SetUp();
        // When the base setup skipped the test or failed fatally, its members cannot be relied on,
        // so no service is built; gtest then does not run the test body.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_clockService = std::make_unique<PunchClock>(*m_config, m_session, m_clock, m_prompt);
        m_clockService->setDataModule(m_dm.get());
    }
    void TearDown() override {
        // Releases the service before the fixture's own teardown, so it never outlives the objects
        // it was constructed from.
        m_clockService.reset();
        PunchClockFixture::TearDown();
    }

    // Turns one Step into a service call. confirmed is passed through, so the same step can be run
    // first unanswered and then as a Yes.
    PunchOutcome run(const Step& step, bool confirmed) {
        // Every step charges project WEB, with the account's other two parts empty.
        const ChargeAccount account{QString(), QStringLiteral("WEB"), QString()};
        switch (step.op) {
        case Op::In:
        case Op::InTyped: {
            PunchInRequest request{account, QString(), 0, step.when.date(), std::nullopt, confirmed};
            // A typed In leaves the clock where it was and sends only the time, with the day taken
            // from the step. An automatic In moves the clock to the step's time instead.
            if (step.op == Op::InTyped)
                request.typedTime = step.when.time();
            else
                m_clock.set(step.when);
            return m_clockService->punchIn(request);
        }
        case Op::Out:
        case Op::OutTyped:
        case Op::OutQuiet: {
            PunchOutRequest request;
            request.project = account.project;
            // The comment is the only part of the closed charge taken from the step, which lets a
            // sequence supply a required comment.
            request.charge = ClosedCharge{account, QString(), std::nullopt, step.comment, 0};
            request.day = step.when.date();
            request.quiet = step.op == Op::OutQuiet;
            request.confirmed = confirmed;
            // A typed Out sends the full end date and time and marks it typed, which is what keeps
            // minimum billing from stretching it. Every other Out reads the clock.
            if (step.op == Op::OutTyped) {
                request.end = step.when;
                request.typed = true;
            } else {
                m_clock.set(step.when);
            }
            return m_clockService->punchOut(request);
        }
        case Op::Cancel:
            return m_clockService->cancelLastCharge(confirmed);
        case Op::EditTimes:
            // The edited charge keeps the same account and an empty comment; only its start and
            // end come from the step.
            return m_clockService->saveLastChargeEdit(ClosedCharge{account, QString(), std::nullopt, QString(), 0},
                                                      step.when, step.editEnd, confirmed);
        }
        // Reached only if op holds a value outside the enum.
        return PunchOutcome();
    }

    // Reads every TimeHist row ordered by start. A NULL EndTime becomes an invalid QDateTime, so
    // an open charge compares equal to Record's open form.
    QList<Record> records() {
        QList<Record> result;
        QSqlQuery query =
            m_dm->exec(QStringLiteral("SELECT StartTime, EndTime, BillingType FROM TimeHist ORDER BY StartTime"));
        while (query.next())
            result << Record{TDM::toDateTime(query.value(0)),
                             query.value(1).isNull() ? QDateTime() : TDM::toDateTime(query.value(1)),
                             query.value(2).toInt()};
        return result;
    }

    std::unique_ptr<PunchClock> m_clockService;
};

} // namespace

// Every sequence on a fresh database: each step's outcome, then the records it leaves. Whatever the steps, no
// recorded time is lost without a Yes, no charge is negative and the login never has two open charges.
TEST_P(PunchSequenceTest, EverySequenceKeepsTheRecordedTime) {
    // All sequences run in one test body, so each starts from an empty TimeHist and a reset
    // LastTimeRecordID before its settings apply.
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_session.LastTimeRecordID = -1;
        // Resets every setting that any sequence changes, because the config object is shared
        // across the loop.
        m_config->MinBill = 0;
        m_config->ForceTask = false;
        m_config->ForceComments = false;
        m_config->AllowMultPunchIn = true;
        sequence.settings(*m_config);
        int changes = 0;
        // Counts chargeChanged emissions. The lambda captures this iteration's changes by
        // reference, so it is disconnected before that variable goes out of scope.
        const QMetaObject::Connection counting =
            QObject::connect(m_clockService.get(), &PunchClock::chargeChanged, [&] { ++changes; });
        for (qsizetype index = 0; index < sequence.steps.size(); ++index) {
            const Step& step = sequence.steps[index];
            SCOPED_TRACE(index);
            const int changesBefore = changes;
            PunchOutcome outcome = run(step, false);
            // A confirm step must first be held back with a question. Only then is it rerun as
            // confirmed, and the second outcome is the one checked.
            if (step.confirm) {
                ASSERT_EQ(outcome.kind, Kind::NeedsConfirmation);
                outcome = run(step, true);
            }
            EXPECT_EQ(outcome.kind, step.expected) << outcome.message.toStdString();
            // A change signal must come with every Done outcome and never with a refusal or a
            // question.
            EXPECT_EQ(changes > changesBefore, outcome.done()) << "listeners hear of every written change only";
            if (outcome.kind != Kind::Done) {
                // Every outcome other than Done must carry a message, except from a quiet
                // punch-out, which may refuse silently.
                EXPECT_FALSE(outcome.message.isEmpty() && step.op != Op::OutQuiet) << "a refusal says why";
            }
        }
        QObject::disconnect(counting);
        const QList<Record> written = records();
        EXPECT_EQ(written, sequence.records);
        // Beyond the exact rows, no closed row may end before it starts, and at most one row may
        // be open.
        int open = 0;
        for (const Record& record : written) {
            open += record.end.isValid() ? 0 : 1;
            EXPECT_TRUE(!record.end.isValid() || record.start <= record.end);
        }
        EXPECT_LE(open, 1);
    }
}

// The window shows times in the workstation's format, which may lack the seconds; what is stored is the clock's.
TEST_P(PunchSequenceTest, StoredPunchTimeDoesNotDependOnTheTimeFormat) {
    // Switches the workstation to a 12-hour format without seconds before punching.
    WorkstationLocale locale = WorkstationLocale::current();
    locale.longTimeFormat = QStringLiteral("h:mm AP");
    locale.twentyFourHour = false;
    WorkstationLocale::setCurrent(locale);
    // Trace: the clock reads 14:07:42.250, and the stored start must be 14:07:42, keeping the
    // seconds the format lacks and dropping the milliseconds.
    m_clock.set(wall(2, 14, 7, 42, 250));
    const PunchOutcome in = m_clockService->punchIn(
        PunchInRequest{{QString(), QStringLiteral("WEB"), QString()}, QString(), 0, m_clock.today(), {}, false});
    ASSERT_TRUE(in.done()) << in.message.toStdString();
    EXPECT_EQ(records().value(0).start, wall(2, 14, 7, 42));
}

// Instantiates this suite for each engine the macro lists.
CHV_INSTANTIATE_ENGINES(PunchSequenceTest);
