/*
 * Builds the bound statements of table Estimate from EstimateFields. valuesOf lists seventeen
 * values in the column order that both the UPDATE and the INSERT name, so the two statements share
 * one list, and the update appends EstID for its last placeholder. Account lookups bind client,
 * project and task in that order through accountValues.
 */
#include "EstimateRecords.h"

#include "app/TConfig.h"
#include "data/TDM.h"

#include <QSqlQuery>

namespace {

// An empty text binds as a null variant of type QString, so the column gets NULL rather than an
// empty string.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// The values in the order of the columns below.
QVariantList valuesOf(const EstimateFields& fields) {
    // Reordering this list means reordering both statements below as well; numbers and dates are
    // bound as they are, and notified becomes 1 or 0.
    return {textOrNull(fields.description),
            textOrNull(fields.loginId),
            textOrNull(fields.clientId),
            textOrNull(fields.projectId),
            textOrNull(fields.taskId),
            fields.estimatedHours,
            fields.actualHours,
            fields.estimatedCost,
            fields.actualCost,
            fields.estimatedStart,
            fields.estimatedFinish,
            fields.actualStart,
            fields.actualFinish,
            fields.priority,
            fields.status,
            textOrNull(fields.email),
            fields.notified ? 1 : 0};
}

QVariantList accountValues(const ChargeAccount& account) {
    return {account.client, account.project, account.task};
}

} // namespace

bool EstimateExists(const TDM& dm, int estimateId) {
    // Any row found is enough; the selected column is never read.
    return dm.hasRow(QStringLiteral("SELECT Priority FROM Estimate WHERE EstID = ?"), {estimateId});
}

void UpdateEstimate(const TDM& dm, int estimateId, const EstimateFields& fields) {
    dm.exec(QStringLiteral("UPDATE Estimate SET Description = ?, LoginID = ?, ClientID = ?, ProjectID = ?, "
                           "TaskID = ?, EstHrs = ?, ActHrs = ?, EstCost = ?, ActCost = ?, EstStart = ?, "
                           "EstFinish = ?, ActStart = ?, ActFinish = ?, Priority = ?, Status = ?, EMail = ?, "
                           "Notified = ? WHERE EstID = ?"),
            valuesOf(fields) << estimateId);
}

void InsertEstimate(const TDM& dm, const EstimateFields& fields) {
    dm.exec(QStringLiteral("INSERT INTO Estimate (Description, LoginID, ClientID, ProjectID, TaskID, EstHrs, "
                           "ActHrs, EstCost, ActCost, EstStart, EstFinish, ActStart, ActFinish, Priority, "
                           "Status, EMail, Notified) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valuesOf(fields));
}

void DeleteEstimate(const TDM& dm, int estimateId) {
    dm.exec(QStringLiteral("DELETE FROM Estimate WHERE EstID = ?"), {estimateId});
}

std::optional<PendingEstimate> FirstUnnotifiedEstimate(const TDM& dm, const ChargeAccount& account) {
    // Only the first row returned is read, and the query has no ORDER BY, so the engine decides
    // which of several unnotified estimates comes first.
    QSqlQuery estimate = dm.exec(QStringLiteral("SELECT EstHrs, EMail FROM Estimate WHERE ClientID = ? AND "
                                                "ProjectID = ? AND TaskID = ? AND Notified = 0"),
                                 accountValues(account));
    if (!estimate.next())
        return std::nullopt;
    return PendingEstimate{estimate.value(0).toDouble(), estimate.value(1).toString()};
}

void MarkEstimatesNotified(const TDM& dm, const ChargeAccount& account) {
    // The SQLTrue setting, as a number, is bound first because the SET placeholder comes before
    // the three account placeholders.
    dm.exec(QStringLiteral("UPDATE Estimate SET Notified = ? WHERE ClientID = ? AND ProjectID = ? AND TaskID = ?"),
            QVariantList{dm.config().SQLTrue.toInt()} + accountValues(account));
}
