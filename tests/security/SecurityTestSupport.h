#pragma once

#include "DataStoreFixture.h"
#include "data/TDM.h"
#include "security/TfrmChangePassword.h"
#include "security/TfrmLogin.h"

#include <QQueue>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Answers the login window as a user would: every queued attempt is typed and confirmed in a real TfrmLogin; when
// the queue runs dry the window is cancelled. When a login must replace the default password, newPassword (if
// set) is entered in a real TfrmChangePassword. Other windows get the usual answer of the windows fake.
class LoginDriver {
public:
    struct Attempt {
        QString login;
        QString password;
    };

    LoginDriver(ScriptedPrompt& prompt, ScriptedWindows& windows, TDM& dm)
        : m_prompt(prompt)
        , m_windows(windows)
        , m_dm(dm) {
        m_windows.onOpen = [this](const QString& window, const QVariantMap& arguments) {
            if (window == QLatin1String("openChangePassword") && !newPassword.isEmpty())
                return changePassword(arguments);
            return m_windows.result;
        };
        m_windows.onLogin = [this](bool singleAttempt) { return runLogin(singleAttempt); };
    }
    ~LoginDriver() {
        m_windows.onOpen = nullptr;
        m_windows.onLogin = nullptr;
    }

    void add(const QString& login, const QString& password) { attempts.enqueue({login, password}); }

    QQueue<Attempt> attempts;
    QString newPassword;

private:
    bool changePassword(const QVariantMap& arguments) {
        TfrmChangePassword window(m_dm, m_prompt, arguments.value(QStringLiteral("loginId")).toString(),
                                  arguments.value(QStringLiteral("replaceDefault")).toBool());
        window.edtOldPassword.text = m_lastPassword;
        window.edtNewPassword.text = window.edtConfirmPassword.text = newPassword;
        return window.OK();
    }
    std::optional<Session> runLogin(bool singleAttempt) {
        TfrmLogin window(m_dm, m_prompt, m_windows, singleAttempt);
        window.FormShow();
        while (!attempts.isEmpty()) {
            const Attempt attempt = attempts.dequeue();
            m_lastPassword = attempt.password;
            window.cboLoginID.text = attempt.login;
            window.edtPassword.text = attempt.password;
            switch (window.OK()) {
            case TfrmLogin::Outcome::Accepted:
                return window.Opened;
            case TfrmLogin::Outcome::Refused:
                return std::nullopt;
            case TfrmLogin::Outcome::ShowAgain:
                break;
            }
        }
        return std::nullopt;
    }

    ScriptedPrompt& m_prompt;
    ScriptedWindows& m_windows;
    TDM& m_dm;
    QString m_lastPassword;
};

// Every cell of every table whose text contains the password: "table.column" entries (none is the goal).
inline QStringList cellsHolding(const TDM& dm, const QString& password) {
    QStringList found;
    const QStringList tables = dm.database().tables();
    for (const QString& table : tables) {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM ") + table);
        while (query.next()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) {
                if (record.value(i).toString().contains(password))
                    found << table + QLatin1Char('.') + record.fieldName(i);
            }
        }
    }
    return found;
}

// The stored password value of a login.
inline QString storedPassword(const TDM& dm, const QString& login) {
    return dm.scalar(QStringLiteral("SELECT Password FROM Security WHERE LoginID = ?"), {login}).toString();
}
