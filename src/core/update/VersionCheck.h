#pragma once

#include <QString>

class ShellLauncher;
class TConfig;
class TfrmDownloadDialog;
class UserPrompt;

// This program's version number, the one the published version is compared with.
double OwnVersion();

// The published version in a version-information file: key "Version" of section "Chronvale", with "." as decimal
// separator; this program's own version when the key is missing or does not read as a number.
double PublishedVersion(const QString& versionFile);

// "Check for New &Version": downloads the version information (VersionInfoURL) to "versions.ini" in the common
// data folder and reports: up to date; a new major version announced; or a newer version of this major offered,
// which on Yes opens both installer downloads and records the version in LastVersionCheck. Returns true when the
// user chose to update, so that the program closes. A failed download ends the check quietly.
bool CheckForNewVersion(TConfig& config, UserPrompt& prompt, TfrmDownloadDialog& download, ShellLauncher& launcher);
