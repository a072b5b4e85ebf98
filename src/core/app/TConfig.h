#pragma once

#include "IniFile.h"
#include "MailServerSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <span>

class Clock;
class SettingRow;
class SharedSettingsStore;
class UserPrompt;

// The font chosen for the main window, kept in the shared settings.
struct FontSetting {
    QString name = QStringLiteral("Segoe UI");
    int size = 8;
    int color = -16777208; // the system's window-text colour
};

// Every option of the program and some per-run state. Values come from three stores in the INI format: the
// machine settings file (one per workstation), the user settings file (one per user) and the shared settings
// text in table Config (one per firm). Which key of which store fills which field is one table
// (settingsTable, in TConfig.cpp): adding a setting is adding its field here and its row there.
class TConfig {
public:
    static constexpr double ProgramVersion = 10.13;

    // Works out the folders and file names, moves files left in the old per-user folder and creates the owned
    // objects. Reads no setting.
    TConfig(UserPrompt& prompt, Clock& clock);
    ~TConfig();
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    // Reads the machine settings, then the user settings, then sets the derived values. A user settings file
    // that cannot be read is reported as "Write error" and the defaults stand for what was not read; the machine
    // settings file: see LoadMachineSettings.
    void Initialize();
    // A machine settings file that is there but cannot be read or holds no settings is not replaced by the
    // defaults: machineSettingsError() then says why, the data module does not connect, and SaveMachineSettings
    // refuses to write over the file until acceptMachineSettings.
    void LoadMachineSettings();
    void LoadUserSettings();
    void SaveMachineSettings();
    // Why the machine settings file could not be used (with its path and what to do); empty when it was read,
    // or there was none.
    const QString& machineSettingsError() const { return m_machineSettingsError; }
    // The user confirmed the machine settings in the options dialog: a file that could not be read is kept as
    // "Chv.ini.unreadable" and the next save writes a new one. False (reported) when it cannot be moved aside.
    bool acceptMachineSettings();
    void SaveUserSettings();

    // The shared settings: read from and written to the database through the store; nothing happens while it
    // is not connected. Loading reads the security switch, which stays off without a data folder.
    void LoadSettings(SharedSettingsStore& store);
    // Called with the data folder before the security switch is read; the composition root checks the security
    // file there.
    std::function<void(const QString& dataPath)> checkSecurityFile;
    void SaveSettings(SharedSettingsStore& store);
    // Writes the configuration lock of the login (or, with bClear, clears it) into the shared settings; it
    // reaches the database with the next SaveSettings.
    void LockConfig(bool bClear, const QString& loginId = QString());
    // True when another login holds the configuration lock (ConfigLockUser set and ConfigLockTime valid).
    bool HasConfigLock() const;

    // Converts the old auto-start entry (there is none on this platform) and records that it was checked.
    void MigrateRunKeyStartup();
    // The accounting program's company-file folder; none is registered on this platform.
    static QString GetAccountingCompanyPath();
    // Creates or removes the auto-start entry that starts the program with the desktop session.
    void ApplyLoadOnStart() const;
    // The file of the desktop session's auto-start entry.
    static QString AutoStartEntryFile();

    // The shared settings text as last loaded, with the lock changes since; the security object reads and
    // writes its switch here.
    IniFile& sharedSettings() { return m_shared; }

    // The reversible scramblers of the stored passwords. The results are plain text safe for one INI line.
    static QString ScrambleDBPassword(const QString& password);
    static QString UnscrambleDBPassword(const QString& stored);
    static QString EncipherMailPassword(const QString& password);
    static QString DecipherMailPassword(const QString& stored);

    // The default report folder (subfolder "Reports" of DataPath, with separator).
    QString DefaultReportsPath() const;
    // The shipped language file of the chosen language (in ShippedLanguagesPath).
    QString ShippedLanguageFile() const;
    // The language file of the chosen language in the data folder.
    QString LanguageFileInDataPath() const;

    // True when security is on (logins, levels and the row filter apply).
    bool SecurityOn() const { return Security; }
    UserPrompt& prompt() { return m_prompt; }
    Clock& clock() { return m_clock; }

    // Folders and files (folders end with a separator).
    QString AppPath;
    // The shipped language files and the user guide, read only (see ShippedFiles.h).
    QString ShippedLanguagesPath;
    QString HelpPath;
    QString UserDataPath;
    QString OldUserDataPath;
    QString AllUsersCommonDataPath;
    QString DataPath;
    QString CommonDefaultIniFile;
    QString DefaultIniFile;
    QString ReportsPath;

    // Machine settings.
    QString ServerPort = QStringLiteral("0");
    QString IPAddress = QStringLiteral("127.0.0.1");
    QString Protocol = QStringLiteral("sqlite");
    QString DataBaseName = QStringLiteral("chvd");
    QString DBUserName = QStringLiteral("root");
    QString DBPassword;
    bool AutoFill = true;
    bool IDsInFirstColumn = false;
    bool PunchOutOnNewTask = false;
    bool ClearFieldsOnNewProject = false;
    bool ClearFieldsOnPunchOut = false;
    quint16 ProjUpdateInterval = 60;
    double PunchOutAfterXHours = 0;
    bool IncludeLunchInDayPunch = true;
    QChar CSVFieldSeparator = QLatin1Char(',');
    QString Language = QStringLiteral("English");
    bool Rounding = true;
    bool RoundUp = false;
    // Rounding down to the factor; RoundUp wins when both are set.
    bool RoundDown = false;
    bool DefaultPrevWeek = false;
    bool AllowPrintedEdits = true;
    bool ShowSplash = true;
    bool MinimizeToTray = false;
    bool LoadOnStart = false;
    bool StartMinimized = false;
    bool PunchOutOnNewProject = false;
    bool PunchOutOnProgramClose = false;
    bool PunchOutOnWindowsClose = false;
    bool PunchInOnStart = false;
    bool AlwaysOnTop = false;
    QString strExportDir;
    QString DayStart;
    QString LunchStart;
    QString LunchEnd;
    QString DayEnd;
    QString DayHours = QStringLiteral("8");
    double Round = 0.001;
    quint16 wrdDOW = 1;
    double LastVersionCheck = 1.0;
    // Where the new-version check looks: the version-information file and the two installer downloads.
    QString VersionInfoURL;
    QString InstallerURL1;
    QString InstallerURL2;
    // The handheld: its storage as mounted on this workstation, and the program that starts the companion
    // program on it (given the companion program's path, "/S" and the login ID as arguments).
    QString HandheldDeviceFolder;
    QString HandheldDeviceCommand;
    // The program that takes an invoice request file to the accounting program (empty: the file is only written).
    QString QbxmlDeliveryCommand;
    // Idle detection: after this many minutes without keyboard or mouse while punched in, the punch clock asks
    // what to do with the idle time when somebody comes back; 0 turns it off.
    quint16 IdleMinutes = 15;
    // The tray reminders: not punched in 15 minutes after DayStart, still punched in 30 minutes after DayEnd.
    bool RemindPunchIn = true;
    bool RemindPunchOut = true;

    // User settings.
    bool ShowTips = true;
    quint16 StartingTip = 1;
    QString QRCompanyFile;
    QString CurrentProject;
    QString CurrentTask;
    QString CurrentClient;
    quint16 LastTable = 0;
    quint16 LastTableTab = 0;
    quint16 LastReport = 0;
    QString LastLogin = QStringLiteral("Administrator");
    bool OldStartupChecked = false;
    bool NewExpenseRecordAfterSave = false;
    bool ClearFieldsOnNewExpenseRecord = false;

    // Shared settings.
    MailServerSettings MailServer;
    bool NotifyOnNearProjectCompletion = false;
    QString DefaultFromEMailAddress;
    bool ClientVis = true;
    bool TaskVis = true;
    bool ItemVis = true;
    bool AllowManualTimeEdits = true;
    bool AllowDateChange = true;
    bool ShowAllTasksIfUnassigned = true;
    FontSetting Font;
    bool TrackPrograms = false;
    bool ForceLogin = false;
    bool LimitToWkgrp = false;
    bool DataReadOnly = false;
    bool UsersViewReports = true;
    bool LogTimeHistoryChanges = false;
    bool UseFieldNamesInCSVExport = false;
    quint16 ReportInterval = 7;
    double SalesTax = 0;
    bool ArchiveAfterInvoice = false;
    QString InvoicePrefix = QStringLiteral("yyyy");
    double LateInterestRate = 10;
    quint16 InterestDays = 30;
    // The firm that sends the invoices, printed at the top of the invoice; all optional.
    QString FirmName;
    QString FirmAddress;
    QString FirmPhone;
    QString FirmEMail;
    QString FirmTaxNumber;
    // A picture file (PNG, JPEG, SVG) printed beside the firm's name; every workstation must reach it.
    QString FirmLogo;
    QString ProjectTerm = QStringLiteral("Project");
    QString TaskTerm = QStringLiteral("Task");
    QString ClientTerm = QStringLiteral("Client");
    quint16 ClientRank = 1;
    quint16 ProjRank = 2;
    quint16 TaskRank = 3;
    bool ForceProject = true;
    bool ForceTask = false;
    bool ForceClient = false;
    bool ForceComments = false;
    bool AllowMultPunchIn = true;
    bool AllowProjectChangeAfterPunchIn = false;
    bool SimultaneousBilling = false;
    double MinBill = 0;
    QString TimeServer;
    // The password the Administrator account gets when it is (re)created; a value in the form of a password
    // hash is stored as it is. Read only: the shared settings save never writes it.
    QString AdminDefaultPassword = QStringLiteral("tulip");

    // The security switch (Options, Security): whether logins, levels and the row filter apply. Written only by
    // TSecure::UpdateSecurity, never by the shared settings save.
    bool Security = false;

    // Run-time state.
    QString SQLTrue = QStringLiteral("1");
    QString SQLFalse = QStringLiteral("0");
    bool b24Hour = false;
    QString ConfigLockUser;
    QDateTime ConfigLockTime;
    QDateTime LastReportFromDate;
    QDateTime LastReportToDate;
    QString strWhere;

private:
    void moveOldUserFiles() const;
    QString keptUnreadableFile() const;
    void readSharedValues();
    void writeSharedValues();
    // Every stored setting; see SettingRow.
    static std::span<const SettingRow> settingsTable();
    // The report folder to use for a stored value (empty: the default), and the value stored for a folder.
    QString resolvedReportsPath(const QString& stored) const;
    QString storedReportsPath(const QString& path) const;
    void repairRanks();
    void reportError(const QString& caption, const QString& message) const;

    UserPrompt& m_prompt;
    Clock& m_clock;
    IniFile m_shared;
    bool m_sharedLoaded = false;
    QString m_machineSettingsFile;
    QString m_machineSettingsError;
};
