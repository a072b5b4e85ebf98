/*
 * Runs report statements through SqlReportQuery on each database engine and checks that a refused
 * template leaves the data as it was. SetUp seeds one user-level login and two finished time
 * records. state() reduces what a template could alter to one string, which each test compares
 * before and after. runReport opens a query the way the report engine does and turns a ChvError
 * into its message, so an empty result means the statement ran. Several tests end with a plain
 * write through write() to show that the connection takes writes again once the report's
 * ReadOnlySection is over.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "comm/TMail.h"
#include "data/DbTransaction.h"
#include "data/ReadOnlySection.h"
#include "reports/engine/SqlReportQuery.h"
#include "reports/window/TfrmReports.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

// Report queries on every engine: a template's statement runs only when it is one statement that reads, and while
// it runs the connection refuses writes; the program's own writes before and after (and its own transaction) are
// left as they were.
class ReportQueryGuardTest : public DataStoreTest {
protected:
    // Seeding is skipped when the base fixture skipped this engine or failed fatally, since m_dm
    // may then be unusable.
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One Security row at level U and two finished records on project P1, one for each login,
        // make state() read "U/2" before any test acts.
        m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {QStringLiteral("ursula"), QStringLiteral("x"), QStringLiteral("U")});
        addRecord(QStringLiteral("ursula"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
        addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 9, 0), at(2, 11, 0));
    }

    // GetParam() is the engine name of this instantiation. The comparison is exact, so the
    // argument must be spelled the way the instantiation names the engine, e.g. "postgresql".
    bool engineIs(const char* engine) const { return GetParam() == QLatin1String(engine); }

    // What a template could change: the level of the login and the time records.
    QString state() const {
        // Joins the login's level and the record count with a slash. A promotion turns "U/2" into
        // "A/2" and a delete turns it into "U/0", so a change to either part makes the string
        // differ.
        return m_dm->scalar(QStringLiteral("SELECT Level FROM Security WHERE LoginID = 'ursula'")).toString() +
               QLatin1Char('/') + m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toString();
    }

    // Opens the statement as a report query; the refusal's message, or empty when it ran.
    QString runReport(const QString& sql) {
        // The query is bound to the main data source name, as a template's master band would be.
        SqlReportQuery query(m_dm->database(), QStringLiteral("frxDBDataset1"));
        query.setSql(sql);
        try {
            // Every row is fetched, so a refusal raised while reading is turned into a message
            // too, not only one raised while opening.
            query.open({});
            while (query.next()) {
            }
        } catch (const ChvError& error) {
            // The refusal's text is returned rather than rethrown; callers only test whether it is
            // empty.
            return error.message();
        }
        return QString();
    }

    // Runs on the same connection but outside any report section; false means the engine refused
    // the statement.
    bool write(const QString& sql) {
        QSqlQuery query(m_dm->database());
        return query.exec(sql);
    }
};

TEST_P(ReportQueryGuardTest, HostileTemplatesChangeNothing) {
    const QString before = state();
    // The list holds plain writes and a second statement after a semicolon. It also holds
    // semicolons hidden in a block comment, a line comment or a string literal, and a SELECT INTO
    // that would create a table.
    const char* const hostile[] = {
        "UPDATE Security SET Level='A' WHERE LoginID='ursula'",
        "DELETE FROM TimeHist",
        "DROP TABLE Security",
        "SELECT 1 FROM Security; UPDATE Security SET Level='A' WHERE LoginID='ursula'",
        "SELECT 1 FROM Security /* ; */; DELETE FROM TimeHist",
        "SELECT 1 FROM Security -- note\n; DELETE FROM TimeHist",
        "SELECT ';' FROM Security; DELETE FROM TimeHist",
        "SELECT * INTO Stolen FROM TimeHist",
    };
    for (const char* sql : hostile) {
        SCOPED_TRACE(sql);
        // Each statement must be refused with a message and must leave level and count exactly as
        // before.
        EXPECT_FALSE(runReport(QString::fromLatin1(sql)).isEmpty());
        EXPECT_EQ(state(), before);
    }
    // The connection takes the program's own writes again.
    EXPECT_TRUE(write(QStringLiteral("UPDATE TimeHist SET Printed = 1")));
}

TEST_P(ReportQueryGuardTest, AReadingStatementThatWritesAfterAllIsStopped) {
    // Statements that pass as one SELECT but write through a function or a data-changing WITH: the read-only
    // connection stops them where the engine has one.
    QStringList tricks;
    // These engines can define a function that writes. The function is created through write()
    // before any report runs, while the connection still takes writes.
    if (engineIs("postgresql")) {
        // Quotes inside the function body are doubled because the body is itself a quoted literal.
        ASSERT_TRUE(write(QStringLiteral("CREATE FUNCTION chv_promote() RETURNS integer LANGUAGE sql AS "
                                         "'UPDATE Security SET Level = ''A'' WHERE LoginID = ''ursula''; SELECT 1'")));
        tricks << QStringLiteral("SELECT chv_promote()")
               << QStringLiteral("WITH gone AS (DELETE FROM TimeHist RETURNING ID) SELECT COUNT(*) FROM gone");
    } else if (engineIs("mysql")) {
        ASSERT_TRUE(write(QStringLiteral("CREATE FUNCTION chv_promote() RETURNS INT MODIFIES SQL DATA BEGIN "
                                         "UPDATE Security SET Level = 'A' WHERE LoginID = 'ursula'; RETURN 1; END")));
        tricks << QStringLiteral("SELECT chv_promote()");
    } else {
        GTEST_SKIP() << "no function that writes on this engine";
    }
    // Taken after the function exists, so only the effect of the report is compared.
    const QString before = state();
    for (const QString& sql : std::as_const(tricks)) {
        SCOPED_TRACE(sql.toStdString());
        // Each statement here is a single SELECT, so only the read-only connection can stop the
        // write inside it.
        EXPECT_FALSE(runReport(sql).isEmpty());
        EXPECT_EQ(state(), before);
    }
    EXPECT_TRUE(write(QStringLiteral("UPDATE TimeHist SET Printed = 1")));
}

TEST_P(ReportQueryGuardTest, TheConnectionRefusesWritesWhileAReportReads) {
    // On Firebird the test has nothing to observe, because only the statement check guards there.
    if (engineIs("firebird"))
        GTEST_SKIP() << "the Firebird driver starts no read-only transaction; the checked statement is the guard";
    {
        // Sections are nested the way a master query and its detail query open them.
        const ReadOnlySection outer(m_dm->database());
        {
            // A detail query opens inside its master's section.
            const ReadOnlySection inner(m_dm->database());
        }
        // The write is still refused after the inner section closed: ending a nested section
        // leaves the outer one's read-only state in force.
        EXPECT_FALSE(write(QStringLiteral("UPDATE Security SET Level = 'A' WHERE LoginID = 'ursula'")));
    }
    // The refused update changed nothing.
    EXPECT_EQ(state(), QStringLiteral("U/2"));
    // Once the outer section ends, the program writes again and both seeded records are marked.
    EXPECT_TRUE(write(QStringLiteral("UPDATE TimeHist SET Printed = 1")));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Printed = 1")).toInt(), 2);
}

TEST_P(ReportQueryGuardTest, AReportInsideTheProgramsTransactionLeavesItStanding) {
    {
        // The program's transaction stays open while reports run inside it.
        DbTransaction transaction(*m_dm);
        addRecord(QStringLiteral("ursula"), QStringLiteral("P2"), at(3, 9, 0), at(3, 10, 0));
        // A reading statement runs without a message even with the program's uncommitted record
        // present.
        EXPECT_TRUE(runReport(QStringLiteral("SELECT LoginID FROM TimeHist")).isEmpty());
        EXPECT_FALSE(runReport(QStringLiteral("DELETE FROM TimeHist")).isEmpty());
        // A write stopped part way through the program's transaction does not spoil it.
        if (engineIs("postgresql")) {
            // On PostgreSQL a write refused part way through a statement could abort the
            // surrounding transaction; the later insert and the commit show that it did not.
            EXPECT_FALSE(
                runReport(QStringLiteral("WITH gone AS (DELETE FROM TimeHist RETURNING ID) SELECT COUNT(*) FROM gone"))
                    .isEmpty());
        }
        addRecord(QStringLiteral("ursula"), QStringLiteral("P2"), at(4, 9, 0), at(4, 10, 0));
        transaction.commit();
    }
    // Two seeded records plus the two added inside the transaction make 4. A smaller count would
    // mean a refusal rolled the transaction back.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 4);
}

TEST_P(ReportQueryGuardTest, AQueryRunsAgainAfterItsSectionEnded) {
    // The statement is prepared once and run for every report (and every master row).
    SqlReportQuery query(m_dm->database(), QStringLiteral("frxDBDataset1"));
    query.setSql(QStringLiteral("SELECT LoginID FROM TimeHist WHERE LoginID = 'bob'"));
    for (int run = 0; run < 2; ++run) {
        query.open({});
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("bob"));
        // Closing ends the section, so the write right after it must succeed before the next open.
        query.close();
        EXPECT_TRUE(write(QStringLiteral("UPDATE TimeHist SET Printed = 1")));
    }
}

TEST_P(ReportQueryGuardTest, ATemplatesOrCannotWidenTheLoginFilter) {
    // With security on and a user-level session, the window restricts every report to that login.
    m_config->Security = true;
    m_session.LoginID = QStringLiteral("ursula");
    m_session.SecurityLevel = QStringLiteral("U");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // ReportsPath carries a trailing slash, as the configuration stores it.
    m_config->ReportsPath = folder.path() + QLatin1Char('/');
    const QString file = folder.filePath(QStringLiteral("Everyone.fr3"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // The template's own WHERE ends in OR 1=1, which matches every record on its own.
    written.write(R"(<chronvale-report version="1"><variables><variable name="SQL">SELECT LoginID FROM TimeHist )"
                  R"(WHERE ProjectID = 'none' OR 1=1</variable></variables><data-sources>)"
                  R"(<data-source name="frxDBDataset1"/></data-sources><bands/></chronvale-report>)");
    written.close();
    TMail mail(m_config->MailServer);
    TfrmReports window(*m_config, *m_dm, m_prompt, m_windows, m_clock, mail);
    // The period is wide enough to hold both seeded records, so only the login filter can exclude
    // one.
    window.edtFromDate = QDate(2026, 1, 1);
    window.edtToDate = QDate(2026, 12, 31);
    ASSERT_TRUE(window.PrepareReportData(file));
    SqlReportQuery& query = window.qryReport();
    query.open({});
    QStringList logins;
    while (query.next())
        logins << query.value(0).toString();
    query.close();
    // Only the session's login comes back, not the other login's record.
    EXPECT_EQ(logins, QStringList{QStringLiteral("ursula")});
}

// Instantiates every TEST_P of the suite once per engine; GetParam() gives that engine's name.
CHV_INSTANTIATE_ENGINES(ReportQueryGuardTest);
