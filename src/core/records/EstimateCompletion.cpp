/*
 * Turns the hours recorded on a client/project/task account into a share of the account's first
 * unnotified estimate and, once that share reaches three quarters, prepares a notice e-mail.
 * CheckEstimateCompletion reads the database and marks the estimate. NotifyNearCompletion wraps
 * that check, turns its ChvError into a warning and fills the shared mail component before opening
 * the mail window.
 */
#include "EstimateCompletion.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"
#include "comm/TMail.h"
#include "data/EstimateRecords.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"

namespace {

constexpr double kNoticeShare = 0.75;

} // namespace

EstimateCompletion CheckEstimateCompletion(TDM& dm, const QString& clientId, const QString& projectId,
                                           const QString& taskId) {
    const ChargeAccount account{clientId, projectId, taskId};
    double estimated = 0.0;
    EstimateCompletion result;
    if (const std::optional<PendingEstimate> estimate = FirstUnnotifiedEstimate(dm, account)) {
        estimated = estimate->hours;
        result.email = estimate->email.trimmed();
    }
    const double recorded = AccountHours(dm, account);
    // Without an estimate, or with zero estimated hours, the ratio is 0 and no division takes
    // place. 30 hours recorded against 40 estimated gives 0.75.
    result.ratio = estimated != 0.0 ? recorded / estimated : 0.0;
    // The mark is set here, before any mail is written, so the next check moves on to the
    // following unnotified estimate even if the user closes the mail window without sending.
    if (!result.email.isEmpty() && result.ratio >= kNoticeShare)
        MarkEstimatesNotified(dm, account);
    return result;
}

void NotifyNearCompletion(TDM& dm, TMail& mail, UserPrompt& prompt, WindowFactory& windows, const QString& clientId,
                          const QString& projectId, const QString& taskId) {
    EstimateCompletion completion;
    try {
        completion = CheckEstimateCompletion(dm, clientId, projectId, taskId);
    } catch (const ChvError& error) {
        ShowMessageBox(prompt, error.message(), MessageIcon::Warning);
        return;
    }
    if (completion.email.isEmpty() || completion.ratio < kNoticeShare)
        return;
    TConfig& config = dm.config();
    mail.Too = completion.email;
    mail.From = config.DefaultFromEMailAddress.isEmpty() ? WindowsUserName() + mail.settings().HostAddress
                                                         : config.DefaultFromEMailAddress;
    // The mail component carries over whatever it last held, so the copy lists and the attachment
    // are emptied to keep an earlier mail's values out of this notice.
    mail.CC.clear();
    mail.BCC.clear();
    mail.Attachment.clear();
    mail.Subject = Translate(QStringLiteral("Project nearing completion notice"));
    // The ratio is shown as a percentage with two decimals: 0.8125 becomes "81.25".
    mail.Body = Translate(QStringLiteral("Project")) + QLatin1Char(' ') + projectId + QLatin1Char(' ') +
                Translate(QStringLiteral("is")) + QLatin1Char(' ') + QString::number(completion.ratio * 100, 'f', 2) +
                QLatin1Char(' ') + Translate(QStringLiteral("% complete."));
    windows.openMail();
}
