/*
 * Checks that mail log entries go to a UTF-16 file with a byte-order mark, with every line break
 * stored as CRLF and every entry ending in one. It also checks that a failed append stays silent
 * unless a prompt is passed.
 */
#include "comm/MailLog.h"

#include "MailSink.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(MailLog, EntriesAreAppendedAsUtf16WithCrLf) {
    TempHome home;
    const QString file = MailLog::fileIn(home.path() + QStringLiteral("/Logs/"));
    ASSERT_TRUE(MailLog::append(file, QStringLiteral("first\nentry ü")));
    ASSERT_TRUE(MailLog::append(file, QStringLiteral("second\nentry")));
    EXPECT_EQ(MailSink::readUtf16Log(file), QStringLiteral("first\r\nentry ü\r\nsecond\r\nentry\r\n"));
}

TEST(MailLog, OnlyAPromptedAppendReportsAFailure) {
    TempHome home;
    // A folder where the file should be: it can be neither created nor written.
    const QString file = MailLog::fileIn(home.path() + QLatin1Char('/'));
    // mkpath makes a directory at the log file's own path, so opening that path as a file must
    // fail.
    ASSERT_TRUE(QDir().mkpath(file));
    ScriptedPrompt prompt;
    EXPECT_FALSE(MailLog::append(file, QStringLiteral("quiet")));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_FALSE(MailLog::append(file, QStringLiteral("shown"), &prompt));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.first().text, QStringLiteral("Could not access ") + file);
    EXPECT_EQ(prompt.messages.first().caption, QStringLiteral("Access Error"));
}
