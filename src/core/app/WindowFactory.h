#pragma once

#include "app/Session.h"

#include <QDate>
#include <QString>
#include <optional>

class ProcessList;
class TfrmAddField;
class TfrmArchive;
class TfrmHours;
enum TAccountType : int;

// The client, project and task chosen in the main window (IDs; empty where none is chosen), which an editor
// starts on.
struct SelectedAccount {
    QString clientId;
    QString projectId;
    QString taskId;
};

// The field of the hours converter that has the focus when it opens.
enum class ConverterFocus { Elapsed, Calculator };

// What the user does with time the desktop was idle while punched in: keep it, end the record at the start of
// the idle time and open a new one now on the same account, or punch out at the start of the idle time.
enum class IdleReturnChoice { Keep, Discard, Stop };

// The page the options dialog opens on.
enum class OptionsTab { General, WorkingDay, Reporting, Terms, TimeSheet, Billing, Email, Network };

// Opens the program's other windows, one function per window with the window's arguments. The windows are
// modal: each function returns when the window has closed. The widget build shows the real windows; tests record
// the calls and answer for the user. A model that only shows messages takes a UserPrompt and never sees this.
class WindowFactory {
public:
    virtual ~WindowFactory() = default;

    virtual void openAbout() = 0;
    // The mail window, on what the caller put into the mail component.
    virtual void openMail() = 0;
    // The login window. Without singleAttempt it asks again after a wrong password or an unknown login until one
    // is accepted or the user cancels. Returns the session the accepted login opens (for the caller to take into
    // the program's session), none when the window was cancelled or gave up.
    virtual std::optional<Session> openLogin(bool singleAttempt) = 0;
    // The password window for the login; replaceDefault when the login must give up the default password before
    // it counts. True when the password was changed.
    virtual bool openChangePassword(const QString& loginId, bool replaceDefault) = 0;
    virtual void openManageSecurity() = 0;

    virtual void openManageClients() = 0;
    virtual void openManageProjects() = 0;
    virtual void openManageTasks() = 0;
    virtual void openManageItems() = 0;
    virtual void openManageTimeHistory() = 0;
    // "Manage Programs" over the running processes given.
    virtual void openManagePrograms(const ProcessList& processes) = 0;
    // "&Sync with Windows Mobile": the exchange with the handheld in its progress window.
    virtual void openHandheldSync() = 0;
    // "Check for New &Version": the download of the version information in its progress window, then the outcome. True
    // when the user chose to update: the program then closes.
    virtual bool openVersionCheck() = 0;
    virtual void openManageEstimates(const SelectedAccount& account) = 0;
    virtual void openExpenses(const SelectedAccount& account, const QDate& date) = 0;
    // The assignments of logins to clients, projects or tasks.
    virtual void openEmployeeAccounts(TAccountType type) = 0;

    virtual void openTimeSheet() = 0;
    virtual void openConverter(ConverterFocus focus) = 0;
    // Windows on a model of the caller, who reads the results from the model afterwards (the added ID, the
    // saved comments).
    virtual void openHours(TfrmHours& window) = 0;
    virtual void openAddField(TfrmAddField& dialog) = 0;

    // The options dialog; true when it closed with OK.
    virtual bool openOptions(OptionsTab page) = 0;
    // The user guide's topic of a window's help context.
    virtual void openHelp(int helpContext) = 0;

    virtual void openReports() = 0;
    virtual void openDataManager() = 0;
    // The billing window, showing the client handed over (empty or "All": every client).
    virtual void openBilling(const QString& client) = 0;
    // The archive dialog of the data manager, on its model; the caller reads what was moved afterwards.
    virtual void openArchive(TfrmArchive& dialog) = 0;

    // A log file in the program's own read-only log window. A factory without windows opens nothing.
    virtual void openLogViewer(const QString& fileName, const QString& caption) {
        Q_UNUSED(fileName);
        Q_UNUSED(caption);
    }

    // The dashboard: this week's and this month's hours in charts. A factory without windows opens nothing.
    virtual void openDashboard() {}
    // "You were idle for N minutes" with Keep, Discard and Stop. A factory without windows keeps the time.
    virtual IdleReturnChoice openIdleReturn(int idleMinutes) {
        Q_UNUSED(idleMinutes);
        return IdleReturnChoice::Keep;
    }
};
