#pragma once

#include "data/TimeRecords.h" // ChargeAccount

#include <QDate>
#include <QString>
#include <optional>

class TDM;

// The statements of table Estimate: the hours and costs planned for an account, and the address told when the
// account's recorded time nears them. The database numbers the estimates (EstID). Each function throws ChvError
// when the database refuses (DbUnreachableError when the server cannot be reached).

// What the estimate editor stores of one estimate. Empty texts are stored as NULL.
struct EstimateFields {
    QString description;
    QString loginId;
    QString clientId;
    QString projectId;
    QString taskId;
    double estimatedHours = 0;
    double actualHours = 0;
    double estimatedCost = 0;
    double actualCost = 0;
    QDate estimatedStart;
    QDate estimatedFinish;
    QDate actualStart;
    QDate actualFinish;
    int priority = 0;
    int status = 0;
    QString email;
    bool notified = false;
};

bool EstimateExists(const TDM& dm, int estimateId);
void UpdateEstimate(const TDM& dm, int estimateId, const EstimateFields& fields);
void InsertEstimate(const TDM& dm, const EstimateFields& fields);
void DeleteEstimate(const TDM& dm, int estimateId);

// The estimated hours of an account and whom to tell as they near.
struct PendingEstimate {
    double hours = 0;
    QString email;
};
// The first estimate of the account that was not notified yet; nothing when there is none.
std::optional<PendingEstimate> FirstUnnotifiedEstimate(const TDM& dm, const ChargeAccount& account);
// Marks every estimate of the account as notified, so that it is reported once.
void MarkEstimatesNotified(const TDM& dm, const ChargeAccount& account);
