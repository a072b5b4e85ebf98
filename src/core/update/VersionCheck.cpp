/*
 * Compares this program's version with the one published on the web and offers the update.
 * CheckForNewVersion downloads the version file through the download dialog, reads it with
 * PublishedVersion and compares the result with OwnVersion. Both versions are parsed from
 * dot-separated text into doubles.
 */
#include "VersionCheck.h"

#include "TfrmDownloadDialog.h"
#include "app/ChvError.h"
#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"

#include <QDir>
#include <QLocale>
#include <cmath>

double OwnVersion() {
    return DotTextToReal(QStringLiteral(CHV_VERSION_TEXT));
}

double PublishedVersion(const QString& versionFile) {
    IniFile ini(versionFile);
    ini.load();
    try {
        return DotTextToReal(
            ini.readString(QStringLiteral("Chronvale"), QStringLiteral("Version"), RealToDotText(OwnVersion())));
    } catch (const ChvError&) {
        // A value that throws ChvError while being read also counts as the own version.
        return OwnVersion();
    }
}

bool CheckForNewVersion(TConfig& config, UserPrompt& prompt, TfrmDownloadDialog& download, ShellLauncher& launcher) {
    const QString versionFile = QDir(config.AllUsersCommonDataPath).filePath(QStringLiteral("versions.ini"));
    if (!download.DownloadFile(config.VersionInfoURL, versionFile))
        return false;
    const double published = PublishedVersion(versionFile);
    const double own = OwnVersion();
    if (published > own) {
        const QString announcement = QStringLiteral("Chronvale ") + Translate(QStringLiteral("version")) +
                                     QLatin1Char(' ') + QLocale().toString(published) + QLatin1Char(' ');
        // Only the integer part marks a major version. Published 3.1 against own 2.9 gives 3 > 2,
        // which is only announced; 2.95 against 2.9 is offered as an update.
        if (std::trunc(published) > std::trunc(own)) {
            ShowMessageBox(prompt, announcement + Translate(QStringLiteral("is now available.")),
                           MessageIcon::Information);
            return false;
        }
        if (ShowConfirmation(
                prompt, announcement + Translate(QStringLiteral("is now available. Would you like to update now?"))) !=
            PromptButton::Yes)
            return false;
        // Both installer addresses are opened in turn before the published version is saved to the
        // machine settings.
        OpenURL(prompt, config.InstallerURL1, false, launcher);
        OpenURL(prompt, config.InstallerURL2, false, launcher);
        config.LastVersionCheck = published;
        config.SaveMachineSettings();
        return true;
    }
    ShowMessageBox(prompt, QStringLiteral("Your version is up to date."), MessageIcon::Information);
    return false;
}
