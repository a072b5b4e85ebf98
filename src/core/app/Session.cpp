/*
 * Builds the start-up session: the login is WindowsUserName(), all else stays default.
 */
#include "app/Session.h"

#include "app/DateTimeText.h"

Session Session::OfDesktopUser() {
    Session session;
    session.LoginID = WindowsUserName();
    return session;
}
