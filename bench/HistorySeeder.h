#pragma once

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <random>

class TDM;

// Seeds a realistic history into an empty schema: clients, projects with tasks and deposits, logins with
// their assigned projects, invoices, and time records on every working day of the years before today, several
// per login and day, plus one open record per login.
class HistorySeeder {
public:
    struct Plan {
        int logins = 200;
        int projects = 500;
        int clients = 100;
        int tasksPerProject = 4;
        int projectsPerLogin = 25;
        int records = 1000000;
        int years = 3;
        int batchRows = 500; // rows per multi-row INSERT
    };

    HistorySeeder(TDM& dm, const Plan& plan, const QDate& today);

    // Inserts everything in one transaction; returns the number of time records.
    qint64 seed();

    QString login(int index) const { return QStringLiteral("user%1").arg(index, 3, 10, QLatin1Char('0')); }
    QString project(int index) const { return QStringLiteral("P%1").arg(index, 4, 10, QLatin1Char('0')); }
    // The working days of the history, oldest first.
    const QList<QDate>& workdays() const { return m_workdays; }
    const Plan& plan() const { return m_plan; }

private:
    void insertAccounts();
    qint64 insertTimeRecords();
    // Calls the sink with every time record of the history, login by login, day by day.
    template <typename Sink> void generate(Sink&& sink);
    void insertRows(const QString& table, const QStringList& columns, const QVariantList& values, int rowCount);

    TDM& m_dm;
    Plan m_plan;
    QDate m_today;
    QList<QDate> m_workdays;
    std::mt19937 m_random{20260302};
    QHash<QString, QSqlQuery> m_statements;
};
