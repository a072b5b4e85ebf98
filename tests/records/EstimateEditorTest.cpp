/*
 * Tests the estimate editor: defaults for a new record, the order of Save's checks, IDs typed by
 * hand, deleting, and what a restricted login sees. The fixture seeds project WEB. open() builds
 * the editor with only project WEB as the caller's account and then calls FormShow. Tests type
 * into the edit fields, call New, Edit, Save and Delete, and read single values back through
 * cell(). Questions are answered from the prompt's queue; when nothing is queued, the default
 * answer lets the action go ahead.
 */
#include "DataStoreFixture.h"

#include "app/NumberText.h"
#include "records/TfrmManageEstimates.h"
#include "security/TSecure.h"

namespace {

class EstimateEditorTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config->IDsInFirstColumn = true;
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"));
    }
    // The account is given as client, project and task; only the project is set here.
    std::unique_ptr<TfrmManageEstimates> open() {
        auto editor = std::make_unique<TfrmManageEstimates>(
            *m_dm, m_prompt, TfrmManageEstimates::Account{QString(), QStringLiteral("WEB"), QString()});
        editor->FormShow();
        return editor;
    }
    // Returns one value, so the tests use it on queries over a single row or on COUNT(*).
    QVariant cell(const QString& sql) { return m_dm->scalar(sql); }
};

} // namespace

TEST_P(EstimateEditorTest, NewEstimateIsStoredWithTypedHoursAndNulls) {
    auto editor = open();
    // With no estimates stored, the project combo shows the caller's account.
    EXPECT_EQ(SelectedID(editor->cboProject, true), QStringLiteral("WEB")); // the caller's account
    editor->New();
    // New takes its start date from the test clock and its login from the session.
    EXPECT_EQ(editor->dtEstStart, m_clock.today());
    EXPECT_EQ(editor->cboLoginID.text, QStringLiteral("alice"));
    editor->cboProject.setItemIndex(IndexOfID(QStringLiteral("WEB"), editor->cboProject, true));
    editor->edtEstHrs.text = QStringLiteral("12.75");
    // The group separator is accepted, so 1,200.5 is stored as 1200.5.
    editor->edtEstCost.text = QStringLiteral("1,200.5");
    editor->edtEMail.text = QStringLiteral("pm@firm.com");
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT EstHrs FROM Estimate")).toDouble(), 12.75);
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT EstCost FROM Estimate")).toDouble(), 1200.5);
    // An empty description and an unselected client are stored as NULL, not as empty text.
    EXPECT_TRUE(cell(QStringLiteral("SELECT Description FROM Estimate")).isNull());
    EXPECT_TRUE(cell(QStringLiteral("SELECT ClientID FROM Estimate")).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM Estimate")).toString(), QStringLiteral("WEB"));
    // The finish date, left as New set it, is stored as today.
    EXPECT_EQ(TDM::toDate(cell(QStringLiteral("SELECT EstFinish FROM Estimate"))), m_clock.today());
    // The new estimate is the grid's current row and shown in the form.
    ASSERT_EQ(editor->Rows.size(), 1);
    EXPECT_EQ(editor->edtEstID.text, editor->Rows.first().at(0).toString());
    // After an insert the grid holds the new row, the form shows its ID, and Save stays disabled
    // until the next change.
    EXPECT_FALSE(editor->btnSave.enabled);
}

// Each row sets the fields so that only its own check fails, and the previous row's values are
// overwritten each time. "3a" does not parse, -3 parses but is negative, -1 is a negative status,
// a finish one day before its start is refused for both pairs of dates, and an email without a
// local part is refused.
TEST_P(EstimateEditorTest, SaveChecksInOrder) {
    auto editor = open();
    editor->New();
    const struct {
        QString priority;
        QString status;
        int estFinishDays;
        int actFinishDays;
        QString email;
        QString message;
    } refusals[] = {
        {QStringLiteral("3a"), QString(), 0, 0, QString(),
         QStringLiteral("Priority: \"3a\" is not a whole number. Type %1.").arg(TypedNumberForm(NumberKind::Count))},
        {QStringLiteral("-3"), QString(), 0, 0, QString(), QStringLiteral("Priority must be an unsigned integer.")},
        {QString(), QStringLiteral("-1"), 0, 0, QString(), QStringLiteral("Status must be an unsigned integer.")},
        {QString(), QString(), -1, 0, QString(),
         QStringLiteral("Your estimate start date cannot be sooner that the estimate end date.")},
        {QString(), QString(), 0, -1, QString(),
         QStringLiteral("Your actual start date cannot be sooner that the actual end date.")},
        {QString(), QString(), 0, 0, QStringLiteral("@firm.com"), QStringLiteral("This is not a valid email address.")},
    };
    for (const auto& refusal : refusals) {
        editor->edtPriority.text = refusal.priority;
        editor->edtStatus.text = refusal.status;
        // A finish offset of -1 day puts it before its start, and 0 makes the two dates equal,
        // which Save accepts.
        editor->dtEstFinish = editor->dtEstStart.addDays(refusal.estFinishDays);
        editor->dtActFinish = editor->dtActStart.addDays(refusal.actFinishDays);
        editor->edtEMail.text = refusal.email;
        EXPECT_FALSE(editor->Save()) << refusal.message.toStdString();
        EXPECT_EQ(m_prompt.lastText(), refusal.message);
    }
    // None of the refusals may store a row.
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate")).toInt(), 0);
    // Equal dates and empty numbers are accepted.
    editor->edtEMail.text.clear();
    EXPECT_TRUE(editor->Save());
    // An empty priority is stored as 0.
    EXPECT_EQ(cell(QStringLiteral("SELECT Priority FROM Estimate")).toInt(), 0);
}

// OLD was never added as a project, yet the editor shows it for the stored estimate and keeps it
// on save.
TEST_P(EstimateEditorTest, EditKeepsAnAccountTheListsDoNotOfferAndDeleteAsks) {
    m_dm->exec(
        QStringLiteral("INSERT INTO Estimate (LoginID, ProjectID, EstHrs, Notified) VALUES ('alice', 'OLD', 5, 1)"));
    auto editor = open();
    EXPECT_EQ(SelectedID(editor->cboProject, true), QStringLiteral("OLD"));
    // Notified 1 shows as a checked box, and clearing it stores 0.
    EXPECT_TRUE(editor->chkNotified);
    editor->Edit();
    editor->chkNotified = false; // the user asks for another notice
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM Estimate")).toString(), QStringLiteral("OLD"));
    EXPECT_EQ(cell(QStringLiteral("SELECT Notified FROM Estimate")).toInt(), 0);

    m_prompt.answers.enqueue(PromptButton::No);
    editor->Delete();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Are you sure you want to delete this estimate?"));
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate")).toInt(), 1);
    // With no answer queued, the default answer lets this second Delete go ahead.
    editor->Delete();
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate")).toInt(), 0);
    EXPECT_TRUE(editor->edtEstID.text.isEmpty());
}

TEST_P(EstimateEditorTest, NewEstimateIsForTheMainWindowsAccount) {
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme')"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('CODE', 'Code', 'WEB')"));
    addProject(QStringLiteral("APP"), QStringLiteral("App"));
    // The grid shows another account's estimate: New still starts from the main window's account.
    m_dm->exec(QStringLiteral("INSERT INTO Estimate (LoginID, ProjectID, EstHrs) VALUES ('alice', 'APP', 5)"));
    TfrmManageEstimates editor(
        *m_dm, m_prompt,
        TfrmManageEstimates::Account{QStringLiteral("ACME"), QStringLiteral("WEB"), QStringLiteral("CODE")});
    editor.FormShow();
    // The grid's current row, for APP, sets the combos first; New then switches them to the main
    // window's account.
    EXPECT_EQ(SelectedID(editor.cboProject, true), QStringLiteral("APP"));
    editor.New();
    EXPECT_TRUE(editor.edtEstID.text.isEmpty());
    EXPECT_EQ(SelectedID(editor.cboClient, true), QStringLiteral("ACME"));
    EXPECT_EQ(SelectedID(editor.cboProject, true), QStringLiteral("WEB"));
    EXPECT_EQ(SelectedID(editor.cboTask, true), QStringLiteral("CODE"));
    ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate WHERE ClientID = 'ACME' AND ProjectID = 'WEB' AND "
                                  "TaskID = 'CODE'"))
                  .toInt(),
              1);
}

TEST_P(EstimateEditorTest, TypedIdMustNameAStoredEstimate) {
    m_dm->exec(QStringLiteral("INSERT INTO Estimate (LoginID, ProjectID, EstHrs) VALUES ('alice', 'WEB', 5)"));
    const QString stored = cell(QStringLiteral("SELECT EstID FROM Estimate")).toString();
    auto editor = open();
    // The database numbers estimates: an unknown or malformed ID is refused, not dropped by an insert.
    for (const QString& typed : {QString::number(stored.toInt() + 41), QStringLiteral("x7")}) {
        editor->New();
        editor->edtEstID.text = typed;
        editor->edtEstHrs.text = QStringLiteral("9");
        EXPECT_FALSE(editor->Save()) << typed.toStdString();
        EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Estimate record with ID: %1 could not be found. The database "
                                                      "numbers new estimates: leave the estimate ID empty for a new "
                                                      "one.")
                                           .arg(typed));
        EXPECT_EQ(editor->FocusedField, QStringLiteral("edtEstID"));
        EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate")).toInt(), 1);
    }
    // The ID of a stored estimate replaces that estimate after the question.
    editor->edtEstID.text = stored;
    // No leaves the stored hours at 5. Yes replaces the estimate with 9 hours, still as one row.
    m_prompt.answers.enqueue(PromptButton::No);
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(cell(QStringLiteral("SELECT EstHrs FROM Estimate")).toInt(), 5);
    m_prompt.answers.enqueue(PromptButton::Yes);
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate")).toInt(), 1);
    EXPECT_EQ(cell(QStringLiteral("SELECT EstHrs FROM Estimate")).toInt(), 9);
}

TEST_P(EstimateEditorTest, RestrictedLoginSeesOwnEstimatesAndCannotPickAnother) {
    m_dm->exec(QStringLiteral("INSERT INTO Estimate (LoginID, ProjectID) VALUES ('alice', 'WEB')"));
    m_dm->exec(QStringLiteral("INSERT INTO Estimate (LoginID, ProjectID) VALUES ('bob', 'WEB')"));
    // Security is on with level M and data is writable. The test expects only alice's row, a
    // disabled login combo that offers alice alone, and Edit still enabled.
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("M");
    m_config->DataReadOnly = false;
    auto editor = open();
    ASSERT_EQ(editor->Rows.size(), 1);
    EXPECT_EQ(editor->cboLoginID.text, QStringLiteral("alice"));
    EXPECT_FALSE(editor->cboLoginID.enabled);
    EXPECT_EQ(editor->cboLoginIDItems, QStringList{QStringLiteral("alice")});
    EXPECT_TRUE(editor->btnEdit.enabled);
}

CHV_INSTANTIATE_ENGINES(EstimateEditorTest);
