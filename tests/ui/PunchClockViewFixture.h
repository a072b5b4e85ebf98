#pragma once

#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "clock/TfrmMain.h"
#include "clock/TfrmMainView.h"
#include "data/TDM.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"
#include "TestDatabase.h"

#include <QtTest>
#include <memory>

// The punch clock window on a fresh SQLite database in a private home, with a 24-hour workstation locale and a
// clock standing on Monday 2 March 2026, 09:00. A test fills the database between openDatabase() and
// openMainWindow(); closeAll() puts everything away again.
class PunchClockViewFixture {
protected:
    void openDatabase() {
        Q_INIT_RESOURCE(chronvale);
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0))); // each test starts on the same morning
        WorkstationLocale locale = m_savedLocale;
        locale.longTimeFormat = QStringLiteral("HH:mm:ss");
        locale.timeSeparator = QLatin1Char(':');
        locale.twentyFourHour = true;
        WorkstationLocale::setCurrent(locale);
        m_home = std::make_unique<TempHome>();
        m_config = std::make_unique<TConfig>(m_prompt, m_clock);
        m_config->Initialize();
        m_database = std::make_unique<TestDatabase>(QStringLiteral("sqlite"), m_config->DataPath);
        m_database->applyTo(*m_config);
        m_dm = std::make_unique<TDM>(*m_config, m_session, m_prompt, m_windows, m_clock);
        if (!m_dm->Initialize())
            qFatal("no test database: %s", qPrintable(m_dm->ErrorMsg));
    }
    // Returns false when the window did not show.
    bool openMainWindow() {
        m_model = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
        m_model->setDataModule(m_dm.get());
        m_view = std::make_unique<TfrmMainView>(*m_model, *m_config);
        m_model->Initialize({QStringLiteral("chronvale")}, {});
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }
    void closeAll() {
        m_view.reset();
        m_model.reset();
        m_dm.reset();
        m_database.reset();
        m_config.reset();
        m_home.reset();
        WorkstationLocale::setCurrent(m_savedLocale);
    }

    std::unique_ptr<TempHome> m_home;
    ScriptedPrompt m_prompt;
    ScriptedWindows m_windows;
    FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    WorkstationLocale m_savedLocale = WorkstationLocale::current();
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<TConfig> m_config;
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfrmMain> m_model;
    std::unique_ptr<TfrmMainView> m_view;
};
