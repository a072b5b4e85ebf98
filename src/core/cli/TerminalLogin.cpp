/*
 * Collects the login ID and password for the command line, first from the environment and then,
 * for whichever is missing, by asking on the process's controlling terminal. askTerminal writes a
 * question and reads one line byte by byte, turning echo off for the password and restoring the
 * terminal settings afterwards.
 */
#include "TerminalLogin.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from the terminal after writing the question to it; echo off for a password. Nothing when the
// line cannot be read.
std::optional<QString> askTerminal(int terminal, const QString& question, bool hidden) {
    const QByteArray text = question.toLocal8Bit();
    if (::write(terminal, text.constData(), static_cast<size_t>(text.size())) < 0)
        return std::nullopt;
    termios saved{};
    // When the terminal settings cannot be read, the password is read with echo left on.
    const bool restore = hidden && tcgetattr(terminal, &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL keeps the newline echoed, so later output starts on its own line; TCSAFLUSH drops
        // any input typed before the question.
        quiet.c_lflag |= ECHONL;
        tcsetattr(terminal, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    char c = 0;
    ssize_t got = 0;
    while ((got = ::read(terminal, &c, 1)) == 1 && c != '\n')
        line.append(c);
    if (restore)
        tcsetattr(terminal, TCSAFLUSH, &saved);
    // End of input with nothing read gives nothing; a last line without a newline is still
    // returned.
    if (got != 1 && line.isEmpty())
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

} // namespace

std::optional<TerminalLogin::Credentials> TerminalLogin::read(QString& message) {
    Credentials credentials{qEnvironmentVariable("CHRONVALE_LOGIN"), qEnvironmentVariable("CHRONVALE_PASSWORD")};
    const bool loginSet = qEnvironmentVariableIsSet("CHRONVALE_LOGIN");
    const bool passwordSet = qEnvironmentVariableIsSet("CHRONVALE_PASSWORD");
    // Both being set is enough, even when they are empty, and the terminal is then never opened.
    if (loginSet && passwordSet)
        return credentials;
    // /dev/tty is the controlling terminal, so the questions work even when standard input and
    // output are redirected; O_NOCTTY keeps it from becoming one, and O_CLOEXEC keeps it out of
    // child processes.
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        message = QStringLiteral("Security is on: set CHRONVALE_LOGIN and CHRONVALE_PASSWORD, or run the command on a "
                                 "terminal to be asked for them.");
        return std::nullopt;
    }
    std::optional<QString> answer;
    if (!loginSet) {
        answer = askTerminal(terminal, QStringLiteral("Login ID: "), false);
        if (answer)
            credentials.loginId = *answer;
    }
    // The password is asked for only once a login ID is known, and the question names it.
    if ((loginSet || answer) && !passwordSet) {
        answer = askTerminal(terminal, QStringLiteral("Password for %1: ").arg(credentials.loginId), true);
        if (answer)
            credentials.password = *answer;
    }
    ::close(terminal);
    // answer holds the result of the last question asked, so a failed login or password question
    // gives no credentials.
    if (!answer) {
        message = QStringLiteral("No login was given.");
        return std::nullopt;
    }
    return credentials;
}
