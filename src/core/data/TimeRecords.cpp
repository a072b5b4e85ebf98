/*
 * Reads and writes the TimeHist records of the time clock: a record with a NULL EndTime is open,
 * and closing it may split it into one record per calendar day, while the sheet and editor
 * functions read, overlap-check, replace and rewrite finished records. Most functions bind the
 * session's login through login30, and the totals and charge checks narrow to that login only when
 * security is on and the user is no administrator. Day and week bounds are half-open, from
 * WallDayStart of the first day up to WallDayStart of the day after, and the dialect supplies the
 * engine's elapsed-hours expression and its first-row select.
 */
#include "TimeRecords.h"

#include "app/DateTimeText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/DbTransaction.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QSqlQuery>

namespace {

// The session's login passed through StoredLoginID, the form bound in the LoginID comparisons
// below.
QString login30(const TDM& dm) {
    return StoredLoginID(dm.session().LoginID);
}

// Restricted logins see only their own records.
bool ownRecordsOnly(const TDM& dm) {
    return dm.config().SecurityOn() && !dm.session().IsAdmin();
}

} // namespace

// Returns the ID of the login's record that is still open (invalid t) or that ended exactly at t,
// or -1 when the database is closed or nothing matches; with simultaneous billing the search
// narrows to projectId unless that is "All", otherwise a record of any project matches.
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
    // A missing row and a NULL ID both give -1.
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
    // Half-open range from d itself, not its midnight, up to the next day's midnight: for d on
    // Monday 14:00 the range runs Monday 14:00 up to Tuesday 00:00, so a record that started
    // Monday 09:00 is left out.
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

bool ProjectDeposit::usedUp(double runningHours) const {
    // Half a millisecond in hours (3,600,000 ms per hour) absorbs rounding in summed hours: 7.5
    // recorded plus 2.4999999999 running against 10 paid hours counts as used up.
    constexpr double halfMillisecond = 0.5 / 3600000.0;
    return recordedHours + runningHours + halfMillisecond >= paidHours;
}

std::optional<ProjectDeposit> ReadProjectDeposit(const TDM& dm, const QString& projectId) {
    const QVariant deposit = dm.scalar(
        dm.dialect().firstRow(QStringLiteral("SELECT DepositHours FROM Projects WHERE ProjectID = ?")), {projectId});
    const double hoursPaid = deposit.toDouble();
    // No deposit row, a NULL deposit or one of zero or fewer hours means the project has no limit,
    // and nothing is returned.
    if (deposit.isNull() || hoursPaid <= 0)
        return std::nullopt;
    const QVariant recorded = dm.scalar(QStringLiteral("SELECT SUM(") + dm.dialect().elapsedHours() +
                                            QStringLiteral(") AS Hours FROM TimeHist WHERE ProjectID = ?"),
                                        {projectId});
    return ProjectDeposit{hoursPaid, recorded.toDouble()};
}

bool DepositReached(const TDM& dm, const QString& projectId) {
    const std::optional<ProjectDeposit> deposit = ReadProjectDeposit(dm, projectId);
    // A project without a deposit is never reported as reached.
    return deposit && deposit->usedUp();
}

// True when any record of this billing type starts on day d, counting only the user's own records
// when security restricts them.
bool AlreadyCharged(const TDM& dm, int billingType, const QDate& d) {
    QString sql =
        QStringLiteral("SELECT Billable FROM TimeHist WHERE StartTime >= ? AND StartTime < ? AND BillingType = ?");
    QVariantList values{WallDayStart(d), WallDayStart(d.addDays(1)), billingType};
    if (ownRecordsOnly(dm)) {
        sql += QStringLiteral(" AND LoginID = ?");
        values << dm.session().LoginID;
    }
    return dm.hasRow(dm.dialect().firstRow(sql), values);
}

QList<TimesheetRecord> LoadTimesheetWeek(const TDM& dm, const QDate& weekStart) {
    // One row per record: a memo column cannot be grouped on every engine, and a record is its own group.
    const SqlDialect& dialect = dm.dialect();
    // Besides StartTime, the select carries the dialect's date of the start as TSDate and the
    // elapsed hours, read below at indexes 4 and 5.
    const QString sql = QStringLiteral("SELECT ClientID, ProjectID, TaskID, StartTime, ") + dialect.startDate() +
                        QStringLiteral(" AS TSDate, ") + dialect.elapsedHours() +
                        QStringLiteral(" AS ElapsedTime, Comments, ID, Invoice FROM TimeHist"
                                       " WHERE LoginID = ? AND StartTime >= ? AND StartTime < ?"
                                       " AND EndTime IS NOT NULL ORDER BY ClientID, ProjectID, TaskID, StartTime");
    // Only finished records of the session's login, from weekStart up to the start of the
    // following week.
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
        record.ID = query.value(7).toInt();
        record.Invoice = query.value(8).toString();
        records << record;
    }
    return records;
}

QStringList ReadLoginsWithTimeRecords(const TDM& dm) {
    // GROUP BY yields each login once, in sorted order.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID FROM TimeHist GROUP BY LoginID ORDER BY LoginID"));
    QStringList logins;
    while (query.next())
        logins << query.value(0).toString();
    return logins;
}

double AccountHours(const TDM& dm, const ChargeAccount& account) {
    return dm
        .scalar(QStringLiteral("SELECT SUM(") + dm.dialect().elapsedHours() +
                    QStringLiteral(") FROM TimeHist WHERE ClientID = ? AND ProjectID = ? AND TaskID = ?"),
                {account.client, account.project, account.task})
        .toDouble();
}

void OpenTimeRecord(const TDM& dm, const QString& login, const ChargeAccount& account, const QString& item, int amount,
                    const QDateTime& start) {
    // The NULL EndTime makes this the open record FindOpenRecord finds.
    dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Item,NumItems) "
                           "VALUES (?,?,?,?,?,NULL,?,?)"),
            {login, account.client, account.project, account.task, start, item, amount});
}

void RestartTimeRecord(const TDM& dm, int recordId, const QString& login, const ChargeAccount& account,
                       const QString& item, int amount, const QDateTime& start) {
    // EndTime is left as it is; only the start, login, account, item and amount change.
    dm.exec(QStringLiteral("UPDATE TimeHist SET StartTime = ?, LoginID = ?, ClientID = ?, ProjectID = ?, TaskID = ?, "
                           "Item = ?, NumItems = ? WHERE ID = ?"),
            {start, login, account.client, account.project, account.task, item, amount, recordId});
}

namespace {

// "UPDATE TimeHist SET " + the given assignments + the optional item, amount and comment of the charge, for the
// record and the further condition; returns the number of rows changed.
int updateWithCharge(const TDM& dm, int recordId, QString sql, QVariantList values, const ClosedCharge& charge,
                     const QString& condition = QString()) {
    // An empty item or comment and an amount without a value keep what the record holds; each
    // field that is set adds its assignment and its value at the same position.
    if (!charge.item.isEmpty()) {
        sql += QStringLiteral(", Item = ?");
        values << charge.item;
    }
    if (charge.amount) {
        sql += QStringLiteral(", NumItems = ?");
        values << *charge.amount;
    }
    if (!charge.comment.isEmpty()) {
        sql += QStringLiteral(", Comments = ?");
        values << charge.comment;
    }
    // The record ID is bound last, after the assignments; condition is appended as plain text
    // after it and so carries no question marks of its own.
    sql += QStringLiteral(" WHERE ID = ?") + condition;
    values << recordId;
    return dm.exec(sql, values).numRowsAffected();
}

} // namespace

void CloseTimeRecord(const TDM& dm, int recordId, const QString& login, const ClosedCharge& charge,
                     const QDateTime& start, const QDateTime& end) {
    const ChargeAccount& account = charge.account;
    QDateTime firstEnd = end;
    // Split only when the span ends after midnight on a later day than it started: start Monday
    // 22:00, end Wednesday 01:30 closes the record Monday 23:59:59.999, then inserts Tuesday 00:00
    // to 23:59:59.999 and Wednesday 00:00 to 01:30. An end of exactly Tuesday 00:00 gives no
    // split; the record just closes at midnight.
    const bool split = end.time() > QTime(0, 0) && start.date() < end.date();
    if (split)
        firstEnd = WallDateTime(start.date(), QTime(23, 59, 59, 999));
    // The record and its continuation days stand or fall together. When the connection dies before the answer to
    // the commit, the close is repeated once; a record the first try closed already is left alone then.
    dm.runRepeatable([&] {
        DbTransaction transaction(dm);
        const int closed = updateWithCharge(
            dm, recordId,
            QStringLiteral("UPDATE TimeHist SET ClientID = ?, ProjectID = ?, TaskID = ?, EndTime = ?, BillingType = ?"),
            {account.client, account.project, account.task, firstEnd, charge.billingType}, charge,
            QStringLiteral(" AND EndTime IS NULL"));
        // Continuation days are inserted only when this attempt itself closed the record, so a
        // repeat after a close that already went through adds no second set.
        if (split && closed > 0) {
            for (QDate day = start.date().addDays(1); day <= end.date(); day = day.addDays(1)) {
                // Each day before the end's date ends one millisecond before midnight, and the
                // last day ends at end itself.
                const QDateTime dayEnd = day < end.date() ? WallDateTime(day, QTime(23, 59, 59, 999)) : end;
                dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,"
                                       "Comments,BillingType) VALUES (?,?,?,?,?,?,?,?)"),
                        {login, account.client, account.project, account.task, WallDayStart(day), dayEnd,
                         charge.comment, charge.billingType});
            }
        }
        transaction.commit();
    });
}

void SaveEditedTimeRecord(const TDM& dm, int recordId, const ClosedCharge& charge, const QDateTime& start,
                          const QDateTime& end) {
    const ChargeAccount& account = charge.account;
    // Unlike CloseTimeRecord no open-record condition is added, so finished records are rewritten
    // too, and BillingType goes back to 0.
    updateWithCharge(dm, recordId,
                     QStringLiteral("UPDATE TimeHist SET ClientID = ?, ProjectID = ?, TaskID = ?, StartTime = ?, "
                                    "EndTime = ?, BillingType = 0"),
                     {account.client, account.project, account.task, start, end}, charge);
}

void AddFinishedTimeRecord(const TDM& dm, const QString& login, const ChargeAccount& account, const QDateTime& start,
                           const QDateTime& end, const QString& comment) {
    dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Comments,"
                           "BillingType) VALUES (?,?,?,?,?,?,?,0)"),
            {login, account.client, account.project, account.task, start, end, comment});
}

void DeleteTimeRecord(const TDM& dm, int recordId) {
    // Deletes by ID alone, whatever the login or invoice, unlike ApplyTimesheetChanges.
    dm.exec(QStringLiteral("DELETE FROM TimeHist WHERE ID = ?"), {recordId});
}

namespace {

// The values in the order LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, Comments, Invoice, Printed,
// Synch, Billable, Item, NumItems, BillingType.
QVariantList valuesOf(const TimeRecordRow& row) {
    // An invalid end is bound as TDM::NullDateTime() instead, and the three flags as 1 or 0.
    return {row.login,
            row.account.client,
            row.account.project,
            row.account.task,
            row.start,
            row.end.isValid() ? QVariant(row.end) : TDM::NullDateTime(),
            row.comments,
            row.invoice,
            row.printed ? 1 : 0,
            row.synch ? 1 : 0,
            row.billable ? 1 : 0,
            row.item,
            row.amount,
            row.billingType};
}

} // namespace

bool TimeRecordExists(const TDM& dm, int recordId) {
    // Only whether a row comes back counts; the Synch value is not read.
    return dm.hasRow(QStringLiteral("SELECT Synch FROM TimeHist WHERE ID = ?"), {recordId});
}

void UpdateTimeRecord(const TDM& dm, int recordId, const TimeRecordRow& row) {
    dm.exec(QStringLiteral("UPDATE TimeHist SET LoginID = ?, ClientID = ?, ProjectID = ?, TaskID = ?, StartTime = ?, "
                           "EndTime = ?, Comments = ?, Invoice = ?, Printed = ?, Synch = ?, Billable = ?, Item = ?, "
                           "NumItems = ?, BillingType = ? WHERE ID = ?"),
            valuesOf(row) << recordId);
}

void InsertTimeRecord(const TDM& dm, const TimeRecordRow& row) {
    dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, Comments, "
                           "Invoice, Printed, Synch, Billable, Item, NumItems, BillingType) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valuesOf(row));
}

std::optional<TimeRecordFields> ReadTimeRecord(const TDM& dm, int recordId) {
    QSqlQuery row = dm.exec(QStringLiteral("SELECT ClientID, ProjectID, TaskID, StartTime, Item, NumItems, Comments "
                                           "FROM TimeHist WHERE ID = ?"),
                            {recordId});
    if (!row.next())
        return std::nullopt;
    TimeRecordFields fields;
    fields.account = {row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
    fields.start = TDM::toDateTime(row.value(3));
    fields.item = row.value(4).toString();
    fields.amount = row.value(5).toInt();
    fields.comment = row.value(6).toString();
    return fields;
}

std::optional<TimeRecordFields> OverlappingTimeRecord(const TDM& dm, const QString& login, const QDateTime& start,
                                                      const QDateTime& end, int exceptRecordId) {
    // Two spans overlap when the other starts before end and is still open or ends after start, so
    // touching spans do not: an existing 09:00 to 10:00 against a new 10:00 to 11:00 has EndTime
    // 10:00, not after 10:00, and is no overlap. The earliest-starting overlap is read back, and
    // exceptRecordId keeps the edited record from matching itself.
    const QVariant id = dm.scalar(
        dm.dialect().firstRow(QStringLiteral("SELECT ID FROM TimeHist WHERE LoginID = ? AND ID <> ? AND StartTime < ?"
                                             " AND (EndTime IS NULL OR EndTime > ?) ORDER BY StartTime")),
        {login, exceptRecordId, end, start});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return ReadTimeRecord(dm, id.toInt());
}

void ApplyTimesheetChanges(const TDM& dm, const QString& login, const QList<int>& replacedRecords,
                           const QList<TimesheetEntry>& entries) {
    // The deletes and inserts share one transaction, which is committed only after every statement
    // has run.
    DbTransaction transaction(dm);
    for (const int id : replacedRecords)
        dm.exec(QStringLiteral("DELETE FROM TimeHist WHERE ID = ? AND LoginID = ? AND EndTime IS NOT NULL"
                               " AND (Invoice IS NULL OR Invoice = '')"),
                {id, login});
    for (const TimesheetEntry& entry : entries)
        dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Comments) "
                               "VALUES (?,?,?,?,?,?,?)"),
                {login, entry.account.client, entry.account.project, entry.account.task, entry.start, entry.end,
                 entry.comment});
    transaction.commit();
}
