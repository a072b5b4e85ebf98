#pragma once

#include "app/WindowFactory.h"
#include "reports/preview/ReportPreviewHooks.h"

#include <QPointer>
#include <QWidget>

class Clock;
class IdleTimeSource;
class TConfig;
class TDM;
class TLocalizer;
class TMail;
class UserPrompt;

// The windows of the widget build: each function shows the window's view modally over the main window and
// returns when it has closed. It builds views of every part of the program, so it belongs to the composition
// root.
class WidgetWindowFactory : public WindowFactory {
public:
    WidgetWindowFactory(TConfig& config, TMail& mail, UserPrompt& prompt, Clock& clock);

    // The data module of the windows that show data; until it is set they do not open (and answer false).
    void setDataModule(TDM* dm) { m_dm = dm; }
    // The main window, over which the windows open.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    // The localizer of the windows that translate themselves when they open (the report preview).
    void setLocalizer(const TLocalizer* localizer) { m_localizer = localizer; }
    // The desktop's idle time, which the options dialog asks whether it can be read.
    void setIdleTimeSource(IdleTimeSource* source) { m_idleTime = source; }

    void openAbout() override;
    void openMail() override;
    std::optional<Session> openLogin(bool singleAttempt) override;
    bool openChangePassword(const QString& loginId, bool replaceDefault) override;
    void openManageSecurity() override;

    void openManageClients() override;
    void openManageProjects() override;
    void openManageTasks() override;
    void openManageItems() override;
    void openManageTimeHistory() override;
    void openManagePrograms(const ProcessList& processes) override;
    void openHandheldSync() override;
    bool openVersionCheck() override;
    void openManageEstimates(const SelectedAccount& account) override;
    void openExpenses(const SelectedAccount& account, const QDate& date) override;
    void openEmployeeAccounts(TAccountType type) override;

    void openTimeSheet() override;
    void openConverter(ConverterFocus focus) override;
    void openHours(TfrmHours& window) override;
    void openAddField(TfrmAddField& dialog) override;

    bool openOptions(OptionsTab page) override;
    void openHelp(int helpContext) override;

    // The report window, with the widget preview, printer and designer on its report engine.
    void openReports() override;
    // Not built yet: nothing opens.
    void openDataManager() override;
    void openBilling(const QString& client) override;
    void openArchive(TfrmArchive& dialog) override;

    void openDashboard() override;
    void openLogViewer(const QString& fileName, const QString& caption) override;
    IdleReturnChoice openIdleReturn(int idleMinutes) override;

private:
    // What the report preview hands back to the program: prepared-report files and e-mail through the mail
    // window.
    ReportPreviewHooks reportPreviewHooks();

    TConfig& m_config;
    TMail& m_mail;
    UserPrompt& m_prompt;
    Clock& m_clock;
    TDM* m_dm = nullptr;
    const TLocalizer* m_localizer = nullptr;
    IdleTimeSource* m_idleTime = nullptr;
    QPointer<QWidget> m_mainWindow;
};
