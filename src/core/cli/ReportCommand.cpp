#include "ReportCommand.h"

#include "CommandLine.h"
#include "ConsolePrompt.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "reports/window/ShippedReports.h"
#include "reports/window/TfrmReports.h"

#include <QFileInfo>

namespace {

// The path of texts (root first) of the report whose name, or whose path below the report folder ("Sub/Name"),
// is the one given, compared without regard to case; empty when there is none.
bool findReport(const ReportCatalogueNode& node, const QStringList& wanted, QStringList& path) {
    path << node.text;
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

    TfrmReports window(config, m_dm, m_prompt, m_windows, m_clock, m_mail);
    m_prompt.clearRefusals();
    QString name = command.templateName;
    if (name.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        name.chop(4);
    QStringList path;
    if (window.tvReportsEmpty() || !findReport(window.tvReports, name.split(QLatin1Char('/')), path)) {
        result.fail(ExitCode::Refused,
                    QStringLiteral("There is no report \"%1\" in the report folder %2.").arg(name, config.ReportsPath));
        return;
    }
    window.SelectNode(path);
    window.edtFromDate = command.from;
    window.edtToDate = command.to;
    if (!command.reportClient.isEmpty()) {
        const int row = IndexOfID(command.reportClient, window.cboClient, config.IDsInFirstColumn);
        if (row < 0) {
            result.fail(ExitCode::Refused, QStringLiteral("There is no %1 %2 among yours.")
                                               .arg(config.ClientTerm.toLower(), command.reportClient));
            return;
        }
        window.ClientChosen(row);
    }
    if (m_prompt.refused()) {
        result.fail(ExitCode::Refused);
        return;
    }
    const QString pdf = QFileInfo(command.pdfFile).absoluteFilePath();
    m_prompt.setChosenFile(pdf);
    const QDateTime before = QFileInfo(pdf).lastModified();
    window.RunSelectedReport(ptPdf);
    m_prompt.setChosenFile(QString());
    if (m_prompt.refused()) {
        result.fail(ExitCode::Refused);
        return;
    }
    const QFileInfo written(pdf);
    if (!written.exists() || (before.isValid() && written.lastModified() == before)) {
        result.fail(ExitCode::Refused, QStringLiteral("The report was not written."));
        return;
    }
    result.line(QStringLiteral("Report \"%1\" from %2 to %3 written to %4")
                    .arg(path.last(), command.from.toString(Qt::ISODate), command.to.toString(Qt::ISODate), pdf));
}
