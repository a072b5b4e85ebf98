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
#include "data/InvoiceArchive.h"
#include "data/Invoicing.h"
#include "data/Lookups.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportUnits.h"
#include "reports/ReportUserFunctions.h"
#include "reports/export/ReportMail.h"
#include "security/SecurityHelp.h"
#include "security/WorkGroups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// The tables whose rows each filter narrows, for the alias of a joined statement.
const QString kLoginTables =
    QStringLiteral("TimeHist,Expenses,Estimate,Archive,ProgramTime,UserClients,UserProjects,UserTasks,Security,Users,"
                   "WorkGrp");
const QString kProjectTables = QStringLiteral("TimeHist,Expenses,Estimate,Archive,UserProjects,Projects,Tasks");
const QString kTaskTables = QStringLiteral("TimeHist,Expenses,Estimate,Archive,UserTasks,Tasks");
const QString kClientTables = QStringLiteral("TimeHist,Expenses,Estimate,Archive,UserClients,Clients,Projects");

// A text as a report expression: in single quotes, inner quotes doubled.
QString quotedExpression(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// A number as a report expression: "." as decimal point, never an exponent.
QString numberExpression(double value) {
    QString text = QString::number(value, 'f', 10);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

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
    , m_formatting(ValueFormatting::fromWorkstation()) {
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

    // 1. The two report queries stay bound for the window's life.
    m_qryReport = std::make_unique<SqlReportQuery>(m_dm.database(), ReportTemplate::MainDataSource);
    m_qrySubReport = std::make_unique<SqlReportQuery>(m_dm.database(), ReportTemplate::DetailDataSource);
    m_engine.bindDataSource(ReportTemplate::MainDataSource, m_qryReport.get());
    m_engine.bindDataSource(ReportTemplate::DetailDataSource, m_qrySubReport.get());
    m_engine.setFormatting(m_formatting);
    connect(&m_engine, &ReportEngine::endOfDocument, this, &TfrmReports::AfterGeneration);

    const Login who = login();
    // Every filter applies until a report's SQL says otherwise (the billing window's hidden instance selects none).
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
    ReportUserFunctions({m_config.Rounding, m_config.Round, m_config.RoundUp}, m_formatting)
        .registerWith(m_engine.userFunctions());
}

TfrmReports::~TfrmReports() {
    m_engine.bindDataSource(ReportTemplate::MainDataSource, nullptr);
    m_engine.bindDataSource(ReportTemplate::DetailDataSource, nullptr);
}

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
    m_formatting = formatting;
    m_engine.setFormatting(formatting);
    m_engine.userFunctions() = UserFunctionRegistry();
    ReportUserFunctions({m_config.Rounding, m_config.Round, m_config.RoundUp}, m_formatting)
        .registerWith(m_engine.userFunctions());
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

QString TfrmReports::templateVariable(const QString& name) const {
    try {
        return m_engine.variable(name);
    } catch (const MissingVariableError&) {
        return QString();
    }
}

QString TfrmReports::LoadReportSQL(const QString& fileName) {
    m_templateLoaded = false;
    try {
        m_engine.loadFromFile(fileName);
    } catch (const ChvError& error) {
        warn(error.message());
        return QString();
    }
    m_templateLoaded = true;
    return m_dm.dialect().translateReportSql(ReplaceBooleanWords(templateVariable(QStringLiteral("SQL"))));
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
    const SqlDialect& dialect = m_dm.dialect();
    QString& strWhere = m_config.strWhere;
    strWhere.clear();
    QString filter;
    auto add = [&](const QString& condition, const QString& tables) {
        strWhere = AndCondition(strWhere, condition);
        filter = AndCondition(filter, GetTableAlias(sql, tables) + condition);
    };
    const Login who = login();
    if (who.security) {
        if (who.isAdmin()) {
            if (m_filters.user && !cboUser.text.isEmpty())
                add(QStringLiteral("LoginID = ") + dialect.textLiteral(cboUser.text), kLoginTables);
        } else {
            // Everybody but an administrator reports on their own records only.
            add(QStringLiteral("LoginID = ") + dialect.textLiteral(StoredLoginID(who.loginId)), kLoginTables);
        }
    }
    if (m_filters.project && !SelectedProjectID().isEmpty())
        add(QStringLiteral("ProjectID = ") + dialect.textLiteral(SelectedProjectID()), kProjectTables);
    if (m_filters.task && !SelectedTaskID().isEmpty())
        add(QStringLiteral("TaskID = ") + dialect.textLiteral(SelectedTaskID()), kTaskTables);
    if (m_filters.client && !SelectedClientID().isEmpty())
        add(QStringLiteral("ClientID = ") + dialect.textLiteral(SelectedClientID()), kClientTables);
    if (m_filters.dates) {
        const QString range = ReportDateRange(sql, dialect, edtFromDate, edtToDate);
        strWhere = AndCondition(strWhere, range);
        filter = AndCondition(filter, range);
        if (ReportDateColumn(sql) == QLatin1String("StartTime") && !sql.contains(QLatin1String("null")))
            strWhere = AndCondition(strWhere, QStringLiteral("EndTime IS NOT Null"));
    }
    return filter;
}

QString TfrmReports::GetReportUser() const {
    const Login who = login();
    if (!who.security)
        return QString();
    if (who.isAdmin())
        return cboUser.text;
    return who.loginId;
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
    return defaultPrinterName && !defaultPrinterName().isEmpty();
}

bool TfrmReports::PrepareReportData(const QString& fileName, const QString& invoice) {
    PrintingInvoice = false;
    Invoice.clear();
    m_readsTimeRecords = false;
    if (!QFileInfo(fileName).isFile()) {
        if (!fileName.isEmpty())
            warn(Translate(QStringLiteral("Could not find report file:")) + QLatin1Char(' ') + fileName +
                 QLatin1Char('.'));
        return false;
    }
    const BusyScope busyCursor(*this);
    // The queries follow the data module's connection, which may have been opened again since.
    m_qryReport = std::make_unique<SqlReportQuery>(m_dm.database(), ReportTemplate::MainDataSource);
    m_qrySubReport = std::make_unique<SqlReportQuery>(m_dm.database(), ReportTemplate::DetailDataSource);
    m_engine.bindDataSource(ReportTemplate::MainDataSource, m_qryReport.get());
    m_engine.bindDataSource(ReportTemplate::DetailDataSource, m_qrySubReport.get());
    QString sql = LoadReportSQL(fileName);
    if (!m_templateLoaded)
        return false; // shown
    const QString neutral = ReplaceBooleanWords(templateVariable(QStringLiteral("SQL"))).toLower();
    if (templateVariable(QStringLiteral("Timesheet")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) ==
        0)
        warn(QStringLiteral("This version of Chronvale does not support timesheet variable reports."));
    // Looked for in the neutral text: the translation rewrites it on most engines.
    if (neutral.contains(QLatin1String("when extract(dayofweek from starttime)=6")))
        ArrangeWeekdayColumns();

    // Only an invoice puts its conditions behind the sub-report query: one report's conditions never run with the
    // next report's query.
    QString subCondition;
    const bool invoiceTemplate =
        templateVariable(QStringLiteral("Invoice")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Designing an invoice template neither numbers an invoice nor bills records.
    if (invoiceTemplate && !m_designing) {
        PrintingInvoice = true;
        BuildReportFilter(QString());
        const PreparedInvoice prepared = PrepareInvoice(m_dm, invoice, m_config.strWhere, edtToDate, edtFromDate);
        const QDateTime invoiceDate = GetInvoiceDate(m_dm, prepared.invoice);
        const bool late =
            invoiceDate.isValid() && invoiceDate.date().daysTo(m_clock.today()) > qint64(m_config.InterestDays);
        m_engine.setVariable(QStringLiteral("varInterest"), numberExpression(late ? m_config.LateInterestRate : 0));
        // The invoice's own date (today for one without) and the day after which late interest applies.
        const QDate billed = invoiceDate.isValid() ? invoiceDate.date() : m_clock.today();
        const QString dateFormat = m_formatting.shortDateFormat;
        m_engine.setVariable(QStringLiteral("varInvoiceDate"), quotedExpression(billed.toString(dateFormat)));
        m_engine.setVariable(QStringLiteral("varDueDate"),
                             quotedExpression(billed.addDays(m_config.InterestDays).toString(dateFormat)));
        Invoice = prepared.invoice;
        sql = AddWhereCondition(sql, prepared.reportCondition);
        subCondition = prepared.subReportCondition;
    }
    const QString filter = BuildReportFilter(sql);
    SetReportVariables();
    m_qryReport->close();
    m_qrySubReport->close();
    sql = AddWhereCondition(sql, filter);
    m_readsTimeRecords = sql.toLower().contains(QLatin1String("timehist"));
    // A template without SQL prints from no rows, never from the previous report's query.
    m_qryReport->setSql(sql);
    const QString sub = m_dm.dialect().translateReportSql(templateVariable(QStringLiteral("SubSQL")));
    m_qrySubReport->setSql(sub.isEmpty() ? QString() : sub + subCondition);
    return true;
}

QString TfrmReports::ComposeStatement(const QString& dataSource, const QString& sql) {
    const QString translated = m_dm.dialect().translateReportSql(ReplaceBooleanWords(sql));
    if (dataSource != ReportTemplate::MainDataSource || translated.trimmed().isEmpty())
        return translated;
    return AddWhereCondition(translated, BuildReportFilter(translated));
}

void TfrmReports::PrepareDesignedReport() {
    if (!m_qryReport || !m_qrySubReport)
        return; // the designer opens only after the queries were made
    const QString sql = ComposeStatement(ReportTemplate::MainDataSource, templateVariable(QStringLiteral("SQL")));
    SetReportVariables();
    m_qryReport->close();
    m_qrySubReport->close();
    m_qryReport->setSql(sql);
    m_qrySubReport->setSql(
        ComposeStatement(ReportTemplate::DetailDataSource, templateVariable(QStringLiteral("SubSQL"))));
}

void TfrmReports::ArrangeWeekdayColumns() {
    static const char* const rows[3][7] = {
        {"Memo11", "Memo12", "Memo13", "Memo14", "Memo15", "Memo16", "Memo17"},
        {"Memo5", "Memo6", "Memo7", "Memo8", "Memo9", "Memo10", "Memo4"},
        {"Memo22", "Memo23", "Memo24", "Memo25", "Memo26", "Memo27", "Memo21"},
    };
    const int firstDay = m_config.wrdDOW;
    for (const auto& row : rows) {
        for (int k = 1; k <= 7; ++k) {
            const QString name = QLatin1String(row[k - 1]);
            // A week template may leave out a row.
            if (!m_engine.findObject(name))
                continue;
            const int column = ((7 - firstDay + k) % 7 + 7) % 7;
            m_engine.setObjectLeft(name, WeekdayColumnLeft[column] * ReportUnits::PerCentimetre);
        }
    }
}

void TfrmReports::setFirmLogo() {
    // A template shows the logo in its picture "FirmLogo"; without the setting the template's own picture stays.
    auto* picture = dynamic_cast<ReportPictureObject*>(m_engine.findObject(QStringLiteral("FirmLogo")));
    if (!picture || m_config.FirmLogo.isEmpty())
        return;
    QFile file(m_config.FirmLogo);
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(
            QStringLiteral("The firm's logo %1 cannot be read: %2").arg(m_config.FirmLogo, file.errorString()));
    picture->embedded = file.readAll();
    picture->file.clear();
}

void TfrmReports::SetReportVariables() {
    const QString dateFormat = m_formatting.shortDateFormat;
    m_engine.setVariable(QStringLiteral("varSystemDate"), quotedExpression(m_clock.today().toString(dateFormat)));
    m_engine.setVariable(QStringLiteral("varDateFrom"), quotedExpression(edtFromDate.toString(dateFormat)));
    m_engine.setVariable(QStringLiteral("varDateTo"), quotedExpression(edtToDate.toString(dateFormat)));
    const QString user = GetReportUser();
    m_engine.setVariable(QStringLiteral("varLogin"),
                         quotedExpression(user.isEmpty() ? QString() : Translate(QStringLiteral("User: ")) + user));
    m_engine.setVariable(QStringLiteral("varTermCharge"), quotedExpression(m_config.ProjectTerm));
    m_engine.setVariable(QStringLiteral("varTermProject"), quotedExpression(m_config.TaskTerm));
    m_engine.setVariable(QStringLiteral("varTermClient"), quotedExpression(m_config.ClientTerm));
    m_engine.setVariable(QStringLiteral("varCurrencyStr"), quotedExpression(m_formatting.currencySymbol));
    m_engine.setVariable(QStringLiteral("varSalesTax"), numberExpression(m_config.SalesTax));
    // The firm that sends the invoices.
    m_engine.setVariable(QStringLiteral("varFirmName"), quotedExpression(m_config.FirmName));
    m_engine.setVariable(QStringLiteral("varFirmAddress"), quotedExpression(m_config.FirmAddress));
    m_engine.setVariable(QStringLiteral("varFirmPhone"), quotedExpression(m_config.FirmPhone));
    m_engine.setVariable(QStringLiteral("varFirmEMail"), quotedExpression(m_config.FirmEMail));
    m_engine.setVariable(QStringLiteral("varFirmTaxNumber"), quotedExpression(m_config.FirmTaxNumber));
    setFirmLogo();
    if (!PrintingInvoice && !m_engine.hasVariable(QStringLiteral("varInterest")))
        m_engine.setVariable(QStringLiteral("varInterest"), QStringLiteral("0"));
}

void TfrmReports::PrintReport(const QString& fileName, const QString& invoice, TPrintType printType) {
    try {
        if (PrepareReportData(fileName, invoice)) {
            switch (printType) {
            case ptPrint:
                m_engine.prepareReport();
                m_engine.printPreparedReport();
                break;
            case ptPreview:
                m_engine.showPreview();
                break;
            case ptEMail: {
                const PreparedReport& report = m_engine.prepareReport();
                // The attachment lives in a folder of its own until the mail window has closed.
                QTemporaryDir folder(TempFolder() + QStringLiteral("chv-report-XXXXXX"));
                if (!folder.isValid())
                    throw ChvError(QStringLiteral("Could not create a temporary folder in %1").arg(TempFolder()));
                const QString pdf = MailPreparedReport(report, m_mail, m_config.DefaultFromEMailAddress, folder.path());
                if (!QFileInfo::exists(pdf))
                    break;
                m_windows.openMail();
                break;
            }
            case ptPdf: {
                const QString pdf = m_prompt.chooseSaveFile(Translate(QStringLiteral("Save as PDF")), m_config.DataPath,
                                                            QStringLiteral("PDF Files (*.pdf);;All Files (*)"));
                if (pdf.isEmpty())
                    break;
                m_engine.prepareReport();
                m_engine.exportToPdf(pdf);
                break;
            }
            }
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
    m_qryReport->close();
    m_qrySubReport->close();
}

void TfrmReports::AfterGeneration() {
    try {
        // A report of expenses or accounts prints no time records: none is marked.
        if (m_readsTimeRecords)
            MarkPrinted(m_dm);
        if (PrintingInvoice && m_config.ArchiveAfterInvoice)
            ArchiveInvoiceRecords(m_dm, Invoice);
    } catch (const ChvError& error) {
        warn(error.message());
    }
}

void TfrmReports::DesignReportFile(const QString& fileName) {
    if (tvReportsEmpty()) {
        warn(QStringLiteral("There are no reports to edit."));
        return;
    }
    try {
        m_engine.loadFromFile(fileName);
        m_designing = true;
        const bool prepared = PrepareReportData(fileName, QString());
        m_designing = false;
        if (prepared)
            m_engine.design();
    } catch (const ChvError& error) {
        m_designing = false;
        warn(error.message());
    }
    m_qryReport->close();
    m_qrySubReport->close();
}

void TfrmReports::NewReport() {
    m_readsTimeRecords = false; // the designer's previews of a new report mark nothing
    m_config.strWhere.clear();
    try {
        m_engine.clear();
        m_engine.reportTemplate().setFolder(m_config.ReportsPath);
        m_engine.setVariable(QStringLiteral("SQL"), QStringLiteral("Select * From TimeHist"));
        m_engine.reportTemplate().addDataSource(ReportTemplate::MainDataSource);
        m_qryReport->setSql(QStringLiteral("Select * From TimeHist"));
        m_engine.design();
    } catch (const ChvError& error) {
        warn(error.message());
    }
    m_qryReport->close();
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
