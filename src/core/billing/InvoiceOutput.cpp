/*
 * Feeds one invoice to the report engine and ties each output to the invoice's record-keeping.
 * Each of the three output paths first loads the template, which also sets line-per-record on the
 * invoice run. It then gets an InvoiceDocument (newly issued, draft or stored), turns it into two
 * row sources and a set of report variables, and outputs it. Only outputs other than a preview
 * mark the invoice's records printed, through wentOut. When issuing, a ChvError during output or
 * an output that is not produced withdraws the new number.
 */
#include "InvoiceOutput.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/Invoicing.h"
#include "data/TDM.h"
#include "reports/engine/RowListSource.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Whole hundredths become a decimal number for the report: 1234 cents gives 12.34, and 150
// hundredths of an hour gives 1.5 hours.
QVariant hundredths(qint64 value) {
    return static_cast<double>(value) / 100.0;
}

// An invalid date becomes a null value, so the field is empty.
QVariant dateOrNull(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

InvoiceOutput::InvoiceOutput(TDM& dm, InvoiceRun& invoices, ReportRun& run)
    : m_dm(dm)
    , m_invoices(invoices)
    , m_run(run) {}

// The template named TemplateName in the configured reports folder; a missing or non-regular file
// throws a ChvError that names the template and the folder.
QString InvoiceOutput::templateFile() const {
    const QString folder = m_dm.config().ReportsPath;
    const QString file = QDir(folder).filePath(TemplateName);
    if (!QFileInfo(file).isFile())
        throw ChvError(Translate(QStringLiteral("Cannot find report:")) + QLatin1Char(' ') + TemplateName +
                       QLatin1Char(' ') + Translate(QStringLiteral("in")) + QLatin1Char(' ') + folder);
    return file;
}

void InvoiceOutput::loadTemplate(const QString& templateFile) {
    // Every output path calls this before it asks m_invoices for a document, so the template's
    // line-per-record choice is already set on the invoice run.
    m_run.load(templateFile);
    m_invoices.setLinePerRecord(m_run.linePerRecord());
}

void InvoiceOutput::prepare(const InvoiceDocument& document) {
    const InvoiceClient& client = document.client;
    // The columns of the shipped template's earlier form stay, so that a firm's own invoice layout still runs.
    const QStringList lineColumns{
        QStringLiteral("Invoice"),     QStringLiteral("ClientID"),   QStringLiteral("ClientName"),
        QStringLiteral("Contact"),     QStringLiteral("Address1"),   QStringLiteral("Address2"),
        QStringLiteral("City"),        QStringLiteral("State"),      QStringLiteral("Postal"),
        QStringLiteral("Country"),     QStringLiteral("ProjectID"),  QStringLiteral("ProjectName"),
        QStringLiteral("TaskID"),      QStringLiteral("TaskName"),   QStringLiteral("LineDate"),
        QStringLiteral("Description"), QStringLiteral("Hours"),      QStringLiteral("Rate"),
        QStringLiteral("Amount"),      QStringLiteral("Records"),    QStringLiteral("StartTime"),
        QStringLiteral("Comments"),    QStringLiteral("WorkSeconds")};
    // Each row holds its 23 values in the order of lineColumns. The client's columns repeat on
    // every row, and StartTime is the line's first day at midnight UTC, or null when there is
    // none.
    QList<QVariantList> lines;
    for (const InvoiceLine& line : document.lines) {
        lines << QVariantList{document.number,
                              client.id,
                              client.name,
                              client.contact,
                              client.address1,
                              client.address2,
                              client.city,
                              client.state,
                              client.postal,
                              client.country,
                              line.projectId,
                              line.projectName,
                              line.taskId,
                              line.taskName,
                              dateOrNull(line.date),
                              line.description(),
                              hundredths(line.hundredths),
                              hundredths(line.rateCents),
                              hundredths(line.amountCents),
                              line.records,
                              line.firstDay.isValid() ? QVariant(line.firstDay.startOfDay(Qt::UTC)) : QVariant(),
                              line.comments,
                              line.seconds};
    }
    const QStringList expenseColumns{QStringLiteral("ExpenseDate"),   QStringLiteral("Description"),
                                     QStringLiteral("ProjectID"),     QStringLiteral("TaskID"),
                                     QStringLiteral("Amount"),        QStringLiteral("Currency"),
                                     QStringLiteral("OriginalAmount")};
    // One row per expense, in the order of expenseColumns; Description carries the original amount
    // of a converted expense.
    QList<QVariantList> expenses;
    for (const InvoiceExpenseLine& expense : document.expenses)
        expenses << QVariantList{dateOrNull(expense.date),
                                 expense.text(),
                                 expense.projectId,
                                 expense.taskId,
                                 hundredths(expense.amountCents),
                                 expense.currencyCode,
                                 hundredths(expense.originalCents)};
    // Service lines feed the template's main data source and expenses feed its detail source.
    m_run.bindRows(ReportTemplate::MainDataSource, std::make_unique<RowListSource>(lineColumns, lines));
    m_run.bindRows(ReportTemplate::DetailDataSource, std::make_unique<RowListSource>(expenseColumns, expenses));

    // The period is what the invoice bills: its first and last day.
    ReportFilters period;
    period.from = document.periodFrom;
    period.to = document.periodTo;
    m_run.setReportVariables(period);
    m_run.setMarksPrinted(false);
    ReportEngine& engine = m_run.engine();
    // Dates are passed as text in the run's short date format; an invalid date, such as the due
    // date of an undated invoice, gives an empty string.
    const QString dateFormat = m_run.formatting().shortDateFormat;
    auto text = [&engine](const char* name, const QString& value) {
        engine.setVariable(QLatin1String(name), ReportRun::textExpression(value));
    };
    // Money and hours go to the engine as hundredths, the same integers the document summed.
    auto money = [&engine](const char* name, qint64 cents) {
        engine.setVariable(QLatin1String(name), ReportRun::hundredthsExpression(cents));
    };
    text("varInvoiceNumber", document.number);
    // An empty number marks a draft; an issued invoice prints no draft notice.
    text("varDraft", document.number.isEmpty() ? Translate(QStringLiteral("DRAFT - not issued")) : QString());
    text("varInvoiceDate", document.invoiceDate.toString(dateFormat));
    text("varDueDate", document.dueDate.toString(dateFormat));
    text("varClientID", client.id);
    text("varClientName", client.name.isEmpty() ? client.id : client.name);
    text("varClientContact", client.contact);
    text("varClientAddress1", client.address1);
    text("varClientAddress2", client.address2);
    // Postal code, city and state share one line, and the spaces of missing parts collapse:
    // "10115", "Berlin" and "" give "10115 Berlin".
    text("varClientCity", QStringList{client.postal, client.city, client.state}.join(QLatin1Char(' ')).simplified());
    text("varClientCountry", client.country);
    money("varTotalHours", document.totalHundredths);
    money("varServices", document.servicesCents);
    money("varExpensesTotal", document.expensesCents);
    money("varSubtotal", document.subtotalCents);
    money("varTaxAmount", document.taxCents);
    money("varInterestAmount", document.interestCents);
    money("varTotal", document.totalCents);
    // The tax rate goes to the engine as a fraction and the interest as a percent, both unrounded.
    engine.setVariable(QStringLiteral("varSalesTax"), ReportRun::numberExpression(document.salesTaxRate));
    engine.setVariable(QStringLiteral("varInterest"), ReportRun::numberExpression(document.interestPercent));
    engine.setVariable(QStringLiteral("varHasExpenses"),
                       document.expenses.isEmpty() ? QStringLiteral("false") : QStringLiteral("true"));
}

// Issues a new invoice and outputs it; returns the issued document, or nothing when the output was
// not produced.
std::optional<InvoiceDocument> InvoiceOutput::issueAndOutput(const InvoiceRequest& request, const QString& templateFile,
                                                             TPrintType kind, const QString& pdfFile) {
    loadTemplate(templateFile);
    // The document is laid out before the invoice is kept: a template or logo that fails keeps nothing.
    const InvoiceDocument document = m_invoices.issue(request, [&](const InvoiceDocument& issued) {
        prepare(issued);
        m_run.engine().prepareReport();
    });
    // A ChvError during output withdraws the number just issued and is rethrown; an output that is
    // not produced withdraws it as well.
    bool produced = false;
    try {
        produced = m_run.output(kind, pdfFile);
    } catch (const ChvError&) {
        m_invoices.withdraw(document.number);
        throw;
    }
    if (!produced) {
        m_invoices.withdraw(document.number);
        return std::nullopt;
    }
    // A preview leaves the records unmarked, so it can be repeated without marking them printed.
    if (kind != ptPreview)
        wentOut(document.number);
    return document;
}

// Shows a draft computed from the request in preview only; nothing is marked printed, and the
// result of the output is not checked.
void InvoiceOutput::previewDraft(const InvoiceRequest& request, const QString& templateFile) {
    loadTemplate(templateFile);
    prepare(m_invoices.draft(request));
    m_run.output(ptPreview);
}

// Outputs an invoice that was already issued, from its stored document. A failed output returns
// false and, unlike issueAndOutput, keeps the number.
bool InvoiceOutput::outputIssued(const QString& number, const QString& templateFile, TPrintType kind,
                                 const QString& pdfFile) {
    loadTemplate(templateFile);
    prepare(m_invoices.document(number));
    if (!m_run.output(kind, pdfFile))
        return false;
    if (kind != ptPreview)
        wentOut(number);
    return true;
}

void InvoiceOutput::wentOut(const QString& number) {
    // The filter selects the records that carry this invoice number, which is bound as the
    // parameter.
    MarkPrinted(m_dm, QStringLiteral("Invoice = ?"), {number});
    m_invoices.afterOutput(number);
}
