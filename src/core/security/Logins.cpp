#include "Logins.h"

#include "PasswordHash.h"
#include "SecurityLog.h"
#include "app/ChvError.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "app/UserPrompt.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcSecurity, "chv.security")

namespace {

// The value stored for a password: the hash of it, or the setting itself when an administrator put a hash
// there.
QString storedAdministratorPassword(const TConfig& config) {
    if (PasswordHash::isHash(config.AdminDefaultPassword))
        return config.AdminDefaultPassword;
    return PasswordHash::hash(PasswordAsTyped(config.AdminDefaultPassword));
}

} // namespace

QString PasswordAsTyped(const QString& typed) {
    return TrimBlanks(typed);
}

QString LevelLetter(const QString& level) {
    return level.isEmpty() ? QStringLiteral("U") : level.left(1);
}

void EnsureAdministrator(const TDM& dm) {
    // Levels are read as a login reads them (first letter), so every engine's letter case rules agree.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID, Level FROM Security"));
    bool administratorRow = false;
    while (query.next()) {
        if (LevelLetter(query.value(1).toString()) == QLatin1String("A"))
            return; // an administrator exists: a deleted or renamed Administrator stays so
        administratorRow = administratorRow || query.value(0).toString() == AdministratorLogin;
    }
    query.finish();
    if (administratorRow) {
        // It keeps its password; only the level comes back.
        dm.exec(QStringLiteral("UPDATE Security SET Level = ? WHERE LoginID = ?"),
                {QStringLiteral("A"), AdministratorLogin});
        return;
    }
    const std::optional<QSqlError> error =
        dm.tryExec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {AdministratorLogin, storedAdministratorPassword(dm.config()), QStringLiteral("A")});
    // Another workstation may have created the row a moment ago; that one serves as well.
    if (error && !dm.dialect().isKeyClash(*error))
        throw ChvError(error->text().trimmed(), QStringLiteral("INSERT INTO Security"));
}

bool IsDefaultPassword(const TConfig& config, const QString& typed) {
    const QString password = PasswordAsTyped(typed);
    if (PasswordHash::isHash(config.AdminDefaultPassword))
        return PasswordHash::verify(config.AdminDefaultPassword, password);
    return password == PasswordAsTyped(config.AdminDefaultPassword);
}

int ValidateLogin(const TDM& dm, const QString& loginId, const QString& password) {
    EnsureAdministrator(dm);
    QSqlQuery query =
        dm.exec(QStringLiteral("SELECT LoginID, Password, Level FROM Security WHERE LoginID = ?"), {loginId});
    if (!query.next())
        return LoginUnknown;
    const bool storedNull = query.value(1).isNull();
    const QString stored = query.value(1).toString();
    const QString level = query.value(2).toString();
    query.finish();

    const QString typed = PasswordAsTyped(password);
    const bool hashed = PasswordHash::isHash(stored);
    if (hashed ? !PasswordHash::verify(stored, typed) : stored != typed)
        return LoginWrongPassword;

    if (!hashed || PasswordHash::needsRehash(stored)) {
        // The stored value is compared too, so a password changed meanwhile on another workstation stays.
        try {
            if (storedNull)
                dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ? AND Password IS NULL"),
                        {PasswordHash::hash(typed), loginId});
            else
                dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ? AND Password = ?"),
                        {PasswordHash::hash(typed), loginId, stored});
        } catch (const ChvError& error) {
            // The login itself was right; the password stays as it was until a later login can store the hash.
            qCWarning(lcSecurity) << "could not store the password hash of" << loginId << ":" << error.message();
        }
    }
    TConfig& config = dm.config();
    config.LoginID = loginId;
    config.SecurityLevel = LevelLetter(level);
    return LoginAccepted;
}

bool ChangeLoginPassword(const TDM& dm, const QString& loginId, const QString& oldPassword,
                         const QString& newPassword) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT Password FROM Security WHERE LoginID = ?"), {loginId});
    if (!query.next())
        return false;
    const QString stored = query.value(0).toString();
    query.finish();
    const QString typedOld = PasswordAsTyped(oldPassword);
    if (PasswordHash::isHash(stored) ? !PasswordHash::verify(stored, typedOld) : stored != typedOld)
        return false;
    dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ?"),
            {PasswordHash::hash(PasswordAsTyped(newPassword)), loginId});
    return true;
}
