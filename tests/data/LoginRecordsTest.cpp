/*
 * Checks the login-row helpers against the Security table. They insert a row only when the login
 * has none, replace a password only while the stored one still matches the expected value, and
 * read rows back. Each test reads the table directly through m_dm to see what was stored.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "data/LoginRecords.h"

namespace {

class LoginRecordsTest : public DataStoreTest {
protected:
    // Returns the raw QVariant, so a NULL password stays distinguishable from a text.
    QVariant password(const QString& login) const {
        return m_dm->scalar(QStringLiteral("SELECT Password FROM Security WHERE LoginID = ?"), {login});
    }
};
CHV_INSTANTIATE_ENGINES(LoginRecordsTest);

} // namespace

TEST_P(LoginRecordsTest, InsertUnlessPresentLeavesTheRowOfAnotherWorkstation) {
    EXPECT_TRUE(InsertLoginRowUnlessPresent(*m_dm, QStringLiteral("Administrator"), QStringLiteral("first"),
                                            QStringLiteral("A")));
    // The second insert for the same login returns false and writes nothing, so the first row's
    // password and level remain.
    EXPECT_FALSE(InsertLoginRowUnlessPresent(*m_dm, QStringLiteral("Administrator"), QStringLiteral("second"),
                                             QStringLiteral("U")));
    const std::optional<LoginRow> row = ReadLoginRow(*m_dm, QStringLiteral("Administrator"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->password, QStringLiteral("first"));
    EXPECT_EQ(row->level, QStringLiteral("A"));
    // Other refusals are errors: a login longer than its column on the engines that keep widths.
    if (m_db->enforcesWidths()) {
        EXPECT_THROW(
            InsertLoginRowUnlessPresent(*m_dm, QString(31, QLatin1Char('x')), QStringLiteral("p"), QStringLiteral("U")),
            ChvError);
    }
}

TEST_P(LoginRecordsTest, ReplacePasswordOnlyWhileTheStoredOneIsUnchanged) {
    m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Level) VALUES (?, ?)"),
               {QStringLiteral("bob"), QStringLiteral("U")});
    ReplaceLoginPassword(*m_dm, QStringLiteral("bob"), QStringLiteral("old"), QStringLiteral("new"));
    EXPECT_TRUE(password(QStringLiteral("bob")).isNull()); // NULL is not "old"
    // std::nullopt as the expected password matches only a NULL one, so a first password can be
    // set exactly once this way.
    ReplaceLoginPassword(*m_dm, QStringLiteral("bob"), std::nullopt, QStringLiteral("first"));
    EXPECT_EQ(password(QStringLiteral("bob")).toString(), QStringLiteral("first"));
    ReplaceLoginPassword(*m_dm, QStringLiteral("bob"), std::nullopt, QStringLiteral("second"));
    // The stored password is now first, not NULL, so second is not written.
    EXPECT_EQ(password(QStringLiteral("bob")).toString(), QStringLiteral("first"));
    ReplaceLoginPassword(*m_dm, QStringLiteral("bob"), QStringLiteral("first"), QStringLiteral("third"));
    EXPECT_EQ(password(QStringLiteral("bob")).toString(), QStringLiteral("third"));

    const QList<LoginRow> stored = ReadStoredPasswords(*m_dm);
    // Only bob has a row, so exactly one row is read back.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].password, QStringLiteral("third"));
}
