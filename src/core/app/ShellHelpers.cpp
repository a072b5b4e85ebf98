/*
 * Opens addresses, files and programs through the desktop and finds the program the desktop would
 * use for a file type or URL scheme. OpenURL and LaunchFile decide what to hand over and report
 * failure with a Launch Error message. The opening itself goes through a ShellLauncher, whose
 * DesktopShellLauncher form calls QDesktopServices, QProcess and the xdg-mime tool.
 * DefaultProgramFor maps a key to a MIME type, asks for the default desktop entry, finds that file
 * among the application folders and reads the program from its Exec line.
 */
#include "ShellHelpers.h"

#include "Messages.h"
#include "UserPrompt.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kLaunchError = QStringLiteral("Launch Error");

void showLaunchError(UserPrompt& prompt, const QString& text) {
    prompt.showMessage(text, kLaunchError, MessageIcon::Warning, ButtonSet::Ok);
}

// The program to start for a path: itself when it names an executable file, else the executable of that name
// on the search path; empty when there is none.
QString resolveProgram(const QString& path) {
    if (path.contains(QLatin1Char('/'))) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(path);
}

// True for texts such as "mailto:someone@example.com" or "https://example.com": a scheme of two or more
// characters before the colon.
bool looksLikeAddress(const QString& path) {
    const QUrl url(path, QUrl::StrictMode);
    // The scheme length test keeps one-letter schemes out, so a text such as "c:notes" is not
    // handed to the browser.
    return url.isValid() && url.scheme().size() > 1;
}

QString mimeTypeFor(const QString& key) {
    if (key.startsWith(QLatin1Char('.'))) {
        // MatchExtension on the name "file" plus the key looks at the extension only; an unknown
        // extension gives the default type, which counts as none.
        const QMimeType type =
            QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + key, QMimeDatabase::MatchExtension);
        return type.isValid() && !type.isDefault() ? type.name() : QString();
    }
    if (key.contains(QLatin1Char('/')))
        return key;
    // A bare word is taken as a URL scheme: "HTTPS" becomes x-scheme-handler/https.
    return key.isEmpty() ? QString() : QStringLiteral("x-scheme-handler/") + key.toLower();
}

// The first word of an Exec value: a double-quoted word may hold blanks and backslash escapes.
QString firstExecWord(const QString& value) {
    const QString text = value.trimmed();
    QString word;
    if (text.startsWith(QLatin1Char('"'))) {
        // Example: the text "/opt/my app/run" %u gives /opt/my app/run; a backslash copies the
        // next character, so \" stays inside the word.
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                word += text.at(++i);
                continue;
            }
            if (c == QLatin1Char('"'))
                break;
            word += c;
        }
        return word;
    }
    // An unquoted value ends at the first blank: "firefox %u" gives firefox.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

} // namespace

DesktopShellLauncher& DesktopShellLauncher::instance() {
    static DesktopShellLauncher launcher;
    return launcher;
}

bool DesktopShellLauncher::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopShellLauncher::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

QString DesktopShellLauncher::defaultDesktopEntry(const QString& mimeType) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty() || mimeType.isEmpty())
        return QString();
    QProcess process;
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // xdg-mime gets five seconds; a tool that hangs is killed and the lookup reads as no default.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    // Only the first output line counts, trimmed, as the desktop entry's file name.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool OpenURL(UserPrompt& prompt, const QString& address, bool ask, ShellLauncher& launcher) {
    if (ask &&
        ShowConfirmation(prompt, QStringLiteral("Connect to the Internet now?"), ButtonSet::YesNo) != PromptButton::Yes)
        return false;
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // A blank address fails even when the parsed URL counts as valid.
    if (url.isValid() && !address.trimmed().isEmpty() && launcher.openUrl(url))
        return true;
    showLaunchError(prompt, Translate(QStringLiteral("Could not start your Internet browser")));
    return false;
}

bool LaunchFile(UserPrompt& prompt, const QString& path, const QStringList& arguments, ShellLauncher& launcher) {
    bool launched = false;
    if (!path.trimmed().isEmpty()) {
        const QFileInfo info(path);
        // Without arguments, a path that does not exist but parses as an address opens as an
        // address, and an existing document or folder opens with its desktop handler; everything
        // else, including any call with arguments, must resolve to a program.
        if (arguments.isEmpty() && !info.exists() && looksLikeAddress(path)) {
            launched = launcher.openUrl(QUrl(path));
        } else if (arguments.isEmpty() && info.exists() && !(info.isFile() && info.isExecutable())) {
            launched = launcher.openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
        } else {
            const QString program = resolveProgram(path);
            launched = !program.isEmpty() && launcher.startProgram(program, arguments);
        }
    }
    if (!launched)
        showLaunchError(prompt, Translate(QStringLiteral("Could not launch ")) + path);
    return launched;
}

QString DesktopEntryProgram(const QString& desktopEntryText) {
    QString normalized = desktopEntryText;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool inEntry = false;
    for (const QString& rawLine : normalized.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Only keys inside the [Desktop Entry] group count, so an Exec line in a later action
            // group is ignored.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == QLatin1String("Exec"))
            return firstExecWord(line.mid(equals + 1));
    }
    return QString();
}

QString DefaultProgramFor(const QString& key, ShellLauncher& launcher) {
    const QString mimeType = mimeTypeFor(key.trimmed());
    if (mimeType.isEmpty())
        return QString();
    const QString entry = launcher.defaultDesktopEntry(mimeType);
    if (entry.isEmpty())
        return QString();
    const QString entryFile = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (entryFile.isEmpty())
        return QString();
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString program = DesktopEntryProgram(QString::fromUtf8(file.readAll()));
    // A relative program is looked up on the search path; when it is not found, the bare name is
    // returned as it stands.
    if (program.isEmpty() || program.startsWith(QLatin1Char('/')))
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
}
