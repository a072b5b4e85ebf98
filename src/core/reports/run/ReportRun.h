#pragma once

#include "reports/ValueFormatting.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/SqlReportQuery.h"
#include "reports/window/ReportSqlText.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class Clock;
class TDM;
class TMail;
class UserPrompt;
class WindowFactory;

// How a report is produced. ptPdf writes it as a PDF file.
enum TPrintType { ptPrint, ptPreview, ptEMail, ptPdf };

// The filters a report is produced with: the period and the account and login it is limited to (empty: all).
struct ReportFilters {
    QDate from;
    QDate to;
    QString client;
    QString project;
    QString task;
    QString user; // the login an administrator chose; others always report on their own
};

// One report run, shared by the report window, billing and the command line: loads a template, composes its
// queries with the filters and the login's own limit, sets the report variables, produces the report on the
// printer, in the preview, as PDF or as a mail attachment, and afterwards marks the reported time records as
// printed. It holds the report engine, so that a preview can generate again while it is shown.
class ReportRun : public QObject {
    Q_OBJECT
public:
    ReportRun(TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail,
              QObject* parent = nullptr);
    ~ReportRun() override;

    ReportEngine& engine() { return m_engine; }
    SqlReportQuery& qryReport() { return *m_qryReport; }
    SqlReportQuery& qrySubReport() { return *m_qrySubReport; }
    const ValueFormatting& formatting() const { return m_formatting; }
    void setFormatting(const ValueFormatting& formatting);

    // Reads the template (throws ChvError naming the file when it cannot be read).
    void load(const QString& fileName);
    // A variable of the loaded template; empty when it has none.
    QString templateVariable(const QString& name) const;
    // The template's SQL with its flag words replaced, translated to the connection's dialect.
    QString templateSql() const;
    // Whether the loaded template is an invoice, and whether it prints one line per record.
    bool isInvoiceTemplate() const;
    bool linePerRecord() const;

    // The conditions of the filters for the statement, qualified with the aliases of its tables where it joins,
    // with the login's own limit for everybody but an administrator. printedCondition receives the same
    // conditions unqualified, with "EndTime IS NOT Null" when dates filter a statement that tests for no null
    // itself: the records a report of them prints.
    QString buildFilter(const QString& sql, const ReportFilters& filters, const ReportFilterSwitches& switches,
                        QString* printedCondition = nullptr) const;
    // A statement of the template as a report runs it: flag words replaced, translated, and for the main data
    // source the filters spliced in. The designer's data tree and "Test" use it.
    QString composeStatement(const QString& dataSource, const QString& sql, const ReportFilters& filters,
                             const ReportFilterSwitches& switches) const;

    // Points the two queries at the loaded template's SQL and SubSQL with the filters and sets the variables.
    void prepareQueries(const ReportFilters& filters, const ReportFilterSwitches& switches);
    // Binds rows already computed in place of a query (the run keeps them while they are bound).
    void bindRows(const QString& dataSource, std::unique_ptr<ReportDataSource> rows);
    // The variables every report can use: dates, login, terms, currency, tax, the firm and its logo. Throws
    // ChvError when the firm's logo cannot be read.
    void setReportVariables(const ReportFilters& filters);
    // Moves the weekday columns of a week report to the configured first day of the week.
    void arrangeWeekdayColumns();

    // Produces the prepared template. Returns false when nothing was produced (a print or file choice
    // cancelled); throws ChvError when it cannot be produced. pdfFile names the PDF for ptPdf (asked when empty).
    bool output(TPrintType kind, const QString& pdfFile = QString());
    // Called after every generation: marks what the report printed. Never throws: errors become warnings.
    void afterGeneration();
    // Whether generation marks time records printed (off for invoices, which mark their own once they went out).
    void setMarksPrinted(bool on) { m_marksPrinted = on; }

    // Values as report expressions: a text in single quotes, a number with "." and no exponent, and a whole
    // number of hundredths (cents, hundredths of an hour) as its exact decimal.
    static QString textExpression(const QString& text);
    static QString numberExpression(double value);
    static QString hundredthsExpression(qint64 hundredths);

    // The login the report is about: empty with security off; the chosen user for an administrator; otherwise
    // the login itself.
    QString reportUser(const QString& chosenUser) const;
    // The default printer's name; the desktop's when the program hands it in. Empty: none.
    std::function<QString()> defaultPrinterName;
    bool hasDefaultPrinter() const { return defaultPrinterName && !defaultPrinterName().isEmpty(); }

signals:
    // The busy cursor while a report is prepared or produced.
    void busy(bool on);

private:
    void bindQueries();
    void setFirmLogo();
    void warn(const QString& text) const;

    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    TMail& m_mail;
    ReportEngine m_engine;
    std::unique_ptr<SqlReportQuery> m_qryReport;
    std::unique_ptr<SqlReportQuery> m_qrySubReport;
    std::unique_ptr<ReportDataSource> m_mainRows;
    std::unique_ptr<ReportDataSource> m_detailRows;
    ValueFormatting m_formatting;
    QString m_printedCondition;
    bool m_marksPrinted = true;
};
