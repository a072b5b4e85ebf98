#include "reports/export/ReportMail.h"

#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "comm/TMail.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/prepared/ReportPdfWriter.h"

#include <QDir>

namespace {

// The title as a file name in the folder: a prepared report loaded from a file carries any title, which must not
// lead the PDF into another folder.
QString attachmentName(const QString& title) {
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.remove(QChar(0));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf");
}

} // namespace

QString MailPreparedReport(const PreparedReport& report, TMail& mail, const QString& defaultFrom, const QString& folder,
                           const QString& subject) {
    const QString fileName = QDir(folder).filePath(attachmentName(report.title));
    ReportPdfWriter::write(report, fileName);
    mail.Too.clear();
    mail.CC.clear();
    mail.BCC.clear();
    mail.From = defaultFrom.isEmpty() ? WindowsUserName() + mail.settings().HostAddress : defaultFrom;
    mail.Subject = subject.isEmpty() ? Translate(QStringLiteral("Report for your review")) : subject;
    mail.Body = Translate(QStringLiteral("Find attached a project report in PDF format for your review."));
    mail.Attachment = fileName;
    return fileName;
}
