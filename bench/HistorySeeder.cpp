/*
 * Fills an empty schema with a generated history and returns the number of time records written.
 * seed wraps everything in one transaction: the account tables through batched multi-row INSERTs,
 * then the time records, then COMMIT, with any failure thrown as ChvError naming the statement.
 * generate walks logins and working days with a fixed-seed generator, so a fresh seeder with one
 * plan and one today gives the same history, and hands each Record to a sink. On an SQLite
 * connection that sink writes through SqliteRecordWriter around dropped and rebuilt TimeHist
 * indexes; otherwise values are batched through insertRows.
 */
#include "HistorySeeder.h"

#include "app/ChvError.h"
#include "data/TDM.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>

namespace {

// One generated time record: indexes into the account tables, the day and the times as seconds of the day.
struct Record {
    int user;
    // Index into the projects; the record's client is this index modulo the client count, as in
    // the Projects rows.
    int project;
    // Global task index: project × tasksPerProject plus 0 to tasksPerProject − 1, so always one of
    // that project's own tasks.
    int task;
    QDate day;
    int startSecond;
    int endSecond; // -1 while open
    int comment;
};

// "yyyy-MM-dd hh:mm:ss.000", the form the program stores on SQLite.
QByteArray sqlDateTime(const QDate& day, int second) {
    // Twenty-three characters plus the terminator fit in 32; second 30600 becomes 08:30:00, since
    // 30600/3600 = 8 and 30600/60 % 60 = 30.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.000", day.year(), day.month(),
                                     day.day(), second / 3600, second / 60 % 60, second % 60);
    return QByteArray(text, length);
}

// The time records of an SQLite history go through SQLite's own statement interface on the program's
// connection: Qt's binding costs more per value than SQLite's insert itself.
class SqliteRecordWriter {
public:
    // Takes SQLite's statement path only when the Qt driver hands out a sqlite3* handle; on any
    // other driver m_statement stays null and usable() returns false.
    explicit SqliteRecordWriter(const QSqlDatabase& db) {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return;
        m_db = *static_cast<sqlite3* const*>(handle.constData());
        // Prepared once and reused for every row; a failed prepare throws with SQLite's message.
        if (sqlite3_prepare_v2(m_db,
                               "INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Comments) "
                               "VALUES (?,?,?,?,?,?,?)",
                               -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    // sqlite3_finalize accepts a null statement as a no-op, which covers the non-SQLite case;
    // copies are deleted so the statement is finalized only once.
    ~SqliteRecordWriter() { sqlite3_finalize(m_statement); }
    SqliteRecordWriter(const SqliteRecordWriter&) = delete;
    SqliteRecordWriter& operator=(const SqliteRecordWriter&) = delete;

    bool usable() const { return m_statement != nullptr; }

    void write(const QByteArray& login, const QByteArray& client, const QByteArray& project, const QByteArray& task,
               const QByteArray& start, const QByteArray& end, const QByteArray& comment) {
        int column = 0;
        // SQLite numbers parameters from 1, so column is raised before each bind; an empty array
        // binds NULL, which is how empty comments and open records' missing EndTime are stored.
        for (const QByteArray* text : {&login, &client, &project, &task, &start, &end, &comment}) {
            ++column;
            const int rc = text->isEmpty() ? sqlite3_bind_null(m_statement, column)
                                           : sqlite3_bind_text(m_statement, column, text->constData(),
                                                               int(text->size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK)
                fail();
        }
        // An INSERT finishes in one step; anything but SQLITE_DONE throws.
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail();
        // Readies the statement for the next row, whose binds replace all seven values.
        sqlite3_reset(m_statement);
    }

private:
    [[noreturn]] void fail() const {
        throw ChvError(QString::fromUtf8(sqlite3_errmsg(m_db)), QStringLiteral("INSERT INTO TimeHist"));
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

QByteArrayList utf8(const QStringList& texts) {
    QByteArrayList bytes;
    for (const QString& text : texts)
        bytes << text.toUtf8();
    return bytes;
}

} // namespace

// Working days are Monday to Friday (Qt's days 1 to 5) from plan.years before today up to
// yesterday; today itself gets only the open records. Three years give about 782 days.
HistorySeeder::HistorySeeder(TDM& dm, const Plan& plan, const QDate& today)
    : m_dm(dm)
    , m_plan(plan)
    , m_today(today) {
    for (QDate day = today.addYears(-plan.years); day < today; day = day.addDays(1)) {
        if (day.dayOfWeek() <= 5)
            m_workdays << day;
    }
}

qint64 HistorySeeder::seed() {
    QSqlDatabase db = m_dm.database();
    if (!db.transaction())
        throw ChvError(db.lastError().text(), QStringLiteral("BEGIN"));
    insertAccounts();
    const qint64 records = insertTimeRecords();
    m_statements.clear();
    if (!db.commit())
        throw ChvError(db.lastError().text(), QStringLiteral("COMMIT"));
    return records;
}

// Builds one multi-row statement: 3 columns and 2 rows give VALUES (?,?,?),(?,?,?) and expect 6
// values, row after row. A count of zero, from a batch that came out even, does nothing.
void HistorySeeder::insertRows(const QString& table, const QStringList& columns, const QVariantList& values,
                               int rowCount) {
    if (rowCount == 0)
        return;
    const QString row =
        QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES ") + QStringList(rowCount, row).join(QLatin1Char(','));
    // Each statement is prepared once: engines parse a long statement in time that grows with its parameters.
    auto statement = m_statements.find(sql);
    if (statement == m_statements.end()) {
        QSqlQuery query(m_dm.database());
        if (!query.prepare(sql))
            throw ChvError(query.lastError().text(), sql.left(200));
        // Keyed by the whole SQL text, so a table needs at most two statements, full batch and
        // remainder: 1234 rows in batches of 500 insert 500, 500 and 234.
        statement = m_statements.insert(sql, query);
    }
    QSqlQuery& query = *statement;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, m_dm.bindable(values[i]));
    if (!query.exec())
        throw ChvError(query.lastError().text(), sql.left(200));
}

void HistorySeeder::insertAccounts() {
    // Collects the rows of valuesOf(0..count − 1), flushing each full batch of plan.batchRows and
    // the remainder at the end; 100 clients in batches of 500 make one statement of 100 rows.
    const auto insertAll = [this](const QString& table, const QStringList& columns, int count, auto valuesOf) {
        QVariantList values;
        int rows = 0;
        for (int i = 0; i < count; ++i) {
            values << valuesOf(i);
            if (++rows == m_plan.batchRows) {
                insertRows(table, columns, values, rows);
                values.clear();
                rows = 0;
            }
        }
        insertRows(table, columns, values, rows);
    };
    // Every client has a deposit too, so that the dashboard's deposit chart sums every record.
    insertAll(
        QStringLiteral("Clients"),
        {QStringLiteral("ClientID"), QStringLiteral("Name"), QStringLiteral("Rate"), QStringLiteral("DepositHours")},
        m_plan.clients, [](int i) {
            return QVariantList{QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')),
                                QStringLiteral("Client %1").arg(i), 80.0 + i % 40, 30000};
        });
    // Every project has a deposit, so that the deposit check sums its hours.
    insertAll(QStringLiteral("Projects"),
              {QStringLiteral("ProjectID"), QStringLiteral("Description"), QStringLiteral("ClientID"),
               QStringLiteral("DepositHours"), QStringLiteral("Active")},
              m_plan.projects, [this](int i) {
                  // Project i belongs to client i modulo the client count, the same mapping the
                  // time records use; every fiftieth project (P0049, P0099, …) is inactive, 10 of
                  // the default 500.
                  return QVariantList{project(i), QStringLiteral("Project %1").arg(i),
                                      QStringLiteral("C%1").arg(i % m_plan.clients, 3, 10, QLatin1Char('0')), 2500,
                                      i % 50 == 49 ? 0 : 1};
              });
    insertAll(QStringLiteral("Tasks"),
              {QStringLiteral("TaskID"), QStringLiteral("Description"), QStringLiteral("ProjectID")},
              m_plan.projects * m_plan.tasksPerProject, [this](int i) {
                  // Task i belongs to project i / tasksPerProject: with 4 per project, task 9 goes
                  // to P0002.
                  return QVariantList{QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("Task %1").arg(i), project(i / m_plan.tasksPerProject)};
              });
    insertAll(QStringLiteral("Security"), {QStringLiteral("LoginID"), QStringLiteral("Level")}, m_plan.logins,
              [this](int i) {
                  return QVariantList{login(i), i == 0 ? QStringLiteral("A") : QStringLiteral("U")};
              });
    insertAll(QStringLiteral("UserProjects"), {QStringLiteral("LoginID"), QStringLiteral("ProjectID")},
              m_plan.logins * m_plan.projectsPerLogin, [this](int i) {
                  const int user = i / m_plan.projectsPerLogin;
                  const int nth = i % m_plan.projectsPerLogin;
                  // Assigned by (user × 7 + nth × 19) modulo projects: user 3's project with nth 2
                  // is 21 + 38 = 59, P0059; generate picks each record's project by the same
                  // formula.
                  return QVariantList{login(user), project((user * 7 + nth * 19) % m_plan.projects)};
              });
    // About a hundred invoices a month over the years.
    const int invoices = m_plan.years * 12 * 100;
    insertAll(
        QStringLiteral("Invoices"), {QStringLiteral("Invoice"), QStringLiteral("InvoiceDate")}, invoices,
        [this, invoices](int i) {
            // Dates spread evenly back over the plan's years: with 3 years and 3600 invoices, the
            // first lies 1095 days back and the last 1095 / 3600, truncated to 0, days back; each
            // number is the year then i + 1 in six digits.
            const QDate date = m_today.addDays(-(invoices - i) * 365 * m_plan.years / invoices);
            return QVariantList{QStringLiteral("%1%2").arg(date.year()).arg(i + 1, 6, 10, QLatin1Char('0')), date};
        });
}

qint64 HistorySeeder::insertTimeRecords() {
    // Half of the six entries are empty, so about half the records carry no comment.
    const QStringList comments{
        QString(), QString(), QStringLiteral("Meeting"), QStringLiteral("Review with client"), QStringLiteral("Fixes"),
        QString()};
    QStringList logins, clients, projects, tasks;
    for (int i = 0; i < m_plan.logins; ++i)
        logins << login(i);
    for (int i = 0; i < m_plan.clients; ++i)
        clients << QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < m_plan.projects; ++i)
        projects << project(i);
    for (int i = 0; i < m_plan.projects * m_plan.tasksPerProject; ++i)
        tasks << QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));

    qint64 total = 0;
    SqliteRecordWriter sqlite(m_dm.database());
    // SQLite builds an index from sorted rows far faster than it maintains it row by row: the time-record
    // indexes of the schema are set aside during the load and created again afterwards.
    QStringList indexes;
    if (sqlite.usable()) {
        // Automatic indexes have no sql text and can't be dropped, so only the schema's own CREATE
        // INDEX statements are kept for re-running.
        QSqlQuery query = m_dm.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                                   "tbl_name = 'TimeHist' AND sql IS NOT NULL"));
        QStringList names;
        while (query.next()) {
            names << query.value(0).toString();
            indexes << query.value(1).toString();
        }
        query.finish();
        for (const QString& name : names)
            m_dm.exec(QStringLiteral("DROP INDEX ") + name);
        const QByteArrayList loginBytes = utf8(logins), clientBytes = utf8(clients), projectBytes = utf8(projects),
                             taskBytes = utf8(tasks), commentBytes = utf8(comments);
        generate([&](const Record& r) {
            sqlite.write(loginBytes[r.user], clientBytes[r.project % m_plan.clients], projectBytes[r.project],
                         taskBytes[r.task], sqlDateTime(r.day, r.startSecond),
                         r.endSecond < 0 ? QByteArray() : sqlDateTime(r.day, r.endSecond), commentBytes[r.comment]);
            ++total;
        });
        // Both cores sort, in memory.
        m_dm.exec(QStringLiteral("PRAGMA threads = 2"));
        m_dm.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        for (const QString& index : indexes)
            m_dm.exec(index);
        return total;
    }

    const QStringList columns{QStringLiteral("LoginID"), QStringLiteral("ClientID"),  QStringLiteral("ProjectID"),
                              QStringLiteral("TaskID"),  QStringLiteral("StartTime"), QStringLiteral("EndTime"),
                              QStringLiteral("Comments")};
    QVariantList values;
    values.reserve(m_plan.batchRows * columns.size());
    int rows = 0;
    generate([&](const Record& r) {
        const QDateTime start(r.day, QTime::fromMSecsSinceStartOfDay(r.startSecond * 1000));
        values << logins[r.user] << clients[r.project % m_plan.clients] << projects[r.project] << tasks[r.task] << start
               << (r.endSecond < 0 ? QVariant(TDM::NullDateTime()) // an open record, said on purpose
                                   : QVariant(QDateTime(r.day, QTime::fromMSecsSinceStartOfDay(r.endSecond * 1000))))
               << comments[r.comment];
        ++total;
        if (++rows == m_plan.batchRows) {
            insertRows(QStringLiteral("TimeHist"), columns, values, rows);
            values.clear();
            rows = 0;
        }
    });
    insertRows(QStringLiteral("TimeHist"), columns, values, rows);
    return total;
}

template <typename Sink> void HistorySeeder::generate(Sink&& sink) {
    // One record per login is kept for the open record: 1,000,000 records over 200 logins give
    // 4999 closed plus 1 open each, 1,000,000 in all; a remainder of the division is dropped, so
    // 1050 give 1000.
    const int closedPerLogin = m_plan.records / m_plan.logins - 1;
    // Average closed records per working day; 4999 over 782 days is about 6.39.
    const double perDay = double(closedPerLogin) / m_workdays.size();
    const auto record = [&](int user, int projectIndex, const QDate& day, int start, int end) {
        const int task = projectIndex * m_plan.tasksPerProject + int(m_random() % m_plan.tasksPerProject);
        sink(Record{user, projectIndex, task, day, start, end, int(m_random() % 6)});
    };
    for (int user = 0; user < m_plan.logins; ++user) {
        // Spread the login's records evenly over the working days: a few per day, back to back with pauses.
        double owed = 0;
        // owed carries the fractions between days: at 6.39 a day the counts go 6 (owed 0.39), 6
        // (0.78), 7 (0.17), averaging perDay.
        int written = 0;
        for (int d = 0; d < m_workdays.size() && written < closedPerLogin; ++d) {
            owed += perDay;
            int today = int(owed);
            owed -= today;
            // The last working day takes whatever is still owed, so rounding loses no record; the
            // min below keeps the total at closedPerLogin.
            if (d == m_workdays.size() - 1)
                today = closedPerLogin - written;
            today = std::min(today, closedPerLogin - written);
            int at = 8 * 3600 + int(m_random() % 30) * 60;
            // The 510 minutes after 08:00 are shared among the day's records: 6 records get 85
            // minutes each.
            const int slot = today > 0 ? 510 / today : 0; // minutes of the working day per record
            for (int r = 0; r < today; ++r) {
                // Each record lasts its slot less 0 to 14 minutes, at least 5, plus 0 to 59
                // seconds: a slot of 85 gives 71 to 85 minutes.
                const int minutes = std::max(5, slot - int(m_random() % 15));
                // Clamped to 23:59:59, so a crowded day never runs past midnight.
                const int end = std::min(at + minutes * 60 + int(m_random() % 60), 24 * 3600 - 1);
                record(user, (user * 7 + int(m_random() % m_plan.projectsPerLogin) * 19) % m_plan.projects,
                       m_workdays[d], at, end);
                // The next record starts after a pause of 0 to 9 minutes.
                at = std::min(end + 60 * int(m_random() % 10), 24 * 3600 - 1);
            }
            written += today;
        }
        // Each login's open record sits today at 08:00 on its nth-0 assigned project, with end −1
        // marking it open.
        record(user, (user * 7) % m_plan.projects, m_today, 8 * 3600, -1); // punched in now
    }
}
