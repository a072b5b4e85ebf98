/*
 * Checks that a session built from the desktop user carries that user's name with no security role
 * and no open time record. It also checks that taking another session's login replaces the login
 * name and role but keeps the open time record and the start time.
 */
#include "app/DateTimeText.h"
#include "app/Session.h"

#include <gtest/gtest.h>

TEST(Session, StartsWithTheDesktopUserAndTakesOnlyTheLoginOfAnOpenedOne) {
    Session session = Session::OfDesktopUser();
    EXPECT_FALSE(session.LoginID.isEmpty());
    EXPECT_EQ(session.LoginID, WindowsUserName());
    EXPECT_FALSE(session.IsAdmin() || session.IsManager() || session.IsUser());
    EXPECT_EQ(session.LastTimeRecordID, -1);

    // The punch clock's open record stays when another login comes in.
    session.LastTimeRecordID = 42;
    session.StartTime = WallDateTime(QDate(2026, 3, 29), QTime(1, 30));
    Session opened;
    opened.LoginID = QStringLiteral("bob");
    opened.SecurityLevel = QStringLiteral("M");
    // The opened session has security level "M", and after TakeLogin the session answers true to
    // IsManager.
    session.TakeLogin(opened);
    EXPECT_EQ(session.LoginID, QStringLiteral("bob"));
    EXPECT_TRUE(session.IsManager());
    EXPECT_EQ(session.LastTimeRecordID, 42);
    EXPECT_EQ(session.StartTime, WallDateTime(QDate(2026, 3, 29), QTime(1, 30)));
}
