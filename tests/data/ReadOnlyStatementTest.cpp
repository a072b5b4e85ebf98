#include "data/ReadOnlyStatement.h"
#include "app/ChvError.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* sql;
    const char* drivers; // the drivers that accept it; every other one refuses it
};

const char* const kDrivers[] = {"QSQLITE", "QPSQL", "QMYSQL", "QIBASE"};

} // namespace

TEST(ReadOnlyStatement, OneReadingStatementAsEachEngineReadsIt) {
    const Case cases[] = {
        {"plain select", "SELECT * FROM TimeHist WHERE LoginID = 'ann'", "QSQLITE QPSQL QMYSQL QIBASE"},
        {"select in parentheses", "(SELECT 1) UNION (SELECT 2)", "QSQLITE QPSQL QMYSQL QIBASE"},
        {"with ending in a select",
         "WITH RECURSIVE d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < 3) SELECT n FROM d",
         "QSQLITE QPSQL QMYSQL QIBASE"},
        {"trailing semicolon and comment", "SELECT 1; -- done", "QSQLITE QPSQL QMYSQL QIBASE"},
        {"comment ended by CR LF", "SELECT 1 -- note\r\nFROM Clients", "QSQLITE QPSQL QMYSQL QIBASE"},
        {"semicolon inside a text", "SELECT ';DELETE FROM TimeHist' FROM Clients", "QSQLITE QPSQL QMYSQL QIBASE"},
        {"semicolon inside a quoted name", "SELECT 1 AS \"a;b\"", "QSQLITE QPSQL QMYSQL QIBASE"},
        {"update", "UPDATE Security SET Level='A' WHERE LoginID='ursula'", ""},
        {"delete", "DELETE FROM TimeHist", ""},
        {"drop", "DROP TABLE Security", ""},
        {"second statement", "SELECT 1; DELETE FROM TimeHist", ""},
        {"second statement after a comment", "SELECT 1 /* ; */; DELETE FROM TimeHist", ""},
        {"second statement behind a line comment's end", "SELECT 1 -- note\n; DELETE FROM TimeHist", ""},
        {"quote doubled, then a second statement", "SELECT 'it''s'; DELETE FROM TimeHist", ""},
        {"with ending in a delete", "WITH d AS (SELECT ID FROM TimeHist) DELETE FROM TimeHist", ""},
        {"select into", "SELECT * INTO Copy FROM TimeHist", ""},
        {"into outfile", "SELECT * FROM Security INTO OUTFILE '/tmp/s'", ""},
        {"comment that never ends", "SELECT 1 /* ", ""},
        {"text that never ends", "SELECT 'abc", ""},
        {"nothing but a comment", "-- SELECT 1", ""},
        // Readings that differ between engines: where one engine sees a comment or a text, the filter placed by
        // the plain reading could land in it, or a second statement hide in it.
        {"nested comment hides a statement from the plain reading",
         "SELECT 1 /* /* */ ; DELETE FROM TimeHist; /* */ */", ""},
        {"dollar quotes", "SELECT $$;DELETE FROM TimeHist$$", ""},
        // Read as one text (and then an unknown column E) by all but PostgreSQL, which sees a second statement.
        {"escape string", "SELECT E'\\''; DELETE FROM TimeHist; --'", "QSQLITE QMYSQL QIBASE"},
        {"hash comment", "SELECT * FROM TimeHist # all", "QSQLITE QPSQL QIBASE"},
        {"dashes without a blank", "SELECT 5 --1", "QSQLITE QPSQL QIBASE"},
        {"executable comment", "SELECT 1 /*! ; DELETE FROM TimeHist */", "QSQLITE QPSQL QIBASE"},
        // SQLite alone ends a line comment at a line feed only.
        {"carriage return ends a comment", "SELECT 1 -- x\r; DELETE FROM TimeHist", "QSQLITE"},
    };
    for (const Case& item : cases) {
        const QStringList accepting = QString::fromLatin1(item.drivers).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char* driver : kDrivers) {
            SCOPED_TRACE(std::string(item.name) + " on " + driver);
            const QString name = QString::fromLatin1(driver);
            if (accepting.contains(name))
                EXPECT_NO_THROW(ReadOnlyStatement::check(QString::fromLatin1(item.sql), name));
            else
                EXPECT_THROW(ReadOnlyStatement::check(QString::fromLatin1(item.sql), name), ChvError);
        }
    }
}
