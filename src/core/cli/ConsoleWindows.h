#pragma once

#include "app/WindowFactory.h"

class TDM;
class TerminalLogin;
class UserPrompt;

// The windows as the command line has them: the login window is answered from the environment or the terminal
// (TerminalLogin) through the login window's own model, so the same checks apply; every other window cannot open
// without a desktop, which the command's messages say, and counts as cancelled.
class ConsoleWindows : public WindowFactory {
public:
    ConsoleWindows(UserPrompt& prompt, TerminalLogin& login);

    // The data module the login window checks against; none: the login is refused.
    void setDataModule(TDM* dm) { m_dm = dm; }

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
    void openReports() override;
    void openDataManager() override;
    void openBilling(const QString& client) override;
    void openArchive(TfrmArchive& dialog) override;

private:
    // Says that the window needs the desktop.
    void unavailable(const QString& window);

    UserPrompt& m_prompt;
    TerminalLogin& m_login;
    TDM* m_dm = nullptr;
};
