/*
 * Computes the dashboard's sums of hours from TimeHist, one grouped statement each, with hours
 * from the dialect's elapsedHours expression. periodCondition supplies the day range, the
 * finished-record filter and, for a non-administrator under security, the login filter, and
 * appends its parameters to the caller's list. Because parameters bind by position, the caller
 * places the condition's text after any placeholders already in that list.
 */
#include "DashboardRecords.h"

#include "app/DateTimeText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QSqlQuery>

namespace {

// The finished records of the period, restricted logins' own only; values receives what the condition binds.
QString periodCondition(const TDM& dm, const QDate& from, const QDate& end, QVariantList& values) {
    QString condition = QStringLiteral(" WHERE StartTime >= ? AND StartTime < ? AND EndTime IS NOT NULL");
    // The range is half-open: records that start from the start of from up to, but not including,
    // the start of end.
    values << WallDayStart(from) << WallDayStart(end);
    if (dm.config().SecurityOn() && !dm.session().IsAdmin()) {
        condition += QStringLiteral(" AND LoginID = ?");
        // The login column is compared with StoredLoginID of the session's login, not with the
        // session value itself.
        values << StoredLoginID(dm.session().LoginID);
    }
    return condition;
}

} // namespace

QList<ProjectDayHours> WeekHoursByProject(const TDM& dm, const QDate& weekStart) {
    // The day of each record is found by comparing with the bound day boundaries: the engines agree on that,
    // where their date functions differ (SQLite keeps date-times as text).
    QString dayIndex = QStringLiteral("CASE");
    QVariantList values;
    // Six boundaries give seven indexes: a record starting before day 1 is 0, before day 2 is 1,
    // and so on, with everything later 6. A record starting on the third day fails the first two
    // tests and gets 2. The CASE's parameters come first because its text precedes the WHERE.
    for (int day = 1; day < 7; ++day) {
        dayIndex += QStringLiteral(" WHEN StartTime < ? THEN %1").arg(day - 1);
        values << WallDayStart(weekStart.addDays(day));
    }
    dayIndex += QStringLiteral(" ELSE 6 END");
    // The period condition limits the rows to the seven days, so the ELSE branch holds only the
    // last day.
    const QString condition = periodCondition(dm, weekStart, weekStart.addDays(7), values);
    // Grouping in an outer query over the derived table lets every engine group by the computed
    // DayIndex; the derived table carries the alias WeekRecords.
    const QString sql = QStringLiteral("SELECT DayIndex, ProjectID, SUM(Hours) FROM (SELECT ") + dayIndex +
                        QStringLiteral(" AS DayIndex, ProjectID, ") + dm.dialect().elapsedHours() +
                        QStringLiteral(" AS Hours FROM TimeHist") + condition +
                        QStringLiteral(") WeekRecords GROUP BY DayIndex, ProjectID ORDER BY DayIndex, ProjectID");
    QList<ProjectDayHours> result;
    QSqlQuery query = dm.exec(sql, values);
    while (query.next())
        result << ProjectDayHours{query.value(0).toInt(), query.value(1).toString(), query.value(2).toDouble()};
    return result;
}

QList<ClientHours> HoursByClient(const TDM& dm, const QDate& from, const QDate& end) {
    QVariantList values;
    const QString sql = QStringLiteral("SELECT ClientID, SUM(") + dm.dialect().elapsedHours() +
                        QStringLiteral(") FROM TimeHist") + periodCondition(dm, from, end, values) +
                        QStringLiteral(" GROUP BY ClientID ORDER BY ClientID");
    QList<ClientHours> result;
    QSqlQuery query = dm.exec(sql, values);
    while (query.next())
        result << ClientHours{query.value(0).toString(), query.value(1).toDouble()};
    return result;
}

BillableHours BillableSplit(const TDM& dm, const QDate& from, const QDate& end) {
    QVariantList values;
    // Each distinct Billable value gives one row, so several non-zero values add up into billable
    // together.
    const QString sql = QStringLiteral("SELECT Billable, SUM(") + dm.dialect().elapsedHours() +
                        QStringLiteral(") FROM TimeHist") + periodCondition(dm, from, end, values) +
                        QStringLiteral(" GROUP BY Billable");
    BillableHours result;
    QSqlQuery query = dm.exec(sql, values);
    while (query.next()) {
        // Any value but 0 marks a billable record, as the reports read the flag.
        if (query.value(0).toInt() != 0)
            result.billable += query.value(1).toDouble();
        else
            result.nonBillable += query.value(1).toDouble();
    }
    return result;
}

QList<DepositBalance> DepositBalances(const TDM& dm) {
    const QString sql = QStringLiteral("SELECT c.ClientID, c.DepositHours, SUM(") + dm.dialect().elapsedHours() +
                        QStringLiteral(") FROM Clients c LEFT JOIN TimeHist t ON t.ClientID = c.ClientID"
                                       " AND t.EndTime IS NOT NULL WHERE c.DepositHours > 0"
                                       " GROUP BY c.ClientID, c.DepositHours ORDER BY c.ClientID");
    QList<DepositBalance> result;
    QSqlQuery query = dm.exec(sql);
    while (query.next())
        result << DepositBalance{query.value(0).toString(), query.value(1).toDouble(), query.value(2).toDouble()};
    return result;
}
