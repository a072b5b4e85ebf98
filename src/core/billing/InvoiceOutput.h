#pragma once

#include "billing/InvoiceRun.h"
#include "reports/run/ReportRun.h"

#include <QString>

#include <optional>

class TDM;

// Produces invoices with the invoice template through a report run: the document the invoice run computed is
// handed to the template as rows and variables (the template computes no money of its own), so that every
// output of an invoice prints the same cents. Issuing and printing go together here: an invoice whose output
// fails or is cancelled right after issuing is withdrawn, and the archiving and printed marks follow only an
// output that went out (printed, written as PDF or attached to a mail), never a preview.
class InvoiceOutput {
public:
    static inline const QString TemplateName = QStringLiteral("Invoice Report.fr3");

    InvoiceOutput(TDM& dm, InvoiceRun& invoices, ReportRun& run);

    // The invoice template in the report folder. Throws ChvError ("Cannot find report: ...") when it is missing.
    QString templateFile() const;

    // Issues the invoice and produces it. Returns the issued document, or nothing when the output was cancelled
    // (the invoice was then withdrawn). Throws ChvError when the invoice is refused or cannot be produced; then
    // nothing is kept.
    std::optional<InvoiceDocument> issueAndOutput(const InvoiceRequest& request, const QString& templateFile,
                                                  TPrintType kind, const QString& pdfFile = QString());
    // Shows what the request would issue, marked as a draft; nothing is written.
    void previewDraft(const InvoiceRequest& request, const QString& templateFile);
    // Produces an issued invoice again from the records that carry its number; never stamps or numbers. Returns
    // false when cancelled.
    bool outputIssued(const QString& number, const QString& templateFile, TPrintType kind,
                      const QString& pdfFile = QString());

    // Reads the template; its varLinePerRecord decides how the invoice run lines the document. Throws ChvError
    // when the template cannot be read.
    void loadTemplate(const QString& templateFile);
    // Hands the loaded template the document. Throws ChvError when the firm's logo is missing.
    void prepare(const InvoiceDocument& document);

private:
    void wentOut(const QString& number);

    TDM& m_dm;
    InvoiceRun& m_invoices;
    ReportRun& m_run;
};
