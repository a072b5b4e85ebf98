#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDM;

// One time record of a timesheet week as the database returns it.
struct TimesheetRecord {
    QString ClientID;
    QString ProjectID;
    QString TaskID;
    QDateTime StartTime;
    QDate TSDate;
    double ElapsedTime = 0; // hours; 0 for an open record
    QString Comments;
};

// Queries about the current login's open record and the recorded hours. "The login" is the settings field
// LoginID, cut to 30 characters where the tables store it.

// The ID of the login's first open record (t invalid) or of its first record ending exactly at t; with
// SimultaneousBilling on and a project other than "All", of that project only. -1 when there is none or the
// connection is closed.
int FindOpenRecord(const TDM& dm, const QString& projectId, const QDateTime& t = QDateTime());
// Writes the comment into the login's open record (nothing changes when there is none). Returns true.
bool UpdateOpenComment(const TDM& dm, const QString& projectId, const QString& comment);

// The finished hours of records starting from d to the end of d's day, as a fraction of a day: all logins,
// or the login's own when security is on and the login is no administrator; with projectOnly, of
// CurrentProject only. 0 when the connection is closed.
double DayTotalHours(const TDM& dm, bool projectOnly, const QDateTime& d);
// True when the project has deposit hours above 0 and its finished hours have reached them.
bool DepositReached(const TDM& dm, const QString& projectId);
// True when a record of this billing type starts on day d (the login's own when security is on and the login
// is no administrator).
bool AlreadyCharged(const TDM& dm, int billingType, const QDate& d);
// The login's closed records of the seven days from weekStart, ordered by client, project and task (an open
// record is a running punch, not part of the week's sheet).
QList<TimesheetRecord> LoadTimesheetWeek(const TDM& dm, const QDate& weekStart);
