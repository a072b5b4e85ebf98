/*
 * Loads and saves every program option across three stores in the INI format: a file per
 * workstation, a file per user, and a shared text kept in the database through
 * SharedSettingsStore. One static table of SettingRow entries ties each store's section and key to
 * a TConfig field, a default and a rule, and readSettings and writeSettings walk that table for
 * one store at a time. The constructor only fixes folders and file names; Initialize must run
 * before the values are used, and LoadSettings fills the shared values once a store is connected.
 * The shared text stays in m_shared between loads and saves, so LockConfig and the security object
 * change it in memory and SaveSettings sends it. Machine settings that are present but do not read
 * leave an error message, and SaveMachineSettings refuses to write until acceptMachineSettings
 * clears it.
 */
#include "TConfig.h"

#include "AppFolders.h"
#include "ChvError.h"
#include "Clock.h"
#include "DateTimeText.h"
#include "Messages.h"
#include "SettingsTable.h"
#include "SharedSettingsStore.h"
#include "ShippedFiles.h"
#include "WorkstationLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Section names of the INI stores; Options and Defaults are used by more than one store, so a key
// is identified by its store as well as by section and name.
const QString kOptions = QStringLiteral("Options");
const QString kFirm = QStringLiteral("Firm");
const QString kDefaults = QStringLiteral("Defaults");
const QString kChecks = QStringLiteral("Checks");
const QString kMailOptions = QStringLiteral("MailOptions");
const QString kLocks = QStringLiteral("Locks");
const QString kSettings = QStringLiteral("Settings");

// The scramblers' constants. Any values work as long as reading and writing agree.
constexpr quint8 kDBPasswordShift = 0x5A;
// Seed, multiplier and addend of the mail password's running key; the cast in runningKeyCipher
// cuts each key update to 16 bits.
constexpr quint16 kMailSeed = 0xA7;
constexpr quint16 kMailMultiplier = 0x3C6D;
constexpr quint16 kMailAddend = 0x2F49;

// Whether something is at the path, also a link that leads nowhere or an entry that cannot be looked at.
bool isPresent(const QString& path) {
    // lstat rather than stat, so a symbolic link is judged by itself: a link that leads nowhere
    // still counts as present.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        return true;
    // Only "no such entry" answers count as absent; any other failure, such as a refused
    // permission, counts as present so the caller tries to read the file and reports what went
    // wrong.
    return errno != ENOENT && errno != ENOTDIR;
}

QString appFolder() {
    // applicationDirPath needs a running application object; without one, the current directory is
    // used instead.
    if (QCoreApplication::instance())
        return AppFolders::withSeparator(QCoreApplication::applicationDirPath());
    return AppFolders::withSeparator(QDir::currentPath());
}

// The running-key cipher of the mail password: the key follows the enciphered bytes, so enciphering and
// deciphering differ only in which byte feeds the key.
QByteArray runningKeyCipher(const QByteArray& input, bool encipher) {
    // The output has the same length as the input: each byte is handled on its own.
    QByteArray output(input.size(), '\0');
    quint16 key = kMailSeed;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const quint8 in = static_cast<quint8>(input.at(i));
        // Only the high byte of the 16-bit key is mixed into the data byte.
        const quint8 out = in ^ static_cast<quint8>(key >> 8);
        output[i] = static_cast<char>(out);
        // The key is always fed the enciphered byte: when enciphering that is out, when
        // deciphering it is in, so both directions produce the same key sequence and deciphering
        // restores the input.
        const quint8 feed = encipher ? out : in;
        // The sum and product are computed in int and cut to 16 bits by the cast, so the key wraps
        // around instead of growing.
        key = static_cast<quint16>((feed + key) * kMailMultiplier + kMailAddend);
    }
    return output;
}

// Scrambled bytes are stored as hexadecimal digits: raw bytes could hold line breaks and break the INI line.
QString bytesToStoredText(const QByteArray& bytes) {
    // Each byte becomes two hexadecimal digits, so the stored text is twice as long as the byte
    // count.
    return QString::fromLatin1(bytes.toHex());
}

QByteArray storedTextToBytes(const QString& text) {
    // Reverses bytesToStoredText; toLatin1 is enough because the stored text holds only
    // hexadecimal digits.
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

namespace {

// The field a setting fills: one of the settings object, of its font or of its mail server settings.
template <auto Member> constexpr auto field = +[](TConfig& config) -> auto& {
    // Unary plus turns the captureless lambda into a plain function pointer, giving one constexpr
    // accessor per member that a row can hold; it returns a reference, so the same accessor serves
    // reading and writing.
    return config.*Member;
};
template <auto Member> constexpr auto fontField = +[](TConfig& config) -> auto& {
    // The same accessor one level down, reaching a member of the Font field.
    return config.Font.*Member;
};
template <auto Member> constexpr auto mailField = +[](TConfig& config) -> auto& {
    // The same accessor one level down, reaching a member of the MailServer field.
    return config.MailServer.*Member;
};

} // namespace

// Every setting of the three stores, each store's keys in the order they are written. Read in the same order:
// Domain comes after HostAddress because it replaces it. Not in the table: the configuration lock (Locks Config,
// read at load and written by LockConfig), Options Security (read at load, written by TSecure::UpdateSecurity) and
// Settings Build (written on every shared save, never read). Derived values follow the loads: the data folder and
// language file, the first day of the week, the accounting file and the pick-list ranks.
std::span<const SettingRow> TConfig::settingsTable() {
    using namespace Qt::StringLiterals;
    using enum SettingsStore;
    using Rule = SettingRules;
    // A stored form converts between the INI text and the field value: the first function runs on
    // read, the second on write. These function-local statics are built once, on the first call.
    static const StoredForm dbPassword{
        [](const TConfig&, const QString& stored) { return UnscrambleDBPassword(stored); },
        [](const TConfig&, const QString& value) { return ScrambleDBPassword(value); }};
    static const StoredForm mailPassword{
        [](const TConfig&, const QString& stored) { return DecipherMailPassword(stored); },
        [](const TConfig&, const QString& value) { return EncipherMailPassword(value); }};
    // The report folder rules need the object, because they depend on DataPath and AppPath.
    static const StoredForm reportsFolder{
        [](const TConfig& config, const QString& stored) { return config.resolvedReportsPath(stored); },
        [](const TConfig& config, const QString& value) { return config.storedReportsPath(value); }};
    // Row order is both the write order within a store and the read order, so when two rows fill
    // the same field, the later row wins on read.
    static const std::vector<SettingRow> rows{
        {Machine, kOptions, u"Port"_s, field<&TConfig::ServerPort>, u"0"_s, Rule::emptyMeansDefault()},
        {Machine, kOptions, u"IPAddr"_s, field<&TConfig::IPAddress>, u"127.0.0.1"_s, Rule::emptyMeansDefault()},
        {Machine, kOptions, u"Protocol"_s, field<&TConfig::Protocol>, u"sqlite"_s},
        {Machine, kOptions, u"DataBaseName"_s, field<&TConfig::DataBaseName>, u"chvd"_s},
        {Machine, kOptions, u"DBUserName"_s, field<&TConfig::DBUserName>, u"root"_s},
        {Machine, kOptions, u"DBPassword"_s, field<&TConfig::DBPassword>, QString(), Rule::storedAs(dbPassword)},
        {Machine, kDefaults, u"Tray"_s, field<&TConfig::MinimizeToTray>, false},
        {Machine, kDefaults, u"StartUp"_s, field<&TConfig::LoadOnStart>, false},
        {Machine, kDefaults, u"StartMin"_s, field<&TConfig::StartMinimized>, false},
        {Machine, kDefaults, u"OnTop"_s, field<&TConfig::AlwaysOnTop>, false},
        {Machine, kDefaults, u"AutoOut"_s, field<&TConfig::PunchOutOnNewProject>, false},
        {Machine, kOptions, u"ClearFieldsOnNewProject"_s, field<&TConfig::ClearFieldsOnNewProject>, false},
        {Machine, kOptions, u"ClearFieldsOnPunchOut"_s, field<&TConfig::ClearFieldsOnPunchOut>, false},
        {Machine, kOptions, u"AutoFill"_s, field<&TConfig::AutoFill>, true},
        {Machine, kOptions, u"IDInPullDowns"_s, field<&TConfig::IDsInFirstColumn>, false},
        {Machine, kOptions, u"PunchOutOnNewTask"_s, field<&TConfig::PunchOutOnNewTask>, false,
         Rule::defaultFrom(u"PunchOutJob"_s)},
        {Machine, kDefaults, u"PunchOutOnProgramClose"_s, field<&TConfig::PunchOutOnProgramClose>, false},
        {Machine, kDefaults, u"PunchOutOnWindowsClose"_s, field<&TConfig::PunchOutOnWindowsClose>, false},
        {Machine, kDefaults, u"PunchInOnStart"_s, field<&TConfig::PunchInOnStart>, false},
        {Machine, kOptions, u"DefaultPrevWeek"_s, field<&TConfig::DefaultPrevWeek>, false},
        {Machine, kOptions, u"AllowPrintedEdits"_s, field<&TConfig::AllowPrintedEdits>, true},
        {Machine, kDefaults, u"DayStart"_s, field<&TConfig::DayStart>, QString()},
        {Machine, kDefaults, u"LunchStart"_s, field<&TConfig::LunchStart>, QString()},
        {Machine, kDefaults, u"LunchEnd"_s, field<&TConfig::LunchEnd>, QString()},
        {Machine, kDefaults, u"DayEnd"_s, field<&TConfig::DayEnd>, QString()},
        {Machine, kDefaults, u"HolHrs"_s, field<&TConfig::DayHours>, u"8"_s},
        {Machine, kOptions, u"IncludeLunchInDayPunch"_s, field<&TConfig::IncludeLunchInDayPunch>, true},
        {Machine, kDefaults, u"Round"_s, field<&TConfig::Round>, 0.001},
        {Machine, kOptions, u"ProjUpdateInterval"_s, field<&TConfig::ProjUpdateInterval>, 60},
        {Machine, kOptions, u"PunchOutAfterXHours"_s, field<&TConfig::PunchOutAfterXHours>, 0.0},
        {Machine, kOptions, u"CSVFieldSeparator"_s, field<&TConfig::CSVFieldSeparator>, QLatin1Char(',')},
        {Machine, kOptions, u"Language"_s, field<&TConfig::Language>, u"English"_s},
        {Machine, kOptions, u"Rounding"_s, field<&TConfig::Rounding>, true},
        {Machine, kOptions, u"RoundUp"_s, field<&TConfig::RoundUp>, false},
        {Machine, kOptions, u"RoundDown"_s, field<&TConfig::RoundDown>, false},
        {Machine, kOptions, u"ShowSplash"_s, field<&TConfig::ShowSplash>, true},
        {Machine, kDefaults, u"DayOfWeek"_s, field<&TConfig::wrdDOW>, 1},
        {Machine, kDefaults, u"LastVersionCheck"_s, field<&TConfig::LastVersionCheck>, 1.0},
        {Machine, kDefaults, u"IdleMinutes"_s, field<&TConfig::IdleMinutes>, 15},
        {Machine, kDefaults, u"RemindPunchIn"_s, field<&TConfig::RemindPunchIn>, true},
        {Machine, kDefaults, u"RemindPunchOut"_s, field<&TConfig::RemindPunchOut>, true},
        // Set by the administrator in the machine settings; no save of this program writes them.
        {Machine, kDefaults, u"VersionInfoURL"_s, field<&TConfig::VersionInfoURL>,
         u"https://www.chronvale.example/versions.ini"_s, Rule::neverWritten()},
        {Machine, kDefaults, u"InstallerURL1"_s, field<&TConfig::InstallerURL1>,
         u"https://www.chronvale.example/download/chronvale-setup.exe"_s, Rule::neverWritten()},
        {Machine, kDefaults, u"InstallerURL2"_s, field<&TConfig::InstallerURL2>,
         u"https://www.chronvale.example/download/chronvale-update.exe"_s, Rule::neverWritten()},
        {Machine, u"Handheld"_s, u"DeviceFolder"_s, field<&TConfig::HandheldDeviceFolder>, QString(),
         Rule::neverWritten()},
        {Machine, u"Handheld"_s, u"DeviceCommand"_s, field<&TConfig::HandheldDeviceCommand>, QString(),
         Rule::neverWritten()},
        {Machine, u"Interchange"_s, u"QbxmlDeliveryCommand"_s, field<&TConfig::QbxmlDeliveryCommand>, QString(),
         Rule::neverWritten()},
        // Read from the machine settings, written to the user settings (the row below).
        {Machine, kDefaults, u"ExportDir"_s, field<&TConfig::strExportDir>, QString(), Rule::neverWritten()},

        {User, kChecks, u"OldStartupChecked"_s, field<&TConfig::OldStartupChecked>, false},
        {User, kDefaults, u"QRCompanyFile"_s, field<&TConfig::QRCompanyFile>, QString()},
        {User, kDefaults, u"ShowTips"_s, field<&TConfig::ShowTips>, true},
        {User, kDefaults, u"StartingTip"_s, field<&TConfig::StartingTip>, 1},
        {User, kDefaults, u"ExportDir"_s, field<&TConfig::strExportDir>, QString(), Rule::neverRead()},
        {User, kDefaults, u"LastProject"_s, field<&TConfig::CurrentProject>, QString()},
        {User, kDefaults, u"LastTask"_s, field<&TConfig::CurrentTask>, QString()},
        {User, kDefaults, u"LastClient"_s, field<&TConfig::CurrentClient>, QString()},
        {User, kDefaults, u"LastTable"_s, field<&TConfig::LastTable>, 0},
        {User, kDefaults, u"LastTableTab"_s, field<&TConfig::LastTableTab>, 0},
        {User, kDefaults, u"LastReport"_s, field<&TConfig::LastReport>, 0},
        {User, kDefaults, u"LastLogin"_s, field<&TConfig::LastLogin>, u"Administrator"_s},
        {User, kOptions, u"NewExpenseRecordAfterSave"_s, field<&TConfig::NewExpenseRecordAfterSave>, false},
        {User, kOptions, u"ClearFieldsOnNewExpenseRecord"_s, field<&TConfig::ClearFieldsOnNewExpenseRecord>, false},

        {Shared, kMailOptions, u"HostAddress"_s, mailField<&MailServerSettings::HostAddress>, u"mail"_s},
        {Shared, kMailOptions, u"SMTPPort"_s, mailField<&MailServerSettings::SMTPPort>, 25},
        {Shared, kMailOptions, u"NotifyOnNearProjectCompletion"_s, field<&TConfig::NotifyOnNearProjectCompletion>,
         false, Rule::defaultFrom(u"AutoNotifyAttendees"_s)},
        {Shared, kMailOptions, u"UseMAPI"_s, mailField<&MailServerSettings::UseMAPI>, false},
        {Shared, kMailOptions, u"Authentication"_s, mailField<&MailServerSettings::Authentication>, false},
        {Shared, kMailOptions, u"EMailLoginID"_s, mailField<&MailServerSettings::EMailLoginID>, QString()},
        {Shared, kMailOptions, u"EMailPassword"_s, mailField<&MailServerSettings::EMailPassword>, QString(),
         Rule::storedAs(mailPassword)},
        {Shared, kMailOptions, u"DefaultFromEMailAddress"_s, field<&TConfig::DefaultFromEMailAddress>, QString()},
        // Domain, when present, replaces the host address (even when empty); it is written with the same value.
        {Shared, kMailOptions, u"Domain"_s, mailField<&MailServerSettings::HostAddress>, QString(),
         Rule::keepWhenMissing()},
        {Shared, kOptions, u"ClientVis"_s, field<&TConfig::ClientVis>, true},
        {Shared, kOptions, u"TaskVis"_s, field<&TConfig::TaskVis>, true},
        {Shared, kOptions, u"ItemVis"_s, field<&TConfig::ItemVis>, true},
        {Shared, kOptions, u"AllowManualTimeEdits"_s, field<&TConfig::AllowManualTimeEdits>, true},
        {Shared, kOptions, u"AllowDateChange"_s, field<&TConfig::AllowDateChange>, true},
        {Shared, kOptions, u"ShowAllTasksIfUnassigned"_s, field<&TConfig::ShowAllTasksIfUnassigned>, true},
        {Shared, kOptions, u"TrackPrograms"_s, field<&TConfig::TrackPrograms>, false},
        {Shared, kOptions, u"ForceLogin"_s, field<&TConfig::ForceLogin>, false},
        {Shared, kOptions, u"LimitToWkgrp"_s, field<&TConfig::LimitToWkgrp>, false},
        {Shared, kOptions, u"DataReadOnly"_s, field<&TConfig::DataReadOnly>, false},
        {Shared, kOptions, u"UsersViewReports"_s, field<&TConfig::UsersViewReports>, true},
        {Shared, kOptions, u"FontColor"_s, fontField<&FontSetting::color>, -16777208},
        {Shared, kOptions, u"FontName"_s, fontField<&FontSetting::name>, u"Segoe UI"_s},
        {Shared, kOptions, u"FontSize"_s, fontField<&FontSetting::size>, 8},
        {Shared, kOptions, u"LogTimeHistoryChanges"_s, field<&TConfig::LogTimeHistoryChanges>, false},
        {Shared, kOptions, u"UseFieldNamesInCSVExport"_s, field<&TConfig::UseFieldNamesInCSVExport>, false},
        {Shared, kOptions, u"ReportInterval"_s, field<&TConfig::ReportInterval>, 7},
        {Shared, kOptions, u"SalesTax"_s, field<&TConfig::SalesTax>, 0.0},
        {Shared, kOptions, u"ArchiveAfterInvoice"_s, field<&TConfig::ArchiveAfterInvoice>, false},
        {Shared, kOptions, u"InvoicePrefix"_s, field<&TConfig::InvoicePrefix>, u"yyyy"_s},
        {Shared, kOptions, u"LateInterestRate"_s, field<&TConfig::LateInterestRate>, 10.0},
        {Shared, kOptions, u"InterestDays"_s, field<&TConfig::InterestDays>, 30},
        // Empty: the subfolder "Reports" of the data folder.
        {Shared, kOptions, u"ReportsPath"_s, field<&TConfig::ReportsPath>, QString(), Rule::storedAs(reportsFolder)},
        {Shared, kOptions, u"ProjectTerm"_s, field<&TConfig::ProjectTerm>, u"Project"_s},
        {Shared, kOptions, u"TaskTerm"_s, field<&TConfig::TaskTerm>, u"Task"_s},
        {Shared, kOptions, u"ClientTerm"_s, field<&TConfig::ClientTerm>, u"Client"_s},
        {Shared, kOptions, u"ProjRank"_s, field<&TConfig::ProjRank>, 2},
        {Shared, kOptions, u"TaskRank"_s, field<&TConfig::TaskRank>, 3},
        {Shared, kOptions, u"ClientRank"_s, field<&TConfig::ClientRank>, 1},
        {Shared, kOptions, u"ForceProject"_s, field<&TConfig::ForceProject>, true},
        {Shared, kOptions, u"ForceTask"_s, field<&TConfig::ForceTask>, false},
        {Shared, kOptions, u"ForceClient"_s, field<&TConfig::ForceClient>, false},
        {Shared, kOptions, u"ForceComments"_s, field<&TConfig::ForceComments>, false},
        {Shared, kOptions, u"AllowMultPunchIn"_s, field<&TConfig::AllowMultPunchIn>, true},
        {Shared, kOptions, u"AllowProjectChangeAfterPunchIn"_s, field<&TConfig::AllowProjectChangeAfterPunchIn>, false},
        {Shared, kOptions, u"SimultaneousBilling"_s, field<&TConfig::SimultaneousBilling>, false},
        {Shared, kOptions, u"MinBill"_s, field<&TConfig::MinBill>, 0.0},
        {Shared, kOptions, u"TimeServer"_s, field<&TConfig::TimeServer>, QString()},
        // Read only: the shared settings save never writes it.
        {Shared, kOptions, u"AdminDefaultPassword"_s, field<&TConfig::AdminDefaultPassword>, u"tulip"_s,
         Rule::neverWritten()},
        // The firm on the invoices.
        {Shared, kFirm, u"FirmName"_s, field<&TConfig::FirmName>, QString()},
        {Shared, kFirm, u"FirmAddress"_s, field<&TConfig::FirmAddress>, QString()},
        {Shared, kFirm, u"FirmPhone"_s, field<&TConfig::FirmPhone>, QString()},
        {Shared, kFirm, u"FirmEMail"_s, field<&TConfig::FirmEMail>, QString()},
        {Shared, kFirm, u"FirmTaxNumber"_s, field<&TConfig::FirmTaxNumber>, QString()},
        {Shared, kFirm, u"FirmLogo"_s, field<&TConfig::FirmLogo>, QString()},
    };
    // The span views the static vector, which lives until the program ends, so the span stays
    // valid after the call.
    return rows;
}

TConfig::TConfig(UserPrompt& prompt, Clock& clock)
    : m_prompt(prompt)
    , m_clock(clock) {
    // Folders are looked up first; AppPath and the shipped files come from the program's own
    // folder.
    const AppFolders folders = AppFolders::resolve();
    AppPath = appFolder();
    const ShippedFiles shipped = ShippedFiles::locate(AppPath);
    ShippedLanguagesPath = shipped.languages;
    HelpPath = shipped.help;
    UserDataPath = folders.userData;
    // The user folder is created before moveOldUserFiles runs, because that method does nothing
    // unless both folders exist.
    QDir().mkpath(UserDataPath);
    OldUserDataPath = folders.oldUserData;
    moveOldUserFiles();
    AllUsersCommonDataPath = folders.commonData;
    QDir().mkpath(AllUsersCommonDataPath);
    // Both settings files are named Chv.ini; LoadMachineSettings prefers the all-users one.
    CommonDefaultIniFile = AllUsersCommonDataPath + QStringLiteral("Chv.ini");
    DefaultIniFile = UserDataPath + QStringLiteral("Chv.ini");
    // DataPath is set again by LoadMachineSettings; it is set here so that DefaultReportsPath
    // already has a base to build on.
    DataPath = AllUsersCommonDataPath + QStringLiteral("Chronv/");
    ReportsPath = DefaultReportsPath();
}

TConfig::~TConfig() {}

void TConfig::moveOldUserFiles() const {
    const QStringList names{QStringLiteral("Chv.ini"), QStringLiteral("DefaultTSheet.csv"),
                            QStringLiteral("RecentAccounts.csv")};
    // Nothing moves unless both the new and the old folder exist.
    if (!QFileInfo(UserDataPath).isDir() || !QFileInfo(OldUserDataPath).isDir())
        return;
    for (const QString& name : names) {
        const QString source = OldUserDataPath + name;
        const QString target = UserDataPath + name;
        // Each file moves at most once: a file already in the new folder is never overwritten, and
        // a file missing from the old folder is skipped.
        if (QFileInfo::exists(source) && !QFileInfo::exists(target)) {
            // A rename fails across file systems; a copy is then tried, and the source is removed
            // only when the copy succeeded, so a failed copy leaves the old file where it was.
            if (!QFile::rename(source, target) && QFile::copy(source, target))
                QFile::remove(source); // another file system: copy, then remove
        }
    }
}

void TConfig::reportError(const QString& caption, const QString& message) const {
    // Only the caption is translated here; the message is shown as given, so callers translate
    // their own messages.
    ShowWarning(m_prompt, message, Translate(caption));
}

void TConfig::Initialize() {
    // Machine settings come before user settings; LoadUserSettings fills QRCompanyFile when it is
    // empty.
    LoadMachineSettings();
    LoadUserSettings();
    // locale is a copy: the short date format is edited on it and applied with setCurrent at the
    // end.
    WorkstationLocale locale = WorkstationLocale::current();
    b24Hour = locale.twentyFourHour;
    LastReportFromDate = QDateTime();
    LastReportToDate = QDateTime();
    SQLTrue = QStringLiteral("1");
    SQLFalse = QStringLiteral("0");
    // Short dates always show the month as a number.
    QString& format = locale.shortDateFormat;
    // MMMM is tested first, because replacing MMM first would turn MMMM into MMM. Example: "dd
    // MMMM yyyy" becomes "dd MM yyyy", and "d-MMM-yy" becomes "d-MM-yy"; only the first occurrence
    // of each is replaced.
    if (qsizetype at = format.indexOf(QStringLiteral("MMMM")); at >= 0)
        format.replace(at, 4, QStringLiteral("MM"));
    if (qsizetype at = format.indexOf(QStringLiteral("MMM")); at >= 0)
        format.replace(at, 3, QStringLiteral("MM"));
    WorkstationLocale::setCurrent(locale);
}

void TConfig::LoadMachineSettings() {
    // The machine settings name the shared database. A file that is there but does not read must not turn into
    // the defaults, which would start a new local database and leave the firm's server without this
    // workstation's punches: the reason is kept, and the data module connects nowhere until the settings are
    // confirmed in the options dialog (acceptMachineSettings).
    m_machineSettingsError.clear();
    // The all-users file wins whenever anything is at its path, even an entry that cannot be read,
    // so its failure is reported instead of the per-user file being read in its place.
    const bool commonPresent = isPresent(CommonDefaultIniFile);
    // Remembers which file was chosen, for keptUnreadableFile and acceptMachineSettings.
    m_machineSettingsFile = commonPresent ? CommonDefaultIniFile : DefaultIniFile;
    IniFile ini(m_machineSettingsFile);
    // When neither file is present there is nothing to read, and the defaults apply with no error.
    if (commonPresent || isPresent(DefaultIniFile)) {
        try {
            ini.loadSettingsFile();
        } catch (const ChvError& error) {
            // The hint depends on which file failed: an all-users file is moved aside on OK, while
            // a per-user file is left alone and a new all-users file is written.
            const QString onOk = commonPresent
                                     ? Translate(QStringLiteral("OK keeps the unreadable file as")) +
                                           QStringLiteral(" \"") + keptUnreadableFile() + QStringLiteral("\".")
                                     : Translate(QStringLiteral("OK writes them to")) + QStringLiteral(" \"") +
                                           CommonDefaultIniFile + QStringLiteral("\".");
            m_machineSettingsError =
                Translate(QStringLiteral("The machine settings could not be read:")) + QLatin1Char(' ') +
                error.message() + QLatin1Char('\n') +
                Translate(QStringLiteral("No database is opened with default settings. Correct the file and start "
                                         "again, or confirm the connection settings on the Network page.")) +
                QLatin1Char(' ') + onOk;
        }
    }
    // Runs even after a failed load, so the fields take what the ini object holds or their
    // defaults; the error message keeps SaveMachineSettings from writing them.
    readSettings(settingsTable(), SettingsStore::Machine, ini, *this);

    // DataPath always follows the all-users folder; no setting changes it.
    DataPath = AllUsersCommonDataPath + QStringLiteral("Chronv/");
    QDir().mkpath(DataPath);
    // A first day of the week above 7 falls back to 1; 0 is kept.
    if (wrdDOW > 7)
        wrdDOW = 1;
}

QString TConfig::keptUnreadableFile() const {
    // Example: ".../Chv.ini" becomes ".../Chv.ini.unreadable", beside the original.
    return m_machineSettingsFile + QStringLiteral(".unreadable");
}

bool TConfig::acceptMachineSettings() {
    // With no error there is nothing to accept, and saving may go ahead.
    if (m_machineSettingsError.isEmpty())
        return true;
    // Only the all-users file is replaced by the save; the old text is kept beside it for whoever repairs it.
    if (m_machineSettingsFile == CommonDefaultIniFile && isPresent(CommonDefaultIniFile) &&
        ::rename(QFile::encodeName(CommonDefaultIniFile).constData(),
                 QFile::encodeName(keptUnreadableFile()).constData()) != 0) {
        // On failure the error stays set, so SaveMachineSettings keeps refusing and the unreadable
        // file is left in place.
        reportError(QStringLiteral("Machine settings write error"), Translate(QStringLiteral("Could not access ")) +
                                                                        CommonDefaultIniFile + QStringLiteral(": ") +
                                                                        QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // When the unreadable file was the per-user one, or the all-users entry has gone, nothing is
    // moved: clearing the error alone lets the next save write the all-users file.
    m_machineSettingsError.clear();
    return true;
}

void TConfig::SaveMachineSettings() {
    // Refuses while a load error is pending, so an unreadable file is never overwritten by values
    // that may be defaults.
    if (!m_machineSettingsError.isEmpty()) {
        reportError(QStringLiteral("Machine settings write error"), m_machineSettingsError);
        return;
    }
    // Always writes the all-users file, even when the settings were read from the per-user file.
    IniFile ini(CommonDefaultIniFile);
    try {
        // Loading before writing keeps keys the table does not write, such as the rows that are
        // never written, in the saved file.
        ini.load();
        writeSettings(settingsTable(), SettingsStore::Machine, ini, *this);
        ini.save();
    } catch (const ChvError& error) {
        reportError(QStringLiteral("Machine settings write error"), error.message());
    }
}

void TConfig::LoadUserSettings() {
    IniFile ini(DefaultIniFile);
    try {
        // A failed load is reported, but reading still goes on, so the defaults fill whatever was
        // not read.
        ini.load();
    } catch (const ChvError& error) {
        reportError(QStringLiteral("Write error"), error.message());
    }
    readSettings(settingsTable(), SettingsStore::User, ini, *this);
    // GetAccountingCompanyPath returns an empty path here, so an empty file name stays empty.
    if (QRCompanyFile.isEmpty())
        QRCompanyFile = GetAccountingCompanyPath();
}

void TConfig::SaveUserSettings() {
    IniFile ini(DefaultIniFile);
    try {
        // Loading before writing keeps keys outside the user rows in the file; a throw from load,
        // write or save is reported and the file is left as it was before the save.
        ini.load();
        writeSettings(settingsTable(), SettingsStore::User, ini, *this);
        ini.save();
    } catch (const ChvError& error) {
        reportError(QStringLiteral("User settings write error"), error.message());
    }
}

void TConfig::LoadSettings(SharedSettingsStore& store) {
    // Nothing changes while the store is disconnected, m_sharedLoaded included.
    if (!store.isConnected())
        return;
    QString text;
    try {
        text = store.ReadSharedSettings();
    } catch (const ChvError& error) {
        // A failed read is shown and treated as empty text, so every shared value falls back to
        // its default.
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        text.clear();
    }
    // m_shared is reset before setText so nothing from an earlier load survives.
    m_shared = IniFile();
    m_shared.setText(text);
    // Marks m_shared as holding the stored text; SaveSettings then writes on top of it without
    // reading the store again.
    m_sharedLoaded = true;
    // Security stays off when DataPath is not a folder; otherwise the callback checks the folder
    // before the switch is read.
    Security = false;
    if (QFileInfo(DataPath).isDir()) {
        // checkSecurityFile is optional; an empty function is skipped.
        if (checkSecurityFile)
            checkSecurityFile(DataPath);
        Security = m_shared.readBool(kOptions, QStringLiteral("Security"), false);
    }
    readSharedValues();
}

void TConfig::readSharedValues() {
    const IniFile& ini = m_shared;
    // The lock: login ";" time stamp. A time stamp that does not read is no lock.
    const QString lock = ini.readString(kLocks, QStringLiteral("Config"));
    const qsizetype semicolon = lock.indexOf(QLatin1Char(';'));
    // Example: "\"Admin\" ; time" gives the user Admin after trimming and unquoting. A value with
    // no semicolon is all user and gets no time, so HasConfigLock is false for it.
    ConfigLockUser = (semicolon < 0 ? lock : lock.left(semicolon)).trimmed();
    // Quotes are stripped only when both ends carry one and there are at least two characters, so
    // a lone quote stays.
    if (ConfigLockUser.size() >= 2 && ConfigLockUser.startsWith(QLatin1Char('"')) &&
        ConfigLockUser.endsWith(QLatin1Char('"')))
        ConfigLockUser = ConfigLockUser.mid(1, ConfigLockUser.size() - 2).trimmed();
    ConfigLockTime = QDateTime();
    if (!lock.isEmpty() && semicolon >= 0) {
        try {
            // ParseSQLDateTime throws on text it cannot read; the time then stays invalid.
            ConfigLockTime = ParseSQLDateTime(lock.mid(semicolon + 1).trimmed());
        } catch (const ChvError&) {
            // an unreadable lock time: no lock
        }
    }

    // Shared settings are read from the same text after the lock.
    readSettings(settingsTable(), SettingsStore::Shared, ini, *this);
    // Ranks are checked after every shared read, because stored values may be out of range or
    // repeat.
    repairRanks();
}

QString TConfig::DefaultReportsPath() const {
    // Built from DataPath on every call, so it follows any change to it.
    return DataPath + QStringLiteral("Reports/");
}

QString TConfig::LanguageFileInDataPath() const {
    // Example: with Language "English" this is DataPath + "Languages/English.lng".
    return DataPath + QStringLiteral("Languages/") + Language + QStringLiteral(".lng");
}

QString TConfig::ShippedLanguageFile() const {
    return ShippedLanguagesPath + Language + QStringLiteral(".lng");
}

QString TConfig::resolvedReportsPath(const QString& stored) const {
    const QString dataReports = DefaultReportsPath();
    QString path = stored;
    // A stored folder is used only when it exists; otherwise the data folder's Reports folder,
    // then the program folder's Reports folder, then the data folder's path even if missing.
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        if (QFileInfo(dataReports).isDir())
            path = dataReports;
        else if (QFileInfo(AppPath + QStringLiteral("Reports")).isDir())
            path = AppPath + QStringLiteral("Reports");
        else
            path = dataReports;
    }
    if (!QFileInfo(path).isDir())
        path = dataReports;
    return AppFolders::withSeparator(path);
}

QString TConfig::storedReportsPath(const QString& path) const {
    // The default folder is stored as an empty value, so that it follows the data folder.
    QString stored = path;
    // Example: DataPath + "Reports" compares equal to the default after the separator is added, so
    // it is stored empty; "/srv/rep/" is stored as "/srv/rep", and "/" alone stays as it is.
    if (AppFolders::withSeparator(stored) == DefaultReportsPath())
        stored.clear();
    else if (stored.endsWith(QLatin1Char('/')) && stored.size() > 1)
        stored.chop(1);
    return stored;
}

void TConfig::repairRanks() {
    // Each rank must be 1 to 3; an out-of-range rank takes its own default.
    if (ClientRank == 0 || ClientRank > 3)
        ClientRank = 1;
    if (ProjRank == 0 || ProjRank > 3)
        ProjRank = 2;
    if (TaskRank == 0 || TaskRank > 3)
        TaskRank = 3;
    // The three ranks must also differ; any repeat resets all three. Example: ClientRank 2,
    // ProjRank 2, TaskRank 3 becomes 1, 2, 3.
    if (ClientRank == ProjRank || ClientRank == TaskRank || ProjRank == TaskRank) {
        ClientRank = 1;
        ProjRank = 2;
        TaskRank = 3;
    }
}

void TConfig::writeSharedValues() {
    IniFile& ini = m_shared;
    // Only the table's shared rows are written; other keys in m_shared, such as the lock and the
    // security switch, keep their current text.
    writeSettings(settingsTable(), SettingsStore::Shared, ini, *this);
    // Which program version wrote the text last; never read.
    ini.writeReal(kSettings, QStringLiteral("Build"), ProgramVersion);
}

void TConfig::SaveSettings(SharedSettingsStore& store) {
    if (!store.isConnected())
        return;
    try {
        // Without an earlier load the stored text is read first, so keys the table does not write
        // are sent back as stored instead of being dropped.
        if (!m_sharedLoaded) {
            m_shared = IniFile();
            m_shared.setText(store.ReadSharedSettings());
            m_sharedLoaded = true;
        }
        writeSharedValues();
        // The whole text goes out in one write; a throw from either store call is reported, and
        // m_shared keeps the new values.
        store.WriteSharedSettings(m_shared.text());
    } catch (const ChvError& error) {
        reportError(QStringLiteral("Write error"), error.message());
    }
}

void TConfig::LockConfig(bool bClear, const QString& loginId) {
    const QString value =
        bClear ? QString()
               : loginId + QLatin1Char(';') + m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Only the text in memory changes.
    m_shared.writeString(kLocks, QStringLiteral("Config"), value);
}

bool TConfig::HasConfigLock() const {
    // Both parts are needed: a login whose time did not read is no lock.
    return !ConfigLockUser.isEmpty() && ConfigLockTime.isValid();
}

void TConfig::MigrateRunKeyStartup() {
    // No older auto-start entry exists on this platform: only record the check.
    OldStartupChecked = true;
    // Saving at once stops the check from running again at the next start.
    SaveUserSettings();
}

QString TConfig::GetAccountingCompanyPath() {
    // Always empty here; LoadUserSettings keeps the empty value.
    return QString();
}

QString TConfig::AutoStartEntryFile() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString home = qEnvironmentVariable("CHRONVALE_HOME");
    // A program home set in the environment wins over XDG_CONFIG_HOME, which wins over Qt's
    // generic configuration folder.
    if (!home.isEmpty())
        configHome = AppFolders::withSeparator(home) + QStringLiteral("config");
    else if (configHome.isEmpty())
        configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The entry lives in the autostart folder under the configuration folder, where desktop
    // sessions that follow the XDG autostart rules look for entries.
    return AppFolders::withSeparator(configHome) + QStringLiteral("autostart/Chronvale.desktop");
}

void TConfig::ApplyLoadOnStart() const {
    const QString entry = AutoStartEntryFile();
    if (!LoadOnStart) {
        // With LoadOnStart off the entry is removed; a missing entry is no error.
        QFile::remove(entry);
        return;
    }
    // The autostart folder may not exist yet.
    QDir().mkpath(QFileInfo(entry).absolutePath());
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : AppPath + QStringLiteral("chronvale");
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry whole.
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ChvError(QStringLiteral("Could not access ") + entry);
    QString quoted = program;
    // Double quotes inside the path are escaped, because the Exec value is written in quotes.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Chronvale\nExec=\"%1\"\n"
                              "X-GNOME-Autostart-enabled=true\n")
                   .arg(quoted)
                   .toUtf8());
    if (!file.commit())
        throw ChvError(QStringLiteral("Could not access ") + entry);
}

QString TConfig::ScrambleDBPassword(const QString& password) {
    // Works on the UTF-8 bytes, so any character survives the round trip.
    QByteArray bytes = password.toUtf8();
    for (char& byte : bytes)
        byte = static_cast<char>(static_cast<quint8>(byte) + kDBPasswordShift);
    return bytesToStoredText(bytes);
}

QString TConfig::UnscrambleDBPassword(const QString& stored) {
    QByteArray bytes = storedTextToBytes(stored);
    for (char& byte : bytes)
        byte = static_cast<char>(static_cast<quint8>(byte) - kDBPasswordShift);
    return QString::fromUtf8(bytes);
}

QString TConfig::EncipherMailPassword(const QString& password) {
    // Enciphers the UTF-8 bytes, then stores them as hexadecimal digits.
    return bytesToStoredText(runningKeyCipher(password.toUtf8(), true));
}

QString TConfig::DecipherMailPassword(const QString& stored) {
    // The hexadecimal text is turned back into bytes first; deciphering needs the same seed and
    // constants as enciphering.
    return QString::fromUtf8(runningKeyCipher(storedTextToBytes(stored), false));
}
