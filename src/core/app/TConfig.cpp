#include "TConfig.h"

#include "AppFolders.h"
#include "ChvError.h"
#include "Clock.h"
#include "DateTimeText.h"
#include "Messages.h"
#include "SharedSettingsStore.h"
#include "TLocalizer.h"
#include "WorkstationLocale.h"
#include "comm/TMail.h"
#include "security/TSecure.h"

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

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kDefaults = QStringLiteral("Defaults");
const QString kChecks = QStringLiteral("Checks");
const QString kMailOptions = QStringLiteral("MailOptions");
const QString kLocks = QStringLiteral("Locks");
const QString kSettings = QStringLiteral("Settings");

// The scramblers' constants. Any values work as long as reading and writing agree.
constexpr quint8 kDBPasswordShift = 0x5A;
constexpr quint16 kMailSeed = 0xA7;
constexpr quint16 kMailMultiplier = 0x3C6D;
constexpr quint16 kMailAddend = 0x2F49;

// Whether something is at the path, also a link that leads nowhere or an entry that cannot be looked at.
bool isPresent(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

QString desktopUserName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString appFolder() {
    if (QCoreApplication::instance())
        return AppFolders::withSeparator(QCoreApplication::applicationDirPath());
    return AppFolders::withSeparator(QDir::currentPath());
}

// The running-key cipher of the mail password: the key follows the enciphered bytes, so enciphering and
// deciphering differ only in which byte feeds the key.
QByteArray runningKeyCipher(const QByteArray& input, bool encipher) {
    QByteArray output(input.size(), '\0');
    quint16 key = kMailSeed;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const quint8 in = static_cast<quint8>(input.at(i));
        const quint8 out = in ^ static_cast<quint8>(key >> 8);
        output[i] = static_cast<char>(out);
        const quint8 feed = encipher ? out : in;
        key = static_cast<quint16>((feed + key) * kMailMultiplier + kMailAddend);
    }
    return output;
}

// Scrambled bytes are stored as hexadecimal digits: raw bytes could hold line breaks and break the INI line.
QString bytesToStoredText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

QByteArray storedTextToBytes(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

TConfig::TConfig(UserPrompt& prompt, Clock& clock)
    : m_prompt(prompt)
    , m_clock(clock)
    , m_localizer(std::make_unique<TLocalizer>())
    , m_security(std::make_unique<TSecure>())
    , m_mail(std::make_unique<TMail>()) {
    const AppFolders folders = AppFolders::resolve();
    AppPath = appFolder();
    UserDataPath = folders.userData;
    QDir().mkpath(UserDataPath);
    OldUserDataPath = folders.oldUserData;
    moveOldUserFiles();
    AllUsersCommonDataPath = folders.commonData;
    m_mail->MachineDataPath = AllUsersCommonDataPath;
    m_mail->translate = [](const QString& text) { return Translate(text); };
    QDir().mkpath(AllUsersCommonDataPath);
    CommonDefaultIniFile = AllUsersCommonDataPath + QStringLiteral("Chv.ini");
    DefaultIniFile = UserDataPath + QStringLiteral("Chv.ini");
    DataPath = AllUsersCommonDataPath + QStringLiteral("Chronv/");
    ReportsPath = DefaultReportsPath();
    SetMessageTranslator(m_localizer.get());
}

TConfig::~TConfig() {
    SetMessageTranslator(nullptr);
    m_localizer.reset();
    m_security.reset();
    m_mail.reset();
}

void TConfig::moveOldUserFiles() const {
    const QStringList names{QStringLiteral("Chv.ini"), QStringLiteral("DefaultTSheet.csv"),
                            QStringLiteral("RecentAccounts.csv")};
    if (!QFileInfo(UserDataPath).isDir() || !QFileInfo(OldUserDataPath).isDir())
        return;
    for (const QString& name : names) {
        const QString source = OldUserDataPath + name;
        const QString target = UserDataPath + name;
        if (QFileInfo::exists(source) && !QFileInfo::exists(target)) {
            if (!QFile::rename(source, target) && QFile::copy(source, target))
                QFile::remove(source); // another file system: copy, then remove
        }
    }
}

void TConfig::reportError(const QString& caption, const QString& message) const {
    ShowWarning(m_prompt, message, Translate(caption));
}

void TConfig::Initialize() {
    LoadMachineSettings();
    LoadUserSettings();
    WorkstationLocale locale = WorkstationLocale::current();
    b24Hour = locale.twentyFourHour;
    LoginID = desktopUserName();
    LastReportFromDate = QDateTime();
    LastReportToDate = QDateTime();
    SQLTrue = QStringLiteral("1");
    SQLFalse = QStringLiteral("0");
    // Short dates always show the month as a number.
    QString& format = locale.shortDateFormat;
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
    const bool commonPresent = isPresent(CommonDefaultIniFile);
    m_machineSettingsFile = commonPresent ? CommonDefaultIniFile : DefaultIniFile;
    IniFile ini(m_machineSettingsFile);
    if (commonPresent || isPresent(DefaultIniFile)) {
        try {
            ini.loadSettingsFile();
        } catch (const ChvError& error) {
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
    ServerPort = ini.readString(kOptions, QStringLiteral("Port"), QStringLiteral("0"));
    if (ServerPort.isEmpty())
        ServerPort = QStringLiteral("0");
    IPAddress = ini.readString(kOptions, QStringLiteral("IPAddr"), QStringLiteral("127.0.0.1"));
    if (IPAddress.isEmpty())
        IPAddress = QStringLiteral("127.0.0.1");
    Protocol = ini.readString(kOptions, QStringLiteral("Protocol"), QStringLiteral("sqlite"));
    DataBaseName = ini.readString(kOptions, QStringLiteral("DataBaseName"), QStringLiteral("chvd"));
    DBUserName = ini.readString(kOptions, QStringLiteral("DBUserName"), QStringLiteral("root"));
    DBPassword = UnscrambleDBPassword(ini.readString(kOptions, QStringLiteral("DBPassword")));
    AutoFill = ini.readBool(kOptions, QStringLiteral("AutoFill"), true);
    IDsInFirstColumn = ini.readBool(kOptions, QStringLiteral("IDInPullDowns"), false);
    const bool punchOutJob = ini.readBool(kOptions, QStringLiteral("PunchOutJob"), false);
    PunchOutOnNewTask = ini.readBool(kOptions, QStringLiteral("PunchOutOnNewTask"), punchOutJob);
    ClearFieldsOnNewProject = ini.readBool(kOptions, QStringLiteral("ClearFieldsOnNewProject"), false);
    ClearFieldsOnPunchOut = ini.readBool(kOptions, QStringLiteral("ClearFieldsOnPunchOut"), false);
    ProjUpdateInterval = static_cast<quint16>(ini.readInt(kOptions, QStringLiteral("ProjUpdateInterval"), 60));
    PunchOutAfterXHours = ini.readReal(kOptions, QStringLiteral("PunchOutAfterXHours"), 0);
    IncludeLunchInDayPunch = ini.readBool(kOptions, QStringLiteral("IncludeLunchInDayPunch"), true);
    const QString separator = ini.readString(kOptions, QStringLiteral("CSVFieldSeparator"), QStringLiteral(","));
    if (!separator.isEmpty())
        CSVFieldSeparator = separator.at(0);
    Language = ini.readString(kOptions, QStringLiteral("Language"), QStringLiteral("English"));
    Rounding = ini.readBool(kOptions, QStringLiteral("Rounding"), true);
    RoundUp = ini.readBool(kOptions, QStringLiteral("RoundUp"), false);
    DefaultPrevWeek = ini.readBool(kOptions, QStringLiteral("DefaultPrevWeek"), false);
    AllowPrintedEdits = ini.readBool(kOptions, QStringLiteral("AllowPrintedEdits"), true);
    ShowSplash = ini.readBool(kOptions, QStringLiteral("ShowSplash"), true);
    MinimizeToTray = ini.readBool(kDefaults, QStringLiteral("Tray"), false);
    LoadOnStart = ini.readBool(kDefaults, QStringLiteral("StartUp"), false);
    StartMinimized = ini.readBool(kDefaults, QStringLiteral("StartMin"), false);
    PunchOutOnNewProject = ini.readBool(kDefaults, QStringLiteral("AutoOut"), false);
    PunchOutOnProgramClose = ini.readBool(kDefaults, QStringLiteral("PunchOutOnProgramClose"), false);
    PunchOutOnWindowsClose = ini.readBool(kDefaults, QStringLiteral("PunchOutOnWindowsClose"), false);
    PunchInOnStart = ini.readBool(kDefaults, QStringLiteral("PunchInOnStart"), false);
    AlwaysOnTop = ini.readBool(kDefaults, QStringLiteral("OnTop"), false);
    strExportDir = ini.readString(kDefaults, QStringLiteral("ExportDir"));
    DayStart = ini.readString(kDefaults, QStringLiteral("DayStart"));
    LunchStart = ini.readString(kDefaults, QStringLiteral("LunchStart"));
    LunchEnd = ini.readString(kDefaults, QStringLiteral("LunchEnd"));
    DayEnd = ini.readString(kDefaults, QStringLiteral("DayEnd"));
    DayHours = ini.readString(kDefaults, QStringLiteral("HolHrs"), QStringLiteral("8"));
    Round = ini.readReal(kDefaults, QStringLiteral("Round"), 0.001);
    wrdDOW = static_cast<quint16>(ini.readInt(kDefaults, QStringLiteral("DayOfWeek"), 1));
    LastVersionCheck = ini.readReal(kDefaults, QStringLiteral("LastVersionCheck"), 1.0);

    DataPath = AllUsersCommonDataPath + QStringLiteral("Chronv/");
    QDir().mkpath(DataPath);
    m_localizer->LanguageFile = DataPath + QStringLiteral("Languages/") + Language + QStringLiteral(".lng");
    m_localizer->setActive(Language != QLatin1String("English"));
    if (wrdDOW > 7)
        wrdDOW = 1;
}

QString TConfig::keptUnreadableFile() const {
    return m_machineSettingsFile + QStringLiteral(".unreadable");
}

bool TConfig::acceptMachineSettings() {
    if (m_machineSettingsError.isEmpty())
        return true;
    // Only the all-users file is replaced by the save; the old text is kept beside it for whoever repairs it.
    if (m_machineSettingsFile == CommonDefaultIniFile && isPresent(CommonDefaultIniFile) &&
        ::rename(QFile::encodeName(CommonDefaultIniFile).constData(),
                 QFile::encodeName(keptUnreadableFile()).constData()) != 0) {
        reportError(QStringLiteral("Machine settings write error"), Translate(QStringLiteral("Could not access ")) +
                                                                        CommonDefaultIniFile + QStringLiteral(": ") +
                                                                        QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_machineSettingsError.clear();
    return true;
}

void TConfig::SaveMachineSettings() {
    if (!m_machineSettingsError.isEmpty()) {
        reportError(QStringLiteral("Machine settings write error"), m_machineSettingsError);
        return;
    }
    IniFile ini(CommonDefaultIniFile);
    try {
        ini.load();
        ini.writeString(kOptions, QStringLiteral("Port"), ServerPort);
        ini.writeString(kOptions, QStringLiteral("IPAddr"), IPAddress);
        ini.writeString(kOptions, QStringLiteral("Protocol"), Protocol);
        ini.writeString(kOptions, QStringLiteral("DataBaseName"), DataBaseName);
        ini.writeString(kOptions, QStringLiteral("DBUserName"), DBUserName);
        ini.writeString(kOptions, QStringLiteral("DBPassword"), ScrambleDBPassword(DBPassword));
        ini.writeBool(kDefaults, QStringLiteral("Tray"), MinimizeToTray);
        ini.writeBool(kDefaults, QStringLiteral("StartUp"), LoadOnStart);
        ini.writeBool(kDefaults, QStringLiteral("StartMin"), StartMinimized);
        ini.writeBool(kDefaults, QStringLiteral("OnTop"), AlwaysOnTop);
        ini.writeBool(kDefaults, QStringLiteral("AutoOut"), PunchOutOnNewProject);
        ini.writeBool(kOptions, QStringLiteral("ClearFieldsOnNewProject"), ClearFieldsOnNewProject);
        ini.writeBool(kOptions, QStringLiteral("ClearFieldsOnPunchOut"), ClearFieldsOnPunchOut);
        ini.writeBool(kOptions, QStringLiteral("AutoFill"), AutoFill);
        ini.writeBool(kOptions, QStringLiteral("IDInPullDowns"), IDsInFirstColumn);
        ini.writeBool(kOptions, QStringLiteral("PunchOutOnNewTask"), PunchOutOnNewTask);
        ini.writeBool(kDefaults, QStringLiteral("PunchOutOnProgramClose"), PunchOutOnProgramClose);
        ini.writeBool(kDefaults, QStringLiteral("PunchOutOnWindowsClose"), PunchOutOnWindowsClose);
        ini.writeBool(kDefaults, QStringLiteral("PunchInOnStart"), PunchInOnStart);
        ini.writeBool(kOptions, QStringLiteral("DefaultPrevWeek"), DefaultPrevWeek);
        ini.writeBool(kOptions, QStringLiteral("AllowPrintedEdits"), AllowPrintedEdits);
        ini.writeString(kDefaults, QStringLiteral("DayStart"), DayStart);
        ini.writeString(kDefaults, QStringLiteral("LunchStart"), LunchStart);
        ini.writeString(kDefaults, QStringLiteral("LunchEnd"), LunchEnd);
        ini.writeString(kDefaults, QStringLiteral("DayEnd"), DayEnd);
        ini.writeString(kDefaults, QStringLiteral("HolHrs"), DayHours);
        ini.writeBool(kOptions, QStringLiteral("IncludeLunchInDayPunch"), IncludeLunchInDayPunch);
        ini.writeReal(kDefaults, QStringLiteral("Round"), Round);
        ini.writeInt(kOptions, QStringLiteral("ProjUpdateInterval"), ProjUpdateInterval);
        ini.writeReal(kOptions, QStringLiteral("PunchOutAfterXHours"), PunchOutAfterXHours);
        ini.writeString(kOptions, QStringLiteral("CSVFieldSeparator"), QString(CSVFieldSeparator));
        ini.writeString(kOptions, QStringLiteral("Language"), Language);
        ini.writeBool(kOptions, QStringLiteral("Rounding"), Rounding);
        ini.writeBool(kOptions, QStringLiteral("RoundUp"), RoundUp);
        ini.writeBool(kOptions, QStringLiteral("ShowSplash"), ShowSplash);
        ini.writeInt(kDefaults, QStringLiteral("DayOfWeek"), wrdDOW);
        ini.writeReal(kDefaults, QStringLiteral("LastVersionCheck"), LastVersionCheck);
        ini.save();
    } catch (const ChvError& error) {
        reportError(QStringLiteral("Machine settings write error"), error.message());
    }
}

void TConfig::LoadUserSettings() {
    IniFile ini(DefaultIniFile);
    try {
        ini.load();
    } catch (const ChvError& error) {
        reportError(QStringLiteral("Write error"), error.message());
    }
    ShowTips = ini.readBool(kDefaults, QStringLiteral("ShowTips"), true);
    StartingTip = static_cast<quint16>(ini.readInt(kDefaults, QStringLiteral("StartingTip"), 1));
    QRCompanyFile = ini.readString(kDefaults, QStringLiteral("QRCompanyFile"));
    CurrentProject = ini.readString(kDefaults, QStringLiteral("LastProject"));
    CurrentTask = ini.readString(kDefaults, QStringLiteral("LastTask"));
    CurrentClient = ini.readString(kDefaults, QStringLiteral("LastClient"));
    LastTable = static_cast<quint16>(ini.readInt(kDefaults, QStringLiteral("LastTable"), 0));
    LastTableTab = static_cast<quint16>(ini.readInt(kDefaults, QStringLiteral("LastTableTab"), 0));
    LastReport = static_cast<quint16>(ini.readInt(kDefaults, QStringLiteral("LastReport"), 0));
    LastLogin = ini.readString(kDefaults, QStringLiteral("LastLogin"), QStringLiteral("Administrator"));
    OldStartupChecked = ini.readBool(kChecks, QStringLiteral("OldStartupChecked"), false);
    NewExpenseRecordAfterSave = ini.readBool(kOptions, QStringLiteral("NewExpenseRecordAfterSave"), false);
    ClearFieldsOnNewExpenseRecord = ini.readBool(kOptions, QStringLiteral("ClearFieldsOnNewExpenseRecord"), false);
    if (QRCompanyFile.isEmpty())
        QRCompanyFile = GetAccountingCompanyPath();
}

void TConfig::SaveUserSettings() {
    IniFile ini(DefaultIniFile);
    try {
        ini.load();
        ini.writeBool(kChecks, QStringLiteral("OldStartupChecked"), OldStartupChecked);
        ini.writeString(kDefaults, QStringLiteral("QRCompanyFile"), QRCompanyFile);
        ini.writeBool(kDefaults, QStringLiteral("ShowTips"), ShowTips);
        ini.writeInt(kDefaults, QStringLiteral("StartingTip"), StartingTip);
        ini.writeString(kDefaults, QStringLiteral("ExportDir"), strExportDir);
        ini.writeString(kDefaults, QStringLiteral("LastProject"), CurrentProject);
        ini.writeString(kDefaults, QStringLiteral("LastTask"), CurrentTask);
        ini.writeString(kDefaults, QStringLiteral("LastClient"), CurrentClient);
        ini.writeInt(kDefaults, QStringLiteral("LastTable"), LastTable);
        ini.writeInt(kDefaults, QStringLiteral("LastTableTab"), LastTableTab);
        ini.writeInt(kDefaults, QStringLiteral("LastReport"), LastReport);
        ini.writeString(kDefaults, QStringLiteral("LastLogin"), LastLogin);
        ini.writeBool(kOptions, QStringLiteral("NewExpenseRecordAfterSave"), NewExpenseRecordAfterSave);
        ini.writeBool(kOptions, QStringLiteral("ClearFieldsOnNewExpenseRecord"), ClearFieldsOnNewExpenseRecord);
        ini.save();
    } catch (const ChvError& error) {
        reportError(QStringLiteral("User settings write error"), error.message());
    }
}

void TConfig::LoadSettings(SharedSettingsStore& store) {
    if (!store.isConnected())
        return;
    QString text;
    try {
        text = store.ReadSharedSettings();
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        text.clear();
    }
    m_shared = IniFile();
    m_shared.setText(text);
    m_sharedLoaded = true;
    m_security->Security = false;
    if (QFileInfo(DataPath).isDir()) {
        m_security->CheckSecurityFile(DataPath, m_prompt);
        m_security->ReadSecurityFlag(m_shared);
    }
    readSharedValues();
}

void TConfig::readSharedValues() {
    const IniFile& ini = m_shared;
    // The lock: login ";" time stamp. A time stamp that does not read is no lock.
    const QString lock = ini.readString(kLocks, QStringLiteral("Config"));
    const qsizetype semicolon = lock.indexOf(QLatin1Char(';'));
    ConfigLockUser = (semicolon < 0 ? lock : lock.left(semicolon)).trimmed();
    if (ConfigLockUser.size() >= 2 && ConfigLockUser.startsWith(QLatin1Char('"')) &&
        ConfigLockUser.endsWith(QLatin1Char('"')))
        ConfigLockUser = ConfigLockUser.mid(1, ConfigLockUser.size() - 2).trimmed();
    ConfigLockTime = QDateTime();
    if (!lock.isEmpty() && semicolon >= 0) {
        try {
            ConfigLockTime = ParseSQLDateTime(lock.mid(semicolon + 1).trimmed());
        } catch (const ChvError&) {
            // an unreadable lock time: no lock
        }
    }

    TMail& mail = *m_mail;
    mail.HostAddress = ini.readString(kMailOptions, QStringLiteral("HostAddress"), QStringLiteral("mail"));
    mail.SMTPPort = static_cast<quint16>(ini.readInt(kMailOptions, QStringLiteral("SMTPPort"), 25));
    const bool autoNotify = ini.readBool(kMailOptions, QStringLiteral("AutoNotifyAttendees"), false);
    NotifyOnNearProjectCompletion =
        ini.readBool(kMailOptions, QStringLiteral("NotifyOnNearProjectCompletion"), autoNotify);
    mail.UseMAPI = ini.readBool(kMailOptions, QStringLiteral("UseMAPI"), false);
    mail.Authentication = ini.readBool(kMailOptions, QStringLiteral("Authentication"), false);
    mail.EMailLoginID = ini.readString(kMailOptions, QStringLiteral("EMailLoginID"));
    mail.EMailPassword = DecipherMailPassword(ini.readString(kMailOptions, QStringLiteral("EMailPassword")));
    DefaultFromEMailAddress = ini.readString(kMailOptions, QStringLiteral("DefaultFromEMailAddress"));
    // Domain, when present, replaces the host address (even when empty).
    mail.HostAddress = ini.readString(kMailOptions, QStringLiteral("Domain"), mail.HostAddress);

    ClientVis = ini.readBool(kOptions, QStringLiteral("ClientVis"), true);
    TaskVis = ini.readBool(kOptions, QStringLiteral("TaskVis"), true);
    ItemVis = ini.readBool(kOptions, QStringLiteral("ItemVis"), true);
    AllowManualTimeEdits = ini.readBool(kOptions, QStringLiteral("AllowManualTimeEdits"), true);
    AllowDateChange = ini.readBool(kOptions, QStringLiteral("AllowDateChange"), true);
    ShowAllTasksIfUnassigned = ini.readBool(kOptions, QStringLiteral("ShowAllTasksIfUnassigned"), true);
    Font.color = ini.readInt(kOptions, QStringLiteral("FontColor"), -16777208);
    Font.name = ini.readString(kOptions, QStringLiteral("FontName"), QStringLiteral("Segoe UI"));
    Font.size = ini.readInt(kOptions, QStringLiteral("FontSize"), 8);
    TrackPrograms = ini.readBool(kOptions, QStringLiteral("TrackPrograms"), false);
    ForceLogin = ini.readBool(kOptions, QStringLiteral("ForceLogin"), false);
    LimitToWkgrp = ini.readBool(kOptions, QStringLiteral("LimitToWkgrp"), false);
    DataReadOnly = ini.readBool(kOptions, QStringLiteral("DataReadOnly"), false);
    UsersViewReports = ini.readBool(kOptions, QStringLiteral("UsersViewReports"), true);
    LogTimeHistoryChanges = ini.readBool(kOptions, QStringLiteral("LogTimeHistoryChanges"), false);
    UseFieldNamesInCSVExport = ini.readBool(kOptions, QStringLiteral("UseFieldNamesInCSVExport"), false);
    ReportInterval = static_cast<quint16>(ini.readInt(kOptions, QStringLiteral("ReportInterval"), 7));
    SalesTax = ini.readReal(kOptions, QStringLiteral("SalesTax"), 0);
    ArchiveAfterInvoice = ini.readBool(kOptions, QStringLiteral("ArchiveAfterInvoice"), false);
    InvoicePrefix = ini.readString(kOptions, QStringLiteral("InvoicePrefix"), QStringLiteral("yyyy"));
    LateInterestRate = ini.readReal(kOptions, QStringLiteral("LateInterestRate"), 10);
    InterestDays = static_cast<quint16>(ini.readInt(kOptions, QStringLiteral("InterestDays"), 30));
    resolveReportsPath(ini.readString(kOptions, QStringLiteral("ReportsPath"), DefaultReportsPath()));
    ProjectTerm = ini.readString(kOptions, QStringLiteral("ProjectTerm"), QStringLiteral("Project"));
    TaskTerm = ini.readString(kOptions, QStringLiteral("TaskTerm"), QStringLiteral("Task"));
    ClientTerm = ini.readString(kOptions, QStringLiteral("ClientTerm"), QStringLiteral("Client"));
    ClientRank = static_cast<quint16>(ini.readInt(kOptions, QStringLiteral("ClientRank"), 1));
    ProjRank = static_cast<quint16>(ini.readInt(kOptions, QStringLiteral("ProjRank"), 2));
    TaskRank = static_cast<quint16>(ini.readInt(kOptions, QStringLiteral("TaskRank"), 3));
    ForceProject = ini.readBool(kOptions, QStringLiteral("ForceProject"), true);
    ForceTask = ini.readBool(kOptions, QStringLiteral("ForceTask"), false);
    ForceClient = ini.readBool(kOptions, QStringLiteral("ForceClient"), false);
    ForceComments = ini.readBool(kOptions, QStringLiteral("ForceComments"), false);
    AllowMultPunchIn = ini.readBool(kOptions, QStringLiteral("AllowMultPunchIn"), true);
    AllowProjectChangeAfterPunchIn = ini.readBool(kOptions, QStringLiteral("AllowProjectChangeAfterPunchIn"), false);
    SimultaneousBilling = ini.readBool(kOptions, QStringLiteral("SimultaneousBilling"), false);
    MinBill = ini.readReal(kOptions, QStringLiteral("MinBill"), 0);
    TimeServer = ini.readString(kOptions, QStringLiteral("TimeServer"));
    AdminDefaultPassword = ini.readString(kOptions, QStringLiteral("AdminDefaultPassword"), QStringLiteral("tulip"));
    repairRanks();
}

QString TConfig::DefaultReportsPath() const {
    return DataPath + QStringLiteral("Reports/");
}

QString TConfig::LanguageFileInAppPath() const {
    return AppPath + Language + QStringLiteral(".lng");
}

void TConfig::resolveReportsPath(const QString& stored) {
    const QString dataReports = DefaultReportsPath();
    QString path = stored;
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
    ReportsPath = AppFolders::withSeparator(path);
}

void TConfig::repairRanks() {
    if (ClientRank == 0 || ClientRank > 3)
        ClientRank = 1;
    if (ProjRank == 0 || ProjRank > 3)
        ProjRank = 2;
    if (TaskRank == 0 || TaskRank > 3)
        TaskRank = 3;
    if (ClientRank == ProjRank || ClientRank == TaskRank || ProjRank == TaskRank) {
        ClientRank = 1;
        ProjRank = 2;
        TaskRank = 3;
    }
}

void TConfig::writeSharedValues() {
    IniFile& ini = m_shared;
    const TMail& mail = *m_mail;
    ini.writeString(kMailOptions, QStringLiteral("HostAddress"), mail.HostAddress);
    ini.writeInt(kMailOptions, QStringLiteral("SMTPPort"), mail.SMTPPort);
    ini.writeBool(kMailOptions, QStringLiteral("NotifyOnNearProjectCompletion"), NotifyOnNearProjectCompletion);
    ini.writeBool(kMailOptions, QStringLiteral("UseMAPI"), mail.UseMAPI);
    ini.writeBool(kMailOptions, QStringLiteral("Authentication"), mail.Authentication);
    ini.writeString(kMailOptions, QStringLiteral("EMailLoginID"), mail.EMailLoginID);
    ini.writeString(kMailOptions, QStringLiteral("EMailPassword"), EncipherMailPassword(mail.EMailPassword));
    ini.writeString(kMailOptions, QStringLiteral("DefaultFromEMailAddress"), DefaultFromEMailAddress);
    ini.writeString(kMailOptions, QStringLiteral("Domain"), mail.HostAddress);
    ini.writeBool(kOptions, QStringLiteral("ClientVis"), ClientVis);
    ini.writeBool(kOptions, QStringLiteral("TaskVis"), TaskVis);
    ini.writeBool(kOptions, QStringLiteral("ItemVis"), ItemVis);
    ini.writeBool(kOptions, QStringLiteral("AllowManualTimeEdits"), AllowManualTimeEdits);
    ini.writeBool(kOptions, QStringLiteral("AllowDateChange"), AllowDateChange);
    ini.writeBool(kOptions, QStringLiteral("ShowAllTasksIfUnassigned"), ShowAllTasksIfUnassigned);
    ini.writeBool(kOptions, QStringLiteral("TrackPrograms"), TrackPrograms);
    ini.writeBool(kOptions, QStringLiteral("ForceLogin"), ForceLogin);
    ini.writeBool(kOptions, QStringLiteral("LimitToWkgrp"), LimitToWkgrp);
    ini.writeBool(kOptions, QStringLiteral("DataReadOnly"), DataReadOnly);
    ini.writeBool(kOptions, QStringLiteral("UsersViewReports"), UsersViewReports);
    ini.writeInt(kOptions, QStringLiteral("FontColor"), Font.color);
    ini.writeString(kOptions, QStringLiteral("FontName"), Font.name);
    ini.writeInt(kOptions, QStringLiteral("FontSize"), Font.size);
    ini.writeBool(kOptions, QStringLiteral("LogTimeHistoryChanges"), LogTimeHistoryChanges);
    ini.writeBool(kOptions, QStringLiteral("UseFieldNamesInCSVExport"), UseFieldNamesInCSVExport);
    ini.writeInt(kOptions, QStringLiteral("ReportInterval"), ReportInterval);
    ini.writeReal(kOptions, QStringLiteral("SalesTax"), SalesTax);
    ini.writeBool(kOptions, QStringLiteral("ArchiveAfterInvoice"), ArchiveAfterInvoice);
    ini.writeString(kOptions, QStringLiteral("InvoicePrefix"), InvoicePrefix);
    ini.writeReal(kOptions, QStringLiteral("LateInterestRate"), LateInterestRate);
    ini.writeInt(kOptions, QStringLiteral("InterestDays"), InterestDays);
    QString reports = ReportsPath;
    if (AppFolders::withSeparator(reports) == DefaultReportsPath())
        reports.clear();
    else if (reports.endsWith(QLatin1Char('/')) && reports.size() > 1)
        reports.chop(1);
    ini.writeString(kOptions, QStringLiteral("ReportsPath"), reports);
    ini.writeString(kOptions, QStringLiteral("ProjectTerm"), ProjectTerm);
    ini.writeString(kOptions, QStringLiteral("TaskTerm"), TaskTerm);
    ini.writeString(kOptions, QStringLiteral("ClientTerm"), ClientTerm);
    ini.writeInt(kOptions, QStringLiteral("ProjRank"), ProjRank);
    ini.writeInt(kOptions, QStringLiteral("TaskRank"), TaskRank);
    ini.writeInt(kOptions, QStringLiteral("ClientRank"), ClientRank);
    ini.writeBool(kOptions, QStringLiteral("ForceProject"), ForceProject);
    ini.writeBool(kOptions, QStringLiteral("ForceTask"), ForceTask);
    ini.writeBool(kOptions, QStringLiteral("ForceClient"), ForceClient);
    ini.writeBool(kOptions, QStringLiteral("ForceComments"), ForceComments);
    ini.writeBool(kOptions, QStringLiteral("AllowMultPunchIn"), AllowMultPunchIn);
    ini.writeBool(kOptions, QStringLiteral("AllowProjectChangeAfterPunchIn"), AllowProjectChangeAfterPunchIn);
    ini.writeBool(kOptions, QStringLiteral("SimultaneousBilling"), SimultaneousBilling);
    ini.writeReal(kOptions, QStringLiteral("MinBill"), MinBill);
    ini.writeString(kOptions, QStringLiteral("TimeServer"), TimeServer);
    ini.writeReal(kSettings, QStringLiteral("Build"), ProgramVersion);
}

void TConfig::SaveSettings(SharedSettingsStore& store) {
    if (!store.isConnected())
        return;
    try {
        if (!m_sharedLoaded) {
            m_shared = IniFile();
            m_shared.setText(store.ReadSharedSettings());
            m_sharedLoaded = true;
        }
        writeSharedValues();
        store.WriteSharedSettings(m_shared.text());
    } catch (const ChvError& error) {
        reportError(QStringLiteral("Write error"), error.message());
    }
}

void TConfig::LockConfig(bool bClear) {
    const QString value =
        bClear ? QString()
               : LoginID + QLatin1Char(';') + m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    m_shared.writeString(kLocks, QStringLiteral("Config"), value);
}

bool TConfig::HasConfigLock() const {
    return !ConfigLockUser.isEmpty() && ConfigLockTime.isValid();
}

void TConfig::MigrateRunKeyStartup() {
    // No older auto-start entry exists on this platform: only record the check.
    OldStartupChecked = true;
    SaveUserSettings();
}

QString TConfig::GetAccountingCompanyPath() {
    return QString();
}

QString TConfig::AutoStartEntryFile() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString home = qEnvironmentVariable("CHRONVALE_HOME");
    if (!home.isEmpty())
        configHome = AppFolders::withSeparator(home) + QStringLiteral("config");
    else if (configHome.isEmpty())
        configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return AppFolders::withSeparator(configHome) + QStringLiteral("autostart/Chronvale.desktop");
}

void TConfig::ApplyLoadOnStart() const {
    const QString entry = AutoStartEntryFile();
    if (!LoadOnStart) {
        QFile::remove(entry);
        return;
    }
    QDir().mkpath(QFileInfo(entry).absolutePath());
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : AppPath + QStringLiteral("chronvale");
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ChvError(QStringLiteral("Could not access ") + entry);
    QString quoted = program;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Chronvale\nExec=\"%1\"\n"
                              "X-GNOME-Autostart-enabled=true\n")
                   .arg(quoted)
                   .toUtf8());
    if (!file.commit())
        throw ChvError(QStringLiteral("Could not access ") + entry);
}

QString TConfig::ScrambleDBPassword(const QString& password) {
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
    return bytesToStoredText(runningKeyCipher(password.toUtf8(), true));
}

QString TConfig::DecipherMailPassword(const QString& stored) {
    return QString::fromUtf8(runningKeyCipher(storedTextToBytes(stored), false));
}
