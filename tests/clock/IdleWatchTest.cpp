#include "clock/IdleWatch.h"
#include "app/IdleTimeSource.h"

#include "ClockChangeDays.h"
#include "PunchClockFixture.h"

namespace {

// The desktop's idle time as the test sets it; nothing while the test says the desktop does not tell.
class FakeIdleTime : public IdleTimeSource {
public:
    std::optional<qint64> idleMsecs() override { return idle; }
    std::optional<qint64> idle = 0;
};

// The punch clock punched in on WEB/DESIGN, with the idle watch and a desktop whose idle time the test moves.
class IdleWatchTest : public PunchClockFixture {
protected:
    void SetUp() override {
        PunchClockFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config->IdleMinutes = 15;
        m_watch = std::make_unique<IdleWatch>(*m_main, *m_config, m_session, m_idle, m_windows, m_clock);
    }

    static QDateTime wall(int day, int hour, int minute) { return DataStoreTest::at(day, hour, minute); }
    void punchInAt(int day, int hour, int minute) {
        at(day, hour, minute);
        choose(QStringLiteral("WEB"));
        m_main->cboTask.setItemIndex(IndexOfID(QStringLiteral("DESIGN"), m_main->cboTask, false));
        m_main->Execute(QStringLiteral("btnIn"));
        ASSERT_TRUE(m_main->IsPunchedIn());
    }
    // One tick of the watch at that time with the desktop idle for that many seconds.
    void tick(const QDateTime& now, qint64 idleSeconds) {
        m_clock.set(now);
        m_main->DateEdit1 = m_clock.today(); // the totals timer keeps the picked date at today
        m_idle.idle = idleSeconds * 1000;
        m_watch->Tick();
    }
    // Away from idleStart and back at returned: the watch looks while away and once after the return.
    void awayAndBack(const QDateTime& idleStart, const QDateTime& returned) {
        const QDateTime whileAway = idleStart.addSecs(20 * 60);
        tick(whileAway, idleStart.secsTo(whileAway));
        tick(returned.addSecs(-60), idleStart.secsTo(returned.addSecs(-60)));
        tick(returned.addSecs(5), 5);
    }
    QStringList questions() const {
        QStringList asked;
        for (qsizetype i = 0; i < m_windows.opened.size(); ++i) {
            if (m_windows.opened[i] == QLatin1String("openIdleReturn"))
                asked << m_windows.arguments[i].value(QStringLiteral("minutes")).toString();
        }
        return asked;
    }

    FakeIdleTime m_idle;
    std::unique_ptr<IdleWatch> m_watch;
};

} // namespace

TEST_P(IdleWatchTest, KeepDiscardAndStopGiveTheRecordsTheySay) {
    struct Case {
        const char* name;
        IdleReturnChoice answer;
        // The records afterwards: start, end (invalid: still open).
        QList<std::pair<QDateTime, QDateTime>> records;
        bool punchedIn;
    };
    const QDateTime in = wall(2, 9, 0), idleStart = wall(2, 9, 10), back = wall(2, 9, 50), answered = back.addSecs(5);
    const QList<Case> cases{
        {"keep", IdleReturnChoice::Keep, {{in, QDateTime()}}, true},
        {"discard", IdleReturnChoice::Discard, {{in, idleStart}, {answered, QDateTime()}}, true},
        {"stop", IdleReturnChoice::Stop, {{in, idleStart}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_windows.opened.clear();
        m_windows.arguments.clear();
        m_config->ClearFieldsOnPunchOut = true; // the new record of a discard still takes the same account
        punchInAt(2, 9, 0);
        m_windows.idleAnswers = {c.answer};
        awayAndBack(idleStart, back);
        EXPECT_EQ(questions(), QStringList{QStringLiteral("40")});
        const QList<TimeRow> written = rows();
        ASSERT_EQ(written.size(), c.records.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].project, QStringLiteral("WEB"));
            EXPECT_EQ(written[i].task, QStringLiteral("DESIGN"));
            EXPECT_EQ(written[i].start, c.records[i].first);
            EXPECT_EQ(written[i].end, c.records[i].second);
        }
        EXPECT_EQ(m_main->IsPunchedIn(), c.punchedIn);
        if (c.punchedIn)
            m_main->Execute(QStringLiteral("btnOut"));
    }
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_P(IdleWatchTest, IdleOverMidnightAndOverAClockChangeEndsAtTheWallClockStart) {
    // Overnight: punched in at 22:00, idle from 23:30, back at 07:00 the next day.
    punchInAt(2, 22, 0);
    m_windows.idleAnswers = {IdleReturnChoice::Stop};
    awayAndBack(wall(2, 23, 30), wall(3, 7, 0));
    EXPECT_EQ(questions(), QStringList{QStringLiteral("450")});
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].start, wall(2, 22, 0));
    EXPECT_EQ(rows()[0].end, wall(2, 23, 30));

    // On the days the clocks change the records hold the wall-clock times of the punch and of the idle start.
    for (const QDate& day : ClockChangeDays()) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_clock.set(WallDateTime(day, QTime(1, 0)));
        m_main->DateEdit1 = day;
        m_main->Execute(QStringLiteral("btnIn"));
        m_windows.idleAnswers = {IdleReturnChoice::Discard};
        awayAndBack(WallDateTime(day, QTime(1, 30)), WallDateTime(day, QTime(3, 30)));
        const QList<TimeRow> written = rows();
        ASSERT_EQ(written.size(), 2);
        EXPECT_EQ(written[0].start, WallDateTime(day, QTime(1, 0)));
        EXPECT_EQ(written[0].end, WallDateTime(day, QTime(1, 30)));
        EXPECT_EQ(written[1].start, WallDateTime(day, QTime(3, 30, 5)));
        EXPECT_FALSE(written[1].end.isValid());
        m_main->Execute(QStringLiteral("btnOut"));
    }
}

TEST_P(IdleWatchTest, NoQuestionWithoutAnIdleSpellWhilePunchedIn) {
    // Idle for exactly the setting is not longer than it.
    punchInAt(2, 9, 0);
    tick(wall(2, 9, 25), 15 * 60);
    tick(wall(2, 9, 25).addSecs(5), 5);
    // Switched off, and a desktop that does not tell: nothing is watched.
    m_config->IdleMinutes = 0;
    awayAndBack(wall(2, 10, 0), wall(2, 11, 0));
    m_config->IdleMinutes = 15;
    m_idle.idle.reset();
    m_watch->Tick();
    m_clock.set(wall(2, 13, 0));
    m_watch->Tick();
    // Punched out while away (the automatic punch-out): nobody is asked on return.
    tick(wall(2, 14, 0), 30 * 60);
    at(2, 14, 1);
    m_main->Execute(QStringLiteral("btnOut"));
    tick(wall(2, 14, 30), 2);
    EXPECT_TRUE(questions().isEmpty());
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].end, wall(2, 14, 1));
}

CHV_INSTANTIATE_ENGINES(IdleWatchTest);
