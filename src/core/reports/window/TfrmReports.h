#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"
#include "billing/InvoiceOutput.h"
#include "billing/InvoiceRun.h"
#include "reports/ValueFormatting.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/SqlReportQuery.h"
#include "reports/run/ReportRun.h"
#include "reports/window/ReportCatalogue.h"
#include "reports/window/ReportSqlText.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class Clock;
class ShellLauncher;
class TConfig;
class TDM;
class TMail;
class UserPrompt;
class WindowFactory;

// The "Time Reporting" window without widgets: the catalogue of report templates in the report folder, the
// filters (dates, client, project, task, user) and the production of the selected report on the printer, in the
// preview or as a PDF attachment of the mail window, through a report run. The invoice template issues an
// invoice for the chosen client and period through the invoice run (its preview shows a draft and issues
// nothing).
class TfrmReports : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 300;              // the report window
    static constexpr int CustomReportsHelpContext = 310; // custom reports
    static constexpr int DesignerHelpContext = 320;      // the template format and designer

    // The old-format report files that no longer run; offered for deletion when the window opens.
    static const QStringList OldReportFiles;
    // Creates the window: binds the two report queries, registers the user functions, sets the filters by the
    // login's level, fills the account and user lists, offers to delete old report files and loads the catalogue.
    TfrmReports(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail,
                QObject* parent = nullptr);
    ~TfrmReports() override;

    // The report run this window drives; the program sets its printer, preview and designer on its engine.
    ReportRun& run() { return m_run; }
    ReportEngine& engine() { return m_run.engine(); }
    SqlReportQuery& qryReport() { return m_run.qryReport(); }
    SqlReportQuery& qrySubReport() { return m_run.qrySubReport(); }

    QString Caption = QStringLiteral("Time Reporting");

    // The catalogue and the selected node (its path of texts from the root; empty for none).
    ReportCatalogueNode tvReports;
    bool tvReportsEmpty() const { return tvReports.text.isEmpty(); }
    QStringList selectedPath;
    QString RootNode;

    // Filters.
    QDate edtFromDate;
    QDate edtToDate;
    bool datesEnabled = true;
    PickList cboClient;
    PickList cboProject;
    PickList cboTask;
    TextField lblClient;
    TextField lblProject;
    TextField lblTask;
    TextField lblUser;
    QStringList cboUserList; // an empty entry first
    TextField cboUser;       // the user typed or picked
    bool AutoFill = true;

    // The commands of the menu bar and the buttons, by component name: "PrintSetup1", "Print1", "PrintPreview1",
    // "EMailReport1", "UpgradeReports1", "RefreshReports1", "Close1", "NewReport1", "EditReport1",
    // "PrintCustomReport1", "PreviewCustomReport1", "Reporting1", "GettingStarted1", "ReportDesigner1", and the
    // buttons "btnPrint", "btnPreview", "btnEdit", "btnHelp", "btnClose".
    QList<Command> commands;
    bool CustomReportsEnabled = true; // the Custom Reports menu
    Command& command(const QString& name);

    // The state of the report being produced: an invoice template, and the number it issued.
    bool PrintingInvoice = false;
    QString Invoice;
    // The filters as the user set them.
    ReportFilters currentFilters() const;

    bool IDsInFirstColumn() const;
    QString SelectedClientID() const;
    QString SelectedProjectID() const;
    QString SelectedTaskID() const;

    // The user picked a row of an account list: a client refills the projects, a project the tasks, keeping
    // the selections that are still in the lists.
    void ClientChosen(int index);
    void ProjectChosen(int index);
    void TaskChosen(int index);

    // A catalogue node was selected (its path of texts from the root): for a report, its SQL decides which
    // filters are on.
    void SelectNode(const QStringList& path);

    // Runs a command by component name; "Close1" and "btnClose" ask the view to close. A double-click on a
    // report node is "PrintPreview1".
    void Execute(const QString& commandName);

    // Catalogue
    void RemoveOldReports();
    void LoadReportTree();
    // The file of the selected report; empty (after a warning) when there is none or it is missing.
    QString GetSelectedReport();

    // Report SQL and filters
    // The template's SQL with its flag words replaced and translated to the connection's dialect; empty for a
    // template without SQL or one that cannot be read.
    QString LoadReportSQL(const QString& fileName);
    void EnableFilters(const QString& sql);
    ReportFilterSwitches filters() const { return m_filters; }
    // The conditions of the filters, qualified with the aliases of the statement's tables where it joins, and
    // strWhere (the unqualified conditions, with "EndTime IS NOT Null" when dates filter a statement that tests
    // for no null itself).
    QString BuildReportFilter(const QString& sql);
    // A statement of the template as this window runs it: flag words replaced, translated to the connection's
    // dialect and, for the main data source, the filters spliced in. The designer's data tree and "Test" use it.
    QString ComposeStatement(const QString& dataSource, const QString& sql);
    // Points the queries at the SQL and SubSQL of the template as the designer holds it, so that a preview from
    // the designer shows its edits.
    void PrepareDesignedReport();
    // The login the report is about: empty with security off; the chosen user for an administrator; otherwise
    // the login itself.
    QString GetReportUser() const;

    // Producing
    void RunSelectedReport(TPrintType kind);
    // True when the desktop names a default printer.
    bool CheckDefaultPrinter() const;
    // Prepares a report template for generation; false when it cannot be produced (after a warning). An invoice
    // template only notes that it is one: PrintReport produces invoices through the invoice run.
    bool PrepareReportData(const QString& fileName);
    void ArrangeWeekdayColumns() { m_run.arrangeWeekdayColumns(); }
    // Prepares the template and produces it; errors are shown as warnings. invoice: an issued invoice to print
    // again; empty issues a new one for the chosen client and period (a preview shows a draft).
    void PrintReport(const QString& fileName, const QString& invoice, TPrintType printType);
    // Opens the designer on the template (empty tree: a warning).
    void DesignReportFile(const QString& fileName);
    // A new template on "Select * From TimeHist" in the designer.
    void NewReport();
    // Asks for a template of the custom-report file dialog; empty when cancelled.
    QString ChooseCustomReport();

    // The window closes: remembers the kind of the selected node (LastReport) in the user settings.
    void Closing();

    // How values print in reports; the workstation's unless a test sets its own.
    void setFormatting(const ValueFormatting& formatting);
    // Where help pages and the template editor are opened; the desktop's unless a test hands in its own.
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }
    TConfig& config() const { return m_config; }
    UserPrompt& prompt() const { return m_prompt; }

signals:
    void changed();
    // The catalogue was loaded again; the selection is gone.
    void catalogueLoaded();
    void closeWindow();
    // The busy cursor while a report is prepared or produced.
    void busy(bool on);

private:
    // Who is logged in, as the report filters see it.
    struct Login {
        bool security = false;
        QString level;
        QString loginId;
        bool isAdmin() const { return level == QLatin1String("A"); }
        bool isManager() const { return level == QLatin1String("M"); }
        bool isUser() const { return level == QLatin1String("U"); }
    };
    Login login() const;
    void setDefaultDates();
    void fillAccountLists();
    void fillUserList();
    void reloadTasks(const QString& projectId);
    void addCommand(const char* name, const char* caption, const char* shortcut = "");
    QString templateVariable(const QString& name) const { return m_run.templateVariable(name); }
    void warn(const QString& text) const;
    void printInvoice(const QString& fileName, const QString& invoice, TPrintType printType);

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    TMail& m_mail;
    ShellLauncher* m_launcher;
    ReportRun m_run;
    InvoiceRun m_invoices;
    InvoiceOutput m_invoiceOutput;
    ReportFilterSwitches m_filters;
    bool m_templateLoaded = false; // the last LoadReportSQL read its template
    bool m_designing = false;      // the preparation is for the designer
};
