#include "TDM.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/DbLog.h"
#include "data/SqlScript.h"
#include "data/dialect/SqlDialect.h"
#include "data/dialect/SqliteDialect.h"
#include "security/StoredPasswords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QTextStream>
#include <atomic>
#include <pwd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDb, "chv.db", QtInfoMsg)

namespace {

std::atomic<int> g_connectionCounter{0};

QString connectFailurePrefix() {
    return Translate(QStringLiteral("Could not connect to database server, check your connection settings.")) +
           QLatin1Char('\n');
}

ChvError databaseError(const QSqlError& error, const QString& statement) {
    QString message = error.text().trimmed();
    if (message.isEmpty())
        message = Translate(QStringLiteral("The database reported an error."));
    return ChvError(message, statement);
}

} // namespace

TDM::TDM(TConfig& config, UserPrompt& prompt, Clock& clock)
    : m_config(config)
    , m_prompt(prompt)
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
        const bool accepted =
            m_prompt.openWindow(QStringLiteral("TfrmOptions"), {{QStringLiteral("page"), QStringLiteral("Network")}});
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
    return isOpen() && TablesExist;
}

bool TDM::Connect() {
    if (isOpen())
        return true;
    ErrorMsg.clear();
    TablesExist = false;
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
    if (m_dialect->engine() == DbEngine::SQLite) {
        // The data folder may not exist yet on a fresh installation.
        const QString file = SqliteDialect::databaseFile(connectionSettings());
        QDir().mkpath(QFileInfo(file).absolutePath());
    }
    if (!m_db.open())
        throw databaseError(m_db.lastError(), QString());
    runSessionStatements();
    if (m_dialect->engine() == DbEngine::SQLite)
        createSqliteSchemaIfEmpty();
}

void TDM::runSessionStatements() {
    for (const QString& statement : m_dialect->sessionStatements())
        exec(statement);
}

// A database file without any table is a fresh installation: it gets the whole schema in one transaction.
void TDM::createSqliteSchemaIfEmpty() {
    if (scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0)
        return;
    qCDebug(lcDb) << "creating the tables of a new SQLite database";
    runScript(schemaScriptText());
    m_createdSchema = true;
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
    if (atomic && !m_db.transaction())
        throw databaseError(m_db.lastError(), QStringLiteral("BEGIN"));
    try {
        for (const QString& statement : statements)
            exec(statement);
    } catch (const ChvError&) {
        if (atomic)
            m_db.rollback();
        throw;
    }
    if (atomic && !m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        throw databaseError(error, QStringLiteral("COMMIT"));
    }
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
    if (TablesExist) {
        // Passwords an older installation kept in clear become hashes as soon as a workstation may write them.
        SecureStoredPasswords(*this);
        return true;
    }
    Disconnect();
    return false;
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
    TablesExist = true;
}

int TDM::CreateSchemaCommand(TConfig& config, UserPrompt& prompt, Clock& clock) {
    TDM dm(config, prompt, clock);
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

QString TDM::desktopUserName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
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
    const QString user = desktopUserName().left(30);
    if (user.isEmpty())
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
    if (!m_db.transaction())
        throw databaseError(m_db.lastError(), QStringLiteral("BEGIN"));
    try {
        exec(QStringLiteral("DELETE FROM Config"));
        exec(QStringLiteral("INSERT INTO Config (ini, LastUpdate) VALUES (?, ?)"), {text, m_clock.now()});
    } catch (const ChvError&) {
        m_db.rollback();
        throw;
    }
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        throw databaseError(error, QStringLiteral("COMMIT"));
    }
}

std::optional<QSqlError> TDM::tryExec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : values)
                query.addBindValue(bindable(value));
            ok = query.exec();
        }
    }
    if (ok)
        return std::nullopt;
    return query.lastError();
}

QSqlQuery TDM::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : values)
                query.addBindValue(bindable(value));
            ok = query.exec();
        }
    }
    if (!ok)
        throw databaseError(query.lastError(), sql);
    return query;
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
    case QMetaType::QDateTime:
        return m_dialect->dateTimeValue(value.toDateTime());
    case QMetaType::QDate:
        return m_dialect->dateValue(value.toDate());
    default:
        return value;
    }
}

QDateTime TDM::toDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    try {
        return ParseSQLDateTime(text);
    } catch (const ChvError&) {
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    }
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
