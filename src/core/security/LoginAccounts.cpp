/*
 * Maps the login-account editor's calls onto the Security row functions. Reads return only the
 * login and its level, never the stored password. Every password written is first trimmed by
 * PasswordAsTyped and then hashed, so the row only ever receives a hash.
 */
#include "LoginAccounts.h"

#include "Logins.h"
#include "PasswordHash.h"
#include "data/LoginRecords.h"

std::optional<LoginAccount> ReadLoginAccount(const TDM& dm, const QString& loginId) {
    const std::optional<LoginRow> row = ReadLoginLevel(dm, loginId);
    if (!row)
        return std::nullopt;
    return LoginAccount{row->loginId, row->level};
}

bool LoginAccountExists(const TDM& dm, const QString& loginId) {
    return LoginRowExists(dm, loginId);
}

void UpdateLoginAccount(const TDM& dm, const QString& key, const QString& loginId,
                        const std::optional<QString>& password, const QString& level) {
    // With no password given, stored stays nullopt and UpdateLoginRow receives nothing to store.
    // With a password, only its hash is passed on.
    std::optional<QString> stored;
    if (password)
        stored = PasswordHash::hash(PasswordAsTyped(*password));
    UpdateLoginRow(dm, key, loginId, stored, level);
}

void InsertLoginAccount(const TDM& dm, const QString& loginId, const QString& password, const QString& level) {
    InsertLoginRow(dm, loginId, PasswordHash::hash(PasswordAsTyped(password)), level);
}

void DeleteLoginAccount(const TDM& dm, const QString& loginId) {
    DeleteLoginRow(dm, loginId);
}
