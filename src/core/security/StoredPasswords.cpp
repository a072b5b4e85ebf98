#include "StoredPasswords.h"

#include "PasswordHash.h"
#include "SecurityLog.h"
#include "app/ChvError.h"

#include <QList>

void HashClearPasswords(const TDM& dm) {
    QList<LoginRow> clear;
    for (const LoginRow& row : ReadStoredPasswords(dm)) {
        if (!PasswordHash::isHash(*row.password))
            clear << row;
    }
    for (const LoginRow& row : std::as_const(clear)) {
        // The stored text is what a login compares with, so its hash accepts exactly the same password.
        ReplaceLoginPassword(dm, row.loginId, row.password, PasswordHash::hash(*row.password));
    }
    if (!clear.isEmpty())
        qCInfo(lcSecurity) << "stored" << clear.size() << "clear passwords as hashes";
}

void SecureStoredPasswords(const TDM& dm) {
    try {
        WidenPasswordColumn(dm);
        HashClearPasswords(dm);
    } catch (const ChvError& error) {
        qCWarning(lcSecurity) << "passwords left as they are:" << error.message();
    }
}
