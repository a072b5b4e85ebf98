#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class UserPrompt;

// What the shell helpers ask of the desktop: open an address with its default handler, start a program, name the
// default application of a MIME type. The desktop build uses DesktopShellLauncher; tests hand in a fake, so
// nothing is launched.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    // Opens the address (a web address, "mailto:", a local file) with the desktop's default handler.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts the program detached with the arguments; false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // The desktop file id ("org.gnome.gedit.desktop") of the default application for the MIME type, or empty.
    virtual QString defaultDesktopEntry(const QString& mimeType) = 0;
};

// The desktop's own launcher: QDesktopServices, QProcess::startDetached and "xdg-mime query default".
class DesktopShellLauncher : public ShellLauncher {
public:
    static DesktopShellLauncher& instance();

    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString defaultDesktopEntry(const QString& mimeType) override;
};

// Opens the address in the browser. With ask set, first asks "Connect to the Internet now?" (Yes/No) and stops
// on No. On failure shows "Could not start your Internet browser" captioned "Launch Error". Returns whether the
// address was opened.
bool OpenURL(UserPrompt& prompt, const QString& address, bool ask,
             ShellLauncher& launcher = DesktopShellLauncher::instance());

// Opens a document, folder or address (a text with a scheme such as "mailto:") with its default handler, or
// starts a program (found on the search path when given without folder) with the arguments; with arguments the
// path is always started as a program. On failure shows "Could not launch " + path captioned "Launch Error" and
// returns false.
bool LaunchFile(UserPrompt& prompt, const QString& path, const QStringList& arguments = QStringList(),
                ShellLauncher& launcher = DesktopShellLauncher::instance());

// The program of the desktop's default application for a file extension (".txt"), a MIME type ("text/plain")
// or an address scheme ("mailto"): the program of the "Exec" line of its desktop entry, without the arguments,
// with its full path when it is on the search path. Empty when the desktop names none.
QString DefaultProgramFor(const QString& key, ShellLauncher& launcher = DesktopShellLauncher::instance());

// The program of a desktop entry's "Exec" line (group "Desktop Entry"): its first word, without the quotes
// around it; empty when there is no such line.
QString DesktopEntryProgram(const QString& desktopEntryText);
