#include "reports/window/TfrmReports.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/FileHelpers.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/ShellHelpers.h"
#include "app/SqlText.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"
#include "app/WindowFactory.h"
#include "clock/AccountRows.h"
#include "comm/TMail.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "security/SecurityHelp.h"
#include "security/WorkGroups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QStringList TfrmReports::OldReportFiles{
    QStringLiteral("ClientSumm.frf"),       QStringLiteral("DetAcct.frf"),
    QStringLiteral("DetAcctDateCode.frf"),  QStringLiteral("DetUser.frf"),
    QStringLiteral("Expenses.frf"),         QStringLiteral("JobCodeClientSumm.frf"),
    QStringLiteral("ProjSumm.frf"),         QStringLiteral("rDetailProjDate.frf"),
    QStringLiteral("rInvoice.frf"),         QStringLiteral("rPerWeek.frf"),
    QStringLiteral("rProjCodeSummary.frf"), QStringLiteral("rProject.frf"),
    QStringLiteral("rProjectSummary.frf"),  QStringLiteral("rProjSummUser.frf"),
    QStringLiteral("rTimeSheet.frf")};

namespace {

Command makeCommand(const char* name, const char* caption, const char* shortcut) {
    Command command;
    command.name = QLatin1String(name);
    command.caption = QLatin1String(caption);
    command.shortcut = QLatin1String(shortcut);
    return command;
}

// The busy cursor for the length of a scope.
class BusyScope {
public:
    explicit BusyScope(TfrmReports& window)
        : m_window(window) {
        emit m_window.busy(true);
    }
    ~BusyScope() { emit m_window.busy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TfrmReports& m_window;
};

} // namespace

TfrmReports::TfrmReports(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                         TMail& mail, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_mail(mail)
    , m_launcher(&DesktopShellLauncher::instance())
    , m_run(dm, prompt, windows, clock, mail)
    , m_invoices(dm)
    , m_invoiceOutput(dm, m_invoices, m_run) {
    setObjectName(QStringLiteral("frmReports"));
    addCommand("PrintSetup1", "Print &Setup");
    addCommand("Print1", "&Print", "Alt+P");
    addCommand("PrintPreview1", "Print Pre&view", "Alt+V");
    addCommand("EMailReport1", "EMail Report");
    addCommand("UpgradeReports1", "Upgrade reports");
    addCommand("RefreshReports1", "&Refresh reports", "F5");
    addCommand("Close1", "&Close", "Esc");
    addCommand("NewReport1", "&New Report");
    addCommand("EditReport1", "E&dit Report");
    addCommand("PrintCustomReport1", "&Print Report", "Ctrl+Alt+P");
    addCommand("PreviewCustomReport1", "Pre&view Report", "Ctrl+Alt+V");
    addCommand("Reporting1", "&Reporting");
    addCommand("GettingStarted1", "Getting Started with &Custom Reporting");
    addCommand("ReportDesigner1", "Report &Designer");
    // Alt+P and Alt+V belong to the File menu's commands, which the two buttons repeat; a button marking the same
    // letter would make both keys ambiguous, and neither would fire.
    addCommand("btnPrint", "Print");
    addCommand("btnPreview", "Preview");
    addCommand("btnEdit", "&Edit");
    addCommand("btnHelp", "He&lp");
    addCommand("btnClose", "Cl&ose");
    command(QStringLiteral("UpgradeReports1")).visible = false;

    connect(&m_run, &ReportRun::busy, this, &TfrmReports::busy);

    const Login who = login();
    // Every filter applies until a report's SQL says otherwise.
    m_filters = {!who.security || who.isAdmin(), true, true, true, true};
    // 2. Users do not edit report layouts.
    if (who.security && who.isUser()) {
        CustomReportsEnabled = false;
        for (const char* name : {"NewReport1", "EditReport1", "PrintCustomReport1", "PreviewCustomReport1", "btnEdit"})
            command(QLatin1String(name)).enabled = false;
    }
    // 3. Only administrators and managers pick another user.
    lblUser.text = QStringLiteral("User");
    if (who.security && !who.isAdmin() && !who.isManager()) {
        cboUser.enabled = lblUser.enabled = false;
        cboUserList = {QString()};
        if (!who.loginId.isEmpty())
            cboUserList << StoredLoginID(who.loginId);
    } else {
        fillUserList();
    }
    const QString own = StoredLoginID(who.loginId);
    cboUser.text = cboUserList.contains(own) ? own : QString();
    // 4. The account lists with every account the login may see.
    AutoFill = m_config.AutoFill;
    lblClient.text = m_config.ClientTerm;
    lblProject.text = m_config.ProjectTerm;
    lblTask.text = m_config.TaskTerm;
    fillAccountLists();
    setDefaultDates();
    // 5. - 7.
    RemoveOldReports();
    LoadReportTree();
}

TfrmReports::~TfrmReports() = default;

TfrmReports::Login TfrmReports::login() const {
    return Login{m_config.Security, m_dm.session().SecurityLevel, m_dm.session().LoginID};
}

void TfrmReports::addCommand(const char* name, const char* caption, const char* shortcut) {
    commands.append(makeCommand(name, caption, shortcut));
}

Command& TfrmReports::command(const QString& name) {
    for (Command& entry : commands) {
        if (entry.name == name)
            return entry;
    }
    throw ChvError(QStringLiteral("Unknown command %1").arg(name));
}

void TfrmReports::warn(const QString& text) const {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

void TfrmReports::setFormatting(const ValueFormatting& formatting) {
    m_run.setFormatting(formatting);
}

ReportFilters TfrmReports::currentFilters() const {
    return ReportFilters{edtFromDate,         edtToDate,        SelectedClientID(),
                         SelectedProjectID(), SelectedTaskID(), cboUser.text};
}

void TfrmReports::fillUserList() {
    try {
        FillLoginPicker(m_dm, cboUserList);
    } catch (const ChvError& error) {
        warn(error.message());
    }
    if (cboUserList.isEmpty() || !cboUserList.first().isEmpty())
        cboUserList.prepend(QString());
}

void TfrmReports::fillAccountLists() {
    LoadProjectList(m_dm, cboProject, QString(), false);
    LoadTaskList(m_dm, cboTask, QString());
    LoadClientList(m_dm, cboClient);
}

void TfrmReports::setDefaultDates() {
    const int firstDay = m_config.wrdDOW + 1;
    const QDate today = m_clock.today();
    if (m_config.DefaultPrevWeek && m_config.ReportInterval != 0) {
        edtFromDate = WeekStart(today.addDays(-m_config.ReportInterval), firstDay);
        edtToDate = WeekStart(today, firstDay).addDays(-1);
    } else {
        edtFromDate = WeekStart(today, firstDay);
        edtToDate = edtFromDate.addDays(6);
    }
}

bool TfrmReports::IDsInFirstColumn() const {
    return m_config.IDsInFirstColumn;
}

QString TfrmReports::SelectedClientID() const {
    return SelectedID(cboClient, m_config.IDsInFirstColumn, false);
}

QString TfrmReports::SelectedProjectID() const {
    return SelectedID(cboProject, m_config.IDsInFirstColumn, false);
}

QString TfrmReports::SelectedTaskID() const {
    return SelectedID(cboTask, m_config.IDsInFirstColumn, false);
}

void TfrmReports::reloadTasks(const QString& projectId) {
    const QString task = SelectedTaskID();
    LoadTaskList(m_dm, cboTask, projectId);
    SelectAccountID(cboTask, task, m_config.IDsInFirstColumn, true);
}

void TfrmReports::ClientChosen(int index) {
    cboClient.setItemIndex(index);
    const QString project = SelectedProjectID();
    LoadProjectList(m_dm, cboProject, SelectedClientID(), true);
    SelectAccountID(cboProject, project, m_config.IDsInFirstColumn, true);
    emit changed();
}

void TfrmReports::ProjectChosen(int index) {
    cboProject.setItemIndex(index);
    reloadTasks(SelectedProjectID());
    emit changed();
}

void TfrmReports::TaskChosen(int index) {
    cboTask.setItemIndex(index);
    emit changed();
}

// Catalogue

void TfrmReports::RemoveOldReports() {
    const QDir folder(m_config.ReportsPath);
    bool any = false;
    for (const QString& name : OldReportFiles)
        any = any || QFileInfo::exists(folder.filePath(name)) || QFileInfo(folder.filePath(name)).isSymLink();
    if (!any)
        return;
    if (ShowConfirmation(m_prompt, QStringLiteral("There are old reports in the Reports folder that will not run in "
                                                  "this version of Chronvale. Delete them now?")) != PromptButton::Yes)
        return;
    for (const QString& name : OldReportFiles) {
        const QString path = folder.filePath(name);
        const QFileInfo info(path);
        // A link is removed itself, never what it points to.
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

void TfrmReports::LoadReportTree() {
    const QString defaultFolder = m_config.DefaultReportsPath();
    if (!QFileInfo(m_config.ReportsPath).isDir() && QFileInfo(defaultFolder).isDir()) {
        const QString question = Translate(QStringLiteral("The report folder:")) + QLatin1Char(' ') +
                                 m_config.ReportsPath + QLatin1Char(' ') +
                                 Translate(QStringLiteral("does not exist. Use default folder?"));
        if (ShowMessageBox(m_prompt, question, MessageIcon::Question, ButtonSet::YesNo) != PromptButton::Yes)
            return;
        m_config.ReportsPath = defaultFolder;
        try {
            m_config.SaveSettings(m_dm);
        } catch (const ChvError& error) {
            warn(error.message());
        }
    }
    if (QFileInfo(m_config.ReportsPath).isDir()) {
        tvReports = ReportCatalogue::scan(m_config.ReportsPath);
        RootNode = tvReports.text;
        selectedPath.clear();
        emit catalogueLoaded();
    } else {
        warn(Translate(QStringLiteral("The report folder:")) + QLatin1Char(' ') + m_config.ReportsPath +
             QLatin1Char(' ') + Translate(QStringLiteral("does not exist.")));
    }
    emit changed();
}

QString TfrmReports::GetSelectedReport() {
    if (tvReportsEmpty()) {
        warn(QStringLiteral("There are no reports to print."));
        return QString();
    }
    if (selectedPath.size() < 2) {
        warn(QStringLiteral("You must select a report first."));
        return QString();
    }
    const QString file = ReportCatalogue::fileOf(selectedPath);
    if (!QFileInfo::exists(file)) {
        warn(Translate(QStringLiteral("Missing report file:")) + QLatin1Char(' ') + file + QLatin1Char('.'));
        return QString();
    }
    return file;
}

void TfrmReports::SelectNode(const QStringList& path) {
    selectedPath = path;
    const ReportCatalogueNode* node = ReportCatalogue::find(tvReports, path);
    if (node && !node->folder) {
        const QString file = GetSelectedReport();
        if (!file.isEmpty())
            EnableFilters(LoadReportSQL(file));
    }
    emit changed();
}

// Report SQL and filters

QString TfrmReports::LoadReportSQL(const QString& fileName) {
    m_templateLoaded = false;
    try {
        m_run.load(fileName);
    } catch (const ChvError& error) {
        warn(error.message());
        return QString();
    }
    m_templateLoaded = true;
    return m_run.templateSql();
}

void TfrmReports::EnableFilters(const QString& sql) {
    const Login who = login();
    m_filters = ReportFilterSwitches::forSql(sql, !who.security || who.isAdmin());
    // A user-level login keeps its user list locked whatever the report reads.
    cboUser.enabled = lblUser.enabled = m_filters.user;
    cboClient.enabled = lblClient.enabled = m_filters.client;
    cboProject.enabled = lblProject.enabled = m_filters.project;
    cboTask.enabled = lblTask.enabled = m_filters.task;
    datesEnabled = m_filters.dates;
    emit changed();
}

QString TfrmReports::BuildReportFilter(const QString& sql) {
    return m_run.buildFilter(sql, currentFilters(), m_filters, &m_config.strWhere);
}

QString TfrmReports::GetReportUser() const {
    return m_run.reportUser(cboUser.text);
}

// Producing

void TfrmReports::RunSelectedReport(TPrintType kind) {
    if (tvReportsEmpty()) {
        warn(QStringLiteral("There are no reports to print."));
        return;
    }
    if (edtFromDate > edtToDate) {
        warn(QStringLiteral("The From date should be earlier than the To date."));
        return;
    }
    CheckDefaultPrinter();
    const BusyScope busyCursor(*this);
    const QString file = GetSelectedReport();
    if (!file.isEmpty())
        PrintReport(file, QString(), kind);
}

bool TfrmReports::CheckDefaultPrinter() const {
    return m_run.hasDefaultPrinter();
}

bool TfrmReports::PrepareReportData(const QString& fileName) {
    PrintingInvoice = false;
    if (!QFileInfo(fileName).isFile()) {
        if (!fileName.isEmpty())
            warn(Translate(QStringLiteral("Could not find report file:")) + QLatin1Char(' ') + fileName +
                 QLatin1Char('.'));
        return false;
    }
    const BusyScope busyCursor(*this);
    LoadReportSQL(fileName);
    if (!m_templateLoaded)
        return false; // shown
    if (templateVariable(QStringLiteral("Timesheet")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) ==
        0)
        warn(QStringLiteral("This version of Chronvale does not support timesheet variable reports."));
    // Designing an invoice template neither numbers an invoice nor bills records: it previews the template's own
    // queries like any other report.
    if (m_run.isInvoiceTemplate() && !m_designing) {
        PrintingInvoice = true;
        return true;
    }
    BuildReportFilter(m_run.templateSql());
    m_run.prepareQueries(currentFilters(), m_filters);
    return true;
}

QString TfrmReports::ComposeStatement(const QString& dataSource, const QString& sql) {
    return m_run.composeStatement(dataSource, sql, currentFilters(), m_filters);
}

void TfrmReports::PrepareDesignedReport() {
    const QString sql = ComposeStatement(ReportTemplate::MainDataSource, templateVariable(QStringLiteral("SQL")));
    try {
        m_run.setReportVariables(currentFilters());
    } catch (const ChvError& error) {
        warn(error.message());
    }
    qryReport().close();
    qrySubReport().close();
    qryReport().setSql(sql);
    qrySubReport().setSql(
        ComposeStatement(ReportTemplate::DetailDataSource, templateVariable(QStringLiteral("SubSQL"))));
}

void TfrmReports::printInvoice(const QString& fileName, const QString& invoice, TPrintType printType) {
    if (!invoice.isEmpty()) {
        m_invoiceOutput.outputIssued(invoice, fileName, printType);
        Invoice = invoice;
        return;
    }
    // The invoice bills the chosen client's records of the period; without a client it is refused.
    const InvoiceRequest request{InvoiceSelection{SelectedClientID(), false, edtFromDate, edtToDate}, QDate()};
    if (printType == ptPreview) {
        m_invoiceOutput.previewDraft(request, fileName);
        return;
    }
    if (const std::optional<InvoiceDocument> issued = m_invoiceOutput.issueAndOutput(request, fileName, printType))
        Invoice = issued->number;
}

void TfrmReports::PrintReport(const QString& fileName, const QString& invoice, TPrintType printType) {
    Invoice.clear();
    try {
        if (PrepareReportData(fileName)) {
            if (PrintingInvoice)
                printInvoice(fileName, invoice, printType);
            else
                m_run.output(printType);
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
    qryReport().close();
    qrySubReport().close();
}

void TfrmReports::DesignReportFile(const QString& fileName) {
    if (tvReportsEmpty()) {
        warn(QStringLiteral("There are no reports to edit."));
        return;
    }
    try {
        m_run.load(fileName);
        m_designing = true;
        const bool prepared = PrepareReportData(fileName);
        m_designing = false;
        if (prepared)
            engine().design();
    } catch (const ChvError& error) {
        m_designing = false;
        warn(error.message());
    }
    qryReport().close();
    qrySubReport().close();
}

void TfrmReports::NewReport() {
    m_run.setMarksPrinted(false); // the designer's previews of a new report mark nothing
    m_config.strWhere.clear();
    try {
        ReportEngine& reportEngine = engine();
        reportEngine.clear();
        reportEngine.reportTemplate().setFolder(m_config.ReportsPath);
        reportEngine.setVariable(QStringLiteral("SQL"), QStringLiteral("Select * From TimeHist"));
        reportEngine.reportTemplate().addDataSource(ReportTemplate::MainDataSource);
        qryReport().setSql(QStringLiteral("Select * From TimeHist"));
        reportEngine.design();
    } catch (const ChvError& error) {
        warn(error.message());
    }
    qryReport().close();
}

QString TfrmReports::ChooseCustomReport() {
    return m_prompt.chooseOpenFile(Translate(QStringLiteral("Open")), m_config.ReportsPath,
                                   QStringLiteral("Custom Report (*.fr3);;Any File (*)"));
}

void TfrmReports::Closing() {
    if (selectedPath.isEmpty())
        return;
    try {
        const ReportCatalogueNode* node = ReportCatalogue::find(tvReports, selectedPath);
        m_config.LastReport =
            node && node->folder ? ReportCatalogueNode::OpenFolderImage : ReportCatalogueNode::ReportImage;
        m_config.SaveUserSettings();
    } catch (const ChvError& error) {
        warn(error.message());
    }
}

void TfrmReports::Execute(const QString& commandName) {
    if (!command(commandName).enabled)
        return;
    const bool custom = commandName.contains(QLatin1String("Custom")) || commandName == QLatin1String("NewReport1") ||
                        commandName == QLatin1String("EditReport1");
    if (custom && !CustomReportsEnabled)
        return;
    if (commandName == QLatin1String("Close1") || commandName == QLatin1String("btnClose")) {
        emit closeWindow();
    } else if (commandName == QLatin1String("Print1") || commandName == QLatin1String("btnPrint")) {
        RunSelectedReport(ptPrint);
    } else if (commandName == QLatin1String("PrintPreview1") || commandName == QLatin1String("btnPreview")) {
        RunSelectedReport(ptPreview);
    } else if (commandName == QLatin1String("EMailReport1")) {
        RunSelectedReport(ptEMail);
    } else if (commandName == QLatin1String("RefreshReports1")) {
        LoadReportTree();
    } else if (commandName == QLatin1String("NewReport1")) {
        NewReport();
    } else if (commandName == QLatin1String("EditReport1")) {
        const QString file = ChooseCustomReport();
        if (!file.isEmpty())
            DesignReportFile(file);
    } else if (commandName == QLatin1String("PrintCustomReport1") ||
               commandName == QLatin1String("PreviewCustomReport1")) {
        const QString file = ChooseCustomReport();
        if (file.isEmpty())
            return;
        EnableFilters(LoadReportSQL(file));
        PrintReport(file, QString(), commandName == QLatin1String("PrintCustomReport1") ? ptPrint : ptPreview);
    } else if (commandName == QLatin1String("btnEdit")) {
        const QString file = GetSelectedReport();
        if (!file.isEmpty())
            DesignReportFile(file);
    } else if (commandName == QLatin1String("Reporting1") || commandName == QLatin1String("btnHelp")) {
        ShowHelpTopic(m_config, m_prompt, HelpContext, *m_launcher);
    } else if (commandName == QLatin1String("GettingStarted1")) {
        ShowHelpTopic(m_config, m_prompt, CustomReportsHelpContext, *m_launcher);
    } else if (commandName == QLatin1String("ReportDesigner1")) {
        ShowHelpTopic(m_config, m_prompt, DesignerHelpContext, *m_launcher);
    }
}
