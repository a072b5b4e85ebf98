#pragma once

#include <QDateTime>
#include <QLatin1String>
#include <QString>

// Who works at this workstation and what the punch clock has open. The composition root owns it; the login
// window opens one, the punch clock fills in the open record; it is never stored in the settings. Models reach
// it through their data module.
struct Session {
    // The login whose time is recorded: at start the desktop user's name, after a login the login's ID, empty
    // after a logout.
    QString LoginID;
    // The login's level: "A" administrator, "M" manager, "U" user; empty before any login.
    QString SecurityLevel;
    // The time record this workstation opened last (-1: none) and when its charge started.
    qint32 LastTimeRecordID = -1;
    QDateTime StartTime;

    // The session of a program start: the desktop user, no level, nothing open.
    static Session OfDesktopUser();

    bool IsAdmin() const { return SecurityLevel == QLatin1String("A"); }
    bool IsManager() const { return SecurityLevel == QLatin1String("M"); }
    bool IsUser() const { return SecurityLevel == QLatin1String("U"); }

    // Takes the login and level of a session the login window opened; what the punch clock has open stays.
    void TakeLogin(const Session& opened) {
        LoginID = opened.LoginID;
        SecurityLevel = opened.SecurityLevel;
    }
};
