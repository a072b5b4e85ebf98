#include "PunchClockFixture.h"

namespace {

class DataManagerCommandTest : public PunchClockFixture {};
CHV_INSTANTIATE_ENGINES(DataManagerCommandTest);

} // namespace

// The totals timer and the automatic punch-out wait while the tables may change under them, and come back as they
// were.
TEST_P(DataManagerCommandTest, TheTimersWaitWhileTheDataManagerIsOpen) {
    for (const bool punchOutWasOn : {true, false}) {
        m_main->TimerUpdateTotals.active = true;
        m_main->TimerPunchOutAfterXHours.active = punchOutWasOn;
        bool stoppedWhileOpen = false;
        m_windows.onOpen = [this, &stoppedWhileOpen](const QString& window, const QVariantMap&) {
            stoppedWhileOpen = window == QLatin1String("openDataManager") && !m_main->TimerUpdateTotals.active &&
                               !m_main->TimerPunchOutAfterXHours.active;
            return true;
        };
        m_main->Execute(QStringLiteral("DataManager1"));
        EXPECT_TRUE(stoppedWhileOpen);
        EXPECT_TRUE(m_main->TimerUpdateTotals.active);
        EXPECT_EQ(m_main->TimerPunchOutAfterXHours.active, punchOutWasOn);
    }
    EXPECT_EQ(m_windows.opened, (QStringList{QStringLiteral("openDataManager"), QStringLiteral("openDataManager")}));
}
