#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDM;

// One time record of a timesheet week as the database returns it.
struct TimesheetRecord {
    int ID = -1;
    QString Invoice;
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
// A project's prepaid hours and the finished hours recorded on it (all logins; open records count nothing).
struct ProjectDeposit {
    double paidHours = 0;
    double recordedHours = 0;
    // True when the recorded hours and the hours of a running charge have reached the paid ones; sums of
    // fractional hours may fall a rounding error short of a whole number, so half a millisecond counts.
    bool usedUp(double runningHours = 0) const;
};
// The project's deposit; nothing when it has no deposit hours above 0 (or no row).
std::optional<ProjectDeposit> ReadProjectDeposit(const TDM& dm, const QString& projectId);
// True when the project has deposit hours above 0 and its finished hours have reached them.
bool DepositReached(const TDM& dm, const QString& projectId);
// True when a record of this billing type starts on day d (the login's own when security is on and the login
// is no administrator).
bool AlreadyCharged(const TDM& dm, int billingType, const QDate& d);
// The login's closed records of the seven days from weekStart, ordered by client, project and task (an open
// record is a running punch, not part of the week's sheet).
QList<TimesheetRecord> LoadTimesheetWeek(const TDM& dm, const QDate& weekStart);

// Every login that has time records, each once, in order.
QStringList ReadLoginsWithTimeRecords(const TDM& dm);

// The account a time record is charged to.
struct ChargeAccount {
    QString client;
    QString project;
    QString task;
};

// The hours recorded on the account by all logins (open records count nothing); 0 without records.
double AccountHours(const TDM& dm, const ChargeAccount& account);

// The fields of one time record that the punch clock shows again (the open record after a restart, the last
// charge for an edit).
struct TimeRecordFields {
    ChargeAccount account;
    QDateTime start;
    QString item;
    int amount = 0;
    QString comment;
};

// What closing a charge writes. An empty item or comment and an absent amount leave the record's own.
struct ClosedCharge {
    ChargeAccount account;
    QString item;
    std::optional<int> amount;
    QString comment;
    int billingType = 0;
};

// The statements that write TimeHist. Each throws ChvError when the database refuses (DbUnreachableError when
// the server cannot be reached); where several statements belong together they run in one transaction.

// Opens a record for the login at start (EndTime NULL); amount is the item quantity.
void OpenTimeRecord(const TDM& dm, const QString& login, const ChargeAccount& account, const QString& item, int amount,
                    const QDateTime& start);
// Restarts the open record with a new start, login and account (a re-punch).
void RestartTimeRecord(const TDM& dm, int recordId, const QString& login, const ChargeAccount& account,
                       const QString& item, int amount, const QDateTime& start);
// Closes the record that started at start with end. A charge that ends on a later day (after midnight) is split:
// the record ends at 23:59:59.999 of its day and the login gets one record per following day, from midnight to
// the end of that day or to end, with the account, comment and billing type (no item, no amount). A record that
// is closed already stays as it is, so the close can be repeated when the connection died before its answer.
void CloseTimeRecord(const TDM& dm, int recordId, const QString& login, const ClosedCharge& charge,
                     const QDateTime& start, const QDateTime& end);
// Rewrites the last charge from the edit of the main window: account, times, billing type 0, and item, amount
// and comment where given.
void SaveEditedTimeRecord(const TDM& dm, int recordId, const ClosedCharge& charge, const QDateTime& start,
                          const QDateTime& end);
// A finished record of ordinary time (the hours window).
void AddFinishedTimeRecord(const TDM& dm, const QString& login, const ChargeAccount& account, const QDateTime& start,
                           const QDateTime& end, const QString& comment);
void DeleteTimeRecord(const TDM& dm, int recordId);

// Every column of one time record as the time-history editor corrects it. An invalid end stores NULL: the record
// is open.
struct TimeRecordRow {
    QString login;
    ChargeAccount account;
    QDateTime start;
    QDateTime end;
    QString comments;
    QString invoice;
    bool printed = false;
    bool synch = false;
    bool billable = false;
    QString item;
    int amount = 0;
    int billingType = 0;
};
bool TimeRecordExists(const TDM& dm, int recordId);
void UpdateTimeRecord(const TDM& dm, int recordId, const TimeRecordRow& row);
// The database numbers the new record.
void InsertTimeRecord(const TDM& dm, const TimeRecordRow& row);
// The first other record of the login (open or closed) whose time overlaps start to end; nothing when none does.
std::optional<TimeRecordFields> OverlappingTimeRecord(const TDM& dm, const QString& login, const QDateTime& start,
                                                      const QDateTime& end, int exceptRecordId);
// The record's fields; nothing when it is gone.
std::optional<TimeRecordFields> ReadTimeRecord(const TDM& dm, int recordId);

// One filled cell of a timesheet week.
struct TimesheetEntry {
    ChargeAccount account;
    QDateTime start;
    QDateTime end;
    QString comment;
};
// The changes of a timesheet save, in one transaction: the login's finished records of the cells the user changed
// go (never a record on an invoice, nor another login's or an open one), the changed cells' new records come.
void ApplyTimesheetChanges(const TDM& dm, const QString& login, const QList<int>& replacedRecords,
                           const QList<TimesheetEntry>& entries);
