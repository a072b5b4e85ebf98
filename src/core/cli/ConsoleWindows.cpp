/*
 * Answers the application's window requests for a command-line run. Only the login window does
 * real work: credentials come from TerminalLogin and are put into a TfrmLogin built on the data
 * module, whose OK() applies the window's own checks. Every other request shows an information
 * message through the prompt, naming the window, and returns as if cancelled, with false where a
 * result is expected. setDataModule has to be called before openLogin, which otherwise gives no
 * session and shows no message.
 */
#include "ConsoleWindows.h"

#include "TerminalLogin.h"
#include "app/Messages.h"
#include "security/TfrmLogin.h"

ConsoleWindows::ConsoleWindows(UserPrompt& prompt, TerminalLogin& login)
    : m_prompt(prompt)
    , m_login(login) {}

// Every refused window goes through here, so the messages differ only in the window's name, e.g.
// "Manage Clients".
void ConsoleWindows::unavailable(const QString& window) {
    ShowMessageBox(m_prompt, QStringLiteral("The window \"%1\" opens only in the program's window.").arg(window),
                   MessageIcon::Information);
}

std::optional<Session> ConsoleWindows::openLogin(bool) {
    // Without a data module there is nothing to check the login against: no session, and no
    // message is shown.
    if (!m_dm)
        return std::nullopt;
    QString why;
    // read fills why when it returns nothing, and that text is what the user sees, with the stop
    // icon.
    const std::optional<TerminalLogin::Credentials> credentials = m_login.read(why);
    if (!credentials) {
        ShowMessageBox(m_prompt, why, MessageIcon::Stop);
        return std::nullopt;
    }
    // One attempt: a wrong password is reported and the command ends, as a script cannot type another.
    TfrmLogin window(*m_dm, m_prompt, *this, true);
    // The fields are set after FormShow, as a user would type them into the shown window, and OK()
    // then runs the window's acceptance checks on them.
    window.FormShow();
    window.cboLoginID.text = credentials->loginId;
    window.edtPassword.text = credentials->password;
    // Any outcome but Accepted, such as a wrong password, gives no session.
    if (window.OK() != TfrmLogin::Outcome::Accepted)
        return std::nullopt;
    return window.Opened;
}

// Neither case opens a window; a login still on the default password gets its own message, which
// names the login.
bool ConsoleWindows::openChangePassword(const QString& loginId, bool replaceDefault) {
    if (replaceDefault)
        ShowMessageBox(m_prompt,
                       QStringLiteral("The login %1 still has the default password: choose a new one in the "
                                      "program's window first.")
                           .arg(loginId),
                       MessageIcon::Stop);
    else
        unavailable(QStringLiteral("Change Password"));
    // false: no password was changed, which the caller sees as a cancelled dialog.
    return false;
}

void ConsoleWindows::openAbout() {
    unavailable(QStringLiteral("About"));
}
void ConsoleWindows::openMail() {
    unavailable(QStringLiteral("EMail"));
}
void ConsoleWindows::openManageSecurity() {
    unavailable(QStringLiteral("Manage Security"));
}
void ConsoleWindows::openManageClients() {
    unavailable(QStringLiteral("Manage Clients"));
}
void ConsoleWindows::openManageProjects() {
    unavailable(QStringLiteral("Manage Projects"));
}
void ConsoleWindows::openManageTasks() {
    unavailable(QStringLiteral("Manage Tasks"));
}
void ConsoleWindows::openManageItems() {
    unavailable(QStringLiteral("Manage Items"));
}
void ConsoleWindows::openManageTimeHistory() {
    unavailable(QStringLiteral("Manage Time History"));
}
void ConsoleWindows::openManagePrograms(const ProcessList&) {
    unavailable(QStringLiteral("Manage Programs"));
}
void ConsoleWindows::openHandheldSync() {
    unavailable(QStringLiteral("Sync with Windows Mobile"));
}
// false: no check was made.
bool ConsoleWindows::openVersionCheck() {
    unavailable(QStringLiteral("Check for New Version"));
    return false;
}
void ConsoleWindows::openManageEstimates(const SelectedAccount&) {
    unavailable(QStringLiteral("Manage Estimates"));
}
void ConsoleWindows::openExpenses(const SelectedAccount&, const QDate&) {
    unavailable(QStringLiteral("Manage Expenses"));
}
void ConsoleWindows::openEmployeeAccounts(TAccountType) {
    unavailable(QStringLiteral("Manage User Accounts"));
}
void ConsoleWindows::openTimeSheet() {
    unavailable(QStringLiteral("Timesheet Entry"));
}
void ConsoleWindows::openConverter(ConverterFocus) {
    unavailable(QStringLiteral("HMS to Hours Converter"));
}
void ConsoleWindows::openHours(TfrmHours&) {
    unavailable(QStringLiteral("Add Hours"));
}
void ConsoleWindows::openAddField(TfrmAddField&) {
    unavailable(QStringLiteral("Add"));
}
// Unlike the other windows, no message is shown here; the caller only gets false.
bool ConsoleWindows::openOptions(OptionsTab) {
    // The connection settings are changed in the window; the command ends with the connection's message.
    return false;
}
void ConsoleWindows::openHelp(int) {
    unavailable(QStringLiteral("Help"));
}
void ConsoleWindows::openReports() {
    unavailable(QStringLiteral("Time Reporting"));
}
void ConsoleWindows::openDataManager() {
    unavailable(QStringLiteral("Data Manager"));
}
void ConsoleWindows::openBilling(const QString&) {
    unavailable(QStringLiteral("Billing"));
}
void ConsoleWindows::openArchive(TfrmArchive&) {
    unavailable(QStringLiteral("Archive"));
}
