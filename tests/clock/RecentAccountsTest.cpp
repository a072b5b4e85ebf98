/*
 * Checks the recent-accounts file kept in the user-data folder. Loading keeps only the newest ten
 * entries, turns semicolon separators into tabs and writes the file back as UTF-16 LE with a
 * byte-order mark. Adding an empty or already listed account returns an empty string and stores
 * nothing.
 */
#include "clock/RecentAccounts.h"

#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& name) {
    QFile file(name);
    // Gives empty bytes when the file cannot be opened, so the byte-order-mark checks fail instead
    // of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RecentAccounts, LoadKeepsTheNewestTenAndConvertsOldSeparators) {
    TempHome home;
    QDir().mkpath(home.userData());
    RecentAccounts recent(home.userData());
    {
        QFile file(recent.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Fourteen lines in the older layout, with semicolons and CRLF endings, four more than the
        // list keeps.
        for (int i = 1; i <= 14; ++i)
            file.write(QStringLiteral("C%1;P%1;T%1\r\n").arg(i).toUtf8());
    }
    const QStringList lines = recent.Load();
    ASSERT_EQ(lines.size(), 10);
    // Of fourteen lines only C5 to C14 remain, the oldest kept line first.
    EXPECT_EQ(lines.first(), QStringLiteral("C5\tP5\tT5"));
    EXPECT_EQ(lines.last(), QStringLiteral("C14\tP14\tT14"));
    const QByteArray bytes = fileBytes(recent.fileName());
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "written back as UTF-16 LE with its byte-order mark";
    // The second load reads the rewritten file and must give the same lines.
    EXPECT_EQ(recent.Load(), lines);
}

TEST(RecentAccounts, AddSkipsEmptyAndKnownAccounts) {
    TempHome home;
    QDir().mkpath(home.userData());
    ScriptedPrompt prompt;
    RecentAccounts recent(home.userData());
    EXPECT_EQ(recent.Add(prompt, QString(), QString(), QString()), QString());
    EXPECT_EQ(recent.Add(prompt, QStringLiteral("ACME"), QStringLiteral("WEB"), QString()),
              QStringLiteral("ACME\tWEB\t"));
    EXPECT_EQ(recent.Add(prompt, QStringLiteral("ACME"), QStringLiteral("WEB"), QString()), QString());
    EXPECT_TRUE(fileBytes(recent.fileName()).startsWith("\xFF\xFE"));
    EXPECT_EQ(recent.Load(), QStringList{QStringLiteral("ACME\tWEB\t")});
    // The example also shows the ampersand dropped from the first field.
    EXPECT_EQ(RecentAccounts::Split(QStringLiteral("A&CME\tWEB\tDESIGN")),
              (QStringList{QStringLiteral("ACME"), QStringLiteral("WEB"), QStringLiteral("DESIGN")}));
    EXPECT_TRUE(prompt.messages.isEmpty());
}
