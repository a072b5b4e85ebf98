/*
 * Exercises the time-history editor on each engine under an M/d/yyyy, 24-hour locale, so start and
 * end times are typed and shown as month/day/year text followed by HH:mm:ss. The tests work
 * through the editor's New, Edit and Save cycle and its grid rows (SelectRow, LoadCurrentRow,
 * DeleteGridRow). The prompt recorder's queued answers decide what the Save-changes and delete
 * questions return. open() builds and shows an editor, and FormShow loads the first grid row into
 * the form, which several tests check before anything else. Records are seeded through addRecord,
 * which returns the new row ID, or through direct SQL on the data module.
 */
#include "DataStoreFixture.h"

#include "app/DisplayFormats.h"
#include "app/NumberText.h"
#include "app/WorkstationLocale.h"
#include "records/TfrmManageTimeHistory.h"
#include "security/TSecure.h"

namespace {

class TimeHistoryEditorTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only the date and time formats change, and TearDown puts back m_saved so they do not
        // carry into other fixtures.
        WorkstationLocale locale = m_saved;
        locale.shortDateFormat = QStringLiteral("M/d/yyyy");
        locale.timeSeparator = QLatin1Char(':');
        locale.longTimeFormat = QStringLiteral("HH:mm:ss");
        locale.twentyFourHour = true;
        WorkstationLocale::setCurrent(locale);
        m_config->IDsInFirstColumn = true;
        // WEB exists so cboProject can select it. Records that point at other IDs test how an
        // unknown project is kept.
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"));
    }
    void TearDown() override {
        WorkstationLocale::setCurrent(m_saved);
        DataStoreTest::TearDown();
    }
    // Tests seed rows and change config before calling this, so what FormShow loads reflects those
    // changes.
    std::unique_ptr<TfrmManageTimeHistory> open() {
        auto editor = std::make_unique<TfrmManageTimeHistory>(*m_dm, m_prompt);
        editor->FormShow();
        return editor;
    }
    QVariant cell(const QString& sql) { return m_dm->scalar(sql); }

    WorkstationLocale m_saved = WorkstationLocale::current();
};

} // namespace

TEST_P(TimeHistoryEditorTest, NewRecordsAndTheirChecks) {
    auto editor = open();
    editor->New();
    editor->cboLoginID.text = QStringLiteral("alice");
    editor->cboProject.setItemIndex(IndexOfID(QStringLiteral("WEB"), editor->cboProject, true));
    const struct {
        QString start;
        QString end;
        QString quantity;
        QString message;
    } refusals[] = {
        {QStringLiteral("3/2/2026 09:00:00"), QString(), QStringLiteral("3a"),
         QStringLiteral("Item Quantity: \"3a\" is not a whole number. Type %1.")
             .arg(TypedNumberForm(NumberKind::Count))},
        {QStringLiteral("3/2/2026 09:00:00"), QString(), QStringLiteral("-3"),
         QStringLiteral("Item Quantity must be an unsigned integer.")},
        {QStringLiteral("3/2/2026 09:00:00"), QStringLiteral("3/2/2026 08:59:59"), QString(),
         QStringLiteral("Your billing end time cannot be sooner that the billing start time.")},
        {QStringLiteral("yesterday"), QString(), QString(), QString()},
    };
    // All three fields are set for each case on the same unsaved record, so only one input is bad
    // at a time. The last case checks only that an unreadable start fails, not its message.
    for (const auto& refusal : refusals) {
        editor->edtStartTime.text = refusal.start;
        editor->edtEndTime.text = refusal.end;
        editor->edtNumItems.text = refusal.quantity;
        EXPECT_FALSE(editor->Save()) << refusal.start.toStdString();
        if (!refusal.message.isEmpty()) {
            EXPECT_EQ(m_prompt.lastText(), refusal.message);
        }
    }
    // None of the four refused attempts wrote a row.
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 0);

    // An open record: no end time and no order check; an empty quantity is 0.
    editor->edtStartTime.text = QStringLiteral("3/2/2026 09:00:00");
    editor->edtEndTime.text.clear();
    editor->edtNumItems.text.clear();
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    EXPECT_TRUE(cell(QStringLiteral("SELECT EndTime FROM TimeHist")).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT NumItems FROM TimeHist")).toInt(), 0);
    // The project chosen before the refusals is still selected and is stored with the first
    // successful Save.
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM TimeHist")).toString(), QStringLiteral("WEB"));

    // Equal times are accepted.
    editor->New();
    editor->cboLoginID.text = QStringLiteral("alice");
    editor->edtStartTime.text = QStringLiteral("3/2/2026 10:00:00");
    editor->edtEndTime.text = QStringLiteral("3/2/2026 10:00:00");
    // The punch clock's forcing rules hold for a new record too.
    editor->cboProject.setItemIndex(-1);
    // The times are valid here, so this refusal comes from the missing project alone.
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You are missing a Project."));
    editor->cboProject.setItemIndex(IndexOfID(QStringLiteral("WEB"), editor->cboProject, true));
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    // Two rows exist: the open record and the one with equal start and end.
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 2);
}

TEST_P(TimeHistoryEditorTest, EditKeepsStoredIdsAndAsksBeforeLoadingAnotherRow) {
    addRecord(QStringLiteral("alice"), QStringLiteral("GONE"), at(2, 8, 0), at(2, 9, 30));
    addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(3, 8, 0), at(3, 9, 0));
    auto editor = open();
    EXPECT_EQ(editor->edtStartTime.text, QStringLiteral("3/2/2026 08:00:00"));
    // GONE is not in Projects, yet the combo reports it as selected, and Edit followed by Save
    // writes it back unchanged.
    EXPECT_EQ(SelectedID(editor->cboProject, true), QStringLiteral("GONE"));
    editor->Edit();
    editor->edtComments.text = QStringLiteral("Fixed the roof");
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM TimeHist WHERE Comments = 'Fixed the roof'")).toString(),
              QStringLiteral("GONE"));

    editor->Edit();
    editor->edtComments.text = QStringLiteral("discarded");
    // Answers are consumed in order, and this No answers the Save changes? question raised on
    // leaving the edited row, so the edit is discarded.
    m_prompt.answers.enqueue(PromptButton::No);
    editor->SelectRow(1);
    editor->LoadCurrentRow();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Save changes?"));
    EXPECT_EQ(editor->edtStartTime.text, QStringLiteral("3/3/2026 08:00:00"));
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Comments = 'discarded'")).toInt(), 0);

    m_prompt.answers.enqueue(PromptButton::No);
    // The first delete question is answered No and keeps both rows. The second has nothing queued
    // and goes through, dropping the count to 1.
    editor->DeleteGridRow();
    // Read after the question, this ID is the one shown on the second row, and the message must
    // name it.
    const QString id = editor->edtID.text;
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Are you sure you want to delete record %1?").arg(id));
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 2);
    editor->DeleteGridRow();
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 1);
}

// The form shows the record the grid highlights: Edit and Save change that record and never the one shown
// before, and leaving a record asks about changes only when there are changes.
TEST_P(TimeHistoryEditorTest, TheFormFollowsTheGridHighlightSoSaveChangesTheHighlightedRecord) {
    const int first = addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(2, 8, 0), at(2, 9, 0));
    const int second = addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(3, 8, 0), at(3, 9, 0));
    // Reads a record's comments straight from the store, so each check sees what Save actually
    // wrote.
    const auto comments = [this](int id) {
        return m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = ?"), {id}).toString();
    };
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = 'first' WHERE ID = ?"), {first});
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = 'second' WHERE ID = ?"), {second});
    auto editor = open();
    ASSERT_EQ(editor->edtID.text, QString::number(first));

    // One click on the second row: the form shows it at once, without a question.
    editor->SelectRow(1);
    EXPECT_EQ(editor->edtID.text, QString::number(second));
    EXPECT_EQ(editor->edtComments.text, QStringLiteral("second"));
    editor->Edit();
    editor->edtComments.text = QStringLiteral("second, corrected");
    // Save writes the record on the highlighted row, so only the second record changes and the
    // first keeps its text.
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(comments(second), QStringLiteral("second, corrected"));
    EXPECT_EQ(comments(first), QStringLiteral("first"));

    // Edit without a change: moving on and closing ask nothing.
    editor->Edit();
    editor->SelectRow(0);
    EXPECT_EQ(editor->edtID.text, QString::number(first));
    editor->Edit();
    // Edit alone does not set Modified, so CloseQuery returns true and no prompt is recorded.
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();

    // A change, then a click on the other row, then Cancel: the form and the highlight stay on the changed record,
    // and its save writes that record only.
    editor->edtComments.text = QStringLiteral("first, corrected");
    // Cancel aborts the move, which is why CurrentRow and edtID still point at the first record
    // and the typed text stays in the form.
    m_prompt.answers.enqueue(PromptButton::Cancel);
    editor->SelectRow(1);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Save changes?"));
    EXPECT_EQ(editor->CurrentRow, 0);
    EXPECT_EQ(editor->edtID.text, QString::number(first));
    EXPECT_EQ(editor->edtComments.text, QStringLiteral("first, corrected"));
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(comments(first), QStringLiteral("first, corrected"));
    EXPECT_EQ(comments(second), QStringLiteral("second, corrected"));

    // Yes saves the record being left, then shows the next one.
    editor->Edit();
    editor->edtComments.text = QStringLiteral("first, final");
    // Yes writes the pending change to the first record before the form loads the second row.
    m_prompt.answers.enqueue(PromptButton::Yes);
    editor->SelectRow(1);
    EXPECT_EQ(comments(first), QStringLiteral("first, final"));
    EXPECT_EQ(editor->edtID.text, QString::number(second));
    EXPECT_EQ(editor->CurrentRow, 1);
}

TEST_P(TimeHistoryEditorTest, GridShowsCaptionsShortDatesAndTheDuration) {
    addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(2, 8, 0), at(2, 15, 30), 2);
    addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(3, 8, 0));
    // Set before open(), so the project column's caption reads Job.
    m_config->ProjectTerm = QStringLiteral("Job");
    auto editor = open();
    const QList<DisplayFormats::GridColumn> columns = editor->gridColumns();
    QStringList captions;
    for (const DisplayFormats::GridColumn& column : columns)
        captions << column.caption;
    // Only the first nine captions and the last one are pinned, so the columns between them may
    // change.
    EXPECT_EQ(captions.mid(0, 9),
              QStringList({"ID", "Login ID", "Client", "Job", "Task", "Start", "End", "Hours", "Comments"}));
    EXPECT_EQ(captions.last(), QStringLiteral("Billing Type"));
    QStringList first;
    QStringList open;
    for (const DisplayFormats::GridColumn& column : columns) {
        first << DisplayFormats::cellText(editor->Rows.at(0), column);
        open << DisplayFormats::cellText(editor->Rows.at(1), column);
    }
    EXPECT_EQ(first.at(5), DisplayFormats::dateTime(at(2, 8, 0)));
    EXPECT_FALSE(first.at(5).contains(QStringLiteral("00.000")));
    // The first record runs from at(2, 8, 0) to at(2, 15, 30), which is 7.5 hours and is shown
    // with two decimals. The open second record shows empty End and Hours cells.
    EXPECT_EQ(first.at(7), QStringLiteral("7.50"));
    EXPECT_EQ(first.last(), QStringLiteral("sick day hours"));
    EXPECT_EQ(open.at(6), QString());
    EXPECT_EQ(open.at(7), QString());
}

TEST_P(TimeHistoryEditorTest, ItemsFollowTheIdColumnSetting) {
    // With IDs not in the first column, SelectedID is called with false to match, and cboItem must
    // still find NAILS.
    m_config->IDsInFirstColumn = false;
    m_dm->exec(QStringLiteral("INSERT INTO Items (ItemID, Description, Cost) VALUES ('NAILS', 'Box of nails', 3)"));
    const int id = addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(2, 8, 0), at(2, 9, 0));
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Item = 'NAILS' WHERE ID = ?"), {id});
    auto editor = open();
    EXPECT_EQ(SelectedID(editor->cboItem, false), QStringLiteral("NAILS"));
    editor->Edit();
    editor->edtComments.text = QStringLiteral("kept");
    ASSERT_TRUE(editor->Save());
    // Saving an unrelated change keeps the item ID NAILS rather than a description.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Item FROM TimeHist")).toString(), QStringLiteral("NAILS"));
}

TEST_P(TimeHistoryEditorTest, RestrictedLoginSeesAndWritesOnlyItsOwnRecords) {
    addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(2, 8, 0), at(2, 9, 0));
    addRecord(QStringLiteral("bob"), QStringLiteral("WEB"), at(2, 10, 0), at(2, 11, 0));
    m_config->Security = true;
    // ForceProject is off so the new record needs no project.
    m_config->ForceProject = false;
    m_session.SecurityLevel = QStringLiteral("U");
    auto editor = open();
    // With Security on and level U, the grid holds only the session's own record, one of the two
    // seeded.
    ASSERT_EQ(editor->Rows.size(), 1);
    EXPECT_FALSE(editor->cboLoginID.enabled);
    editor->New();
    editor->cboLoginID.text = QStringLiteral("bob");
    editor->edtStartTime.text = QStringLiteral("3/4/2026 08:00:00");
    ASSERT_TRUE(editor->Save());
    // The login typed into the disabled combo is ignored: the new record is saved under the
    // session's login, whose count becomes 2, and the grid grows to 2 rows.
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE LoginID = 'alice'")).toInt(), 2);
    EXPECT_EQ(editor->Rows.size(), 2);
}

CHV_INSTANTIATE_ENGINES(TimeHistoryEditorTest);
