#pragma once

#include "app/DateTimeText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

// One engine per parameter: a fresh database with the schema, settings pointing at it and a connected data
// module. Tests that need the database without tables use connectWithoutSchema().
class DataStoreTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The empty database of the engine and the settings pointing at it, without a data module (skips the test when
    // the engine is not there).
    void prepareDatabase();
    // A data module for the current settings (the fixture's own is replaced); like the application's, it secures
    // the stored passwords after every connect.
    TDM& makeDataModule();
    // Creates the tables unless the engine did so itself (SQLite) and checks them.
    void createSchema();

    static QDateTime at(int day, int hour, int minute, int second = 0, int msec = 0) {
        return WallDateTime(QDate(2026, 3, day), QTime(hour, minute, second, msec));
    }
    // Inserts a time record and returns its ID; an invalid end leaves it open.
    int addRecord(const QString& login, const QString& project, const QDateTime& start,
                  const QDateTime& end = QDateTime(), int billingType = 0);
    void addProject(const QString& id, const QString& description, const QString& client = QString(),
                    bool active = true, int depositHours = 0);

    TempHome m_home;
    FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    ScriptedPrompt m_prompt;
    ScriptedWindows m_windows;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TConfig> m_config;
    // The program's session; the data module works for login "alice" unless a test logs in otherwise.
    Session m_session;
    std::unique_ptr<TDM> m_dm;
};

// The test name suffix: the engine.
inline std::string engineName(const ::testing::TestParamInfo<QString>& info) {
    return info.param.toStdString();
}

#define CHV_INSTANTIATE_ENGINES(suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::ValuesIn(TestDatabase::engines()), engineName)
