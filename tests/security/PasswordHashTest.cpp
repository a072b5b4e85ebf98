/*
 * Tests PasswordHash without a database. hash gives a salted argon2id string that verify accepts
 * only for the same password, and clear texts kept by older databases count as no hashes.
 */
#include "security/PasswordHash.h"

#include <gtest/gtest.h>

TEST(PasswordHashTest, HashIsSaltedArgon2idAndVerifiesOnlyTheSamePassword) {
    // Two hashes of one password, to show that they differ yet both verify.
    const QString first = PasswordHash::hash(QStringLiteral("tulip"));
    const QString second = PasswordHash::hash(QStringLiteral("tulip"));
    EXPECT_TRUE(first.startsWith(QLatin1String("$argon2id$")));
    EXPECT_LT(first.size(), 128); // fits the Password column
    EXPECT_NE(first, second);     // a fresh salt every time
    EXPECT_FALSE(first.contains(QLatin1String("tulip")));
    EXPECT_TRUE(PasswordHash::verify(first, QStringLiteral("tulip")));
    EXPECT_TRUE(PasswordHash::verify(second, QStringLiteral("tulip")));
    EXPECT_FALSE(PasswordHash::verify(first, QStringLiteral("Tulip")));
    EXPECT_FALSE(PasswordHash::verify(first, QString()));
    EXPECT_FALSE(PasswordHash::needsRehash(first));

    // Non-ASCII characters round-trip, and a look-alike spelling is refused.
    const QString accented = PasswordHash::hash(QStringLiteral("pässwörd"));
    EXPECT_TRUE(PasswordHash::verify(accented, QStringLiteral("pässwörd")));
    EXPECT_FALSE(PasswordHash::verify(accented, QStringLiteral("passwort")));
}

TEST(PasswordHashTest, ClearPasswordsOfOlderDatabasesAreNoHashes) {
    // "$argon2id$" is itself a ten-character password someone could have kept in clear.
    for (const QString& clear : {QString(), QStringLiteral("tulip"), QStringLiteral("$argon2id$"),
                                 QStringLiteral("$argon2id$v=19$m=1,t=1,p=1$x$y")}) {
        // Even strings starting with the prefix are clear text unless the whole hash is valid.
        // Each of them needs rehashing, and verify accepts none of them, not even against itself.
        EXPECT_FALSE(PasswordHash::isHash(clear)) << clear.toStdString();
        EXPECT_FALSE(PasswordHash::verify(clear, clear)) << clear.toStdString();
        EXPECT_TRUE(PasswordHash::needsRehash(clear)) << clear.toStdString();
    }
}
