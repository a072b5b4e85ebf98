#include "Logins.h"

#include "PasswordHash.h"
#include "SecurityLog.h"
#include "app/ChvError.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "app/UserPrompt.h"
#include "data/LoginRecords.h"
#include "data/TDM.h"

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
    bool administratorRow = false;
    for (const LoginRow& row : ReadLoginLevels(dm)) {
        if (LevelLetter(row.level) == QLatin1String("A"))
            return; // an administrator exists: a deleted or renamed Administrator stays so
        administratorRow = administratorRow || row.loginId == AdministratorLogin;
    }
    if (administratorRow) {
        // It keeps its password; only the level comes back.
        SetLoginLevel(dm, AdministratorLogin, QStringLiteral("A"));
        return;
    }
    // Another workstation may have created the row a moment ago; that one serves as well.
    InsertLoginRowUnlessPresent(dm, AdministratorLogin, storedAdministratorPassword(dm.config()), QStringLiteral("A"));
}

bool IsDefaultPassword(const TConfig& config, const QString& typed) {
    const QString password = PasswordAsTyped(typed);
    if (PasswordHash::isHash(config.AdminDefaultPassword))
        return PasswordHash::verify(config.AdminDefaultPassword, password);
    return password == PasswordAsTyped(config.AdminDefaultPassword);
}

LoginAttempt ValidateLogin(const TDM& dm, const QString& loginId, const QString& password) {
    EnsureAdministrator(dm);
    const std::optional<LoginRow> row = ReadLoginRow(dm, loginId);
    if (!row)
        return {LoginUnknown, {}};
    const QString stored = row->password.value_or(QString());

    const QString typed = PasswordAsTyped(password);
    const bool hashed = PasswordHash::isHash(stored);
    if (hashed ? !PasswordHash::verify(stored, typed) : stored != typed)
        return {LoginWrongPassword, {}};

    if (!hashed || PasswordHash::needsRehash(stored)) {
        // The stored value is compared too, so a password changed meanwhile on another workstation stays.
        try {
            ReplaceLoginPassword(dm, loginId, row->password, PasswordHash::hash(typed));
        } catch (const ChvError& error) {
            // The login itself was right; the password stays as it was until a later login can store the hash.
            qCWarning(lcSecurity) << "could not store the password hash of" << loginId << ":" << error.message();
        }
    }
    LoginAttempt attempt{LoginAccepted, {}};
    attempt.opened.LoginID = loginId;
    attempt.opened.SecurityLevel = LevelLetter(row->level);
    return attempt;
}

bool ChangeLoginPassword(const TDM& dm, const QString& loginId, const QString& oldPassword,
                         const QString& newPassword) {
    const std::optional<LoginRow> row = ReadLoginRow(dm, loginId);
    if (!row)
        return false;
    const QString stored = row->password.value_or(QString());
    const QString typedOld = PasswordAsTyped(oldPassword);
    if (PasswordHash::isHash(stored) ? !PasswordHash::verify(stored, typedOld) : stored != typedOld)
        return false;
    SetLoginPassword(dm, loginId, PasswordHash::hash(PasswordAsTyped(newPassword)));
    return true;
}
