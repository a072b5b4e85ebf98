#include "EstimateCompletion.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QSqlQuery>

namespace {

constexpr double kNoticeShare = 0.75;

} // namespace

EstimateCompletion CheckEstimateCompletion(TDM& dm, const QString& clientId, const QString& projectId,
                                           const QString& taskId) {
    const QVariantList account{clientId, projectId, taskId};
    double estimated = 0.0;
    EstimateCompletion result;
    QSqlQuery estimate = dm.exec(QStringLiteral("SELECT EstHrs, EMail FROM Estimate WHERE ClientID = ? AND "
                                                "ProjectID = ? AND TaskID = ? AND Notified = 0"),
                                 account);
    if (estimate.next()) {
        estimated = estimate.value(0).toDouble();
        result.email = estimate.value(1).toString().trimmed();
    }
    const double recorded =
        dm.scalar(QStringLiteral("SELECT SUM(%1) FROM TimeHist WHERE ClientID = ? AND ProjectID = ? AND TaskID = ?")
                      .arg(dm.dialect().elapsedHours()),
                  account)
            .toDouble();
    result.ratio = estimated != 0.0 ? recorded / estimated : 0.0;
    if (!result.email.isEmpty() && result.ratio >= kNoticeShare)
        dm.exec(QStringLiteral("UPDATE Estimate SET Notified = ? WHERE ClientID = ? AND ProjectID = ? AND TaskID = ?"),
                QVariantList{dm.config().SQLTrue.toInt()} + account);
    return result;
}

void NotifyNearCompletion(TDM& dm, UserPrompt& prompt, WindowFactory& windows, const QString& clientId,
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
    TMail& mail = config.Mail();
    mail.Too = completion.email;
    mail.From = config.DefaultFromEMailAddress.isEmpty() ? WindowsUserName() + mail.HostAddress
                                                         : config.DefaultFromEMailAddress;
    mail.CC.clear();
    mail.BCC.clear();
    mail.Attachment.clear();
    mail.Subject = Translate(QStringLiteral("Project nearing completion notice"));
    mail.Body = Translate(QStringLiteral("Project")) + QLatin1Char(' ') + projectId + QLatin1Char(' ') +
                Translate(QStringLiteral("is")) + QLatin1Char(' ') + QString::number(completion.ratio * 100, 'f', 2) +
                QLatin1Char(' ') + Translate(QStringLiteral("% complete."));
    windows.openMail();
}
