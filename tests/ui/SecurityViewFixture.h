#pragma once

#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "security/LoginAccounts.h"
#include "security/StoredPasswords.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QWidget>
#include <memory>

// What the security windows' tests share: a private home, a scripted prompt and windows, and a data module
// connected to a fresh SQLite database (which gets its tables on the first connect).
struct SecurityViewFixture {
    SecurityViewFixture() {
        config = std::make_unique<TConfig>(prompt, clock);
        dm = std::make_unique<TDM>(*config, session, prompt, windows, clock);
        dm->setAfterConnect(SecureStoredPasswords); // as the application connects
        if (!dm->Connect() || !dm->CheckTables())
            qFatal("no test database: %s", qPrintable(dm->ErrorMsg));
        session.LoginID = QStringLiteral("desk");
    }
    ~SecurityViewFixture() {
        dm.reset();
        config.reset();
    }

    QString storedPassword(const QString& login) const {
        return dm->scalar(QStringLiteral("SELECT Password FROM Security WHERE LoginID = ?"), {login}).toString();
    }

    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    std::unique_ptr<TConfig> config;
    Session session = Session::OfDesktopUser();
    std::unique_ptr<TDM> dm;
};

// The child widget of that object name; the test stops when there is none.
template <typename Widget> Widget* child(QWidget* parent, const char* name) {
    auto* found = parent->findChild<Widget*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}
