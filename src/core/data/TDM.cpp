#include "TDM.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/DisplayFormats.h"
#include "app/Messages.h"
#include "app/OwnerOnlyFiles.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"
#include "data/CurrencyList.h"
#include "data/DbLog.h"
#include "data/DbTransaction.h"
#include "data/SchemaUpgrade.h"
#include "data/ServerWaitListener.h"
#include "data/SqlScript.h"
#include "data/StatementWatchdog.h"
#include "data/StoredLogin.h"
#include "data/dialect/SqlDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDb, "chv.db", QtInfoMsg)

namespace {

std::atomic<int> g_connectionCounter{0};

QString connectFailurePrefix() {
    return Translate(QStringLiteral("Could not connect to database server, check your connection settings.")) +
           QLatin1Char('\n');
}

QString quoted(const QString& path) {
    return QStringLiteral(" \"") + path + QLatin1Char('"');
}

QString systemReason(int error = errno) {
    return QString::fromLocal8Bit(std::strerror(error));
}

ChvError unreadableFile(const QString& path, const QString& reason) {
    return ChvError(Translate(QStringLiteral("The database file cannot be read:")) + quoted(path) +
                    QStringLiteral(". ") + reason);
}

// SQLite gives its "-wal" and "-shm" files the database file's mode when it makes them. Made while the database
// file was read-only, they stay so after its mode is restored, and SQLite then opens the whole database
// read-only: such a side file gets the database file's mode again.
void restoreSideFileModes(const QString& databaseFile) {
    struct stat database {};
    if (::stat(QFile::encodeName(databaseFile).constData(), &database) != 0 || !(database.st_mode & S_IWUSR))
        return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray side = QFile::encodeName(databaseFile) + suffix;
        struct stat info {};
        if (::stat(side.constData(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR) &&
            ::chmod(side.constData(), database.st_mode & 0777) != 0)
            qCWarning(lcDb) << "cannot restore the mode of" << side << ':' << systemReason();
    }
}

} // namespace

ChvError TDM::databaseError(const QSqlError& error, const QString& statement) const {
    QString message = error.text().trimmed();
    if (message.isEmpty())
        message = Translate(QStringLiteral("The database reported an error."));
    if (m_dialect && m_dialect->engine() == DbEngine::SQLite) {
        if (const QString problem = sqliteFileProblem(error); !problem.isEmpty())
            message = problem + QLatin1Char('\n') + message;
    }
    if (!m_writeRefusal.isEmpty()) // the engine's own refusal of a write on the read-only connection
        message = m_writeRefusal + QLatin1Char('\n') + message;
    return ChvError(message, statement);
}

// SQLite's answers about the file itself name the file and say that nothing was saved, so that a punch that
// failed can never be taken for one that worked.
QString TDM::sqliteFileProblem(const QSqlError& error) const {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF; // the primary code of an extended one
    if (!ok)
        return {};
    const QString file = quoted(m_db.databaseName());
    switch (code) {
    case 8: // SQLITE_READONLY
        return Translate(QStringLiteral("The database file is read-only:")) + file + QStringLiteral(". ") +
               Translate(QStringLiteral("Nothing can be saved in it. The administrator must give this user write "
                                        "access to the file, to its -wal and -shm files and to its folder."));
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Translate(QStringLiteral("The database file is locked by another program:")) + file +
               QStringLiteral(". ") +
               Translate(QStringLiteral("Nothing was saved. Try again when the other program has finished."));
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Translate(QStringLiteral("The file cannot be read as a database:")) + file + QStringLiteral(". ") +
               Translate(QStringLiteral("It is damaged or no database file. Nothing was written to it."));
    case 14: // SQLITE_CANTOPEN
        return Translate(QStringLiteral("The database file cannot be opened:")) + file + QLatin1Char('.');
    default:
        return {};
    }
}

TDM::TDM(TConfig& config, Session& session, UserPrompt& prompt, WindowFactory& windows, Clock& clock)
    : m_config(config)
    , m_session(session)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_connectionName(QStringLiteral("chv-dm-%1").arg(++g_connectionCounter)) {
    SetupConnection(false);
}

TDM::~TDM() {
    Disconnect();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

ConnectionSettings TDM::connectionSettings() const {
    ConnectionSettings settings;
    settings.protocol = m_config.Protocol;
    settings.host = m_config.IPAddress;
    bool ok = false;
    const int port = m_config.ServerPort.trimmed().toInt(&ok);
    settings.port = ok && port > 0 ? port : 0;
    settings.database = m_config.DataBaseName;
    settings.user = m_config.DBUserName;
    settings.password = m_config.DBPassword;
    settings.dataPath = m_config.DataPath;
    return settings;
}

SqlFamily TDM::family() const {
    return DbProtocol::familyOf(m_config.Protocol);
}

int TDM::SetupConnection(bool showDialog) {
    if (showDialog) {
        const bool accepted = m_windows.openOptions(OptionsTab::Network);
        ErrorMsg.clear();
        return accepted ? mrOk : mrCancel;
    }
    Disconnect();
    const std::optional<DbEngine> engine = DbProtocol::engineOf(m_config.Protocol);
    m_dialect = SqlDialect::forEngine(engine.value_or(DbEngine::SQLite));
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    if (engine && QSqlDatabase::isDriverAvailable(m_dialect->driverName())) {
        m_db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        m_dialect->configure(m_db, connectionSettings());
    }
    return mrOk;
}

bool TDM::isOpen() const {
    return m_db.isValid() && m_db.isOpen();
}

bool TDM::isConnected() const {
    return TablesExist && ensureOpen();
}

bool TDM::ensureOpen() const {
    if (isOpen())
        return true;
    return m_db.isValid() && TablesExist && reconnect();
}

template <typename Call> bool TDM::waitingForServer(Call call) const {
    if (!m_waitListener || m_dialect->engine() == DbEngine::SQLite)
        return call();
    if (m_serverWaits++ == 0)
        m_waitListener->waitBegins();
    struct WaitEnd {
        const TDM& dm;
        ~WaitEnd() {
            if (--dm.m_serverWaits == 0 && dm.m_waitListener)
                dm.m_waitListener->waitEnds();
        }
    } end{*this};
    return call();
}

template <typename Call> bool TDM::answered(Call call) const {
    const int socket = m_longStatements == 0 ? m_dialect->socketOf(m_db) : -1;
    if (socket >= 0) {
        if (!m_watchdog)
            m_watchdog = std::make_unique<StatementWatchdog>();
        m_watchdog->arm(socket, std::chrono::seconds(SqlDialect::AnswerTimeoutSeconds));
    }
    const bool result = waitingForServer(call);
    if (socket >= 0)
        m_watchdog->disarm();
    return result;
}

bool TDM::connectionLost() const {
    if (!isOpen())
        return true;
    QSqlQuery probe(m_db);
    return !answered([&] { return probe.exec(m_dialect->pingStatement()); });
}

bool TDM::reconnect() const {
    if (m_reconnecting)
        return false;
    QScopedValueRollback<bool> guard(m_reconnecting, true);
    // A restarting server takes a moment to accept connections again; a server that is down answers at once.
    // The pauses belong to the wait for the server too.
    static constexpr unsigned long pausesMs[] = {0, 200, 800};
    QSqlDatabase db = m_db;
    const bool reconnected = waitingForServer([&] {
        for (const unsigned long pause : pausesMs) {
            QThread::msleep(pause);
            db.close();
            QElapsedTimer attempt;
            attempt.start();
            if (!db.open()) {
                // A server that restarts refuses at once; an attempt that waited out the connect limit met a network
                // that holds packets, and another attempt would only keep the window waiting longer.
                if (attempt.elapsed() > 1000)
                    break;
                continue;
            }
            try {
                runSessionStatements();
            } catch (const ChvError&) {
                continue;
            }
            return true;
        }
        return false;
    });
    if (reconnected) {
        qCInfo(lcDb) << "reconnected to" << m_config.Protocol << db.hostName();
        return true;
    }
    qCWarning(lcDb) << "the database server cannot be reached:" << db.lastError().text();
    db.close();
    return false;
}

DbUnreachableError TDM::unreachable() const {
    return DbUnreachableError(Translate(QStringLiteral("The database server cannot be reached.")),
                              m_db.lastError().text());
}

TDM::LongStatements::LongStatements(const TDM& dm)
    : m_dm(dm) {
    if (m_dm.m_longStatements++ == 0 && !m_dm.m_dialect->longStatementOptions().isEmpty())
        m_dm.reopenWithOptions(m_dm.m_dialect->longStatementOptions());
}

TDM::LongStatements::~LongStatements() {
    if (--m_dm.m_longStatements == 0 && !m_dm.m_dialect->longStatementOptions().isEmpty()) {
        QSqlDatabase db = m_dm.m_db;
        m_dm.m_dialect->configure(db, m_dm.connectionSettings());
        m_dm.reopenWithOptions(db.connectOptions());
    }
}

bool TDM::reopenWithOptions(const QString& options) const {
    QSqlDatabase db = m_db;
    if (!db.isOpen() || m_transactionDepth > 0) {
        db.setConnectOptions(options);
        return true;
    }
    db.close();
    db.setConnectOptions(options);
    if (!waitingForServer([&] { return db.open(); }))
        return false;
    try {
        runSessionStatements();
    } catch (const ChvError&) {
        return false;
    }
    return true;
}

void TDM::beginTransaction() const {
    QSqlDatabase db = m_db;
    if (!ensureOpen())
        throw unreachable();
    if (!answered([&] { return db.transaction(); })) {
        const QSqlError error = db.lastError();
        if (!connectionLost())
            throw databaseError(error, QStringLiteral("BEGIN"));
        if (!reconnect())
            throw unreachable();
        if (!answered([&] { return db.transaction(); }))
            throw databaseError(db.lastError(), QStringLiteral("BEGIN"));
    }
    ++m_transactionDepth;
}

void TDM::runRepeatable(const std::function<void()>& work) const {
    try {
        work();
        return;
    } catch (const DbUnreachableError&) {
        throw;
    } catch (const ChvError&) {
        if (m_transactionDepth > 0 || !connectionLost())
            throw;
    }
    qCWarning(lcDb) << "the connection was lost before the answer: the work is done once more";
    if (!reconnect())
        throw unreachable();
    work();
}

void TDM::commitTransaction() const {
    QSqlDatabase db = m_db;
    --m_transactionDepth;
    if (!answered([&] { return db.commit(); })) {
        const QSqlError error = db.lastError();
        answered([&] { return db.rollback(); });
        throw databaseError(error, QStringLiteral("COMMIT"));
    }
}

void TDM::rollbackTransaction() const {
    QSqlDatabase db = m_db;
    --m_transactionDepth;
    answered([&] { return db.rollback(); });
}

bool TDM::Connect() {
    if (isOpen())
        return true;
    ErrorMsg.clear();
    m_writeRefusal.clear();
    TablesExist = false;
    if (!m_config.machineSettingsError().isEmpty()) {
        // Not the defaults in place of settings that did not read: they would open another database.
        ErrorMsg = m_config.machineSettingsError();
        return false;
    }
    if (!DbProtocol::engineOf(m_config.Protocol)) {
        ErrorMsg = connectFailurePrefix() + m_config.Protocol + QLatin1Char(' ') +
                   Translate(QStringLiteral("is not a valid Protocol."));
        return false;
    }
    if (!m_db.isValid()) {
        ErrorMsg = connectFailurePrefix() + Translate(QStringLiteral("The database driver is not installed:")) +
                   QLatin1Char(' ') + m_dialect->driverName() + QStringLiteral(" (") +
                   Translate(QStringLiteral("protocol")) + QStringLiteral(" \"") + m_config.Protocol +
                   QStringLiteral("\", ") + Translate(QStringLiteral("Debian package")) + QLatin1Char(' ') +
                   m_dialect->driverPackage() + QLatin1Char(')');
        qCWarning(lcDb) << "driver" << m_dialect->driverName() << "is not installed";
        return false;
    }
    m_createdSchema = false;
    try {
        openConnection();
    } catch (const ChvError& error) {
        ErrorMsg = connectFailurePrefix() + error.message();
        qCWarning(lcDb) << "connect failed:" << error.message();
        m_db.close();
        return false;
    }
    // Only the engine and the host: database names of ODBC and ADO connections carry the password.
    qCDebug(lcDb) << "connected to" << m_config.Protocol << m_db.hostName();
    return true;
}

void TDM::openConnection() {
    const bool sqlite = m_dialect->engine() == DbEngine::SQLite;
    if (sqlite)
        prepareSqliteFile();
    try {
        if (!waitingForServer([this] { return m_db.open(); }))
            throw databaseError(m_db.lastError(), QString());
        runSessionStatements();
        if (sqlite && m_newSqliteFile)
            createSqliteSchema();
        else if (sqlite)
            probeSqliteWrite();
    } catch (const ChvError&) {
        if (m_newSqliteFile)
            discardNewSqliteFile();
        throw;
    }
}

// Only a database file that is not there is made, with its tables. One that is there is opened as it is and
// never replaced: an empty or unreadable file means that the firm's records are gone or out of reach, and the
// user is told so with its path.
void TDM::prepareSqliteFile() {
    m_newSqliteFile = false;
    const QString path = m_db.databaseName();
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            throw unreadableFile(path, systemReason());
        // A fresh installation: the data folder may not exist yet either.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString reason;
        if (!OwnerOnlyFiles::createEmpty(path, &reason))
            throw ChvError(Translate(QStringLiteral("The database file cannot be created:")) + quoted(path) +
                           QStringLiteral(". ") + reason);
        m_newSqliteFile = true;
        return;
    }
    // Looked at without opening it: this process may hold SQLite's locks on the file through another connection,
    // and closing any descriptor of the file would release them all. Whether it is a database is SQLite's to say.
    const QByteArray encoded = QFile::encodeName(path);
    if (::stat(encoded.constData(), &info) != 0 || ::access(encoded.constData(), R_OK) != 0)
        throw unreadableFile(path, systemReason());
    if (S_ISDIR(info.st_mode))
        throw unreadableFile(path, systemReason(EISDIR));
    if (info.st_size == 0)
        throw ChvError(Translate(QStringLiteral("The database file is empty (0 bytes):")) + quoted(path) +
                       QStringLiteral(". ") +
                       Translate(QStringLiteral("Its tables and records are gone; nothing was written to it. "
                                                "Restore it from a backup, or remove it to start a new, empty "
                                                "database.")));
    restoreSideFileModes(path);
}

void TDM::createSqliteSchema() {
    qCDebug(lcDb) << "creating the tables of a new SQLite database";
    runScript(schemaScriptText());
    SeedCurrencies(*this, WorkstationCurrencyCode());
    m_createdSchema = true;
}

// A database that opens but cannot be written (a read-only file or folder) or that another program holds is
// reported at the start, not at the first punch. On a read-only file SQLite turns the immediate transaction into
// a reading one; the write of an unchanged header value, rolled back, is what meets the refusal.
void TDM::probeSqliteWrite() {
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const int version = scalar(QStringLiteral("PRAGMA user_version")).toInt();
        exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (const ChvError&) {
        tryExec(QStringLiteral("ROLLBACK"));
        throw;
    }
    exec(QStringLiteral("ROLLBACK"));
}

// The file made for a new database goes again when its tables could not be made: the next start would
// otherwise find an empty database file.
void TDM::discardNewSqliteFile() {
    const QString path = m_db.databaseName();
    m_db.close();
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    m_newSqliteFile = false;
    m_createdSchema = false;
}

void TDM::runSessionStatements() const {
    for (const QString& statement : m_dialect->sessionStatements())
        exec(statement);
    if (!m_writeRefusal.isEmpty() && !m_dialect->readOnlyStatement().isEmpty())
        exec(m_dialect->readOnlyStatement());
}

QString TDM::schemaScriptText() const {
    const QString name = m_dialect->schemaScript();
    if (name.isEmpty())
        return {};
    QFile file(QStringLiteral(":/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void TDM::runScript(const QString& script) {
    const QStringList statements = SqlScript::split(script);
    // Engines whose definitions are transactional create all or nothing.
    const bool atomic = m_dialect->engine() == DbEngine::SQLite || m_dialect->engine() == DbEngine::PostgreSQL;
    if (atomic)
        beginTransaction();
    try {
        for (const QString& statement : statements)
            exec(statement);
    } catch (const ChvError&) {
        if (atomic)
            rollbackTransaction();
        throw;
    }
    if (atomic)
        commitTransaction();
}

QString TDM::noTablesMessage() const {
    return Translate(QStringLiteral("No tables exist in the database:")) + QLatin1Char(' ') + m_config.DataBaseName +
           QStringLiteral(". ") +
           Translate(QStringLiteral("You must run the database creation script before using this software."));
}

bool TDM::CheckTables() {
    TablesExist = false;
    try {
        TablesExist = hasRow(m_dialect->schemaTest());
        if (!TablesExist)
            ErrorMsg = noTablesMessage();
    } catch (const ChvError& error) {
        ErrorMsg = error.message();
    }
    if (TablesExist && meetSchemaVersion()) {
        if (m_afterConnect && m_writeRefusal.isEmpty())
            m_afterConnect(*this);
        return true;
    }
    Disconnect();
    return false;
}

bool TDM::meetSchemaVersion() {
    m_writeRefusal.clear();
    int stored = SchemaUpgrade::CurrentVersion;
    try {
        stored = SchemaUpgrade::storedVersion(*this);
    } catch (const ChvError& error) {
        ErrorMsg = error.message();
        return false;
    }
    const QString versions = QString::number(stored) + QLatin1Char(' ') +
                             Translate(QStringLiteral("(this program's version:")) + QLatin1Char(' ') +
                             QString::number(SchemaUpgrade::CurrentVersion) + QLatin1Char(')');
    if (stored > SchemaUpgrade::CurrentVersion) {
        m_writeRefusal = Translate(QStringLiteral("The database was made for a newer version of this program: its "
                                                  "schema version is")) +
                         QLatin1Char(' ') + versions + QStringLiteral(". ") +
                         Translate(QStringLiteral("This workstation shows the records but saves nothing until the "
                                                  "newer version is installed here."));
        qCWarning(lcDb) << "schema version" << stored << "is newer than" << SchemaUpgrade::CurrentVersion
                        << ": nothing is written";
        if (const QString readOnly = m_dialect->readOnlyStatement(); !readOnly.isEmpty())
            tryExec(readOnly);
        ShowMessageBox(m_prompt, m_writeRefusal, MessageIcon::Warning);
        return true;
    }
    if (stored == SchemaUpgrade::CurrentVersion)
        return true;
    if (!agreeToUpgrade(stored)) {
        ErrorMsg = Translate(QStringLiteral("The database must be upgraded before this version of the program can "
                                            "use it; its schema version is")) +
                   QLatin1Char(' ') + versions + QLatin1Char('.');
        return false;
    }
    try {
        if (m_dialect->engine() == DbEngine::SQLite)
            qCInfo(lcDb) << "copied the database before its upgrade to" << copySqliteFile(stored);
        const LongStatements upgrade(*this);
        SchemaUpgrade::upgrade(*this, stored);
    } catch (const ChvError& error) {
        // Another workstation may have upgraded it at the same moment.
        try {
            if (SchemaUpgrade::storedVersion(*this) == SchemaUpgrade::CurrentVersion)
                return true;
        } catch (const ChvError&) {
        }
        ErrorMsg = error.message();
        qCWarning(lcDb) << "schema upgrade failed:" << error.message();
        return false;
    }
    return true;
}

// A SQLite database is this workstation's alone: it is upgraded without a question (a copy is kept). A server's
// database serves every workstation, and those of the older version cannot write to it afterwards.
bool TDM::agreeToUpgrade(int stored) {
    if (m_dialect->engine() == DbEngine::SQLite)
        return true;
    const QString question =
        Translate(QStringLiteral("The database")) + QLatin1Char(' ') + m_config.DataBaseName + QLatin1Char(' ') +
        Translate(QStringLiteral("has schema version")) + QLatin1Char(' ') + QString::number(stored) +
        QStringLiteral("; ") + Translate(QStringLiteral("this version of the program needs schema version")) +
        QLatin1Char(' ') + QString::number(SchemaUpgrade::CurrentVersion) + QStringLiteral(".\n\n") +
        Translate(QStringLiteral("An administrator should answer: after the upgrade, workstations with the older "
                                 "version can only read the database until they are updated. Make sure a backup "
                                 "of the database exists.")) +
        QStringLiteral("\n\n") + Translate(QStringLiteral("Upgrade the database now?"));
    return ShowConfirmation(m_prompt, question) == PromptButton::Yes;
}

QString TDM::copySqliteFile(int stored) const {
    const QString base = m_db.databaseName() + QStringLiteral(".schema%1").arg(stored);
    QString copy = base + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = base + QStringLiteral("-%1.bak").arg(n);
    // SQLite writes the copy itself: the database file is never opened beside its connection.
    const OwnerOnlyFiles ownerOnly;
    if (const std::optional<QSqlError> error = tryExec(QStringLiteral("VACUUM INTO ?"), {copy}))
        throw ChvError(Translate(QStringLiteral("The database could not be copied before its upgrade:")) +
                           quoted(copy) + QStringLiteral(". ") + error->text(),
                       QStringLiteral("VACUUM INTO"));
    return copy;
}

void TDM::refuseWrites(const QString& sql) const {
    if (m_writeRefusal.isEmpty())
        return;
    static const QRegularExpression changing(
        QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|MERGE|REPLACE|UPSERT|CREATE|ALTER|DROP|TRUNCATE|RENAME|GRANT|)"
                       R"(REVOKE|CALL|EXEC|EXECUTE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (changing.match(sql).hasMatch())
        throw ChvError(m_writeRefusal, sql);
}

void TDM::Disconnect() {
    TablesExist = false;
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

bool TDM::ConnectToDB() {
    const QScopedValueRollback<bool> connecting(m_connecting, true);
    int result = SetupConnection(false);
    while (result == mrOk) {
        if (!isOpen())
            Connect();
        if (isOpen() && CheckTables())
            break;
        // Say why (no server, no driver, no tables), then let the user change the settings; a missing schema
        // would otherwise send the loop round for ever.
        ShowMessageBox(m_prompt, ErrorMsg, MessageIcon::Warning);
        result = SetupConnection(true);
        if (result == mrOk)
            SetupConnection(false);
    }
    return isOpen();
}

bool TDM::Initialize() {
    if (!ConnectToDB() || !TablesExist)
        return false;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    m_config.LoadSettings(*this);
    try {
        RecordProgramStart();
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    return true;
}

void TDM::CreateSchema() {
    if (!isOpen() && !Connect())
        throw ChvError(ErrorMsg);
    if (m_createdSchema) { // a new SQLite database got its tables while connecting
        TablesExist = true;
        return;
    }
    if (hasRow(m_dialect->schemaTest()))
        throw ChvError(Translate(QStringLiteral("The tables exist already in the database:")) + QLatin1Char(' ') +
                       m_config.DataBaseName + QLatin1Char('.'));
    const QString script = schemaScriptText();
    if (script.isEmpty())
        throw ChvError(Translate(QStringLiteral("There is no database creation script for the protocol")) +
                       QLatin1Char(' ') + m_config.Protocol + QLatin1Char('.'));
    runScript(script);
    SeedCurrencies(*this, WorkstationCurrencyCode());
    TablesExist = true;
}

int TDM::CreateSchemaCommand(TConfig& config, UserPrompt& prompt, WindowFactory& windows, Clock& clock) {
    Session session = Session::OfDesktopUser();
    TDM dm(config, session, prompt, windows, clock);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        dm.CreateSchema();
    } catch (const ChvError& error) {
        err << error.message() << Qt::endl;
        return 1;
    }
    out << Translate(QStringLiteral("The tables were created in the database:")) << ' ' << config.DataBaseName << " ("
        << config.Protocol << ")." << Qt::endl;
    return 0;
}

void TDM::ExecuteSQLFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(Translate(QStringLiteral("Could not access")) + QLatin1Char(' ') + path);
    for (const QString& statement : SqlScript::split(QString::fromUtf8(file.readAll())))
        exec(statement);
}

void TDM::RecordProgramStart() {
    writeUserRow(QStringLiteral("INSERT INTO Users (LastIn, LoginID) VALUES (?, ?)"),
                 QStringLiteral("UPDATE Users SET LastIn = ?, LastOut = NULL WHERE LoginID = ?"));
}

void TDM::RecordProgramEnd() {
    if (isOpen())
        writeUserRow(QStringLiteral("INSERT INTO Users (LastOut, LoginID) VALUES (?, ?)"),
                     QStringLiteral("UPDATE Users SET LastOut = ? WHERE LoginID = ?"));
}

void TDM::writeUserRow(const QString& insertSql, const QString& updateSql) {
    const QString user = StoredLoginID(WindowsUserName());
    if (user.isEmpty() || !m_writeRefusal.isEmpty()) // a read-only workstation leaves no trace either
        return;
    const QDateTime now = m_clock.now();
    if (!hasRow(QStringLiteral("SELECT LoginID FROM Users WHERE LoginID = ?"), {user})) {
        const std::optional<QSqlError> error = tryExec(insertSql, {now, user});
        if (!error)
            return;
        // Another workstation of the same user inserted the row a moment ago: update it instead.
        if (!m_dialect->isKeyClash(*error))
            throw databaseError(*error, insertSql);
    }
    exec(updateSql, {now, user});
}

QString TDM::ReadSharedSettings() {
    if (!isOpen())
        return {};
    QSqlQuery query = exec(QStringLiteral("SELECT ini, LastUpdate FROM Config"));
    return query.next() ? query.value(0).toString() : QString();
}

void TDM::WriteSharedSettings(const QString& text) {
    if (!isOpen())
        return;
    // The text is bound as it is: no engine sees it as SQL, so backslashes and quotes need no escaping. The
    // table holds one row; replacing it in one transaction means no reader ever finds it empty.
    DbTransaction transaction(*this);
    exec(QStringLiteral("DELETE FROM Config"));
    exec(QStringLiteral("INSERT INTO Config (ini, LastUpdate) VALUES (?, ?)"), {text, m_clock.now()});
    transaction.commit();
}

std::optional<QSqlError> TDM::tryExec(const QString& sql, const QVariantList& values) const {
    refuseWrites(sql);
    QSqlQuery query(m_db);
    if (run(query, sql, values))
        return std::nullopt;
    return query.lastError();
}

bool TDM::run(QSqlQuery& query, const QString& sql, const QVariantList& values) const {
    query.setForwardOnly(true);
    if (values.isEmpty())
        return answered([&] { return query.exec(sql); });
    if (!answered([&] { return query.prepare(sql); }))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(bindable(value));
    return answered([&] { return query.exec(); });
}

QSqlQuery TDM::exec(const QString& sql, const QVariantList& values) const {
    refuseWrites(sql);
    // A connection that was lost earlier is opened again first; one never made is the driver's to report.
    if (!isOpen() && TablesExist && !reconnect())
        throw unreachable();
    QSqlQuery query(m_db);
    if (run(query, sql, values))
        return query;
    const QSqlError error = query.lastError();
    // Inside a transaction the work so far is gone with the connection: the caller's transaction fails as a
    // whole, and the next statement reconnects.
    if (m_reconnecting || m_transactionDepth > 0 || !connectionLost())
        throw databaseError(error, sql);
    qCWarning(lcDb) << "connection lost:" << error.text();
    if (!reconnect())
        throw unreachable();
    QSqlQuery retry(m_db);
    if (!run(retry, sql, values))
        throw databaseError(retry.lastError(), sql);
    return retry;
}

QVariant TDM::scalar(const QString& sql, const QVariantList& values) const {
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

bool TDM::hasRow(const QString& sql, const QVariantList& values) const {
    QSqlQuery query = exec(sql, values);
    return query.next();
}

QVariant TDM::bindable(const QVariant& value) const {
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        // NULL is said on purpose (TDM::NullDateTime); a date-time that is not valid would otherwise reach the
        // engine as NULL too, which for an end time means "still open".
        if (value.isNull())
            return value;
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            throw ChvError(Translate(QStringLiteral("A date and time to be stored is not valid.")));
        return m_dialect->dateTimeValue(ToWallDateTime(dateTime));
    }
    case QMetaType::QDate:
        return m_dialect->dateValue(value.toDate());
    default:
        return value;
    }
}

QDateTime TDM::toDateTime(const QVariant& value) {
    // Drivers hand back local date-times: only their wall-clock date and time are kept.
    return DisplayFormats::storedDateTime(value);
}

QDate TDM::toDate(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    return QDate::fromString(text.left(10), Qt::ISODate);
}
