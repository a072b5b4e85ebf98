#pragma once

#include "app/Session.h"

#include <QString>

class TConfig;
class TDM;
class UserPrompt;

// Checking and changing login passwords against table Security. Passwords are kept as Argon2id hashes (see
// PasswordHash); a row an older installation left with its password in clear is still accepted and gets its
// hash at the first correct login. A typed password counts without its leading and trailing blanks, both when
// it is checked and when it is stored, so what is typed at the login always matches what was set. Database
// errors reach the caller as ChvError.

// The longest password the windows take. Only hashes are stored, so the column sets no limit.
constexpr int PasswordMaxLength = 64;

// The built-in account and the level it always has.
inline const QString AdministratorLogin = QStringLiteral("Administrator");

// Makes sure some login has level "A", so that the logins can always be managed. Nothing happens while any login
// has it: an Administrator that an administrator deleted, renamed or demoted stays that way. Without one, an
// existing Administrator row gets level "A" back (keeping its password), and a missing one is created with the
// hash of the AdminDefaultPassword setting (when that setting already holds a hash, the hash itself).
void EnsureAdministrator(const TDM& dm);

// The level a login works with: the first letter of the stored one, "U" when there is none.
QString LevelLetter(const QString& level);

// True when the typed password is the built-in default (the AdminDefaultPassword setting, or the password
// behind the hash it holds): a login with it must choose a new one before it goes on.
bool IsDefaultPassword(const TConfig& config, const QString& typed);

// Results of ValidateLogin.
constexpr int LoginAccepted = 1;
constexpr int LoginWrongPassword = 0;
constexpr int LoginUnknown = -1;

// A login attempt: its result, and with LoginAccepted the session it opens (the login and the first letter of
// its level, "U" when it has none).
struct LoginAttempt {
    int result = LoginUnknown;
    Session opened;
};

// Ensures the Administrator account, then checks the password of the login. A password still kept in clear (or
// hashed with older cost settings) is replaced by a fresh hash. The program's session is not touched: the caller
// takes the opened one when the login counts.
LoginAttempt ValidateLogin(const TDM& dm, const QString& loginId, const QString& password);

// Replaces the password of the login when the old one is right; false when the login is unknown or the old
// password is wrong.
bool ChangeLoginPassword(const TDM& dm, const QString& loginId, const QString& oldPassword, const QString& newPassword);

// The password as it is checked and stored: without leading and trailing blanks.
QString PasswordAsTyped(const QString& typed);
