#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDM;

// The statements of table Security (one row per login: its password, as a hash, and its level). Passwords reach
// these functions already in the form they are stored in; hashing and checking them is the security floor's
// work. Each function throws ChvError when the database refuses (DbUnreachableError when the server cannot be
// reached).

// The width of column Password in the creation scripts: every password hash fits.
constexpr int PasswordColumnWidth = 128;

// One row of table Security. password is nothing where the column is NULL.
struct LoginRow {
    QString loginId;
    std::optional<QString> password;
    QString level;
};

// Every login with its level (passwords are not read), in the engine's order.
QList<LoginRow> ReadLoginLevels(const TDM& dm);
// The login with its level (the password is not read); nothing when there is none.
std::optional<LoginRow> ReadLoginLevel(const TDM& dm, const QString& loginId);
// The login's row with its stored password; nothing when there is none.
std::optional<LoginRow> ReadLoginRow(const TDM& dm, const QString& loginId);
bool LoginRowExists(const TDM& dm, const QString& loginId);
// Every login whose password is not NULL, with the stored password.
QList<LoginRow> ReadStoredPasswords(const TDM& dm);

void InsertLoginRow(const TDM& dm, const QString& loginId, const QString& storedPassword, const QString& level);
// Inserts the row unless a row of that login exists already (made a moment ago by another workstation):
// returns false then, and the row stays as it is.
bool InsertLoginRowUnlessPresent(const TDM& dm, const QString& loginId, const QString& storedPassword,
                                 const QString& level);
// Rewrites the row whose login is key (renaming it to loginId); without a password the stored one stays.
void UpdateLoginRow(const TDM& dm, const QString& key, const QString& loginId,
                    const std::optional<QString>& storedPassword, const QString& level);
void SetLoginLevel(const TDM& dm, const QString& loginId, const QString& level);
void SetLoginPassword(const TDM& dm, const QString& loginId, const QString& storedPassword);
// Stores the new password only while the row still holds the one read before (nothing: NULL), so that a
// password changed meanwhile on another workstation stays.
void ReplaceLoginPassword(const TDM& dm, const QString& loginId, const std::optional<QString>& readBefore,
                          const QString& storedPassword);
// Removes the login's row; its rows in other tables stay.
void DeleteLoginRow(const TDM& dm, const QString& loginId);

// The logins of table Security that belong to the work group (table WorkGrp), each once, in order.
QStringList ReadWorkGroupLogins(const TDM& dm, const QString& workGroup);

// Widens column Password to PasswordColumnWidth characters where the engine reports it narrower (older
// installations made it too narrow for a hash). SQLite keeps no widths, and engines without a creation script
// are left as they are.
void WidenPasswordColumn(const TDM& dm);
