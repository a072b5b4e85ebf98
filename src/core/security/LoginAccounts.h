#pragma once

#include <QString>
#include <optional>

class TDM;

// The rows of table Security as the login-account editor reads and writes them. Passwords go in as typed and
// are stored only as hashes; the stored value is never read back. Database errors reach the caller as ChvError.

struct LoginAccount {
    QString LoginID;
    QString Level;
};

// The login's row; nothing when there is none.
std::optional<LoginAccount> ReadLoginAccount(const TDM& dm, const QString& loginId);
bool LoginAccountExists(const TDM& dm, const QString& loginId);

// Rewrites the row whose login is key (renaming it to loginId); without a password the stored one stays.
void UpdateLoginAccount(const TDM& dm, const QString& key, const QString& loginId,
                        const std::optional<QString>& password, const QString& level);
void InsertLoginAccount(const TDM& dm, const QString& loginId, const QString& password, const QString& level);
// Removes the login's row; its rows in other tables stay.
void DeleteLoginAccount(const TDM& dm, const QString& loginId);
