/*
 * Writes one report template to a PDF file for the command line. run checks that the login may see
 * reports, installs the shipped reports when that rule applies, finds the template by name in the
 * scanned catalogue with findReport, and checks the dates and the client before loading the
 * template into a ReportRun. Invoice templates are issued through InvoiceOutput; any other
 * template has its queries prepared with the filters and is then output. Any ChvError, an
 * unwritten file or a refusal recorded by the prompt ends the command as Refused.
 */
#include "ReportCommand.h"

#include "CommandLine.h"
#include "ConsolePrompt.h"
#include "app/ChvError.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "billing/InvoiceOutput.h"
#include "billing/InvoiceRun.h"
#include "data/AccountLists.h"
#include "data/TDM.h"
#include "reports/run/ReportRun.h"
#include "reports/window/ReportCatalogue.h"
#include "reports/window/ShippedReports.h"

#include <QFileInfo>

namespace {

// The path of texts (root first) of the report whose name, or whose path below the report folder ("Sub/Name"),
// is the one given, compared without regard to case; empty when there is none.
bool findReport(const ReportCatalogueNode& node, const QStringList& wanted, QStringList& path) {
    // path is pushed on entry and popped on a miss, so a failed search leaves it as it was, and a
    // success leaves it holding every text from the root to the report.
    path << node.text;
    // Folders and the root never match. The last wanted.size() texts below the root are compared:
    // ["Sub","Name"] matches root/Reports/Sub/Name, while ["Name"] alone matches a report Name at
    // any depth, the first found depth-first winning.
    if (!node.folder && path.size() > 1) {
        const QStringList below = path.mid(1);
        const QStringList tail = below.mid(std::max<qsizetype>(0, below.size() - wanted.size()));
        bool same = tail.size() == wanted.size();
        for (qsizetype i = 0; same && i < tail.size(); ++i)
            same = tail.at(i).compare(wanted.at(i), Qt::CaseInsensitive) == 0;
        if (same)
            return true;
    }
    for (const ReportCatalogueNode& child : node.children) {
        if (findReport(child, wanted, path))
            return true;
    }
    path.removeLast();
    return false;
}

} // namespace

ReportCommand::ReportCommand(TDM& dm, ConsolePrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail)
    : m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_mail(mail) {}

void ReportCommand::run(const CommandLine& command, CommandResult& result) {
    TConfig& config = m_dm.config();
    const Session& session = m_dm.session();
    // The rule of the main window's "Reports" command.
    if (config.Security && !session.IsAdmin() && !config.UsersViewReports) {
        result.fail(ExitCode::Refused, QStringLiteral("Reports are not open to your login."));
        return;
    }
    // A new installation starts with the shipped reports, as the window does.
    if (QFileInfo(config.ReportsPath).isDir() || config.ReportsPath == config.DefaultReportsPath())
        ShippedReports::installInto(config.ReportsPath);

    m_prompt.clearRefusals();
    QString name = command.templateName;
    // "Weekly.fr3" and "Weekly" name the same template.
    if (name.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        name.chop(4);
    QStringList path;
    const ReportCatalogueNode catalogue =
        QFileInfo(config.ReportsPath).isDir() ? ReportCatalogue::scan(config.ReportsPath) : ReportCatalogueNode();
    // A report folder that is not a directory gives an empty catalogue, which fails here like an
    // unknown name.
    if (catalogue.text.isEmpty() || !findReport(catalogue, name.split(QLatin1Char('/')), path)) {
        result.fail(ExitCode::Refused,
                    QStringLiteral("There is no report \"%1\" in the report folder %2.").arg(name, config.ReportsPath));
        return;
    }
    // Equal dates are accepted, giving a single day.
    if (command.from > command.to) {
        result.fail(ExitCode::Refused, QStringLiteral("The From date should be earlier than the To date."));
        return;
    }
    ReportFilters filters;
    filters.from = command.from;
    filters.to = command.to;
    // A client filter must be among the clients in the login's own client list.
    if (!command.reportClient.isEmpty()) {
        PickList clients;
        LoadClientList(m_dm, clients);
        if (IndexOfID(command.reportClient, clients, config.IDsInFirstColumn) < 0) {
            result.fail(ExitCode::Refused, QStringLiteral("There is no %1 %2 among yours.")
                                               .arg(config.ClientTerm.toLower(), command.reportClient));
            return;
        }
        filters.client = command.reportClient;
    }
    const QString pdf = QFileInfo(command.pdfFile).absoluteFilePath();
    const QString file = ReportCatalogue::fileOf(path);
    ReportRun run(m_dm, m_prompt, m_windows, m_clock, m_mail);
    try {
        run.load(file);
        bool produced = false;
        if (run.isInvoiceTemplate()) {
            InvoiceRun invoices(m_dm);
            InvoiceOutput output(m_dm, invoices, run);
            const InvoiceRequest request{InvoiceSelection{filters.client, false, filters.from, filters.to}, QDate()};
            const std::optional<InvoiceDocument> issued = output.issueAndOutput(request, file, ptPdf, pdf);
            produced = issued.has_value();
            if (produced)
                result.line(QStringLiteral("Invoice %1 issued").arg(issued->number));
        } else {
            // Everyone may choose filters when security is off; with it on, only administrators
            // may.
            const bool userMayChoose = !config.Security || session.IsAdmin();
            const ReportFilterSwitches switches = ReportFilterSwitches::forSql(run.templateSql(), userMayChoose);
            run.prepareQueries(filters, switches);
            produced = run.output(ptPdf, pdf);
        }
        if (!produced) {
            result.fail(ExitCode::Refused, QStringLiteral("The report was not written."));
            return;
        }
    } catch (const ChvError& error) {
        result.fail(ExitCode::Refused, error.message());
        return;
    }
    // Checked after the output too: a refusal the prompt recorded during the run fails the command
    // even when a file was produced.
    if (m_prompt.refused()) {
        result.fail(ExitCode::Refused);
        return;
    }
    result.line(QStringLiteral("Report \"%1\" from %2 to %3 written to %4")
                    .arg(path.last(), command.from.toString(Qt::ISODate), command.to.toString(Qt::ISODate), pdf));
}
