#pragma once

#include <QString>
#include <optional>

// Where the command line takes its login from when security is on: CHRONVALE_LOGIN and CHRONVALE_PASSWORD, or,
// for what they leave out, questions on the terminal (the password read without echo). The password is never
// taken from the arguments, which every user of the machine can read in the process list.
class TerminalLogin {
public:
    struct Credentials {
        QString loginId;
        QString password;
    };
    virtual ~TerminalLogin() = default;

    // The login and password; nothing when neither the environment nor a terminal gives them (the message says
    // why).
    virtual std::optional<Credentials> read(QString& message);
};
