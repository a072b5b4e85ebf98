#pragma once

#include "app/WorkstationLocale.h"
#include "clock/TfrmMain.h"

#include "DataStoreFixture.h"

#include <QSqlQuery>

// One time record as the punch-clock tests read it back.
struct TimeRow {
    QString project;
    QString task;
    QDateTime start;
    QDateTime end;
    QString comments;
    int billingType = 0;
    int numItems = 0;
};

// The punch clock on a real database: the main window model with two projects and a task, the account lists
// filled from the database, a fixed 24-hour workstation locale and a settable clock.
class PunchClockFixture : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WorkstationLocale locale = m_savedLocale;
        locale.timeSeparator = QLatin1Char(':');
        locale.longTimeFormat = QStringLiteral("HH:mm:ss");
        locale.twentyFourHour = true;
        WorkstationLocale::setCurrent(locale);
        m_config->b24Hour = true;
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"));
        addProject(QStringLiteral("APP"), QStringLiteral("Mobile app"));
        m_dm->exec(
            QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('DESIGN', 'Design', 'WEB')"));
        m_main = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
        m_main->setDataModule(m_dm.get());
        m_main->UpdateAccounts();
    }
    void TearDown() override {
        m_main.reset();
        WorkstationLocale::setCurrent(m_savedLocale);
        DataStoreTest::TearDown();
    }

    void choose(const QString& project) {
        m_main->ProjectChosen(IndexOfID(project, m_main->cboProject, m_config->IDsInFirstColumn));
    }
    // Sets the clock and the picked date, as the totals timer keeps the date at today.
    void at(int day, int hour, int minute) {
        m_clock.set(DataStoreTest::at(day, hour, minute));
        m_main->DateEdit1 = m_clock.today();
    }
    QList<TimeRow> rows() {
        QList<TimeRow> result;
        QSqlQuery query = m_dm->exec(QStringLiteral("SELECT ProjectID, TaskID, StartTime, EndTime, Comments, "
                                                    "BillingType, NumItems FROM TimeHist ORDER BY StartTime"));
        while (query.next())
            result << TimeRow{query.value(0).toString(),       query.value(1).toString(),
                              TDM::toDateTime(query.value(2)), TDM::toDateTime(query.value(3)),
                              query.value(4).toString(),       query.value(5).toInt(),
                              query.value(6).toInt()};
        return result;
    }

    WorkstationLocale m_savedLocale = WorkstationLocale::current();
    std::unique_ptr<TfrmMain> m_main;
};
