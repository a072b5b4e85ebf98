#pragma once

#include <QString>

// A login ID as the tables keep it (TimeHist, Users, the login filter): its first 30 characters, the width of
// every LoginID column. Longer names of the desktop or of a login are cut here and nowhere else.
inline QString StoredLoginID(const QString& login) {
    return login.left(30);
}
