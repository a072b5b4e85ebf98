/*
 * Stands in for every window the logic can open. Each call appends its name to opened and its
 * arguments to arguments, so index i of both lists describes the same call. Most calls then answer
 * through open(), where onOpen wins over the fixed result. Login, hours, add-field and archive
 * windows each have a typed hook. When that hook is set, the call is only recorded and the hook
 * plays the window. The idle question is answered from its own list instead.
 */
#include "ScriptedWindows.h"

// Both lists grow together, so their indexes always match.
void ScriptedWindows::record(const QString& window, const QVariantMap& callArguments) {
    opened.append(window);
    arguments.append(callArguments);
}

bool ScriptedWindows::open(const QString& window, const QVariantMap& callArguments) {
    record(window, callArguments);
    // A set onOpen decides every answer that goes through open(), and result is then ignored.
    return onOpen ? onOpen(window, callArguments) : result;
}

// The switch has no default, so a new page makes the compiler warn. Any value outside the listed
// pages gives an empty name.
QString ScriptedWindows::pageName(OptionsTab page) {
    switch (page) {
    case OptionsTab::General:
        return QStringLiteral("General");
    case OptionsTab::WorkingDay:
        return QStringLiteral("Working Day");
    case OptionsTab::Reporting:
        return QStringLiteral("Reporting");
    case OptionsTab::Terms:
        return QStringLiteral("Terms");
    case OptionsTab::TimeSheet:
        return QStringLiteral("Time Sheet");
    case OptionsTab::Billing:
        return QStringLiteral("Billing");
    case OptionsTab::Email:
        return QStringLiteral("Email");
    case OptionsTab::Network:
        return QStringLiteral("Network");
    }
    return QString();
}

void ScriptedWindows::openAbout() {
    open(QStringLiteral("openAbout"));
}

void ScriptedWindows::openMail() {
    open(QStringLiteral("openMail"));
}

std::optional<Session> ScriptedWindows::openLogin(bool singleAttempt) {
    // With onLogin set, the call is recorded without consulting onOpen or result, and the hook
    // returns the session or nullopt.
    if (onLogin) {
        record(QStringLiteral("openLogin"), {{QStringLiteral("singleAttempt"), singleAttempt}});
        return onLogin(singleAttempt);
    }
    // Without the hook, a false answer from open() means the login was cancelled, and a true
    // answer returns loginSession.
    if (!open(QStringLiteral("openLogin"), {{QStringLiteral("singleAttempt"), singleAttempt}}))
        return std::nullopt;
    return loginSession;
}

bool ScriptedWindows::openChangePassword(const QString& loginId, bool replaceDefault) {
    return open(QStringLiteral("openChangePassword"),
                {{QStringLiteral("loginId"), loginId}, {QStringLiteral("replaceDefault"), replaceDefault}});
}

void ScriptedWindows::openManageSecurity() {
    open(QStringLiteral("openManageSecurity"));
}

void ScriptedWindows::openManageClients() {
    open(QStringLiteral("openManageClients"));
}

void ScriptedWindows::openManageProjects() {
    open(QStringLiteral("openManageProjects"));
}

void ScriptedWindows::openManageTasks() {
    open(QStringLiteral("openManageTasks"));
}

void ScriptedWindows::openManageItems() {
    open(QStringLiteral("openManageItems"));
}

void ScriptedWindows::openManageTimeHistory() {
    open(QStringLiteral("openManageTimeHistory"));
}

void ScriptedWindows::openManagePrograms(const ProcessList&) {
    open(QStringLiteral("openManagePrograms"));
}

void ScriptedWindows::openHandheldSync() {
    open(QStringLiteral("openHandheldSync"));
}

bool ScriptedWindows::openVersionCheck() {
    // The call is recorded and consults onOpen, but its answer is dropped, and the window always
    // returns false.
    open(QStringLiteral("openVersionCheck"));
    return false;
}

void ScriptedWindows::openManageEstimates(const SelectedAccount& account) {
    // The selected account is flattened into three keys, so a test can compare each ID on its own.
    open(QStringLiteral("openManageEstimates"), {{QStringLiteral("clientId"), account.clientId},
                                                 {QStringLiteral("projectId"), account.projectId},
                                                 {QStringLiteral("taskId"), account.taskId}});
}

void ScriptedWindows::openExpenses(const SelectedAccount& account, const QDate& date) {
    open(QStringLiteral("openExpenses"), {{QStringLiteral("clientId"), account.clientId},
                                          {QStringLiteral("projectId"), account.projectId},
                                          {QStringLiteral("taskId"), account.taskId},
                                          {QStringLiteral("date"), date}});
}

void ScriptedWindows::openEmployeeAccounts(TAccountType type) {
    // The account type is stored as its integer value.
    open(QStringLiteral("openEmployeeAccounts"), {{QStringLiteral("accountType"), int(type)}});
}

void ScriptedWindows::openTimeSheet() {
    open(QStringLiteral("openTimeSheet"));
}

void ScriptedWindows::openConverter(ConverterFocus focus) {
    open(QStringLiteral("openConverter"),
         {{QStringLiteral("focus"),
           focus == ConverterFocus::Calculator ? QStringLiteral("calculator") : QStringLiteral("elapsed")}});
}

void ScriptedWindows::openHours(TfrmHours& window) {
    // Without onHours the window goes through open() like the rest. With it, the call is recorded
    // and the hook fills the window, and onOpen is not consulted.
    if (!onHours) {
        open(QStringLiteral("openHours"));
        return;
    }
    record(QStringLiteral("openHours"));
    onHours(window);
}

void ScriptedWindows::openAddField(TfrmAddField& dialog) {
    if (!onAddField) {
        open(QStringLiteral("openAddField"));
        return;
    }
    record(QStringLiteral("openAddField"));
    onAddField(dialog);
}

bool ScriptedWindows::openOptions(OptionsTab page) {
    return open(QStringLiteral("openOptions"), {{QStringLiteral("page"), pageName(page)}});
}

void ScriptedWindows::openHelp(int helpContext) {
    open(QStringLiteral("openHelp"), {{QStringLiteral("context"), helpContext}});
}

void ScriptedWindows::openReports() {
    open(QStringLiteral("openReports"));
}

void ScriptedWindows::openDataManager() {
    open(QStringLiteral("openDataManager"));
}

void ScriptedWindows::openBilling(const QString& client) {
    open(QStringLiteral("openBilling"), {{QStringLiteral("client"), client}});
}

void ScriptedWindows::openArchive(TfrmArchive& dialog) {
    if (!onArchive) {
        open(QStringLiteral("openArchive"));
        return;
    }
    record(QStringLiteral("openArchive"));
    onArchive(dialog);
}

void ScriptedWindows::openDashboard() {
    open(QStringLiteral("openDashboard"));
}

void ScriptedWindows::openLogViewer(const QString& fileName, const QString& caption) {
    open(QStringLiteral("openLogViewer"), {{QStringLiteral("file"), fileName}, {QStringLiteral("caption"), caption}});
}

IdleReturnChoice ScriptedWindows::openIdleReturn(int idleMinutes) {
    record(QStringLiteral("openIdleReturn"), {{QStringLiteral("minutes"), idleMinutes}});
    // Answers are used one per question in order, and once the list is empty every question gets
    // Keep.
    return idleAnswers.isEmpty() ? IdleReturnChoice::Keep : idleAnswers.takeFirst();
}
