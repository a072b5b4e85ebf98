/*
 * Tests the options dialog against a fixture that provides a configuration, session and mail
 * object over a temporary home, a scripted prompt that records messages and supplies typed input,
 * a fake clock and scripted windows. Each test builds a TDM over that configuration and one or
 * more TfrmOptions, edits fields on the Network page, and calls OK to validate and store them.
 * Results are read back through a fresh TConfig, the shared settings, the selectField signal or
 * the prompt's recorded messages. In these tests ApplyConnection always follows OK, and the last
 * test lets dm.Initialize open the dialog itself through the OptionsWindows hook.
 */
#include "options/TfrmOptions.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "options/NetworkOptionsPage.h"
#include "security/TSecure.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The options dialog as the connect loop opens it: the test plays the user.
class OptionsWindows : public ScriptedWindows {
public:
    // When set, its result replaces the answer from ScriptedWindows::openOptions, which still runs
    // first in both cases.
    std::function<bool(OptionsTab)> onOptions;
    bool openOptions(OptionsTab page) override {
        const bool answer = ScriptedWindows::openOptions(page);
        return onOptions ? onOptions(page) : answer;
    }
};

class TfrmOptionsTest : public ::testing::Test {
protected:
    // Initialize runs before every test body, so each test starts from the configuration defaults;
    // the checks test relies on Protocol still reading sqlite afterwards.
    TfrmOptionsTest() {
        m_config.Initialize();
        m_session.LoginID = QStringLiteral("alice");
    }
    TempHome m_home;
    ScriptedPrompt m_prompt;
    OptionsWindows m_windows;
    FakeClock m_clock;
    // Members are built in declaration order, so m_config must follow m_prompt and m_clock, and
    // m_mail must follow m_config; m_home is built first and destroyed last.
    TConfig m_config{m_prompt, m_clock};
    Session m_session;
    TMail m_mail{m_config.MailServer};
};

} // namespace

TEST_F(TfrmOptionsTest, WithoutDatabaseOnlyTheNetworkPageShowsAndOkStoresTheMachineSettings) {
    m_config.Protocol = QStringLiteral("postgresql");
    m_config.IPAddress = QStringLiteral("127.0.0.1");
    // With nothing reachable, the dialog behaves as it does without a database connection.
    m_config.ServerPort = QStringLiteral("1"); // nothing listens there
    TDM dm(m_config, m_session, m_prompt, m_windows, m_clock);
    TfrmOptions options(m_config, dm, m_mail, m_prompt, m_windows);
    EXPECT_EQ(options.Caption(), QStringLiteral("Options"));
    EXPECT_EQ(options.visiblePages(), QStringList{QStringLiteral("Network")});
    EXPECT_EQ(options.currentPage(), QStringLiteral("Network"));
    EXPECT_EQ(options.Network.cboProtocol.text, QStringLiteral("postgresql"));
    EXPECT_FALSE(options.Network.edtTimeServer.enabled); // administrators only, with security on
    EXPECT_FALSE(options.Network.edtCompression.enabled);

    options.Network.edtIPAddress.text = QString(); // empty is allowed and reads back as 127.0.0.1
    options.Network.edtPort.text = QStringLiteral("5433");
    options.Network.cboProtocol.text = QStringLiteral("mysql-5");
    options.Network.edtDatabase.text = QStringLiteral("firm");
    options.Network.edtUserName.text = QStringLiteral("clerk");
    // The semicolon checks that a password with a separator character is stored and read back
    // unchanged.
    options.Network.edtPassword.text = QStringLiteral("s3cret;x");
    // OK returns true and raises no message, so every check passed and the settings were written.
    ASSERT_TRUE(options.OK());
    EXPECT_TRUE(m_prompt.messages.isEmpty());

    // A separate TConfig loads the stored machine settings, so these checks cover what was written
    // and not just the fields of m_config.
    TConfig reread(m_prompt, m_clock);
    reread.LoadMachineSettings();
    EXPECT_EQ(reread.IPAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(reread.ServerPort, QStringLiteral("5433"));
    EXPECT_EQ(reread.Protocol, QStringLiteral("mysql-5"));
    EXPECT_EQ(reread.DataBaseName, QStringLiteral("firm"));
    EXPECT_EQ(reread.DBUserName, QStringLiteral("clerk"));
    EXPECT_EQ(reread.DBPassword, QStringLiteral("s3cret;x"));
}

// Each case makes one field invalid and expects exactly one warning that quotes the bad value, and
// one selectField signal naming the Network page and that field.
TEST_F(TfrmOptionsTest, NetworkChecksRunInOrderAndKeepTheDialogOpen) {
    struct Case {
        const char* name;
        std::function<void(NetworkOptionsPage&)> edit;
        QString message;
        QString field;
    };
    // In the first case both the time server and the host are bad, but only the time server is
    // named, so its check runs first and stops the rest.
    QList<Case> cases{
        {"time server before host",
         [](NetworkOptionsPage& p) {
             p.edtTimeServer.text = QStringLiteral("time server");
             p.edtIPAddress.text = QStringLiteral("db_1");
         },
         QStringLiteral("time server is not a valid IP address."), QStringLiteral("edtTimeServer")},
        {"host", [](NetworkOptionsPage& p) { p.edtIPAddress.text = QStringLiteral("db_1"); },
         QStringLiteral("db_1 is not a valid IP address."), QStringLiteral("edtIPAddress")},
        {"empty port", [](NetworkOptionsPage& p) { p.edtPort.text.clear(); },
         QStringLiteral(" is not a valid port number."), QStringLiteral("edtPort")},
        {"port with letters", [](NetworkOptionsPage& p) { p.edtPort.text = QStringLiteral("54a"); },
         QStringLiteral("54a is not a valid port number."), QStringLiteral("edtPort")},
        {"protocol", [](NetworkOptionsPage& p) { p.cboProtocol.text = QStringLiteral("Postgresql"); },
         QStringLiteral("Postgresql is not a valid Protocol."), QStringLiteral("cboProtocol")},
        {"ado without catalog",
         [](NetworkOptionsPage& p) {
             p.cboProtocol.text = QStringLiteral("ado");
             p.edtDatabase.text = QStringLiteral("Data Source=db");
         },
         QStringLiteral("For ADO connections you must setup the ADO parameters first."), QStringLiteral("edtDatabase")},
        {"several servers for another engine",
         [](NetworkOptionsPage& p) {
             p.cboProtocol.text = QStringLiteral("mysql-5");
             p.edtIPAddress.text = QStringLiteral("db1,db2");
         },
         QStringLiteral("db1,db2 is not a valid IP address. Several servers, or a server with a port of its own, are "
                        "accepted for PostgreSQL only."),
         QStringLiteral("edtIPAddress")},
    };
    // The quoted value goes in front of this text, in the same way the empty port case gives a
    // message that starts with a space.
    const QString badList = QStringLiteral(
        " is not a valid list of servers (host names separated by commas, each with an optional \":port\").");
    // The list check rejects an empty entry between commas, a port above 65535, a port with
    // letters, an underscore in a name, and a trailing comma.
    for (const char* hosts : {"db1,,db2", "db1, db2:99999", "db1:54x", "db1, db_2", "db1,"}) {
        cases.append({hosts,
                      [hosts](NetworkOptionsPage& p) {
                          // Postgresql is set so these lists reach the server-list check instead
                          // of the several-servers message that other engines get.
                          p.cboProtocol.text = QStringLiteral("postgresql");
                          p.edtIPAddress.text = QString::fromLatin1(hosts);
                      },
                      QString::fromLatin1(hosts) + badList, QStringLiteral("edtIPAddress")});
    }
    // One TDM is shared by all cases; each case gets a fresh dialog, so no edit carries over.
    TDM dm(m_config, m_session, m_prompt, m_windows, m_clock);
    for (const Case& c : cases) {
        TfrmOptions options(m_config, dm, m_mail, m_prompt, m_windows);
        QList<QStringList> selected;
        QObject::connect(&options, &TfrmOptions::selectField, [&](const QString& page, const QString& field) {
            selected << QStringList{page, field};
        });
        c.edit(options.Network);
        // Cleared here, so only the messages from this OK are counted.
        m_prompt.messages.clear();
        EXPECT_FALSE(options.OK()) << c.name;
        ASSERT_EQ(m_prompt.messages.size(), 1) << c.name;
        EXPECT_EQ(m_prompt.messages[0].text, c.message) << c.name;
        EXPECT_EQ(m_prompt.messages[0].icon, MessageIcon::Warning);
        ASSERT_EQ(selected.size(), 1) << c.name;
        EXPECT_EQ(selected[0], (QStringList{QStringLiteral("Network"), c.field})) << c.name;
        // A refused OK leaves m_config at its default protocol.
        EXPECT_EQ(m_config.Protocol, QStringLiteral("sqlite")) << c.name; // nothing stored
    }
    // ADO is accepted once the connection string names an Initial Catalog.
    TfrmOptions accepted(m_config, dm, m_mail, m_prompt, m_windows);
    accepted.Network.cboProtocol.text = QStringLiteral("ado");
    accepted.Network.edtDatabase.text = QStringLiteral("Data Source=db;Initial Catalog=chvd");
    EXPECT_TRUE(accepted.OK());

    TfrmOptions servers(m_config, dm, m_mail, m_prompt, m_windows);
    servers.Network.cboProtocol.text = QStringLiteral("postgresql");
    servers.Network.edtIPAddress.text = QStringLiteral("db1, db2:5433");
    EXPECT_TRUE(servers.OK());
    // The server list is stored exactly as typed, including the space after the comma.
    EXPECT_EQ(m_config.IPAddress, QStringLiteral("db1, db2:5433"));
}

TEST_F(TfrmOptionsTest, ProtocolChoiceDrivesSetupAdoAndTheMssqlHint) {
    TDM dm(m_config, m_session, m_prompt, m_windows, m_clock);
    TfrmOptions options(m_config, dm, m_mail, m_prompt, m_windows);
    NetworkOptionsPage& page = options.Network;
    // The Setup ADO button is hidden and disabled until ado is chosen.
    EXPECT_FALSE(page.btnSetupADO.enabled || page.btnSetupADO.visible);
    page.protocolChanged(QStringLiteral("ado"));
    EXPECT_TRUE(page.btnSetupADO.enabled && page.btnSetupADO.visible);
    // The queued input answers the prompt that SetupADO opens; the answer becomes the database
    // text, and one message captioned Connection String follows.
    m_prompt.inputs.enqueue(QStringLiteral("Data Source=db;Initial Catalog=chvd"));
    page.SetupADO();
    EXPECT_EQ(page.edtDatabase.text, QStringLiteral("Data Source=db;Initial Catalog=chvd"));
    EXPECT_TRUE(m_prompt.messages.size() == 1 && m_prompt.messages[0].caption == QStringLiteral("Connection String"));
    // Any other protocol hides the button again, and mssql also shows the hint about ADO.
    page.protocolChanged(QStringLiteral("mssql"));
    EXPECT_FALSE(page.btnSetupADO.enabled || page.btnSetupADO.visible);
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("If you wish to connect to MS SQL 2005 or higher, you must use ADO."));

    page.edtIPAddress.text = QStringLiteral("db server");
    // Leaving the host field gives the same warning as OK's host check straight away.
    page.ipAddressLeft();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("db server is not a valid IP address."));
    EXPECT_EQ(page.edtIPAddress.text, QStringLiteral("db server")); // the text stays
}

TEST_F(TfrmOptionsTest, ConnectedOkSavesTheSharedSettingsAndAChangedDatabaseIsTriedAtOnce) {
    TDM dm(m_config, m_session, m_prompt, m_windows, m_clock);
    ASSERT_TRUE(dm.Initialize());
    dm.WriteSharedSettings(QStringLiteral("[Options]\nSecurity=1\n")); // the dialog reads the shared settings again
    // With Security=1 in the shared settings, level A enables the time server field, which stays
    // disabled in the first test.
    m_session.SecurityLevel = QStringLiteral("A");
    {
        TfrmOptions options(m_config, dm, m_mail, m_prompt, m_windows);
        EXPECT_TRUE(options.Network.edtTimeServer.enabled);
        options.Network.edtTimeServer.text = QStringLiteral("time.example.org");
        ASSERT_TRUE(options.OK());
        // Nothing that affects the connection changed here, so nothing is reconnected.
        options.ApplyConnection(); // nothing changed: the connection stays
    }
    EXPECT_TRUE(dm.ReadSharedSettings().contains(QStringLiteral("TimeServer=time.example.org")));

    // A new database name is connected to at once by ApplyConnection; with the default sqlite
    // protocol this creates second.db under DataPath.
    TfrmOptions options(m_config, dm, m_mail, m_prompt, m_windows);
    options.Network.edtDatabase.text = QStringLiteral("second");
    ASSERT_TRUE(options.OK());
    options.ApplyConnection();
    EXPECT_TRUE(dm.isConnected());
    EXPECT_TRUE(QFileInfo::exists(m_config.DataPath + QStringLiteral("second.db")));
}

TEST_F(TfrmOptionsTest, InsideTheConnectLoopTheLoopTriesTheNewSettings) {
    // A path under a folder that cannot exist makes the first connection attempt fail, so
    // Initialize opens the options dialog.
    m_config.DataBaseName = QStringLiteral("/proc/chv-no-such-folder/chvd.db");
    TDM dm(m_config, m_session, m_prompt, m_windows, m_clock);
    int dialogs = 0;
    m_windows.onOptions = [&](OptionsTab page) {
        ++dialogs;
        // The page the loop asks for is passed on, and the dialog opens on Network.
        TfrmOptions options(m_config, dm, m_mail, m_prompt, m_windows, page);
        EXPECT_EQ(options.currentPage(), QStringLiteral("Network"));
        options.Network.edtDatabase.text = QStringLiteral("chvd");
        const bool accepted = options.OK();
        options.ApplyConnection();
        // Inside the loop, ApplyConnection does not open the database; Initialize retries with the
        // new name and succeeds.
        EXPECT_FALSE(dm.isOpen()); // left to the loop
        return accepted;
    };
    EXPECT_TRUE(dm.Initialize());
    EXPECT_EQ(dialogs, 1);
}
