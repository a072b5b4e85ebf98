#pragma once

#include "app/WindowFactory.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// Windows for tests: records every window the logic opened, by the name of the call ("openOptions") with its
// arguments in readable form ({"page": "Network"}), and answers for the user. A window answers result unless a
// hook plays it; the windows on a model of the caller have typed hooks that fill the model as the user would.
// A widget test that needs a real window overrides its function and calls this one to record it.
class ScriptedWindows : public WindowFactory {
public:
    QStringList opened;
    QList<QVariantMap> arguments;
    bool result = true;
    // Plays any window: gets the call's name and arguments and returns the window's answer.
    std::function<bool(const QString& window, const QVariantMap& arguments)> onOpen;
    std::function<void(TfrmHours&)> onHours;
    std::function<void(TfrmAddField&)> onAddField;
    // Plays the login window: the session it opened, or none when it was cancelled. Without it the window
    // answers result with loginSession.
    std::function<std::optional<Session>(bool singleAttempt)> onLogin;
    Session loginSession;
    std::function<void(TfrmArchive&)> onArchive;
    // The user's answers to "You were idle for N minutes", one per question; Keep when none is left.
    QList<IdleReturnChoice> idleAnswers;

    // The name of each options page in the records.
    static QString pageName(OptionsTab page);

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
    void openDashboard() override;
    void openLogViewer(const QString& fileName, const QString& caption) override;
    IdleReturnChoice openIdleReturn(int idleMinutes) override;

protected:
    void record(const QString& window, const QVariantMap& callArguments = {});
    // Records the call and returns the answer of onOpen, or result.
    bool open(const QString& window, const QVariantMap& callArguments = {});
};
