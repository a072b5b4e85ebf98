/*
 * Tests the login, change-password and manage-security windows by calling their handlers
 * (FormShow, OK, Save, Edit, Delete, CloseQuery) directly against a real data module. Fields are
 * filled by assigning their text members. m_prompt records each message and hands out queued
 * button answers, while m_windows records opened windows and returns its result flag. After each
 * handler the cases check the outcome, focus, messages, opened session and Security rows. Answers
 * are queued with answer before the handler that asks.
 */
#include "SecurityTestSupport.h"

#include "security/Logins.h"
#include "security/PasswordHash.h"
#include "security/TfrmChangePassword.h"
#include "security/TfrmLogin.h"
#include "security/TfrmManageSecurity.h"

namespace {

class SecurityWindowsTest : public DataStoreTest {
protected:
    // Unlike addLogin in the validation tests, this helper hashes the password before inserting
    // it.
    void addLogin(const QString& login, const QString& password, const QString& level) {
        m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)"),
                   {login, PasswordHash::hash(password), level});
    }
    // Checked against the stored hash directly, so the check creates no Administrator row.
    bool accepts(const QString& login, const QString& password) const {
        return PasswordHash::verify(storedPassword(*m_dm, login), password);
    }
    void answer(std::initializer_list<PromptButton> buttons) {
        // Clearing first keeps answers left over from an earlier step from answering this step's
        // questions.
        m_prompt.answers.clear();
        for (PromptButton button : buttons)
            m_prompt.answers.enqueue(button);
    }
    QString level(const QString& login) const {
        return m_dm->scalar(QStringLiteral("SELECT Level FROM Security WHERE LoginID = ?"), {login}).toString();
    }
};

} // namespace

TEST_P(SecurityWindowsTest, LoginWindowOffersTheAdministratorOfAnEmptyTableAndRetriesUntilAccepted) {
    TfrmLogin window(*m_dm, m_prompt, m_windows);
    window.FormShow();
    // An empty table offers only Administrator, preselected, with focus on the password field.
    EXPECT_EQ(window.cboLoginIDItems, QStringList{QStringLiteral("Administrator")});
    EXPECT_EQ(window.cboLoginID.text, QStringLiteral("Administrator"));
    EXPECT_EQ(window.FocusedField(), QStringLiteral("edtPassword"));

    // The login is taken as the list writes it; after a wrong password the password is typed again.
    window.cboLoginID.text = QStringLiteral("administrator");
    window.edtPassword.text = QStringLiteral("wrong");
    // ShowAgain keeps the window open, shows a warning, empties the password field and puts focus
    // back on it.
    EXPECT_EQ(window.OK(), TfrmLogin::Outcome::ShowAgain);
    EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral("Invalid Password.")});
    EXPECT_EQ(m_prompt.messages.last().caption, QStringLiteral("Warning"));
    EXPECT_EQ(window.FocusedField(), QStringLiteral("edtPassword"));
    EXPECT_TRUE(window.edtPassword.text.isEmpty());

    // The default password is accepted at the first attempt, but only with a new one chosen at once.
    m_session.SecurityLevel = QStringLiteral("U");
    // Any case works; the opened session and the change window get the name as the list writes it.
    window.cboLoginID.text = QStringLiteral("ADMINISTRATOR");
    window.edtPassword.text = QStringLiteral("tulip");
    // result is the answer m_windows gives for the change-password window. false stands for a
    // cancelled change, so no session opens and the window asks again.
    m_windows.result = false; // the password change is cancelled
    EXPECT_EQ(window.OK(), TfrmLogin::Outcome::ShowAgain);
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openChangePassword")});
    EXPECT_EQ(m_windows.arguments.last().value(QStringLiteral("loginId")), QStringLiteral("Administrator"));
    EXPECT_TRUE(m_windows.arguments.last().value(QStringLiteral("replaceDefault")).toBool());
    EXPECT_FALSE(window.Opened);
    EXPECT_EQ(m_session.LoginID, QStringLiteral("alice"));
    EXPECT_EQ(m_session.SecurityLevel, QStringLiteral("U"));
    EXPECT_EQ(window.FocusedField(), QStringLiteral("edtPassword"));
    // Still only the earlier warning: the cancelled change adds no message.
    EXPECT_EQ(m_prompt.messages.size(), 1);

    // Same password again, this time with the change confirmed: a second change window opens and
    // the login is accepted.
    window.edtPassword.text = QStringLiteral("tulip");
    m_windows.result = true;
    EXPECT_EQ(window.OK(), TfrmLogin::Outcome::Accepted);
    EXPECT_EQ(m_windows.opened.size(), 2);
    ASSERT_TRUE(window.Opened);
    EXPECT_EQ(window.Opened->LoginID, QStringLiteral("Administrator"));
    EXPECT_EQ(window.Opened->SecurityLevel, QStringLiteral("A"));
    EXPECT_EQ(m_session.LoginID, QStringLiteral("alice")) << "the caller takes the opened session";

    // Any other password goes straight in; with a single attempt a cancelled change ends the window.
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    // tim has the default text as his own password, so he too has to replace it.
    addLogin(QStringLiteral("tim"), QStringLiteral("tulip"), QStringLiteral("U"));
    TfrmLogin single(*m_dm, m_prompt, m_windows, true);
    single.FormShow();
    single.cboLoginID.text = QStringLiteral("bob");
    single.edtPassword.text = QStringLiteral("Bob-pw1");
    EXPECT_EQ(single.OK(), TfrmLogin::Outcome::Accepted);
    EXPECT_EQ(single.Opened.value_or(Session()).LoginID, QStringLiteral("bob"));
    // bob's own password opens no change window, so the count stays at two.
    EXPECT_EQ(m_windows.opened.size(), 2);
    single.cboLoginID.text = QStringLiteral("tim");
    single.edtPassword.text = QStringLiteral("tulip");
    m_windows.result = false;
    // With a single attempt, the cancelled change ends the window as Refused instead of ShowAgain.
    EXPECT_EQ(single.OK(), TfrmLogin::Outcome::Refused);
    EXPECT_FALSE(single.Opened);
}

TEST_P(SecurityWindowsTest, LoginWindowRefusesUnlistedLoginsAndOffersTheLastOne) {
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    addLogin(QStringLiteral("cleo"), QStringLiteral("Cleo-pw1"), QStringLiteral("M"));
    // LastLogin sets which listed login is preselected.
    m_config->LastLogin = QStringLiteral("cleo");
    TfrmLogin window(*m_dm, m_prompt, m_windows, true);
    window.FormShow();
    // Without a login of level A the Administrator is offered too.
    EXPECT_EQ(window.cboLoginIDItems,
              (QStringList{QStringLiteral("Administrator"), QStringLiteral("bob"), QStringLiteral("cleo")}));
    EXPECT_EQ(window.cboLoginID.text, QStringLiteral("cleo"));

    // Right password, but a login that is not in the list: unknown.
    window.cboLoginID.text = QStringLiteral("bo");
    window.edtPassword.text = QStringLiteral("Bob-pw1");
    EXPECT_EQ(window.OK(), TfrmLogin::Outcome::Refused); // a single attempt gives up at once
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Invalid Login."));
    // The session keeps its earlier login.
    EXPECT_EQ(m_session.LoginID, QStringLiteral("alice"));
}

TEST_P(SecurityWindowsTest, ChangePasswordWindowChecksItsEntries) {
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        const char* confirm;
        const char* message;
    };
    // Blanks alone count as blank, and a wrong old password (here only a change of case) is
    // refused even with matching new entries.
    const QList<Case> refusals{{"Bob-pw1", "Next-pw2", "Next-pw3", "Passwords do not match."},
                               {"Bob-pw1", "", "", "Passwords cannot be blank."},
                               {"Bob-pw1", "   ", "   ", "Passwords cannot be blank."},
                               {"bob-pw1", "Next-pw2", "Next-pw2", "Invalid password."}};
    TfrmChangePassword window(*m_dm, m_prompt, QStringLiteral("bob"));
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.message);
        // Focus is put back on the old password each round, so the move to edtNewPassword is the
        // window's own doing.
        window.FocusedField = QStringLiteral("edtOldPassword");
        window.edtOldPassword.text = QString::fromUtf8(c.oldPassword);
        window.edtNewPassword.text = QString::fromUtf8(c.newPassword);
        window.edtConfirmPassword.text = QString::fromUtf8(c.confirm);
        EXPECT_FALSE(window.OK());
        EXPECT_EQ(m_prompt.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Warning);
        EXPECT_EQ(window.FocusedField, QStringLiteral("edtNewPassword"));
        // No refusal touches the stored hash.
        EXPECT_TRUE(accepts(QStringLiteral("bob"), QStringLiteral("Bob-pw1")));
    }

    window.edtOldPassword.text = QStringLiteral("Bob-pw1");
    window.edtNewPassword.text = QStringLiteral("Next-pw2");
    window.edtConfirmPassword.text = QStringLiteral("Next-pw2");
    EXPECT_TRUE(window.OK());
    // Success is reported as a notice, not as a warning message.
    EXPECT_EQ(m_prompt.notices, QStringList{QStringLiteral("Password changed.")});
    EXPECT_TRUE(accepts(QStringLiteral("bob"), QStringLiteral("Next-pw2")));
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("Next-pw2")).isEmpty());
}

// With replaceDefault set, the window refuses a new password equal to the default.
TEST_P(SecurityWindowsTest, ReplacingTheDefaultPasswordRefusesTheDefaultAgain) {
    addLogin(QStringLiteral("Administrator"), QStringLiteral("tulip"), QStringLiteral("A"));
    TfrmChangePassword window(*m_dm, m_prompt, QStringLiteral("Administrator"), true);
    window.edtOldPassword.text = QStringLiteral("tulip");
    // The leading blank does not help, because the entries are compared trimmed.
    window.edtNewPassword.text = window.edtConfirmPassword.text = QStringLiteral(" tulip");
    EXPECT_FALSE(window.OK());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("The new password must differ from the default password."));
    EXPECT_EQ(window.FocusedField, QStringLiteral("edtNewPassword"));
    EXPECT_TRUE(accepts(QStringLiteral("Administrator"), QStringLiteral("tulip")));

    // The old password stays typed, so only the new entries change for the second try.
    window.edtNewPassword.text = window.edtConfirmPassword.text = QStringLiteral("Lily-pw9");
    EXPECT_TRUE(window.OK());
    EXPECT_TRUE(accepts(QStringLiteral("Administrator"), QStringLiteral("Lily-pw9")));
}

TEST_P(SecurityWindowsTest, ManageSecurityCreatesEditsAndDeletesLogins) {
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    TfrmManageSecurity window(*m_dm, m_prompt);
    window.FormShow();
    // FormShow selects the first login and shows its level, leaving the fields read-only with Edit
    // on and Save off.
    EXPECT_EQ(window.ChosenLogin(), QStringLiteral("bob"));
    EXPECT_EQ(window.cboLevel.text, QStringLiteral("U"));
    EXPECT_TRUE(window.edtPassword.text.isEmpty()); // a stored password is never shown
    EXPECT_TRUE(window.btnEdit.enabled);
    EXPECT_FALSE(window.btnSave.enabled);
    EXPECT_TRUE(window.FieldsReadOnly);

    // A new login: Save comes with a typed ID.
    window.New();
    EXPECT_TRUE(window.Editing);
    EXPECT_FALSE(window.btnSave.enabled);
    // LoginFieldExit enables Save only once the ID field holds text; leaving it empty keeps Save
    // off.
    window.LoginFieldExit();
    EXPECT_FALSE(window.btnSave.enabled);
    window.edtLoginID.text = QStringLiteral("dora");
    window.LoginFieldExit();
    EXPECT_TRUE(window.btnSave.enabled);
    // With an ID typed, focus moves on to the password.
    EXPECT_EQ(window.FocusedField, QStringLiteral("edtPassword"));
    window.edtPassword.text = QStringLiteral("Dora-pw1");
    window.cboLevel.text = QStringLiteral("M");
    EXPECT_TRUE(window.Save());
    EXPECT_FALSE(window.Editing);
    // After Save the list is reloaded with the new login chosen, and the typed password is
    // cleared.
    EXPECT_EQ(window.cboLoginIDItems, (QStringList{QStringLiteral("bob"), QStringLiteral("dora")}));
    EXPECT_EQ(window.ChosenLogin(), QStringLiteral("dora"));
    EXPECT_TRUE(window.edtPassword.text.isEmpty());
    EXPECT_TRUE(accepts(QStringLiteral("dora"), QStringLiteral("Dora-pw1")));
    EXPECT_EQ(level(QStringLiteral("dora")), QStringLiteral("M"));

    // Edit renames and changes the level; an empty password field keeps the password.
    window.Edit();
    EXPECT_EQ(window.edtLoginID.text, QStringLiteral("dora"));
    window.edtLoginID.text = QStringLiteral("dorothy");
    window.cboLevel.text = QStringLiteral("U");
    // The rename carries the stored hash over, as the check of dorothy with Dora-pw1 shows.
    EXPECT_TRUE(window.Save());
    EXPECT_EQ(window.cboLoginIDItems, (QStringList{QStringLiteral("bob"), QStringLiteral("dorothy")}));
    EXPECT_TRUE(accepts(QStringLiteral("dorothy"), QStringLiteral("Dora-pw1")));
    EXPECT_EQ(level(QStringLiteral("dorothy")), QStringLiteral("U"));

    // Deleting while unsaved asks twice.
    window.Edit();
    // Two Yes answers: one to drop the unsaved edit, one to confirm the delete.
    answer({PromptButton::Yes, PromptButton::Yes});
    window.Delete();
    // Only the last two messages are compared, because earlier steps left messages in the prompt.
    EXPECT_EQ(m_prompt.texts().mid(m_prompt.messages.size() - 2),
              (QStringList{QStringLiteral("You have not saved changes made to this LoginID. Do you still want to "
                                          "delete?"),
                           QStringLiteral("Are you sure you want to delete this LoginID?")}));
    EXPECT_EQ(window.cboLoginIDItems, QStringList{QStringLiteral("bob")});
    // The remaining login is chosen and, with nothing being edited, Save is off.
    EXPECT_EQ(window.ChosenLogin(), QStringLiteral("bob"));
    EXPECT_FALSE(window.btnSave.enabled);
    EXPECT_FALSE(m_dm->hasRow(QStringLiteral("SELECT LoginID FROM Security WHERE LoginID = 'dorothy'")));
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("Dora-pw1")).isEmpty());
}

TEST_P(SecurityWindowsTest, ManageSecurityRefusesBadEntriesAndAsksBeforeReplacing) {
    addLogin(QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    TfrmManageSecurity window(*m_dm, m_prompt);
    window.FormShow();
    window.New();
    // An ID of only blanks counts as empty, and the window asks for the login text to be selected
    // for retyping.
    window.edtLoginID.text = QStringLiteral("  ");
    EXPECT_FALSE(window.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must enter an ID."));
    EXPECT_TRUE(window.SelectLoginText);

    window.edtLoginID.text = QStringLiteral("bob");
    window.LoginFieldExit();
    // This window refuses X as a level, although validation passes an X already stored straight
    // into the session.
    window.cboLevel.text = QStringLiteral("X");
    EXPECT_FALSE(window.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("X is not a valid security level."));

    // The login exists: No keeps it as it was, Yes replaces it.
    window.cboLevel.text = QStringLiteral("A");
    window.edtPassword.text = QStringLiteral("Bob-pw2");
    // No keeps bob as stored and leaves the window editing, so the changes are still pending.
    answer({PromptButton::No});
    EXPECT_FALSE(window.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("This record already exists. Do you want to replace it?"));
    EXPECT_EQ(m_prompt.messages.last().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(level(QStringLiteral("bob")), QStringLiteral("U"));
    EXPECT_TRUE(window.Editing);

    // Closing with unsaved changes: Cancel stays, Yes saves (after the replace question).
    answer({PromptButton::Cancel});
    // Cancel on the Save changes? question keeps the window open.
    EXPECT_FALSE(window.CloseQuery());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Save changes?"));
    // The first Yes answers Save changes?, and the second answers the replace question that Save
    // then asks.
    answer({PromptButton::Yes, PromptButton::Yes});
    EXPECT_TRUE(window.CloseQuery());
    EXPECT_EQ(level(QStringLiteral("bob")), QStringLiteral("A"));
    EXPECT_TRUE(accepts(QStringLiteral("bob"), QStringLiteral("Bob-pw2")));
    // After the save nothing is pending, so closing succeeds without another save.
    EXPECT_TRUE(window.CloseQuery()); // nothing left to save
    EXPECT_TRUE(cellsHolding(*m_dm, QStringLiteral("Bob-pw2")).isEmpty());
}

// Instantiates the parameterized cases above through the project macro.
CHV_INSTANTIATE_ENGINES(SecurityWindowsTest);
