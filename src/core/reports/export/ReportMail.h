#pragma once

#include <QString>

class TMail;
struct PreparedReport;

// E-mail of a prepared report, as the report window's "EMail Report" command and the preview send it: writes the
// report as a PDF file named after its template ("Time by client.pdf"; "Report.pdf" without a title) into folder,
// and fills the mail component with a message carrying it: no recipient, the sender defaultFrom (the
// DefaultFromEMailAddress setting; when empty, the desktop user's name followed by the mail host), no copies, the
// subject ("Report for your review" when empty), the body "Find attached a project report in PDF format for your
// review." and the PDF as attachment. The caller then opens the mail window and keeps folder until the message is gone
// (a QTemporaryDir of its own). Returns the PDF's path. Throws ChvError naming the file when it cannot be written; the
// message is left as it was then.
QString MailPreparedReport(const PreparedReport& report, TMail& mail, const QString& defaultFrom, const QString& folder,
                           const QString& subject = QString());
