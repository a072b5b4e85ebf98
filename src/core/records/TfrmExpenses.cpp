/*
 * Drives the expense window: a grid of expense rows chosen by the main window's day and account,
 * and a form that shows one row or a new expense. FormShow loads the check-box settings, the
 * currency list and the rows; showRow copies a row into the form and formShown tells the grid
 * editor which row the form stands for, -1 for a new one. A new expense is marked by the
 * translated "New" in the ID field, which isNew tests, so writing that text is what switches Save
 * to insert and Delete to a plain drop. Save, Delete and DeleteGridRow write through the expense
 * record functions and reload the rows afterwards.
 */
#include "TfrmExpenses.h"

#include "app/ChvError.h"
#include "app/DisplayFormats.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/ExpenseRecords.h"
#include "data/GridColumns.h"
#include "data/TDM.h"
#include "security/TSecure.h"

TfrmExpenses::TfrmExpenses(TDM& dm, UserPrompt& prompt, const Account& account, QObject* parent)
    : GridEditor(dm, prompt, parent)
    , m_account(account) {
    btnNew =
        Command{QStringLiteral("btnNew"), QStringLiteral("&New"), QString(), QStringLiteral("Add new expense record")};
    btnSave = Command{QStringLiteral("btnSave"), QStringLiteral("&Save"), QString(),
                      QStringLiteral("Save expense record"), false};
    btnDelete = Command{QStringLiteral("btnDelete"), QStringLiteral("&Delete"), QString(), QString()};
    btnClose =
        Command{QStringLiteral("btnClose"), QStringLiteral("&Close"), QString(), QStringLiteral("Close the window")};
    // The ID, the account and the login are shown but never typed: they come from the stored row
    // or from the main window.
    for (TextField* readOnly : {&edtExpenseID, &edtProject, &edtTask, &edtClient, &edtLoginID})
        readOnly->enabled = false;
}

QString TfrmExpenses::newText() {
    return Translate(QStringLiteral("New"));
}

TableQuery TfrmExpenses::gridQuery() const {
    // Every row must match the main window's date, and rows are ordered by ExpenseID, which Save
    // relies on to find a new expense as the last row.
    TableQuery query{Table,
                     GridColumns::expenseColumns(),
                     {{QStringLiteral("ExpenseDate"), m_account.date}},
                     gridFilter(Table),
                     QStringLiteral("ExpenseID")};
    // An empty ID adds no condition, e.g. with only a project set the grid lists that project's
    // expenses of the day for every task and client.
    const auto add = [&](const QString& column, const QString& value) {
        if (!value.isEmpty())
            query.matches << ColumnValue{column, value};
    };
    add(QStringLiteral("ProjectID"), m_account.projectId);
    add(QStringLiteral("TaskID"), m_account.taskId);
    add(QStringLiteral("ClientID"), m_account.clientId);
    return query;
}

QList<DisplayFormats::GridColumn> TfrmExpenses::gridColumns() const {
    return GridColumns::expenses(config());
}

// The five editable fields in a fixed order; FormEdited compares this list as a whole with
// shownValues.
QVariantList TfrmExpenses::formValues() const {
    return {edtExpenseID.text, edtDescription.text, edtInvoice.text, edtAmount.text, cboCurrency.text};
}

void TfrmExpenses::FormEdited() {
    const bool enabled = mayChange() && (isNew() || formValues() != shownValues());
    // changed is emitted only when Save's state flips, not on every edit.
    if (enabled == btnSave.enabled)
        return;
    btnSave.enabled = enabled;
    emit changed();
}

void TfrmExpenses::loadCurrencies() {
    m_currencies.clear();
    cboCurrencyItems.clear();
    try {
        m_currencies = ReadCurrencies(m_dm);
    } catch (const ChvError& error) {
        // After a failed read the list stays empty: the combo box has no entries and only typed
        // numbers still give a currency.
        warn(error.message());
    }
    for (const Currency& currency : std::as_const(m_currencies)) {
        // Each entry is the number followed by the non-empty code and symbol, e.g. number 2, code
        // EUR and an empty symbol give "2 EUR".
        QStringList shown{QString::number(currency.number)};
        for (const QString& part : {currency.code, currency.symbol}) {
            if (!part.isEmpty())
                shown << part;
        }
        cboCurrencyItems << shown.join(QLatin1Char(' '));
    }
}

std::optional<int> TfrmExpenses::currencyNumber(const QString& text) const {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return 0;
    // A leading digit covers both a typed number and a picked entry such as "2 EUR", which starts
    // with its number.
    if (typed.front() >= QLatin1Char('0') && typed.front() <= QLatin1Char('9'))
        return FirstInteger(typed);
    for (const Currency& currency : m_currencies) {
        // Codes match in any case, symbols only exactly, and an empty code or symbol never
        // matches; the first matching row wins.
        if ((!currency.code.isEmpty() && typed.compare(currency.code, Qt::CaseInsensitive) == 0) ||
            (!currency.symbol.isEmpty() && typed == currency.symbol))
            return currency.number;
    }
    return std::nullopt;
}

void TfrmExpenses::FormShow() {
    // The two check boxes start from the user settings; CloseQuery writes them back.
    chkNewRecordAfterSave = config().NewExpenseRecordAfterSave;
    chkClearFieldsOnNew = config().ClearFieldsOnNewExpenseRecord;
    loadCurrencies();
    refreshOrWarn();
    if (!Rows.isEmpty()) {
        LoadCurrentRow();
    } else {
        // With no rows the form opens as a new expense of the main window's account and day and of
        // the current login.
        edtExpenseID.text = newText();
        edtProject.text = m_account.projectId;
        edtTask.text = m_account.taskId;
        edtClient.text = m_account.clientId;
        edtLoginID.text = session().LoginID;
        edtDate = m_account.date;
        formShown(-1);
    }
    // Without change rights New and Save stay off, whatever the form shows.
    if (!mayChange()) {
        btnNew.enabled = false;
        btnSave.enabled = false;
    }
    emit changed();
}

void TfrmExpenses::showRow(int row) {
    const QVariantList& values = Rows.at(row);
    // Values are read by position: ID, description, client, project, task, login, invoice, amount,
    // currency, date.
    edtExpenseID.text = values.at(0).toString();
    edtDescription.text = values.at(1).toString();
    edtClient.text = values.at(2).toString();
    edtProject.text = values.at(3).toString();
    edtTask.text = values.at(4).toString();
    edtLoginID.text = values.at(5).toString();
    edtInvoice.text = values.at(6).toString();
    edtAmount.text = DisplayFormats::money(values.at(7).toDouble());
    // A null currency is shown as an empty text, which currencyNumber reads back as 0.
    cboCurrency.text = values.at(8).isNull() ? QString() : QString::number(values.at(8).toInt());
    edtDate = TDM::toDate(values.at(9));
}

void TfrmExpenses::showCurrentRow() {
    if (!hasCurrentRow())
        return;
    showRow(CurrentRow);
    // The form now equals its row, so nothing is left to save.
    btnSave.enabled = false;
    formShown(CurrentRow);
}

void TfrmExpenses::New() {
    // Writing "New" into the ID field is what makes isNew true. Project, task, client, login and
    // date keep what the form last showed, and with clearing off the typed fields stay as well.
    edtExpenseID.text = newText();
    if (chkClearFieldsOnNew) {
        edtDescription.text.clear();
        edtInvoice.text.clear();
        edtAmount.text.clear();
        cboCurrency.text.clear();
    }
    // Save is on at once for a new expense, before anything is typed, as long as changes are
    // allowed.
    btnSave.enabled = mayChange();
    formShown(-1);
    emit changed();
}

void TfrmExpenses::AmountExit() {
    // An empty amount stays empty: rewriting it would count as a change of the form.
    // A text that is no number stays as typed: saving names it.
    if (!edtAmount.text.trimmed().isEmpty() && IsTypedNumber(edtAmount.text, NumberKind::Money))
        edtAmount.text = DisplayFormats::money(ReadTypedNumber(edtAmount.text, QString(), NumberKind::Money));
    FormEdited();
    emit changed();
}

bool TfrmExpenses::Save() {
    // A form whose description, invoice and amount are all empty is saved only after the user
    // confirms; the currency does not count in this test.
    if (edtAmount.text.isEmpty() && edtDescription.text.isEmpty() && edtInvoice.text.isEmpty() &&
        ShowConfirmation(m_prompt, QStringLiteral("Are you sure you want to add a blank expense record?")) !=
            PromptButton::Yes)
        return false;
    if (!textsFit(Table, {{QStringLiteral("Description:"), QStringLiteral("Description"), edtDescription.text,
                           QStringLiteral("edtDescription")},
                          {QStringLiteral("Invoice:"), QStringLiteral("Invoice"), edtInvoice.text,
                           QStringLiteral("edtInvoice")}}))
        return false;
    // A currency is stored as its number: a text that names none would be stored as 0 and lose the currency.
    const std::optional<int> currency = currencyNumber(cboCurrency.text);
    if (!currency)
        return refuse(Translate(QStringLiteral("Unknown currency:")) + QLatin1Char(' ') + cboCurrency.text.trimmed() +
                          QLatin1Char('.') + QLatin1Char(' ') +
                          Translate(QStringLiteral("Choose a currency from the list or type its number.")),
                      QStringLiteral("cboCurrency"));
    double amount = 0;
    try {
        amount = ReadTypedNumber(edtAmount.text, QStringLiteral("Amount:"), NumberKind::Money);
    } catch (const ChvError& error) {
        return refuse(error.message(), QStringLiteral("edtAmount"));
    }
    // The amount and currency are rewritten in their normal form before the write, so the form
    // shows what is stored, e.g. "eur" becomes the number of the EUR row.
    edtAmount.text = DisplayFormats::money(amount);
    cboCurrency.text = QString::number(*currency);
    // isNew is read before the write because New further down replaces the ID text.
    const bool isNew = this->isNew();
    ExpenseFields fields;
    fields.description = edtDescription.text;
    fields.projectId = edtProject.text;
    fields.taskId = edtTask.text;
    fields.clientId = edtClient.text;
    fields.loginId = edtLoginID.text;
    fields.invoice = edtInvoice.text;
    fields.amount = amount;
    fields.currency = *currency;
    fields.date = edtDate;
    try {
        // A stored expense that no longer exists is not inserted again but reported, and the form
        // stays as it is.
        if (!isNew) {
            const int id = edtExpenseID.text.toInt();
            if (!ExpenseExists(m_dm, id)) {
                warn(Translate(QStringLiteral("Expense record with ID:")) + QLatin1Char(' ') + edtExpenseID.text +
                     QLatin1Char(' ') + Translate(QStringLiteral("could not be found.")));
                emit changed();
                return false;
            }
            UpdateExpense(m_dm, id, fields);
        } else {
            InsertExpense(m_dm, fields);
        }
        // refresh runs inside the try, so a failed reload is reported like a failed write even
        // after the write went through.
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        emit changed();
        return false;
    }
    // With "New record after save" the form is ready for the next expense, Save included.
    if (chkNewRecordAfterSave) {
        New();
        return true;
    }
    // Rows are ordered by ExpenseID, so the new expense is taken to be the last row.
    if (isNew && !Rows.isEmpty()) {
        CurrentRow = static_cast<int>(Rows.size()) - 1;
        showRow(CurrentRow);
    }
    btnSave.enabled = false;
    formShown(isNew ? CurrentRow : formRow());
    emit changed();
    return true;
}

void TfrmExpenses::Delete() {
    const bool isNew = this->isNew();
    // A stored expense goes only after the question; a new one was never stored.
    if (!isNew && !confirmDeleteRow(edtExpenseID.text))
        return;
    // For a new expense only the rows are reloaded, and the form then moves to the last row, as
    // after a save.
    try {
        if (!isNew)
            DeleteExpense(m_dm, edtExpenseID.text.toInt());
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    if (isNew && !Rows.isEmpty())
        CurrentRow = static_cast<int>(Rows.size()) - 1;
    btnSave.enabled = false;
    if (!Rows.isEmpty()) {
        showRow(CurrentRow);
        formShown(CurrentRow);
    } else {
        // The deleted expense is not shown on as if it were still there.
        for (TextField* field : {&edtExpenseID, &edtDescription, &edtClient, &edtProject, &edtTask, &edtLoginID,
                                 &edtInvoice, &edtAmount, &cboCurrency})
            field->text.clear();
        formShown(-1);
    }
    emit changed();
}

void TfrmExpenses::DeleteGridRow() {
    if (!hasCurrentRow())
        return;
    // The ID comes from the grid's row in column 0, not from the form, so this works while the
    // form shows a new expense.
    const QString id = Rows.at(CurrentRow).at(0).toString();
    if (confirmDeleteRow(id)) {
        try {
            DeleteExpense(m_dm, id.toInt());
            refresh();
        } catch (const ChvError& error) {
            warn(error.message());
        }
        if (!Rows.isEmpty()) {
            showRow(CurrentRow);
            formShown(CurrentRow);
        }
    }
    // Save is switched off whether or not the user agreed to the delete.
    btnSave.enabled = false;
    emit changed();
}

bool TfrmExpenses::CloseQuery() {
    // Cancel, or Yes followed by a save that stops, keeps the window open; No closes without
    // saving.
    if (Modified()) {
        const PromptButton answer = askSaveChanges();
        if (answer == PromptButton::Cancel || (answer == PromptButton::Yes && !Save()))
            return false;
    }
    // The check boxes are stored on every close, and a failure to write the settings is only
    // reported: the window still closes.
    config().NewExpenseRecordAfterSave = chkNewRecordAfterSave;
    config().ClearFieldsOnNewExpenseRecord = chkClearFieldsOnNew;
    try {
        config().SaveUserSettings();
    } catch (const ChvError& error) {
        warn(error.message());
    }
    return true;
}
