#include "SecurityTestSupport.h"

#include "app/ShellHelpers.h"
#include "clock/TfrmMain.h"
#include "security/PasswordHash.h"
#include "security/TSecure.h"

namespace {

// Opens nothing on the desktop.
class NoLauncher : public ShellLauncher {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    QString defaultDesktopEntry(const QString&) override { return {}; }
};

// The main window's security commands with a connected database and a user at the login window.
class LoginSessionTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped())
            return;
        m_config->Security = true;
        m_config->ForceLogin = true;
        m_driver = std::make_unique<LoginDriver>(m_prompt, m_windows, *m_dm);
        m_main = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
        m_main->setShellLauncher(m_launcher);
        m_main->setDataModule(m_dm.get());
        QObject::connect(m_main.get(), &TfrmMain::closeWindow, [this] { m_closed = true; });
    }
    void TearDown() override {
        m_main.reset();
        m_driver.reset();
        DataStoreTest::TearDown();
    }
    void addLogin(const QString& login, const QString& password, const QString& level) {
        m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {login, PasswordHash::hash(password), level});
    }
    void addAdministrator() { addLogin(QStringLiteral("Administrator"), QStringLiteral("tulip"), QStringLiteral("A")); }
    void initialize() { m_main->Initialize({QStringLiteral("chronvale")}, nullptr); }
    bool enabled(const char* command) const { return m_main->command(QLatin1String(command)).enabled; }

    NoLauncher m_launcher;
    std::unique_ptr<LoginDriver> m_driver;
    std::unique_ptr<TfrmMain> m_main;
    bool m_closed = false;
};

} // namespace

TEST_P(LoginSessionTest, FirstStartOnAnEmptyTableLogsTheAdministratorInWithANewPassword) {
    m_driver->add(QStringLiteral("Administrator"), QStringLiteral("tulip"));
    m_driver->newPassword = QStringLiteral("Lily-pw9");
    initialize();
    // Notices in the main window: nothing to click away.
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_EQ(m_prompt.notices,
              (QStringList{QStringLiteral("Password changed."), QStringLiteral("Logged in as Administrator.")}));
    EXPECT_TRUE(
        PasswordHash::verify(storedPassword(*m_dm, QStringLiteral("Administrator")), QStringLiteral("Lily-pw9")));
    EXPECT_EQ(m_session.LoginID, QStringLiteral("Administrator"));
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("A"));
    EXPECT_FALSE(m_main->ExitRequested);
    EXPECT_EQ(m_main->Caption(), QStringLiteral("Chronvale - Administrator"));
    EXPECT_FALSE(enabled("Login1"));
    EXPECT_TRUE(enabled("Logout1"));
    EXPECT_TRUE(enabled("Changepassword1"));
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("tulip")).isEmpty());
}

TEST_P(LoginSessionTest, CancelledStartUpLoginEndsTheProgram) {
    initialize();
    EXPECT_TRUE(m_main->ExitRequested);
    EXPECT_TRUE(m_closed);
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("U"));
}

TEST_P(LoginSessionTest, WorkGroupGateKeepsOutLoginsWithoutAGroup) {
    m_config->LimitToWkgrp = true;
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    m_driver->add(QStringLiteral("bob"), QStringLiteral("Bob-pw1"));
    initialize();
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("You don't have the workgroup permissions needed to use this program."));
    EXPECT_TRUE(m_main->ExitRequested);
    EXPECT_TRUE(m_closed);

    // A member (any letter case of the login) passes.
    m_dm->exec(QStringLiteral("INSERT INTO WorkGrp (WorkGroup, LoginID) VALUES ('North', 'BOB')"));
    m_closed = false;
    m_prompt.messages.clear();
    m_driver->add(QStringLiteral("bob"), QStringLiteral("Bob-pw1"));
    initialize();
    EXPECT_FALSE(m_main->ExitRequested);
    EXPECT_FALSE(m_closed);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_EQ(m_main->Caption(), QStringLiteral("Chronvale - bob"));
}

TEST_P(LoginSessionTest, LoginCommandGreetsByLevel) {
    m_config->ForceLogin = false;
    initialize();
    EXPECT_TRUE(enabled("Login1"));
    EXPECT_FALSE(enabled("Logout1"));
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    addLogin(QStringLiteral("mia"), QStringLiteral("Mia-pw1"), QStringLiteral("M"));
    addLogin(QStringLiteral("xena"), QStringLiteral("Xena-pw1"), QStringLiteral("X"));
    addAdministrator();
    struct Case {
        QString login, password, message, caption;
    };
    const QList<Case> cases{
        {QStringLiteral("Administrator"), QStringLiteral("tulip"), QStringLiteral("Logged in as Administrator."),
         QStringLiteral("Chronvale - Admin")},
        {QStringLiteral("mia"), QStringLiteral("Mia-pw1"), QStringLiteral("Logged in as Manager."),
         QStringLiteral("Chronvale - Mgr")},
        {QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("Logged in as User."),
         QStringLiteral("Chronvale - User")},
        {QStringLiteral("xena"), QStringLiteral("Xena-pw1"), QString(), QStringLiteral("Chronvale")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        m_prompt.notices.clear();
        m_driver->add(c.login, c.password);
        m_main->Execute(QStringLiteral("Login1"));
        EXPECT_EQ(m_session.LoginID, c.login);
        EXPECT_EQ(m_prompt.notices, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(m_main->Caption(), c.caption);
        EXPECT_FALSE(enabled("Login1")); // somebody is logged in
        EXPECT_TRUE(enabled("Logout1"));
    }

    // Logging out without a forced login leaves nobody logged in.
    m_prompt.messages.clear();
    m_main->Execute(QStringLiteral("Logout1"));
    EXPECT_TRUE(m_session.LoginID.isEmpty());
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("U"));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_EQ(m_main->Caption(), QStringLiteral("Chronvale"));
    EXPECT_TRUE(enabled("Login1"));
    EXPECT_FALSE(enabled("Logout1"));
    EXPECT_FALSE(enabled("Changepassword1"));
    // Nobody may open the gated editors until somebody logs in.
    const qsizetype opened = m_windows.opened.size();
    m_main->Execute(QStringLiteral("ManageClients1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may view this table."));
    EXPECT_EQ(m_windows.opened.size(), opened);
}

TEST_P(LoginSessionTest, LogoutWithForcedLoginAsksForTheNextLogin) {
    addAdministrator();
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    m_driver->add(QStringLiteral("Administrator"), QStringLiteral("tulip"));
    initialize();
    m_prompt.messages.clear();

    m_driver->add(QStringLiteral("bob"), QStringLiteral("Bob-pw1"));
    m_main->Execute(QStringLiteral("Logout1"));
    EXPECT_EQ(m_prompt.notices.last(), QStringLiteral("Logged out as Administrator."));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_EQ(m_session.LoginID, QStringLiteral("bob"));
    EXPECT_EQ(m_main->Caption(), QStringLiteral("Chronvale - bob"));
    EXPECT_FALSE(m_main->ExitRequested);

    // Only an administrator may manage the logins; the password change is for the current login.
    m_main->Execute(QStringLiteral("ManageSecurity1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may view this table."));
    m_main->Execute(QStringLiteral("Changepassword1"));
    EXPECT_EQ(m_windows.opened.last(), QStringLiteral("openChangePassword"));
    EXPECT_EQ(m_windows.arguments.last().value(QStringLiteral("loginId")), QStringLiteral("bob"));

    m_main->Execute(QStringLiteral("Logout1")); // nobody logs in: the program ends
    EXPECT_TRUE(m_main->ExitRequested);
    EXPECT_TRUE(m_closed);
}

TEST_P(LoginSessionTest, AdministratorOpensTheLoginEditor) {
    addAdministrator();
    m_driver->add(QStringLiteral("Administrator"), QStringLiteral("tulip"));
    initialize();
    m_main->Execute(QStringLiteral("ManageSecurity1"));
    EXPECT_EQ(m_windows.opened.last(), QStringLiteral("openManageSecurity"));

    // Without a connection the commands do nothing.
    m_dm->Disconnect();
    const qsizetype opened = m_windows.opened.size();
    for (const char* command : {"Login1", "Logout1", "Changepassword1", "ManageSecurity1"})
        m_main->Execute(QLatin1String(command));
    EXPECT_EQ(m_windows.opened.size(), opened);
    EXPECT_EQ(m_session.LoginID, QStringLiteral("Administrator"));
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("A"));
}

CHV_INSTANTIATE_ENGINES(LoginSessionTest);
