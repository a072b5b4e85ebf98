#include "TimeRecords.h"

#include "app/DateTimeText.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "security/TSecure.h"

#include <QSqlQuery>

namespace {

QString login30(const TDM& dm) {
    return dm.config().LoginID.left(30);
}

// Restricted logins see only their own records.
bool ownRecordsOnly(const TDM& dm) {
    TConfig& config = dm.config();
    return config.Security().Security && config.IsNotAdmin();
}

} // namespace

int FindOpenRecord(const TDM& dm, const QString& projectId, const QDateTime& t) {
    if (!dm.isOpen())
        return -1;
    QString sql = QStringLiteral("SELECT ID FROM TimeHist WHERE ");
    QVariantList values;
    if (t.isValid()) {
        sql += QStringLiteral("EndTime = ?");
        values << t;
    } else {
        sql += QStringLiteral("EndTime IS NULL");
    }
    sql += QStringLiteral(" AND LoginID = ?");
    values << login30(dm);
    if (dm.config().SimultaneousBilling && projectId != QLatin1String("All")) {
        sql += QStringLiteral(" AND ProjectID = ?");
        values << projectId;
    }
    const QVariant id = dm.scalar(dm.dialect().firstRow(sql), values);
    return id.isValid() && !id.isNull() ? id.toInt() : -1;
}

bool UpdateOpenComment(const TDM& dm, const QString& projectId, const QString& comment) {
    const int id = FindOpenRecord(dm, projectId);
    dm.exec(QStringLiteral("UPDATE TimeHist SET Comments = ? WHERE ID = ?"), {comment, id});
    return true;
}

double DayTotalHours(const TDM& dm, bool projectOnly, const QDateTime& d) {
    if (!dm.isOpen())
        return 0;
    // The day ends before the next day's midnight: no engine rounds a last millisecond into the next day.
    QString sql = QStringLiteral("SELECT SUM(") + dm.dialect().elapsedHours() +
                  QStringLiteral(") AS ElapsedTime FROM TimeHist WHERE StartTime >= ? AND StartTime < ?"
                                 " AND EndTime IS NOT NULL");
    QVariantList values{ToWallDateTime(d), WallDayStart(d.date().addDays(1))};
    if (ownRecordsOnly(dm)) {
        sql += QStringLiteral(" AND LoginID = ?");
        values << login30(dm);
    }
    if (projectOnly) {
        sql += QStringLiteral(" AND ProjectID = ?");
        values << dm.config().CurrentProject;
    }
    return dm.scalar(sql, values).toDouble() / 24.0;
}

bool DepositReached(const TDM& dm, const QString& projectId) {
    const QVariant deposit = dm.scalar(
        dm.dialect().firstRow(QStringLiteral("SELECT DepositHours FROM Projects WHERE ProjectID = ?")), {projectId});
    const double hoursPaid = deposit.toDouble();
    if (deposit.isNull() || hoursPaid <= 0)
        return false;
    const QVariant recorded = dm.scalar(QStringLiteral("SELECT SUM(") + dm.dialect().elapsedHours() +
                                            QStringLiteral(") AS Hours FROM TimeHist WHERE ProjectID = ?"),
                                        {projectId});
    // Sums of fractional hours may fall a rounding error short of a whole number: half a millisecond counts.
    constexpr double halfMillisecond = 0.5 / 3600000.0;
    return recorded.toDouble() + halfMillisecond >= hoursPaid;
}

bool AlreadyCharged(const TDM& dm, int billingType, const QDate& d) {
    QString sql =
        QStringLiteral("SELECT Billable FROM TimeHist WHERE StartTime >= ? AND StartTime < ? AND BillingType = ?");
    QVariantList values{WallDayStart(d), WallDayStart(d.addDays(1)), billingType};
    if (ownRecordsOnly(dm)) {
        sql += QStringLiteral(" AND LoginID = ?");
        values << dm.config().LoginID;
    }
    return dm.hasRow(dm.dialect().firstRow(sql), values);
}

QList<TimesheetRecord> LoadTimesheetWeek(const TDM& dm, const QDate& weekStart) {
    // One row per record: a memo column cannot be grouped on every engine, and a record is its own group.
    const SqlDialect& dialect = dm.dialect();
    const QString sql = QStringLiteral("SELECT ClientID, ProjectID, TaskID, StartTime, ") + dialect.startDate() +
                        QStringLiteral(" AS TSDate, ") + dialect.elapsedHours() +
                        QStringLiteral(" AS ElapsedTime, Comments FROM TimeHist"
                                       " WHERE LoginID = ? AND StartTime >= ? AND StartTime < ?"
                                       " AND EndTime IS NOT NULL ORDER BY ClientID, ProjectID, TaskID, StartTime");
    QSqlQuery query = dm.exec(sql, {login30(dm), WallDayStart(weekStart), WallDayStart(weekStart.addDays(7))});
    QList<TimesheetRecord> records;
    while (query.next()) {
        TimesheetRecord record;
        record.ClientID = query.value(0).toString();
        record.ProjectID = query.value(1).toString();
        record.TaskID = query.value(2).toString();
        record.StartTime = TDM::toDateTime(query.value(3));
        record.TSDate = TDM::toDate(query.value(4));
        record.ElapsedTime = query.value(5).toDouble();
        record.Comments = query.value(6).toString();
        records << record;
    }
    return records;
}
