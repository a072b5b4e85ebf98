/*
 * Checks the Options command of the main window model without a database. The fixture builds a
 * fixed English locale, a scripted prompt and windows and a fake clock before the config and the
 * window that use them. Each test scripts the options dialog through windows.onOpen or the
 * prompt's answers, runs Execute("Options1") and reads back labels, prompts and the configuration
 * lock.
 */
#include "app/Session.h"
#include "app/TConfig.h"
#include "clock/TfrmMain.h"

#include "FakeClock.h"
#include "ScopedWorkstationLocale.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

class OptionsCommandTest : public ::testing::Test {
protected:
    ScopedWorkstationLocale locale{ScopedWorkstationLocale::english()};
    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows; // the test plays the options dialog
    FakeClock clock;
    TConfig config{prompt, clock};
    Session session = Session::OfDesktopUser();
    // Members are built in declaration order, so main comes last, after everything it is given.
    TfrmMain main{config, session, prompt, windows, clock};
};

} // namespace

TEST_F(OptionsCommandTest, ConfirmedOptionsRelabelTheMainWindowAtOnce) {
    // Returning true plays a confirmed dialog; the terms it sets appear on the labels as soon as
    // Execute returns.
    windows.onOpen = [this](const QString&, const QVariantMap&) {
        config.ProjectTerm = QStringLiteral("Job");
        config.TaskTerm = QStringLiteral("Step");
        config.ClientTerm = QStringLiteral("Customer");
        return true;
    };
    main.Execute(QStringLiteral("Options1"));
    EXPECT_EQ(windows.opened, QStringList{QStringLiteral("openOptions")});
    EXPECT_EQ(main.lblProject.text, QStringLiteral("Job"));
    EXPECT_EQ(main.lblTask.text, QStringLiteral("Step"));
    EXPECT_EQ(main.lblClient.text, QStringLiteral("Customer"));

    // Cancel leaves the window as it was.
    windows.onOpen = [this](const QString&, const QVariantMap&) {
        // The term changes in the config even though the dialog is cancelled, yet the label keeps
        // Job, so labels are refreshed only on confirm.
        config.ProjectTerm = QStringLiteral("Matter");
        return false;
    };
    main.Execute(QStringLiteral("Options1"));
    EXPECT_EQ(main.lblProject.text, QStringLiteral("Job"));
}

TEST_F(OptionsCommandTest, AConfigurationLockWarnsAndOnlyAnAdministratorMayClearIt) {
    config.ConfigLockUser = QStringLiteral("bob");
    // The English locale renders this lock time as 3/2/2026 8:15:00 AM in the warning.
    config.ConfigLockTime = QDateTime(QDate(2026, 3, 2), QTime(8, 15));
    session.SecurityLevel = QStringLiteral("U");
    main.Execute(QStringLiteral("Options1"));
    EXPECT_TRUE(windows.opened.isEmpty());
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("User bob has been editing the configuration since 3/2/2026 8:15:00 AM")});
    EXPECT_EQ(prompt.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(config.HasConfigLock());

    prompt.messages.clear();
    session.SecurityLevel = QStringLiteral("A");
    // An administrator gets the same warning followed by the question; answering Yes clears the
    // lock, but the dialog opens only on the next Execute.
    prompt.answers.enqueue(PromptButton::Yes);
    main.Execute(QStringLiteral("Options1"));
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("Would you like to clear this lock?"));
    EXPECT_EQ(prompt.messages[1].caption, QStringLiteral("Confirmation"));
    EXPECT_TRUE(windows.opened.isEmpty()); // not this time
    EXPECT_FALSE(config.HasConfigLock());
    main.Execute(QStringLiteral("Options1"));
    EXPECT_EQ(windows.opened, QStringList{QStringLiteral("openOptions")});
}
