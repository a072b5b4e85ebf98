#pragma once

#include <QString>
#include <optional>

class TConfig;
struct Session;
class TDM;
class UserPrompt;
class WindowFactory;

// What the main window's security commands do to the session: the start-up login and the work-group gate,
// "&Login", "L&ogout", "&Change password" and "Manage &Security". The main window applies the outcomes to its
// title and menus.
class LoginSession {
public:
    // How a login command ended.
    struct Outcome {
        // A login was accepted: the window shows that login's current project.
        bool accepted = false;
        // The forced login after a logout was cancelled: the program ends.
        bool endProgram = false;
        // The title changes: to "Chronvale - " + levelWord, or, with an empty word, back to the login form
        // ("Chronvale", or "Chronvale - " + login when the login is forced).
        bool retitle = false;
        QString levelWord;
    };

    // Without a data module (or while it is not connected) the commands do nothing. A login the window accepts
    // goes into session.
    LoginSession(TConfig& config, Session& session, UserPrompt& prompt, WindowFactory& windows, TDM* dm);

    bool databaseReady() const;

    // The forced login at start-up; false when it was cancelled.
    bool StartUpLogin();
    // Greets an administrator after the start-up login.
    void GreetAdministrator();
    // The work-group gate at start-up: false (after the warning) when the program must end because the login
    // belongs to no work group while use is limited to work groups.
    bool WorkGroupGate();

    // "&Login" and "L&ogout"; nothing when the database is not ready.
    std::optional<Outcome> Login();
    std::optional<Outcome> Logout();
    // "&Change password" for the current login.
    void ChangePassword();
    // "Manage &Security": refused for a restricted login, otherwise the editor when the database is ready.
    void ManageSecurity();

private:
    // Opens the login window; takes an accepted login into the session.
    bool openLogin();

    TConfig& m_config;
    Session& m_session;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    TDM* m_dm;
};
