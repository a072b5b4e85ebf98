/*
 * Tests of login validation and account changes against the Security table, with each case
 * parameterized through CHV_INSTANTIATE_ENGINES. Rows are seeded directly with addLogin. validate
 * calls ValidateLogin and hands the opened session to m_session only on acceptance, so the session
 * fields show whether a login went through. Validation also creates or repairs the Administrator
 * row as a side effect, so the order of calls within a case decides what the table holds.
 */
#include "SecurityTestSupport.h"

#include "security/LoginAccounts.h"
#include "security/Logins.h"
#include "security/PasswordHash.h"

namespace {

class LoginsTest : public DataStoreTest {
protected:
    // Inserts through plain SQL rather than the account functions, so the Password cell holds
    // exactly what is passed: a hash, a clear text, or a null QVariant.
    void addLogin(const QString& login, const QVariant& password, const QString& level) {
        m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {login, password, level});
    }
    // Checks the password as the login window does and, like it, takes an accepted login into the program's
    // session.
    int validate(const QString& login, const QString& password) {
        const LoginAttempt attempt = ValidateLogin(*m_dm, login, password);
        // Refused attempts leave m_session untouched, which lets the cases tell an opened login
        // from a refused one.
        if (attempt.result == LoginAccepted)
            m_session.TakeLogin(attempt.opened);
        return attempt.result;
    }
    QString level(const QString& login) const {
        return m_dm->scalar(QStringLiteral("SELECT Level FROM Security WHERE LoginID = ?"), {login}).toString();
    }
};

} // namespace

// Validating against an empty table creates the Administrator row from the default setting, stored
// hashed with level A. Here the login is empty and is itself unknown.
TEST_P(LoginsTest, EmptyTableGetsTheAdministratorWithTheDefaultPasswordHashed) {
    EXPECT_EQ(validate(QString(), QStringLiteral("tulip")), LoginUnknown);
    EXPECT_EQ(m_session.LoginID, QStringLiteral("alice")); // unchanged
    const QString stored = storedPassword(*m_dm, AdministratorLogin);
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("tulip")));
    EXPECT_EQ(level(AdministratorLogin), QStringLiteral("A"));

    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("Tulip")), LoginWrongPassword);
    EXPECT_EQ(m_session.LoginID, QStringLiteral("alice"));
    // Blanks around the typed password do not count.
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral(" tulip  ")), LoginAccepted);
    EXPECT_EQ(m_session.LoginID, AdministratorLogin);
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("A"));
    EXPECT_EQ(storedPassword(*m_dm, AdministratorLogin), stored); // a current hash is kept
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("tulip")).isEmpty());
}

// Any validation, even of an unknown login, sets an Administrator row of level U back to A, while
// its own password Secret9 stays.
TEST_P(LoginsTest, AdministratorIsRepairedAndRecreatedFromTheSetting) {
    addLogin(AdministratorLogin, PasswordHash::hash(QStringLiteral("Secret9")), QStringLiteral("U"));
    EXPECT_EQ(validate(QStringLiteral("nobody"), QString()), LoginUnknown);
    EXPECT_EQ(level(AdministratorLogin), QStringLiteral("A"));
    EXPECT_TRUE(PasswordHash::verify(storedPassword(*m_dm, AdministratorLogin), QStringLiteral("Secret9")));

    // Deleting the row is the way back to the default password, which is a setting.
    DeleteLoginAccount(*m_dm, AdministratorLogin);
    m_config->AdminDefaultPassword = QStringLiteral("Lily42");
    // This validation recreates the deleted row from the new setting, so the old default tulip is
    // refused.
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("tulip")), LoginWrongPassword);
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("Lily42")), LoginAccepted);
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("Lily42")).isEmpty());

    // A setting that holds a hash is stored as it is, so no clear password need be kept anywhere.
    DeleteLoginAccount(*m_dm, AdministratorLogin);
    // With a hash in the setting, EnsureAdministrator (called directly here) copies that text into
    // the row unchanged, which the next check compares exactly.
    m_config->AdminDefaultPassword = PasswordHash::hash(QStringLiteral("Rose7"));
    EnsureAdministrator(*m_dm);
    EXPECT_EQ(storedPassword(*m_dm, AdministratorLogin), m_config->AdminDefaultPassword);
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("Rose7")), LoginAccepted);
}

// While another login has level A, validation neither recreates Administrator nor raises it to A.
TEST_P(LoginsTest, AdministratorIsLeftAloneWhileAnotherLoginHasLevelA) {
    const QString boss = QStringLiteral("boss");
    addLogin(boss, PasswordHash::hash(QStringLiteral("Boss-pw1")), QStringLiteral("A"));
    // Deleted (or never there): not created again with the default password.
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("tulip")), LoginUnknown);
    EXPECT_FALSE(LoginAccountExists(*m_dm, AdministratorLogin));

    // Renamed: the new name keeps the rights, the old name stays unknown.
    addLogin(AdministratorLogin, PasswordHash::hash(QStringLiteral("Adm-pw1")), QStringLiteral("A"));
    // std::nullopt for the password leaves chief with Adm-pw1, as the acceptance below shows.
    UpdateLoginAccount(*m_dm, AdministratorLogin, QStringLiteral("chief"), std::nullopt, QStringLiteral("A"));
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("tulip")), LoginUnknown);
    EXPECT_FALSE(LoginAccountExists(*m_dm, AdministratorLogin));
    EXPECT_EQ(validate(QStringLiteral("chief"), QStringLiteral("Adm-pw1")), LoginAccepted);
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("A"));

    // Demoted: stays a user.
    addLogin(AdministratorLogin, PasswordHash::hash(QStringLiteral("Adm-pw2")), QStringLiteral("U"));
    // chief still holds level A, so the re-added Administrator row keeps U in both the session and
    // the table.
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("Adm-pw2")), LoginAccepted);
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("U"));
    EXPECT_EQ(level(AdministratorLogin), QStringLiteral("U"));

    // The last logins of level A gone: Administrator gets the level back, with its own password.
    DeleteLoginAccount(*m_dm, boss);
    // With boss and chief deleted, no login of level A remains, so validation restores A but keeps
    // Adm-pw2 rather than the default.
    DeleteLoginAccount(*m_dm, QStringLiteral("chief"));
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("tulip")), LoginWrongPassword);
    EXPECT_EQ(level(AdministratorLogin), QStringLiteral("A"));
    EXPECT_EQ(validate(AdministratorLogin, QStringLiteral("Adm-pw2")), LoginAccepted);
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("A"));
}

// A clear setting is compared case-sensitively with the trimmed typed text; a hashed setting is
// checked by verifying the typed text against it.
TEST_P(LoginsTest, DefaultPasswordIsRecognisedInClearAndAsAHash) {
    m_config->AdminDefaultPassword = QStringLiteral("tulip");
    EXPECT_TRUE(IsDefaultPassword(*m_config, QStringLiteral(" tulip ")));
    EXPECT_FALSE(IsDefaultPassword(*m_config, QStringLiteral("Tulip")));
    m_config->AdminDefaultPassword = PasswordHash::hash(QStringLiteral("Rose7"));
    EXPECT_TRUE(IsDefaultPassword(*m_config, QStringLiteral("Rose7")));
    EXPECT_FALSE(IsDefaultPassword(*m_config, QStringLiteral("tulip")));
}

TEST_P(LoginsTest, LongPasswordsAreStoredAndAccepted) {
    // Twelve times the five characters of Pass- plus the four of word gives 64, which the assert
    // ties to PasswordMaxLength.
    const QString longPassword = QStringLiteral("Pass-").repeated(12) + QStringLiteral("word"); // 64 characters
    ASSERT_EQ(longPassword.size(), PasswordMaxLength);
    InsertLoginAccount(*m_dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    EXPECT_TRUE(ChangeLoginPassword(*m_dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), longPassword));
    // One character short is refused, so all 64 characters take part in the check.
    EXPECT_EQ(validate(QStringLiteral("bob"), longPassword.chopped(1)), LoginWrongPassword);
    EXPECT_EQ(validate(QStringLiteral("bob"), longPassword), LoginAccepted);
    EXPECT_TRUE(cellsHolding(*m_dm, longPassword).isEmpty());
}

// A clear text in the Password cell is compared directly and is rewritten as a hash only once it
// has matched.
TEST_P(LoginsTest, ClearPasswordOfAnOlderDatabaseIsAcceptedOnceAndRewrittenAsHash) {
    addLogin(QStringLiteral("bob"), QStringLiteral("Old-pw1"), QStringLiteral("M"));
    EXPECT_EQ(validate(QStringLiteral("bob"), QStringLiteral("old-pw1")), LoginWrongPassword);
    EXPECT_EQ(storedPassword(*m_dm, QStringLiteral("bob")), QStringLiteral("Old-pw1")); // no change on failure

    EXPECT_EQ(validate(QStringLiteral("bob"), QStringLiteral("Old-pw1")), LoginAccepted);
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("M"));
    const QString stored = storedPassword(*m_dm, QStringLiteral("bob"));
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("Old-pw1")).isEmpty());
    // After the rewrite the same password still works, now checked against the hash.
    EXPECT_EQ(validate(QStringLiteral("bob"), QStringLiteral("Old-pw1")), LoginAccepted);

    // A row without any password takes the empty one, and gets it hashed as well.
    addLogin(QStringLiteral("carl"), QVariant(QMetaType::fromType<QString>()), QStringLiteral("U"));
    // A null Password matches the empty password; two blanks trim down to empty, and the row is
    // then stored hashed.
    EXPECT_EQ(validate(QStringLiteral("carl"), QStringLiteral("  ")), LoginAccepted);
    EXPECT_TRUE(PasswordHash::verify(storedPassword(*m_dm, QStringLiteral("carl")), QString()));
}

// The session level is the first letter of the stored Level, or U when it is empty; letters such
// as X pass through unchanged.
TEST_P(LoginsTest, LevelIsTheFirstLetterOrUser) {
    QList<std::pair<QString, QString>> cases{{QString(), QStringLiteral("U")},
                                             {QStringLiteral("M"), QStringLiteral("M")},
                                             {QStringLiteral("X"), QStringLiteral("X")}};
    // The five-letter Admin is tried only where enforcesWidths() is false, and shows that just its
    // first letter counts.
    if (!m_db->enforcesWidths())
        cases.append({QStringLiteral("Admin"), QStringLiteral("A")});
    int n = 0;
    for (const auto& [stored, expected] : cases) {
        const QString login = QStringLiteral("user%1").arg(++n);
        addLogin(login, PasswordHash::hash(QStringLiteral("pw")), stored);
        // The marker is reset each round, so a level left over from the previous login cannot pass
        // the check.
        m_session.SecurityLevel = QStringLiteral("?");
        ASSERT_EQ(validate(login, QStringLiteral("pw")), LoginAccepted) << stored.toStdString();
        EXPECT_EQ(m_session.SecurityLevel, expected) << stored.toStdString();
    }
}

// An unknown login and a wrong old password both give false and leave the stored clear text as it
// was.
TEST_P(LoginsTest, ChangingAPasswordNeedsTheOldOne) {
    addLogin(QStringLiteral("bob"), QStringLiteral("Old-pw1"), QStringLiteral("U"));
    EXPECT_FALSE(ChangeLoginPassword(*m_dm, QStringLiteral("nobody"), QString(), QStringLiteral("x")));
    EXPECT_FALSE(ChangeLoginPassword(*m_dm, QStringLiteral("bob"), QStringLiteral("wrong"), QStringLiteral("New-pw2")));
    EXPECT_EQ(storedPassword(*m_dm, QStringLiteral("bob")), QStringLiteral("Old-pw1"));

    // Both passwords are trimmed: the padded old one matches the clear Old-pw1, and the new one is
    // stored hashed without its blanks.
    EXPECT_TRUE(
        ChangeLoginPassword(*m_dm, QStringLiteral("bob"), QStringLiteral(" Old-pw1 "), QStringLiteral(" New-pw2 ")));
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("New-pw2")).isEmpty());
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("Old-pw1")).isEmpty());
    EXPECT_EQ(validate(QStringLiteral("bob"), QStringLiteral("Old-pw1")), LoginWrongPassword);
    // Set with blanks around it, the password is the one typed at the login without them.
    EXPECT_EQ(validate(QStringLiteral("bob"), QStringLiteral("New-pw2")), LoginAccepted);
    EXPECT_TRUE(ChangeLoginPassword(*m_dm, QStringLiteral("bob"), QStringLiteral("New-pw2"), QStringLiteral("Third3")));
    EXPECT_EQ(validate(QStringLiteral("bob"), QStringLiteral("Third3")), LoginAccepted);
}

CHV_INSTANTIATE_ENGINES(LoginsTest);
