/*
 * These tests check how protocol names pick an SQL family and an engine, how PostgreSQL host and
 * port settings become driver settings, how SQL scripts split into statements, and how ADO
 * connection strings turn into ODBC ones. They run without a database: the PostgreSQL cases only
 * build a data module and read back the QSqlDatabase it set up. The splitting and
 * connection-string cases are tables of input and expected output, checked in a loop that names
 * the failing case.
 */
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/DbProtocol.h"
#include "data/SqlScript.h"
#include "data/TDM.h"
#include "data/dialect/OdbcConnectionString.h"
#include "data/dialect/SqlDialect.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <gtest/gtest.h>

// familyOf matches names case by case with no folding: "mssql" and "ado" give SqlServer, and
// "mysql" with the suffixes shown gives MySql. "MSSQL", "MySQL" and every other name shown fall to
// Generic.
TEST(DbProtocol, FamiliesFollowTheProtocolNameExactly) {
    const QList<QPair<QString, SqlFamily>> cases{
        {QStringLiteral("mssql"), SqlFamily::SqlServer},     {QStringLiteral("ado"), SqlFamily::SqlServer},
        {QStringLiteral("mysql"), SqlFamily::MySql},         {QStringLiteral("mysql-5"), SqlFamily::MySql},
        {QStringLiteral("mysql-4.1"), SqlFamily::MySql},     {QStringLiteral("postgresql-8"), SqlFamily::Generic},
        {QStringLiteral("oracle"), SqlFamily::Generic},      {QStringLiteral("sqlite"), SqlFamily::Generic},
        {QStringLiteral("MSSQL"), SqlFamily::Generic},       {QStringLiteral("MySQL"), SqlFamily::Generic},
        {QStringLiteral("firebird-2.0"), SqlFamily::Generic}};
    for (const auto& [protocol, family] : cases)
        EXPECT_EQ(DbProtocol::familyOf(protocol), family) << protocol.toStdString();
    // isOracle is just as strict about case, so "Oracle" is not Oracle.
    EXPECT_TRUE(DbProtocol::isOracle(QStringLiteral("oracle")));
    EXPECT_FALSE(DbProtocol::isOracle(QStringLiteral("Oracle")));
}

// Every offered name must lead to an engine whose dialect has a schema test query and an
// elapsed-hours expression; the list has 17 names, beginning with "ado" and ending with "sqlite".
TEST(DbProtocol, EveryOfferedNameReachesAnEngineWithItsOwnForms) {
    const QStringList offered = DbProtocol::offered();
    EXPECT_EQ(offered.size(), 17);
    EXPECT_EQ(offered.first(), QStringLiteral("ado"));
    EXPECT_EQ(offered.last(), QStringLiteral("sqlite"));
    for (const QString& protocol : offered) {
        const std::optional<DbEngine> engine = DbProtocol::engineOf(protocol);
        ASSERT_TRUE(engine) << protocol.toStdString();
        const auto dialect = SqlDialect::forEngine(*engine);
        EXPECT_FALSE(dialect->schemaTest().isEmpty()) << protocol.toStdString();
        // Fractional hours everywhere: no form counts whole hour boundaries.
        EXPECT_FALSE(dialect->elapsedHours().contains(QStringLiteral("hour"), Qt::CaseInsensitive))
            << protocol.toStdString();
    }
    // An unknown name gives no engine, and the offered check does not fold case either.
    EXPECT_FALSE(DbProtocol::engineOf(QStringLiteral("informix")));
    EXPECT_FALSE(DbProtocol::isOffered(QStringLiteral("Postgresql")));
}

namespace {

// Machine settings for PostgreSQL, and the connection a data module sets up from them (without connecting).
struct PostgresSettings {
    // Only the protocol is set; every other setting keeps TConfig's default until a test changes
    // it.
    PostgresSettings() { config.Protocol = QStringLiteral("postgresql"); }
    // Each call builds a new TDM, so settings changed after an earlier call are picked up.
    TDM dataModule() { return TDM(config, session, prompt, windows, clock); }

    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    // Members are built in declaration order, so prompt and clock already exist when config
    // receives them.
    TConfig config{prompt, clock};
    Session session = Session::OfDesktopUser();
};

} // namespace

// A port of "0" gives -1, QSqlDatabase's value for "no port", so the driver uses its default; any
// other number is passed on as it is.
TEST(DbProtocol, PortZeroLeavesTheDefaultPortToTheDriver) {
    PostgresSettings settings;
    settings.config.ServerPort = QStringLiteral("0");
    EXPECT_EQ(settings.dataModule().database().port(), -1);
    settings.config.ServerPort = QStringLiteral("5433");
    EXPECT_EQ(settings.dataModule().database().port(), 5433);
}

TEST(DbProtocol, SeveralPostgresServersBecomeLibpqHostAndPortListsOfWritableServers) {
    struct Case {
        QString hosts;
        QString port;
        QString hostName;
        int driverPort;
        // An empty portOption means connectOptions must hold no "port=" at all.
        QString portOption; // empty: none
    };
    // With a single host and no port of its own, the setting goes to the driver (5433). Once a
    // host carries its own port, the driver port is -1 and a libpq port list goes into the options
    // instead. In "db1, db2:5434" with 5433, the host without a port takes the setting, giving
    // "port=5433,5434", and the blank is dropped from the host list. With port "0", each entry
    // stays empty ("port=,").
    const QList<Case> cases{
        {QStringLiteral("db1"), QStringLiteral("5433"), QStringLiteral("db1"), 5433, QString()},
        {QStringLiteral("db1:5434"), QStringLiteral("5433"), QStringLiteral("db1"), -1, QStringLiteral("port=5434")},
        {QStringLiteral("db1, db2:5434"), QStringLiteral("5433"), QStringLiteral("db1,db2"), -1,
         QStringLiteral("port=5433,5434")},
        {QStringLiteral("db1,db2"), QStringLiteral("0"), QStringLiteral("db1,db2"), -1, QStringLiteral("port=,")},
    };
    PostgresSettings settings;
    for (const Case& c : cases) {
        settings.config.IPAddress = c.hosts;
        settings.config.ServerPort = c.port;
        const TDM dm = settings.dataModule();
        const QSqlDatabase db = dm.database();
        EXPECT_EQ(db.hostName(), c.hostName) << c.hosts.toStdString();
        EXPECT_EQ(db.port(), c.driverPort) << c.hosts.toStdString();
        // Options are ';'-separated. Every case must ask libpq for a read-write session, so of the
        // listed servers only a writable one is taken.
        const QStringList options = db.connectOptions().split(QLatin1Char(';'));
        EXPECT_TRUE(options.contains(QStringLiteral("target_session_attrs=read-write"))) << c.hosts.toStdString();
        if (c.portOption.isEmpty())
            EXPECT_FALSE(db.connectOptions().contains(QStringLiteral("port="))) << c.hosts.toStdString();
        else
            EXPECT_TRUE(options.contains(c.portOption)) << c.hosts.toStdString();
    }
}

TEST(SqlScript, SplitsLikeTheEnginesOwnTools) {
    struct Case {
        const char* name;
        QString script;
        QStringList statements;
    };
    // Terminators inside quotes, comments and dollar quotes do not split, and comments before a
    // statement are dropped. A DELIMITER or SET TERM line switches the terminator until it is set
    // back. A GO line, in either case, ends a batch, so the semicolons inside it stay. A BEGIN…END
    // trigger body is kept whole. Terminators are removed from the statements returned.
    const QList<Case> cases{
        {"semicolons, quotes and comments",
         QStringLiteral("-- header\nCREATE TABLE a (x INT); /* c; */ INSERT INTO a VALUES ('x;''y--z');\n"),
         {QStringLiteral("CREATE TABLE a (x INT)"), QStringLiteral("INSERT INTO a VALUES ('x;''y--z')")}},
        {"last statement without terminator",
         QStringLiteral("SELECT 1;\nSELECT 2"),
         {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
        {"mysql delimiter",
         QStringLiteral("DELIMITER //\nCREATE TRIGGER t BEFORE DELETE ON a FOR EACH ROW\nBEGIN\n  SET @x = 1;\nEND//\n"
                        "DELIMITER ;\nSELECT 1;"),
         {QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON a FOR EACH ROW\nBEGIN\n  SET @x = 1;\nEND"),
          QStringLiteral("SELECT 1")}},
        {"isql set term",
         QStringLiteral("SET TERM ^ ;\nCREATE TRIGGER t FOR a AS\nBEGIN\n  x = 1;\nEND^\nSET TERM ; ^\nSELECT 1;"),
         {QStringLiteral("CREATE TRIGGER t FOR a AS\nBEGIN\n  x = 1;\nEND"), QStringLiteral("SELECT 1")}},
        {"sqlcmd batches",
         QStringLiteral("CREATE TABLE a (x INT)\nGO\nCREATE TRIGGER t ON a AS\nBEGIN\n  SELECT 1;\nEND;\ngo\n"),
         {QStringLiteral("CREATE TABLE a (x INT)"),
          QStringLiteral("CREATE TRIGGER t ON a AS\nBEGIN\n  SELECT 1;\nEND")}},
        {"dollar-quoted body",
         QStringLiteral(
             "CREATE FUNCTION f() RETURNS trigger AS $$\nBEGIN\n  RETURN 1;\nEND\n$$ LANGUAGE plpgsql;\nSELECT $1;"),
         {QStringLiteral("CREATE FUNCTION f() RETURNS trigger AS $$\nBEGIN\n  RETURN 1;\nEND\n$$ LANGUAGE plpgsql"),
          QStringLiteral("SELECT $1")}},
        {"sqlite trigger body",
         QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON a\nBEGIN\n  SELECT RAISE(ABORT, 'no');\nEND;\nSELECT 1;"),
         {QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON a\nBEGIN\n  SELECT RAISE(ABORT, 'no');\nEND"),
          QStringLiteral("SELECT 1")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlScript::split(c.script), c.statements) << c.name;
}

// Provider is dropped and the other ADO keys map to FreeTDS keys. "db.example.com,1433" splits
// into SERVER and PORT. The password with ';' and '}' is wrapped in braces with '}' doubled, and
// the TDS version and UTF-8 charset are appended.
TEST(OdbcConnectionString, AdoStringsBecomeFreeTdsStringsWithoutInjectedKeys) {
    const QString odbc = OdbcConnectionString::fromAdo(
        QStringLiteral("Provider=SQLOLEDB.1;Password=\"p;w}d\";Persist Security Info=True;User ID=sa;"
                       "Initial Catalog=chvd;Data Source=db.example.com,1433"));
    EXPECT_EQ(odbc, QStringLiteral("DRIVER={FreeTDS};SERVER=db.example.com;PORT=1433;DATABASE=chvd;UID=sa;"
                                   "PWD={p;w}}d};TDS_Version=7.4;ClientCharset=UTF-8;"));
    // A value cannot end its key early and add keys of its own.
    EXPECT_EQ(OdbcConnectionString::build({{QStringLiteral("PWD"), QStringLiteral("x;DSN=evil")}}),
              QStringLiteral("PWD={x;DSN=evil};"));
    // A string that is already in ODBC form comes back unchanged.
    const QString ready = QStringLiteral("DSN=payroll;UID=u");
    EXPECT_EQ(OdbcConnectionString::fromAdo(ready), ready);
}
