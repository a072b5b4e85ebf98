#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

class TDM;

// The statements of the handheld exchange. Each function throws ChvError when the database refuses
// (DbUnreachableError when the server cannot be reached).

// The rows sent to the handheld, each as field texts: the login's assigned clients (ClientID, Name), projects
// and tasks (ID, Description) when assignments of that kind are in use, otherwise every row of the table.
QList<QStringList> HandheldClientRows(const TDM& dm, const QString& loginId);
QList<QStringList> HandheldProjectRows(const TDM& dm, const QString& loginId);
QList<QStringList> HandheldTaskRows(const TDM& dm, const QString& loginId);

// One record of the handheld's time file.
struct HandheldTimeRecord {
    QString loginId;
    QString clientId;
    QString projectId;
    QString taskId;
    QDateTime start;
    QDateTime end;
    QString comments;
};
// Inserts the records into TimeHist in one transaction: all of them or, when one is refused, none.
void InsertHandheldTimeRecords(const TDM& dm, const QList<HandheldTimeRecord>& records);
