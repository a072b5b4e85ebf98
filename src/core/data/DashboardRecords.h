#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TDM;

// The grouped sums the dashboard charts show, one statement per chart. Every figure is hours of finished
// records (an open record counts nothing), of all logins, or of the login's own when security is on and the
// login is no administrator.

// The hours of one project on one day of a week.
struct ProjectDayHours {
    int day = 0; // 0 for the week's first day ... 6
    QString projectId;
    double hours = 0;
};

// The hours of the seven days from weekStart (by the day each record starts on), per day and project, ordered by
// day and project.
QList<ProjectDayHours> WeekHoursByProject(const TDM& dm, const QDate& weekStart);

// The hours of one client (empty ID: records without a client).
struct ClientHours {
    QString clientId;
    double hours = 0;
};

// The hours of the records starting from the first day up to the day before end, per client, ordered by client.
QList<ClientHours> HoursByClient(const TDM& dm, const QDate& from, const QDate& end);

// Billable hours against the others, in the same period.
struct BillableHours {
    double billable = 0;
    double nonBillable = 0;
};
BillableHours BillableSplit(const TDM& dm, const QDate& from, const QDate& end);

// What is left of a client's deposit: its deposit hours and the hours recorded on it.
struct DepositBalance {
    QString clientId;
    double depositHours = 0;
    double recordedHours = 0;
    double hoursLeft() const { return depositHours - recordedHours; }
};

// Every client with deposit hours above 0 and the hours recorded on it by every login, ordered by client. Like
// the deposit warning of the punch clock, a deposit is the firm's: a restricted login sees the same balance.
QList<DepositBalance> DepositBalances(const TDM& dm);
