#include "SecurityTestSupport.h"

#include "security/LoginAccounts.h"
#include "security/Logins.h"
#include "security/PasswordHash.h"

namespace {

// A database of an older installation: passwords in clear, in a column of ten characters.
class StoredPasswordsTest : public DataStoreTest {
protected:
    void makeOlderSecurityTable() {
        m_dm->exec(QStringLiteral("DROP TABLE Security"));
        m_dm->exec(QStringLiteral("CREATE TABLE Security (LoginID VARCHAR(30) NOT NULL PRIMARY KEY, "
                                  "Password VARCHAR(10), Level VARCHAR(1))"));
    }
    void addClearLogin(const QString& login, const QVariant& password, const QString& level) {
        m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {login, password, level});
    }
    // Another workstation connects.
    void reconnect() {
        makeDataModule();
        createSchema();
    }
};

} // namespace

TEST_P(StoredPasswordsTest, ClearPasswordsBecomeHashesWhenAWorkstationConnects) {
    makeOlderSecurityTable();
    addClearLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    addClearLogin(QStringLiteral("cleo"), QStringLiteral(" Cleo-pw1"), QStringLiteral("M"));
    addClearLogin(QStringLiteral("dan"), QVariant(QMetaType::fromType<QString>()), QStringLiteral("U"));
    addClearLogin(AdministratorLogin, QStringLiteral("tulip"), QStringLiteral("A"));

    reconnect();
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("pw1")).isEmpty());
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("tulip")).isEmpty());
    for (const QString& login : {QStringLiteral("bob"), QStringLiteral("cleo"), AdministratorLogin})
        EXPECT_TRUE(PasswordHash::isHash(storedPassword(*m_dm, login))) << login.toStdString();
    EXPECT_TRUE(m_dm->scalar(QStringLiteral("SELECT Password FROM Security WHERE LoginID = 'dan'")).isNull());

    // Exactly what was accepted before is accepted now: a stored text with a blank in front never matched a
    // typed password (typed ones count without outer blanks), and still does not.
    EXPECT_EQ(ValidateLogin(*m_dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1")).result, LoginAccepted);
    EXPECT_EQ(ValidateLogin(*m_dm, QStringLiteral("bob"), QStringLiteral("bob-pw1")).result, LoginWrongPassword);
    EXPECT_EQ(ValidateLogin(*m_dm, QStringLiteral("cleo"), QStringLiteral(" Cleo-pw1")).result, LoginWrongPassword);
    EXPECT_EQ(ValidateLogin(*m_dm, AdministratorLogin, QStringLiteral("tulip")).result, LoginAccepted);

    // The column takes any hash now, also for new logins; a later connect changes nothing.
    InsertLoginAccount(*m_dm, QStringLiteral("eve"), QStringLiteral("Eve-pw1"), QStringLiteral("U"));
    const QString bob = storedPassword(*m_dm, QStringLiteral("bob"));
    reconnect();
    EXPECT_EQ(storedPassword(*m_dm, QStringLiteral("bob")), bob);
    EXPECT_EQ(ValidateLogin(*m_dm, QStringLiteral("eve"), QStringLiteral("Eve-pw1")).result, LoginAccepted);
}

CHV_INSTANTIATE_ENGINES(StoredPasswordsTest);
