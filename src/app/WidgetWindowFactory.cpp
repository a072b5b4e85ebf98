/*
 * Builds and shows the program's dialogs for the models, handing each the shared settings, mail,
 * prompt, clock and, where set, the data module. Most open methods construct a model and a view on
 * the stack, run the view modally over the main window or over the dialog that is active, and
 * return the user's answer where there is one. Methods that need the database do nothing, or
 * return false or nullopt, while no data module is set. The report and billing windows attach a
 * previewer, printer and designer to the model's report engine only for as long as their dialog
 * runs.
 */
#include "WidgetWindowFactory.h"

#include "app/ChvError.h"
#include "app/IdleTimeSource.h"
#include "app/Messages.h"
#include "app/ShellHelpers.h"
#include "app/TAboutBox.h"
#include "app/TAboutBoxView.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/TfrmLogViewer.h"
#include "app/TfrmLogViewerView.h"
#include "billing/TfrmBillingView.h"
#include "clock/TfConvertView.h"
#include "clock/TfrmHoursView.h"
#include "clock/TfrmTimeSheetView.h"
#include "comm/TfrmMailView.h"
#include "dashboard/TfrmDashboard.h"
#include "dashboard/TfrmDashboardView.h"
#include "data/TDM.h"
#include "handheld/THandheldSyncView.h"
#include "options/TfrmOptions.h"
#include "options/TfrmOptionsView.h"
#include "options/WorkingDayOptionsPage.h"
#include "programs/TfrmManageProgramsView.h"
#include "records/TfrmAddFieldView.h"
#include "records/TfrmExpensesView.h"
#include "records/TfrmManageClientView.h"
#include "records/TfrmManageEmployeeAccountsView.h"
#include "records/TfrmManageEstimatesView.h"
#include "records/TfrmManageItemsView.h"
#include "records/TfrmManageProjectsView.h"
#include "records/TfrmManageTasksView.h"
#include "records/TfrmManageTimeHistoryView.h"
#include "reports/ReportPreviewView.h"
#include "reports/TfrmReportsView.h"
#include "reports/WidgetReportPreviewer.h"
#include "reports/WidgetReportPrinter.h"
#include "reports/designer/WidgetReportDesigner.h"
#include "reports/export/PreparedReportFile.h"
#include "reports/export/ReportMail.h"
#include "security/SecurityHelp.h"
#include "security/TfrmChangePasswordView.h"
#include "security/TfrmLoginView.h"
#include "security/TfrmManageSecurityView.h"
#include "tables/TfrmArchive.h"
#include "tables/TfrmArchiveView.h"
#include "tables/TfrmTablesView.h"
#include "update/TfrmDownloadDialog.h"
#include "update/TfrmDownloadDialogView.h"
#include "update/VersionCheck.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>

// Keeps references only, so the settings, mail, prompt and clock must outlive the factory.
WidgetWindowFactory::WidgetWindowFactory(TConfig& config, TMail& mail, UserPrompt& prompt, Clock& clock)
    : m_config(config)
    , m_mail(mail)
    , m_prompt(prompt)
    , m_clock(clock) {}

void WidgetWindowFactory::openAbout() {
    TAboutBox model;
    TAboutBoxView box(model, m_mainWindow);
    // The box is translated from the shipped language file only when the language is not English
    // and that file exists; otherwise it keeps its own texts.
    if (m_config.Language != QLatin1String("English") && QFileInfo::exists(m_config.ShippedLanguageFile())) {
        TLocalizer shipped;
        shipped.LanguageFile = m_config.ShippedLanguageFile();
        shipped.TranslateForm(&box);
    }
    box.exec();
}

void WidgetWindowFactory::openMail() {
    TfrmMailView::showModal(m_config, m_mail, m_prompt, m_mainWindow);
}

std::optional<Session> WidgetWindowFactory::openLogin(bool singleAttempt) {
    // Without a data module there is no login to check, so the answer is nullopt; the factory
    // passes itself so the login window can open further windows.
    if (!m_dm)
        return std::nullopt;
    return TfrmLoginView::showModal(*m_dm, m_prompt, *this, singleAttempt, m_mainWindow);
}

bool WidgetWindowFactory::openChangePassword(const QString& loginId, bool replaceDefault) {
    // Without a data module the answer is false, as if the dialog had been cancelled.
    if (!m_dm)
        return false;
    // Over the login window when the login must replace the default password.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_mainWindow.data();
    return TfrmChangePasswordView::showModal(*m_dm, m_prompt, loginId, replaceDefault, parent);
}

void WidgetWindowFactory::openManageSecurity() {
    if (m_dm)
        TfrmManageSecurityView::showModal(*m_dm, m_prompt, m_mainWindow);
}

void WidgetWindowFactory::openManageClients() {
    if (m_dm)
        TfrmManageClientView::showModal(*m_dm, m_prompt, m_mainWindow);
}

void WidgetWindowFactory::openManageProjects() {
    if (m_dm)
        TfrmManageProjectsView::showModal(*m_dm, m_prompt, m_mainWindow);
}

void WidgetWindowFactory::openManageTasks() {
    if (m_dm)
        TfrmManageTasksView::showModal(*m_dm, m_prompt, m_mainWindow);
}

void WidgetWindowFactory::openManageItems() {
    if (m_dm)
        TfrmManageItemsView::showModal(*m_dm, m_prompt, m_mainWindow);
}

void WidgetWindowFactory::openManagePrograms(const ProcessList& processes) {
    if (m_dm)
        TfrmManageProgramsView::showModal(*m_dm, m_prompt, processes, m_mainWindow);
}

void WidgetWindowFactory::openHandheldSync() {
    if (m_dm)
        THandheldSyncView::showModal(*m_dm, m_prompt, m_mainWindow);
}

bool WidgetWindowFactory::openVersionCheck() {
    // The download model and its view are built before the check and live until it returns, so the
    // check can show the download while it runs.
    TfrmDownloadDialog download(m_prompt);
    TfrmDownloadDialogView view(download, m_mainWindow);
    return CheckForNewVersion(m_config, m_prompt, download, DesktopShellLauncher::instance());
}

void WidgetWindowFactory::openManageTimeHistory() {
    if (m_dm)
        TfrmManageTimeHistoryView::showModal(*m_dm, m_prompt, m_mainWindow);
}

void WidgetWindowFactory::openManageEstimates(const SelectedAccount& account) {
    if (m_dm)
        TfrmManageEstimatesView::showModal(*m_dm, m_prompt, {account.clientId, account.projectId, account.taskId},
                                           m_mainWindow);
}

void WidgetWindowFactory::openExpenses(const SelectedAccount& account, const QDate& date) {
    if (m_dm)
        TfrmExpensesView::showModal(*m_dm, m_prompt, {account.projectId, account.taskId, account.clientId, date},
                                    m_mainWindow);
}

void WidgetWindowFactory::openEmployeeAccounts(TAccountType type) {
    if (m_dm)
        TfrmManageEmployeeAccountsView::showModal(m_config, *m_dm, m_prompt, type, m_mainWindow);
}

void WidgetWindowFactory::openTimeSheet() {
    if (m_dm)
        TfrmTimeSheetView::showModal(m_config, *m_dm, m_prompt, *this, m_clock, m_mainWindow);
}

void WidgetWindowFactory::openConverter(ConverterFocus focus) {
    // Calculator maps to "calculator" and every other focus to "elapsed".
    TfConvertView::showModal(focus == ConverterFocus::Calculator ? QStringLiteral("calculator")
                                                                 : QStringLiteral("elapsed"),
                             m_mainWindow, m_config.DefaultIniFile);
}

void WidgetWindowFactory::openHours(TfrmHours& window) {
    TfrmHoursView::showModal(window, m_mainWindow);
}

void WidgetWindowFactory::openAddField(TfrmAddField& dialog) {
    TfrmAddFieldView view(dialog, m_mainWindow);
    // The result is not returned: the caller reads the answer from its own dialog model.
    view.exec();
}

bool WidgetWindowFactory::openOptions(OptionsTab page) {
    // False without a data module, so the caller sees the same answer as a cancelled dialog.
    if (!m_dm)
        return false;
    TfrmOptions model(m_config, *m_dm, m_mail, m_prompt, *this, page);
    // Asks the desktop for its idle time right now; the setting counts as readable only when a
    // source is set and it answers.
    model.WorkingDay.setIdleTimeReadable(m_idleTime && m_idleTime->idleMsecs().has_value());
    // The connect loop opens the dialog before the main window shows.
    QWidget* parent = QApplication::activeWindow();
    // A hidden active window is not used as parent, so the dialog then opens on its own.
    TfrmOptionsView view(model, parent && parent->isVisible() ? parent : nullptr);
    const bool accepted = view.exec() == QDialog::Accepted;
    // Only an accepted dialog changes the connection; a cancelled one leaves it as it was.
    if (accepted)
        model.ApplyConnection();
    return accepted;
}

void WidgetWindowFactory::openHelp(int helpContext) {
    ShowHelpTopic(m_config, m_prompt, helpContext);
}

ReportPreviewHooks WidgetWindowFactory::reportPreviewHooks() {
    ReportPreviewHooks hooks;
    // Saving and loading capture nothing; the mail hook captures this, so the hooks must not
    // outlive the factory.
    hooks.saveReport = [](const PreparedReport& report, const QString& fileName) {
        PreparedReportFile::save(report, fileName);
    };
    hooks.loadReport = [](const QString& fileName) { return PreparedReportFile::load(fileName); };
    hooks.reportFileFilter = PreparedReportFile::filter();
    hooks.reportFileSuffix = PreparedReportFile::suffix();
    hooks.sendByMail = [this](const PreparedReport& report) {
        // The attachment stays until the mail window has closed.
        QTemporaryDir folder;
        // Throws before anything is prepared for mail when the folder cannot be made.
        if (!folder.isValid())
            throw ChvError(QStringLiteral("Could not create a temporary folder for the attachment"));
        MailPreparedReport(report, m_mail, m_config.DefaultFromEMailAddress, folder.path());
        openMail();
    };
    return hooks;
}

void WidgetWindowFactory::openReports() {
    if (!m_dm)
        return;
    TfrmReports model(m_config, *m_dm, m_prompt, *this, m_clock, m_mail);
    TfrmReportsView view(model, m_mainWindow);
    // The preview windows belong to the report window, which is modal: they take input while it is open.
    WidgetReportPreviewer previewer(m_prompt, m_config.DefaultIniFile, m_localizer, &view);
    previewer.setHooks(reportPreviewHooks());
    previewer.setFolder(m_config.ReportsPath);
    WidgetReportPrinter printer(&view);
    WidgetReportDesigner designer(
        m_prompt, [this] { return m_dm->database(); }, &view);
    designer.setReportFolder(m_config.ReportsPath);
    // Both lambdas hold the model by reference, which is valid only while this method runs.
    designer.setComposer(
        [&model](const QString& dataSource, const QString& sql) { return model.ComposeStatement(dataSource, sql); });
    designer.setPrepareData([&model](ReportEngine&) { model.PrepareDesignedReport(); });
    ReportEngine& engine = model.engine();
    engine.setPreviewer(&previewer);
    engine.setPrinter(&printer);
    engine.setDesigner(&designer);
    // The default printer is looked up when the run asks for it, not when the window opens.
    model.run().defaultPrinterName = [] { return QPrinterInfo::defaultPrinterName(); };
    view.exec();
    // The engine belongs to the model, which outlives the previewer, printer and designer declared
    // after it; clearing the pointers keeps the engine from holding widgets that are destroyed
    // first.
    engine.setPreviewer(nullptr);
    engine.setPrinter(nullptr);
    engine.setDesigner(nullptr);
}

void WidgetWindowFactory::openBilling(const QString& client) {
    if (!m_dm)
        return;
    // Billing follows the level rules of invoicing: a login that may not make invoices does not see them.
    if (const std::optional<QString> refusal = InvoiceRun::refusal(m_config, m_dm->session())) {
        ShowMessageBox(m_prompt, *refusal, MessageIcon::Warning);
        return;
    }
    TfrmBilling model(m_config, *m_dm, m_prompt, *this, m_clock, m_mail, client);
    TfrmBillingView view(model, m_mainWindow);
    WidgetReportPreviewer previewer(m_prompt, m_config.DefaultIniFile, m_localizer, &view);
    previewer.setHooks(reportPreviewHooks());
    previewer.setFolder(m_config.ReportsPath);
    WidgetReportPrinter printer(&view);
    // Billing's engine gets a previewer and printer but no designer.
    ReportEngine& engine = model.reportRun().engine();
    engine.setPreviewer(&previewer);
    engine.setPrinter(&printer);
    model.reportRun().defaultPrinterName = [] { return QPrinterInfo::defaultPrinterName(); };
    view.exec();
    engine.setPreviewer(nullptr);
    engine.setPrinter(nullptr);
}

void WidgetWindowFactory::openDataManager() {
    if (m_dm)
        TfrmTablesView::showModal(*m_dm, m_prompt, *this, m_clock, m_mainWindow);
}

void WidgetWindowFactory::openArchive(TfrmArchive& dialog) {
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_mainWindow.data();
    TfrmArchiveView view(dialog, m_config, m_prompt, parent);
    view.exec();
    // The move may have taken a while: the program comes to the front again.
    if (parent)
        parent->activateWindow();
}

void WidgetWindowFactory::openDashboard() {
    if (!m_dm)
        return;
    TfrmDashboard model(m_config, *m_dm, m_prompt, m_clock);
    TfrmDashboardView view(model, m_mainWindow);
    // Loaded before the dialog runs, so it opens with its figures filled in.
    model.Refresh();
    view.exec();
}

void WidgetWindowFactory::openLogViewer(const QString& fileName, const QString& caption) {
    // Over the options dialog, which asks for it.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_mainWindow.data();
    TfrmLogViewer model(fileName, caption, m_prompt);
    TfrmLogViewerView view(model, parent);
    // The file is read before the dialog runs, so the log is there when it opens.
    model.Reload();
    view.exec();
}

IdleReturnChoice WidgetWindowFactory::openIdleReturn(int idleMinutes) {
    // The minutes go into the translated text through arg, so a translation must keep the %1
    // marker.
    QMessageBox box(QMessageBox::Question, Translate(QStringLiteral("Confirmation")),
                    Translate(QStringLiteral("You were idle for %1 minutes")).arg(idleMinutes), QMessageBox::NoButton,
                    m_mainWindow);
    box.setObjectName(QStringLiteral("IdleReturnBox"));
    QPushButton* keep = box.addButton(Translate(QStringLiteral("&Keep")), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Translate(QStringLiteral("&Discard")), QMessageBox::DestructiveRole);
    QPushButton* stop = box.addButton(Translate(QStringLiteral("&Stop")), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("btnKeep"));
    keep->setToolTip(Translate(QStringLiteral("The idle time stays in the record")));
    discard->setObjectName(QStringLiteral("btnDiscard"));
    discard->setToolTip(Translate(QStringLiteral("End the record where the idle time began and start a new one now")));
    stop->setObjectName(QStringLiteral("btnStop"));
    stop->setToolTip(Translate(QStringLiteral("Punch out where the idle time began")));
    box.setDefaultButton(keep);
    // Enter and Escape both keep the idle time, so the loss of time needs a deliberate click.
    box.setEscapeButton(keep);
    box.exec();
    // The choice is read from the clicked button; any button other than Discard or Stop, including
    // Escape, counts as Keep.
    if (box.clickedButton() == discard)
        return IdleReturnChoice::Discard;
    if (box.clickedButton() == stop)
        return IdleReturnChoice::Stop;
    return IdleReturnChoice::Keep;
}
