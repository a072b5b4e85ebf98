#include "LoginAccounts.h"

#include "Logins.h"
#include "PasswordHash.h"
#include "data/TDM.h"

#include <QSqlQuery>

std::optional<LoginAccount> ReadLoginAccount(const TDM& dm, const QString& loginId) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID, Level FROM Security WHERE LoginID = ?"), {loginId});
    if (!query.next())
        return std::nullopt;
    return LoginAccount{query.value(0).toString(), query.value(1).toString()};
}

bool LoginAccountExists(const TDM& dm, const QString& loginId) {
    return dm.hasRow(QStringLiteral("SELECT Level FROM Security WHERE LoginID = ?"), {loginId});
}

void UpdateLoginAccount(const TDM& dm, const QString& key, const QString& loginId,
                        const std::optional<QString>& password, const QString& level) {
    if (password)
        dm.exec(QStringLiteral("UPDATE Security SET LoginID = ?, Password = ?, Level = ? WHERE LoginID = ?"),
                {loginId, PasswordHash::hash(PasswordAsTyped(*password)), level, key});
    else
        dm.exec(QStringLiteral("UPDATE Security SET LoginID = ?, Level = ? WHERE LoginID = ?"), {loginId, level, key});
}

void InsertLoginAccount(const TDM& dm, const QString& loginId, const QString& password, const QString& level) {
    dm.exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
            {loginId, PasswordHash::hash(PasswordAsTyped(password)), level});
}

void DeleteLoginAccount(const TDM& dm, const QString& loginId) {
    dm.exec(QStringLiteral("DELETE FROM Security WHERE LoginID = ?"), {loginId});
}
