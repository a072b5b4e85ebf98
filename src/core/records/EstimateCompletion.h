#pragma once

#include <QString>

class TDM;
class TMail;
class UserPrompt;
class WindowFactory;

// The share of an account's estimate that its recorded time has used, and whom to tell about it.
struct EstimateCompletion {
    double ratio = 0.0; // recorded hours / estimated hours; 0 without an estimate
    QString email;      // the estimate's address; empty when there is none
};

// The near-completion check of an account (client, project, task): the first estimate not yet notified gives
// the estimated hours and the address; the hours recorded on the account over all logins give the ratio. An
// estimate with an address that is at least 75 % used is marked Notified, so it is reported once. Throws
// ChvError on a database error.
EstimateCompletion CheckEstimateCompletion(TDM& dm, const QString& clientId, const QString& projectId,
                                           const QString& taskId);

// The punch-out side: runs the check and, for an estimate at least 75 % used, fills the mail component with
// the notice and opens the mail window for the user to send it. A database error is shown as a warning.
void NotifyNearCompletion(TDM& dm, TMail& mail, UserPrompt& prompt, WindowFactory& windows, const QString& clientId,
                          const QString& projectId, const QString& taskId);
