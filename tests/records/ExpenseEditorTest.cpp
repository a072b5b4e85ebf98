/*
 * Tests the expense editor opened for project WEB, task CODE and client ACME on the fixed day
 * m_day: new records, how the currency is chosen, saving a new record after a save, rows changed
 * or deleted elsewhere, the Save button following edits, and what a restricted login sees. open()
 * builds the editor and calls FormShow, and count() counts every Expenses row. Questions are
 * answered from the prompt's queue; when nothing is queued, the default answer confirms.
 */
#include "DataStoreFixture.h"

#include "records/TfrmExpenses.h"
#include "security/TSecure.h"

namespace {

class ExpenseEditorTest : public DataStoreTest {
protected:
    // The account is given as project, task, client and day.
    std::unique_ptr<TfrmExpenses> open() {
        auto editor = std::make_unique<TfrmExpenses>(
            *m_dm, m_prompt,
            TfrmExpenses::Account{QStringLiteral("WEB"), QStringLiteral("CODE"), QStringLiteral("ACME"), m_day});
        editor->FormShow();
        return editor;
    }
    int count() { return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Expenses")).toInt(); }

    // New expenses are dated this day, and the grid lists only this day's rows.
    QDate m_day{2026, 3, 2};
};

} // namespace

TEST_P(ExpenseEditorTest, NewExpenseTakesTheAccountAndDay) {
    auto editor = open();
    // Before anything is saved the ID field shows "New".
    EXPECT_EQ(editor->edtExpenseID.text, QStringLiteral("New"));
    EXPECT_EQ(editor->edtLoginID.text, QStringLiteral("alice"));
    editor->New();
    // Nothing typed: the user is asked first.
    m_prompt.answers.enqueue(PromptButton::No);
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Are you sure you want to add a blank expense record?"));
    EXPECT_EQ(count(), 0);

    editor->edtDescription.text = QStringLiteral("Train ticket");
    editor->edtAmount.text = QStringLiteral("12.5");
    editor->cboCurrency.text = QStringLiteral("2 EUR");
    // The number in front of "2 EUR" is what is stored as the currency.
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    ASSERT_EQ(editor->Rows.size(), 1);
    // The grid columns checked: 1 description, 2 client, 3 project, 5 login, 7 amount, 8 currency,
    // 9 date.
    const QVariantList row = editor->Rows.first();
    EXPECT_EQ(row.at(1).toString(), QStringLiteral("Train ticket"));
    EXPECT_EQ(row.at(2).toString(), QStringLiteral("ACME"));
    EXPECT_EQ(row.at(3).toString(), QStringLiteral("WEB"));
    EXPECT_EQ(row.at(5).toString(), QStringLiteral("alice"));
    EXPECT_DOUBLE_EQ(row.at(7).toDouble(), 12.5);
    EXPECT_EQ(row.at(8).toInt(), 2);
    EXPECT_EQ(TDM::toDate(row.at(9)), m_day);
    // After an insert the form shows the stored row.
    EXPECT_EQ(editor->edtExpenseID.text, row.at(0).toString());
    EXPECT_FALSE(editor->btnSave.enabled);
}

TEST_P(ExpenseEditorTest, CurrencyIsChosenFromCurrenciesOrRefused) {
    // Clears the rows a new database starts with, so that the list holds only the two currencies
    // added here.
    m_dm->exec(QStringLiteral("DELETE FROM Currencies")); // this test's list in place of a new database's
    m_dm->exec(QStringLiteral("INSERT INTO Currencies (Currency, Description, Symbol) VALUES (1, 'USD', '$')"));
    m_dm->exec(QStringLiteral("INSERT INTO Currencies (Currency, Description, Symbol) VALUES (7, 'GBP', ?)"),
               {QString::fromUtf8("\xC2\xA3")});
    auto editor = open();
    EXPECT_EQ(editor->cboCurrencyItems,
              QStringList({QStringLiteral("1 USD $"), QStringLiteral("7 GBP ") + QString::fromUtf8("\xC2\xA3")}));
    // The expected results: a list entry, a description matched after trimming and without regard
    // to case, or a symbol each store that currency's number. A plain number is kept even if it is
    // not in the list. Empty text stores 0. An unknown name or a negative number is refused.
    const struct {
        QString typed;
        int stored; // -1: refused
    } cases[] = {
        {QStringLiteral("7 GBP ") + QString::fromUtf8("\xC2\xA3"), 7}, // a list entry
        {QStringLiteral("GBP"), 7},
        {QStringLiteral(" usd "), 1},
        {QString::fromUtf8("\xC2\xA3"), 7},
        {QStringLiteral("12"), 12}, // a number is kept as typed
        {QString(), 0},
        {QStringLiteral("EUR"), -1},
        {QStringLiteral("-1"), -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        editor->New();
        editor->edtDescription.text = QStringLiteral("Hotel");
        editor->cboCurrency.text = each.typed;
        const int before = count();
        if (each.stored < 0) {
            EXPECT_FALSE(editor->Save());
            EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Unknown currency: %1. Choose a currency from the list or "
                                                          "type its number.")
                                               .arg(each.typed));
            EXPECT_EQ(editor->FocusedField, QStringLiteral("cboCurrency"));
            EXPECT_EQ(count(), before);
        } else {
            ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
            // The highest ExpenseID is taken to be the row this iteration just added.
            EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Currency FROM Expenses ORDER BY ExpenseID DESC")).toInt(),
                      each.stored);
            // After a save the combo shows only the stored number.
            EXPECT_EQ(editor->cboCurrency.text, QString::number(each.stored));
        }
    }
}

TEST_P(ExpenseEditorTest, NewRecordAfterSaveKeepsAccountAndDate) {
    auto editor = open();
    editor->chkNewRecordAfterSave = true;
    editor->chkClearFieldsOnNew = true;
    editor->New();
    editor->edtDescription.text = QStringLiteral("Taxi");
    editor->edtAmount.text = QStringLiteral("20");
    ASSERT_TRUE(editor->Save());
    // With both boxes set, a save returns the form to a blank new record that keeps the project
    // and the date, with Save enabled.
    EXPECT_EQ(editor->edtExpenseID.text, QStringLiteral("New"));
    EXPECT_TRUE(editor->edtDescription.text.isEmpty());
    EXPECT_EQ(editor->edtProject.text, QStringLiteral("WEB"));
    EXPECT_EQ(editor->edtDate, m_day);
    EXPECT_TRUE(editor->btnSave.enabled);
    // The check boxes are the user's settings from now on.
    m_prompt.answers.enqueue(PromptButton::No);
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_TRUE(m_config->NewExpenseRecordAfterSave);
    EXPECT_TRUE(m_config->ClearFieldsOnNewExpenseRecord);
}

TEST_P(ExpenseEditorTest, ChangedAndDeletedRows) {
    auto editor = open();
    editor->New();
    editor->edtDescription.text = QStringLiteral("Hotel");
    ASSERT_TRUE(editor->Save());
    const QString id = editor->edtExpenseID.text;
    // Someone else removes the row meanwhile: the change is refused, not reported as saved.
    m_dm->exec(QStringLiteral("DELETE FROM Expenses"));
    editor->edtDescription.text = QStringLiteral("Hotel, 2 nights");
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Expense record with ID: %1 could not be found.").arg(id));
    EXPECT_EQ(count(), 0);

    editor->New();
    ASSERT_TRUE(editor->Save()); // the blank record, confirmed by the default answer
    m_prompt.answers.enqueue(PromptButton::No);
    // The first delete is answered No and keeps the row. The second has no answer queued, so the
    // default deletes it and empties the grid.
    editor->DeleteGridRow();
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("Are you sure you want to delete record %1?").arg(editor->Rows.first().at(0).toString()));
    EXPECT_EQ(count(), 1);
    editor->DeleteGridRow();
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(editor->Rows.isEmpty());
}

// Save is there once the form differs from the stored expense, without New first; putting the text back takes
// it away again, and closing then asks nothing.
TEST_P(ExpenseEditorTest, SaveFollowsChangesOfAStoredExpense) {
    m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, TaskID, ClientID, LoginID, Amount, "
                              "Currency, ExpenseDate) VALUES ('Hotel', 'WEB', 'CODE', 'ACME', 'alice', 80, 0, ?)"),
               {m_day});
    auto editor = open();
    ASSERT_EQ(editor->edtDescription.text, QStringLiteral("Hotel"));
    // A stored amount of 80 is shown with two decimals.
    EXPECT_EQ(editor->edtAmount.text, QStringLiteral("80.00"));
    EXPECT_FALSE(editor->btnSave.enabled);
    editor->FormEdited();
    // FormEdited with the text unchanged keeps Save disabled, and putting the original text back
    // disables it again.
    EXPECT_FALSE(editor->btnSave.enabled);
    editor->edtDescription.text = QStringLiteral("Hotel, 2 nights");
    editor->FormEdited();
    EXPECT_TRUE(editor->btnSave.enabled);
    editor->edtDescription.text = QStringLiteral("Hotel");
    editor->FormEdited();
    EXPECT_FALSE(editor->btnSave.enabled);
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();

    editor->edtAmount.text = QStringLiteral("95");
    // Leaving the amount field counts as an edit, so Save turns on without a call to FormEdited.
    editor->AmountExit();
    EXPECT_TRUE(editor->btnSave.enabled);
    ASSERT_TRUE(editor->Save());
    EXPECT_DOUBLE_EQ(m_dm->scalar(QStringLiteral("SELECT Amount FROM Expenses")).toDouble(), 95.0);
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(editor->btnSave.enabled);
    // After the save the close button shows its plain caption.
    EXPECT_EQ(editor->btnClose.caption, QStringLiteral("&Close"));
}

TEST_P(ExpenseEditorTest, RestrictedLoginSeesOnlyOwnExpensesOfTheDay) {
    // Three rows: alice today, bob today, and alice the day before.
    m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, TaskID, ClientID, LoginID, ExpenseDate) "
                              "VALUES (?, 'WEB', 'CODE', 'ACME', ?, ?)"),
               {QStringLiteral("own"), QStringLiteral("alice"), m_dm->bindable(m_day)});
    m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, TaskID, ClientID, LoginID, ExpenseDate) "
                              "VALUES (?, 'WEB', 'CODE', 'ACME', ?, ?)"),
               {QStringLiteral("bob's"), QStringLiteral("bob"), m_dm->bindable(m_day)});
    m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, TaskID, ClientID, LoginID, ExpenseDate) "
                              "VALUES (?, 'WEB', 'CODE', 'ACME', ?, ?)"),
               {QStringLiteral("yesterday"), QStringLiteral("alice"), m_dm->bindable(m_day.addDays(-1))});
    // Without security the day filter alone applies, so both of today's rows are listed.
    EXPECT_EQ(open()->Rows.size(), 2);
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("U");
    // At level U with security on, only alice's row for the day is left.
    auto editor = open();
    ASSERT_EQ(editor->Rows.size(), 1);
    EXPECT_EQ(editor->edtDescription.text, QStringLiteral("own"));
}

CHV_INSTANTIATE_ENGINES(ExpenseEditorTest);
