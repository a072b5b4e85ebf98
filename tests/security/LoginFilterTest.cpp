#include "SecurityTestSupport.h"

#include "app/SqlText.h"
#include "records/TfrmExpenses.h"
#include "records/TfrmManageEstimates.h"
#include "records/TfrmManageTimeHistory.h"
#include "security/LoginFilter.h"
#include "security/ReadOnlyGate.h"
#include "security/TSecure.h"
#include "security/WorkGroups.h"

namespace {

class LoginFilterTest : public DataStoreTest {
protected:
    // One row of each login in every table that belongs to logins.
    void addRowsOf(const QStringList& logins) {
        const QDateTime start = at(2, 9, 0);
        for (const QString& login : logins) {
            addRecord(login, QStringLiteral("P1"), start, start.addSecs(3600));
            m_dm->exec(QStringLiteral("INSERT INTO Archive (LoginID, StartTime) VALUES (?, ?)"), {login, start});
            m_dm->exec(QStringLiteral("INSERT INTO Estimate (LoginID, Description) VALUES (?, ?)"),
                       {login, QStringLiteral("e")});
            m_dm->exec(QStringLiteral("INSERT INTO Expenses (LoginID, Description) VALUES (?, ?)"),
                       {login, QStringLiteral("x")});
            m_dm->exec(QStringLiteral("INSERT INTO ProgramTime (LoginID, Program) VALUES (?, ?)"),
                       {login, QStringLiteral("editor")});
        }
    }
    QStringList loginsSeen(const QString& table, bool literal) const {
        const LoginFilter filter = ApplyLoginFilter(*m_dm, table);
        const QString select = QStringLiteral("SELECT LoginID FROM ") + table + QStringLiteral(" ORDER BY LoginID");
        QSqlQuery query = literal ? m_dm->exec(AddWhereCondition(select, filter.literal))
                                  : m_dm->exec(filter.applyTo(select), filter.values);
        QStringList seen;
        while (query.next())
            seen << query.value(0).toString();
        return seen;
    }
    void setLogin(bool security, const QString& login, const QString& level) {
        m_config->Security = security;
        m_session.LoginID = login;
        m_session.SecurityLevel = level;
    }
};

} // namespace

TEST_P(LoginFilterTest, RestrictedLoginSeesOnlyItsOwnRowsInEveryLoginTable) {
    const QString quoted = QStringLiteral("o'neil");
    addRowsOf({QStringLiteral("alice"), QStringLiteral("bob"), quoted});
    for (const QString& table : LoginFilteredTables()) {
        SCOPED_TRACE(table.toStdString());
        setLogin(true, QStringLiteral("bob"), QStringLiteral("U"));
        EXPECT_EQ(loginsSeen(table, false), QStringList{QStringLiteral("bob")});
        EXPECT_EQ(loginsSeen(table, true), QStringList{QStringLiteral("bob")});
        // A quote in the login stays part of the value in both forms.
        setLogin(true, quoted, QStringLiteral("M"));
        EXPECT_EQ(loginsSeen(table, false), QStringList{quoted});
        EXPECT_EQ(loginsSeen(table, true), QStringList{quoted});
        // Logged out without a forced login: nobody's rows.
        setLogin(true, QString(), QStringLiteral("U"));
        EXPECT_TRUE(loginsSeen(table, false).isEmpty());

        setLogin(true, QStringLiteral("Administrator"), QStringLiteral("A"));
        EXPECT_EQ(loginsSeen(table, false).size(), 3);
        setLogin(false, QStringLiteral("bob"), QStringLiteral("U"));
        EXPECT_EQ(loginsSeen(table, false).size(), 3);
    }
}

TEST_P(LoginFilterTest, NobodyLoggedInSeesNoRowsInTheEditorsAndChangesNothing) {
    const QDate day(2026, 3, 2);
    const QString noLogin = QStringLiteral(""); // rows written while nobody was logged in
    addRowsOf({QStringLiteral("alice"), QStringLiteral("bob"), noLogin});
    for (const QString& login : {QStringLiteral("alice"), QStringLiteral("bob"), noLogin})
        m_dm->exec(QStringLiteral("INSERT INTO Expenses (LoginID, Description, ExpenseDate) VALUES (?, ?, ?)"),
                   {login, QStringLiteral("taxi"), m_dm->bindable(day)});
    struct Case {
        QString login, level;
        qsizetype rows;
        bool mayAdd;
    };
    const QList<Case> cases{{QStringLiteral("bob"), QStringLiteral("U"), 1, true},
                            {QString(), QStringLiteral("U"), 0, false},
                            {QStringLiteral("Administrator"), QStringLiteral("A"), 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        setLogin(true, c.login, c.level);
        TfrmManageTimeHistory history(*m_dm, m_prompt);
        history.FormShow();
        TfrmManageEstimates estimates(*m_dm, m_prompt, {});
        estimates.FormShow();
        TfrmExpenses expenses(*m_dm, m_prompt, {QString(), QString(), QString(), day});
        expenses.FormShow();
        EXPECT_EQ(history.Rows.size(), c.rows);
        EXPECT_EQ(estimates.Rows.size(), c.rows);
        EXPECT_EQ(expenses.Rows.size(), c.rows);
        EXPECT_EQ(history.btnNew.enabled, c.mayAdd);
        EXPECT_EQ(expenses.btnNew.enabled, c.mayAdd);
    }
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_P(LoginFilterTest, ReadOnlyGateLetsNobodyPassWhileNobodyIsLoggedIn) {
    struct Case {
        bool security;
        QString login, level;
        bool dataReadOnly, refused;
    };
    const QList<Case> cases{{true, QString(), QStringLiteral("U"), false, true},
                            {true, QStringLiteral("bob"), QStringLiteral("U"), false, false},
                            {true, QStringLiteral("bob"), QStringLiteral("U"), true, true},
                            {true, QStringLiteral("Administrator"), QStringLiteral("A"), true, false},
                            {false, QString(), QStringLiteral("U"), true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString() + (c.dataReadOnly ? " read-only" : ""));
        setLogin(c.security, c.login, c.level);
        m_config->DataReadOnly = c.dataReadOnly;
        m_prompt.messages.clear();
        EXPECT_EQ(ReadOnlyGateRefuses(*m_config, m_session, m_prompt), c.refused);
        EXPECT_EQ(m_prompt.lastText(),
                  c.refused ? QStringLiteral("Only administrators may view this table.") : QString());
    }
}

TEST_P(LoginFilterTest, FilterFitsQueriesAndLeavesOtherTablesAlone) {
    setLogin(true, QStringLiteral("bob"), QStringLiteral("U"));
    EXPECT_TRUE(ApplyLoginFilter(*m_dm, QStringLiteral("Clients")).isEmpty());
    EXPECT_TRUE(ApplyLoginFilter(*m_dm, QStringLiteral("Security")).isEmpty());
    const LoginFilter filter = ApplyLoginFilter(*m_dm, QStringLiteral("timehist"), QStringLiteral("T"));
    EXPECT_EQ(filter.condition, QStringLiteral("T.LoginID = ?"));
    EXPECT_EQ(filter.values, QVariantList{QStringLiteral("bob")});
    addRowsOf({QStringLiteral("alice"), QStringLiteral("bob")});
    const QString select =
        filter.applyTo(QStringLiteral("SELECT T.LoginID FROM TimeHist T WHERE T.EndTime IS NOT NULL ORDER BY T.ID"));
    EXPECT_TRUE(select.contains(QLatin1String("WHERE (T.EndTime IS NOT NULL) AND (T.LoginID = ?) ORDER BY T.ID")));
    QSqlQuery query = m_dm->exec(select, filter.values);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("bob"));
    EXPECT_FALSE(query.next());
}

TEST_P(LoginFilterTest, ManagersPickFromTheirWorkGroupOthersFromTheTimeRecords) {
    addRowsOf({QStringLiteral("zed"), QStringLiteral("bob")});
    const QList<std::array<QString, 2>> members{{QStringLiteral("mia"), QStringLiteral("North")},
                                                {QStringLiteral("bob"), QStringLiteral("North")},
                                                {QStringLiteral("ghost"), QStringLiteral("North")},
                                                {QStringLiteral("zed"), QStringLiteral("South")}};
    for (const auto& [login, group] : members)
        m_dm->exec(QStringLiteral("INSERT INTO WorkGrp (WorkGroup, LoginID) VALUES (?, ?)"), {group, login});
    for (const QString& login : {QStringLiteral("mia"), QStringLiteral("bob"), QStringLiteral("zed")})
        m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {login, QStringLiteral("h"), QStringLiteral("U")});

    QStringList list{QStringLiteral("stale")};
    setLogin(true, QStringLiteral("mia"), QStringLiteral("M"));
    FillLoginPicker(*m_dm, list);
    // "ghost" has no login: only members that can log in are offered.
    EXPECT_EQ(list, (QStringList{QString(), QStringLiteral("bob"), QStringLiteral("mia")}));

    setLogin(true, QStringLiteral("Administrator"), QStringLiteral("A"));
    FillLoginPicker(*m_dm, list);
    EXPECT_EQ(list, (QStringList{QString(), QStringLiteral("bob"), QStringLiteral("zed")}));
    setLogin(false, QStringLiteral("mia"), QStringLiteral("M"));
    FillLoginPicker(*m_dm, list);
    EXPECT_EQ(list, (QStringList{QString(), QStringLiteral("bob"), QStringLiteral("zed")}));
}

CHV_INSTANTIATE_ENGINES(LoginFilterTest);
