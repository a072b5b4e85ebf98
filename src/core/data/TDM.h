#pragma once

#include "app/SharedSettingsStore.h"
#include "data/ConnectionSettings.h"
#include "data/DbProtocol.h"
#include "data/DbUnreachableError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class ChvError;
class Clock;
class SqlDialect;
class ServerWaitListener;
class StatementWatchdog;
class TConfig;
struct Session;
class UserPrompt;
class WindowFactory;

// The data module: the program's one database connection, the dialect of its engine, the connect loop with
// the schema test, the shared settings row, the per-user start and end records, and the statement helpers that
// every data-access function uses. Statements bind their values; date-times and dates pass through the
// dialect so every engine stores them in the same form.
class TDM : public SharedSettingsStore {
public:
    // Results of SetupConnection.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // Takes the connection parameters from the settings; does not connect. The session is the program's: the
    // data functions read the login and the punch clock's open record from it.
    TDM(TConfig& config, Session& session, UserPrompt& prompt, WindowFactory& windows, Clock& clock);
    ~TDM() override;
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Start-up: connects (re-opening the Network page of the options dialog while the connection fails or the
    // tables are missing), then loads the shared settings and records the desktop user's start. False when
    // the user cancelled the dialog: the program then runs without data.
    bool Initialize();

    // The connect loop; returns whether the connection is open with the tables present.
    bool ConnectToDB();
    // With false, takes the connection parameters from the settings again and returns mrOk; with true, opens
    // the options dialog on its Network page and returns its result (mrOk or mrCancel).
    int SetupConnection(bool showDialog);
    // Opens the connection. A SQLite database file that is not there is made (owner-only) with its tables; one
    // that is there but empty, unreadable, read-only or locked is reported and left as it is. Nothing is
    // opened while the machine settings could not be read. False with ErrorMsg on failure.
    bool Connect();
    // The schema test; false (with the connection closed and ErrorMsg set) when table TimeHist is missing. With
    // the tables there, the schema version is met (SchemaUpgrade): an older schema is upgraded (a SQLite file after
    // a copy of it, a server's after an administrator agreed; false when refused or failed), a newer one leaves the
    // connection read-only (writeRefusal). Then the step set with setAfterConnect runs before it returns true.
    bool CheckTables();
    // Why this workstation saves nothing in the database (its schema is newer than this program's); empty when
    // it writes. Every statement that changes data then throws ChvError with this text.
    const QString& writeRefusal() const { return m_writeRefusal; }
    // A step of an upper floor that runs whenever a connect found the tables (the application hands in the upkeep
    // of stored passwords). It catches its own errors: the connection goes on whatever it does. None by default.
    using AfterConnect = std::function<void(const TDM&)>;
    void setAfterConnect(AfterConnect step) { m_afterConnect = std::move(step); }
    void Disconnect();

    // Creates the tables with the engine's creation script (the administrator's schema command). Connects
    // when needed. Throws ChvError when the tables exist already, when the engine has no script, or on a
    // database error.
    void CreateSchema();

    // The administrator's schema command ("chronvale --create-schema"): connects with the machine settings
    // (already read into config), creates the tables and reports on standard output or error. Returns the
    // process exit code.
    static int CreateSchemaCommand(TConfig& config, UserPrompt& prompt, WindowFactory& windows, Clock& clock);

    // Runs the statements of an SQL file in order (the command-line SQL modes); nothing happens when the file
    // does not exist. Throws ChvError at the first failing statement.
    void ExecuteSQLFile(const QString& path);

    // Per desktop user: the start (LastIn, LastOut cleared) and the end (LastOut) of a program run in table
    // Users. Nothing happens without a user name; the end only with an open connection.
    void RecordProgramStart();
    void RecordProgramEnd();
    void RecordUserEnd() { RecordProgramEnd(); }

    // SharedSettingsStore: the single row of table Config.
    bool isConnected() const override;
    QString ReadSharedSettings() override;
    // Replaces the row (delete and insert in one transaction) with the text and the current time.
    void WriteSharedSettings(const QString& text) override;

    bool isOpen() const;
    // True while the connect loop runs: the options dialog then leaves reconnecting to the loop.
    bool connecting() const { return m_connecting; }

    QSqlDatabase database() const { return m_db; }
    const SqlDialect& dialect() const { return *m_dialect; }
    SqlFamily family() const;
    TConfig& config() const { return m_config; }
    Session& session() const { return m_session; }
    UserPrompt& prompt() const { return m_prompt; }
    Clock& clock() const { return m_clock; }

    // Runs one statement with its values bound in order ("?" placeholders) and returns the active query
    // (rows can be read forward only). Throws ChvError with the driver's text and the statement on failure.
    // Outside a transaction, a statement that failed because the connection was lost (a server restart, an
    // outage) is run once more after reconnecting; when the server cannot be reached, DbUnreachableError.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;
    // Lifts the limit on a statement's answer while it lives: for work that may take long on a large database
    // (schema upgrades). Elsewhere a server that has not answered within seconds counts as unreachable. Where the
    // limit is an option of the connection (MySQL), the connection is opened again with and without it.
    class LongStatements {
    public:
        explicit LongStatements(const TDM& dm);
        ~LongStatements();
        LongStatements(const LongStatements&) = delete;
        LongStatements& operator=(const LongStatements&) = delete;

    private:
        const TDM& m_dm;
    };
    // True when the connection is open, reconnecting first (with the stored settings, a few attempts with a
    // short pause between them) when it was lost.
    bool ensureOpen() const;
    // The transaction of DbTransaction: begun on a live connection (reconnecting first when it was lost);
    // statements inside it are never repeated. Throw ChvError when the engine refuses.
    void beginTransaction() const;
    void commitTransaction() const;
    void rollbackTransaction() const;
    // Runs work that opens its own transaction; when the connection was lost before the answer came (to the commit
    // as well), reconnects and runs it once more. The work must change nothing when it was done already: the
    // first try may have been carried out without the answer reaching this workstation.
    void runRepeatable(const std::function<void()>& work) const;
    // The same, returning the error instead of throwing (for the callers that act on a duplicate key).
    std::optional<QSqlError> tryExec(const QString& sql, const QVariantList& values = {}) const;
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;
    // True when the statement returns at least one row.
    bool hasRow(const QString& sql, const QVariantList& values = {}) const;
    // A value as this engine stores it: date-times (their wall-clock date and time) and dates in the dialect's
    // form; everything else unchanged. Throws ChvError for a date-time that is not valid: NULL is bound only
    // when asked for with NullDateTime().
    QVariant bindable(const QVariant& value) const;
    // The value that binds a date-time column to NULL.
    static QVariant NullDateTime() { return QVariant(QMetaType::fromType<QDateTime>()); }
    // A date-time read from any engine (SQLite returns text), as a wall-clock value (held as Qt::UTC).
    static QDateTime toDateTime(const QVariant& value);
    static QDate toDate(const QVariant& value);
    // The connection parameters from the settings.
    ConnectionSettings connectionSettings() const;
    // Told of every wait for a database server (statements and connects; a SQLite file is no server). None by
    // default; the listener must outlive the data module or be taken away first (nullptr).
    void setServerWaitListener(ServerWaitListener* listener) { m_waitListener = listener; }

    bool TablesExist = false;
    QString ErrorMsg;

private:
    void openConnection();
    void runSessionStatements() const;
    // Binds the values and runs the statement on the query; false on failure (the error is the query's).
    bool run(QSqlQuery& query, const QString& sql, const QVariantList& values) const;
    // True when the connection no longer answers (checked after a statement failed).
    bool connectionLost() const;
    // Opens the connection again with the stored settings; false when the server cannot be reached.
    bool reconnect() const;
    DbUnreachableError unreachable() const;
    // Opens the connection again with the given connect options (LongStatements); false when that failed.
    bool reopenWithOptions(const QString& options) const;
    // Runs a call into the driver that waits for the server, cut off when the answer is late (StatementWatchdog).
    template <typename Call> bool answered(Call call) const;
    // Runs a call that waits for a server between the listener's waitBegins and waitEnds (the outermost wait
    // only); a call on a SQLite database runs as it is.
    template <typename Call> bool waitingForServer(Call call) const;
    void prepareSqliteFile();
    void createSqliteSchema();
    void probeSqliteWrite();
    void discardNewSqliteFile();
    // The error of a statement, with what the engine's answer means for the user where it concerns the database
    // file (read-only, locked, damaged).
    ChvError databaseError(const QSqlError& error, const QString& statement) const;
    QString sqliteFileProblem(const QSqlError& error) const;
    // The desktop user's row of table Users: inserted when missing (an insert that clashes with another
    // workstation's becomes the update), otherwise updated. Both statements take the time and the user.
    void writeUserRow(const QString& insertSql, const QString& updateSql);
    void runScript(const QString& script);
    // The schema version part of CheckTables; false with ErrorMsg set.
    bool meetSchemaVersion();
    bool agreeToUpgrade(int stored);
    // A copy of the SQLite database made by SQLite itself beside the file, owner-only; throws ChvError.
    QString copySqliteFile(int stored) const;
    void refuseWrites(const QString& sql) const;
    QString schemaScriptText() const;
    QString noTablesMessage() const;

    TConfig& m_config;
    Session& m_session;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<SqlDialect> m_dialect;
    bool m_connecting = false;
    bool m_createdSchema = false; // this connection made a new SQLite database's tables
    mutable int m_transactionDepth = 0;
    mutable bool m_reconnecting = false;
    mutable int m_longStatements = 0;
    mutable std::unique_ptr<StatementWatchdog> m_watchdog; // made for the first connection that has a socket
    bool m_newSqliteFile = false;                          // this connection made the SQLite database file
    AfterConnect m_afterConnect;
    QString m_writeRefusal;
    ServerWaitListener* m_waitListener = nullptr;
    mutable int m_serverWaits = 0;
};
