/*
 * Runs the time-history editor on top of GridEditor. FormShow fills the pickers and loads the grid
 * rows, and showCurrentRow and showRow copy one row of Rows into the form by column position. New,
 * Edit, Save, Delete and DeleteGridRow move the form between viewing and editing, a state held
 * jointly by the commands' enabled flags and FormReadOnly: viewing has Save off, editing has Save
 * on. Save checks the form, writes one TimeRecordRow through the TimeRecords helpers and refreshes
 * the grid. Most steps end by emitting changed so that the view showing the form redraws it.
 */
#include "TfrmManageTimeHistory.h"

#include "clock/AccountRows.h"

#include "EditorCommands.h"
#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "data/AccountLists.h"
#include "data/GridColumns.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"
#include "security/SecurityHelp.h"
#include "security/TSecure.h"
#include "security/WorkGroups.h"

#include <QLocale>

TfrmManageTimeHistory::TfrmManageTimeHistory(TDM& dm, UserPrompt& prompt, QObject* parent)
    : GridEditor(dm, prompt, parent)
    , cboBillingTypeItems(GridColumns::billingTypeNames()) {
    // The six commands come back as a tuple and are assigned in this exact order, so the order
    // here must match what MakeEditorCommands returns.
    std::tie(btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK) = MakeEditorCommands(QStringLiteral("record"));
    // The ID is never typed; it is shown from the grid row or given by the database on insert.
    edtID.enabled = false;
    labelAccounts(lblClient, lblProject, lblTask);
}

QString TfrmManageTimeHistory::formatDateTime(const QDateTime& value) {
    return FormatShownDateTime(value);
}

QDateTime TfrmManageTimeHistory::parseDateTime(const QString& text) {
    const QDateTime value = ReadShownDateTime(text, false);
    // Throwing rather than returning an invalid value lets Save catch it and turn it into a
    // refusal focused on the start field.
    if (!value.isValid())
        throw ChvError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

QString TfrmManageTimeHistory::chosen(const PickList& list, bool idsInFirstColumn) const {
    return SelectedID(list, idsInFirstColumn, false);
}

TableQuery TfrmManageTimeHistory::gridQuery() const {
    const QString table = QStringLiteral("TimeHist");
    // Reads the TimeHist table with the shared time-record columns; gridFilter supplies the
    // restriction to the login's own records.
    return {table, GridColumns::timeRecordColumns(), {}, gridFilter(table), QStringLiteral("ID")};
}

QList<DisplayFormats::GridColumn> TfrmManageTimeHistory::gridColumns() const {
    return GridColumns::timeRecords(config());
}

QVariantList TfrmManageTimeHistory::formValues() const {
    const bool first = config().IDsInFirstColumn;
    // The values are listed in the form's own order, which differs from the column order showRow
    // reads (comments are column 7 there), so the two lists must be kept in step separately.
    return {edtID.text,
            cboLoginID.text,
            chosen(cboClient, first),
            chosen(cboProject, first),
            chosen(cboTask, first),
            edtStartTime.text,
            edtEndTime.text,
            edtInvoice.text,
            chosen(cboItem, first),
            edtNumItems.text,
            edtComments.text,
            chkSynch,
            chkPrinted,
            chkBillable,
            cboBillingType};
}

void TfrmManageTimeHistory::FormShow() {
    // A restricted login may only see itself in the login picker, and the picker is locked.
    if (restricted()) {
        cboLoginIDItems = QStringList{session().LoginID};
        cboLoginID.enabled = false;
    } else {
        FillLoginPicker(m_dm, cboLoginIDItems);
        cboLoginID.enabled = true;
    }
    // The login text starts as the session's login in both cases.
    cboLoginID.text = session().LoginID;
    LoadClientList(m_dm, cboClient);
    LoadProjectList(m_dm, cboProject, QString(), false);
    LoadTaskList(m_dm, cboTask, QString());
    LoadItemList(m_dm, cboItem);
    cboItem.setItemIndex(0);
    // Loads Rows for the grid; a failure is reported instead of thrown, so the form still opens.
    refreshOrWarn();
    if (!Rows.isEmpty()) {
        LoadCurrentRow();
    } else {
        // With no rows there is nothing to show, so the account pickers start on their first
        // entries.
        for (PickList* list : {&cboClient, &cboProject, &cboTask})
            list->setItemIndex(0);
    }
    if (!mayChange())
        btnNew.enabled = false;
    emit changed();
}

void TfrmManageTimeHistory::showRow(int row) {
    // Column positions follow the grid query's columns, for example 5 and 6 for start and end, and
    // 8, 10 and 11 for the flags. Flags are true for any nonzero value, and a null quantity shows
    // as "0".
    const QVariantList& values = Rows.at(row);
    const bool first = config().IDsInFirstColumn;
    edtID.text = values.at(0).toString();
    cboLoginID.text = values.at(1).toString();
    selectOrKeep(cboClient, values.at(2).toString(), first);
    selectOrKeep(cboProject, values.at(3).toString(), first);
    selectOrKeep(cboTask, values.at(4).toString(), first);
    edtStartTime.text = formatDateTime(TDM::toDateTime(values.at(5)));
    edtEndTime.text = formatDateTime(TDM::toDateTime(values.at(6)));
    edtComments.text = values.at(7).toString();
    chkSynch = values.at(8).toInt() != 0;
    edtInvoice.text = values.at(9).toString();
    chkPrinted = values.at(10).toInt() != 0;
    chkBillable = values.at(11).toInt() != 0;
    selectOrKeep(cboItem, values.at(12).toString(), first);
    edtNumItems.text = QString::number(values.at(13).toInt());
    cboBillingType = values.at(14).toInt();
}

void TfrmManageTimeHistory::showCurrentRow() {
    // An empty grid leaves the form and the commands as they are.
    if (!hasCurrentRow())
        return;
    btnEdit.enabled = mayChange();
    // Delete is allowed exactly when Edit is.
    btnDelete.enabled = btnEdit.enabled;
    showRow(CurrentRow);
    btnSave.enabled = false;
    FormReadOnly = true;
    formShown(CurrentRow);
}

void TfrmManageTimeHistory::New() {
    btnEdit.enabled = false;
    btnSave.enabled = true;
    btnDelete.enabled = false;
    for (TextField* text : {&edtID, &edtStartTime, &edtEndTime, &edtInvoice, &edtNumItems, &edtComments})
        text->text.clear();
    chkSynch = chkPrinted = chkBillable = false;
    // Index -1 leaves each picker with no selection, so an account is chosen on purpose.
    for (PickList* list : {&cboClient, &cboProject, &cboTask, &cboItem})
        list->setItemIndex(-1);
    // Restricted logins add records of their own only.
    if (!cboLoginID.enabled)
        cboLoginID.text = session().LoginID;
    cboBillingType = 0;
    FormReadOnly = false;
    // -1 tells the grid that the form shows no existing row.
    formShown(-1);
    emit changed();
}

void TfrmManageTimeHistory::Edit() {
    btnEdit.enabled = false;
    btnSave.enabled = true;
    FormReadOnly = false;
    emit changed();
}

bool TfrmManageTimeHistory::Save() {
    // Checks run in a fixed order: quantity, then dates, then text widths, then the required
    // accounts, and only then the write. The first failure refuses and focuses its field.
    int amount = 0;
    try {
        amount = ReadTypedCount(edtNumItems.text, QStringLiteral("Item Quantity:"));
    } catch (const ChvError& error) {
        return refuse(error.message(), QStringLiteral("edtNumItems"));
    }
    // A count read without error can still be negative, for example "-3", which is refused here.
    if (amount < 0)
        return refuse(QStringLiteral("Item Quantity must be an unsigned integer."), QStringLiteral("edtNumItems"));
    QDateTime start;
    QDateTime end;
    try {
        start = parseDateTime(edtStartTime.text);
        // An empty end time is allowed; end then stays a default-constructed, invalid QDateTime.
        if (!edtEndTime.text.trimmed().isEmpty()) {
            end = parseDateTime(edtEndTime.text);
            // Only an end strictly before the start is refused: 10:00 to 09:30 fails, while 10:00
            // to 10:00 passes.
            if (start > end)
                return refuse(QStringLiteral("Your billing end time cannot be sooner that the billing start time."),
                              QStringLiteral("edtStartTime"));
        }
    } catch (const ChvError& error) {
        return refuse(error.message(), QStringLiteral("edtStartTime"));
    }
    // A restricted login's records carry its own login ID, whatever the list shows.
    const QString login = cboLoginID.enabled ? cboLoginID.text : session().LoginID;
    // The login and the invoice number have widths; comments are held to what a memo holds on every engine.
    if (!textsFit(
            QStringLiteral("TimeHist"),
            {{QStringLiteral("Login ID:"), QStringLiteral("LoginID"), login, QStringLiteral("cboLoginID")},
             {QStringLiteral("Invoice:"), QStringLiteral("Invoice"), edtInvoice.text, QStringLiteral("edtInvoice")},
             {QStringLiteral("Comments:"), QStringLiteral("Comments"), edtComments.text,
              QStringLiteral("edtComments")}}))
        return false;
    // The quantity that passed is written back in plain digits, so the form shows what is stored.
    edtNumItems.text = QString::number(amount);
    const bool first = config().IDsInFirstColumn;
    TimeRecordRow row;
    row.login = login;
    row.account = {chosen(cboClient, first), chosen(cboProject, first), chosen(cboTask, first)};
    row.start = start;
    row.end = end;
    row.comments = edtComments.text;
    row.invoice = edtInvoice.text;
    row.printed = chkPrinted;
    row.synch = chkSynch;
    row.billable = chkBillable;
    row.item = chosen(cboItem, first);
    row.amount = amount;
    row.billingType = cboBillingType;
    bool inserted = false;
    try {
        // A non-empty ID whose record no longer exists is treated as new and inserted.
        const bool exists = !edtID.text.isEmpty() && TimeRecordExists(m_dm, edtID.text.toInt());
        // A new record follows the punch clock's forcing rules for its account.
        if (const std::optional<AccountRow> missing =
                exists ? std::nullopt : MissingRequiredAccount(config(), row.account))
            return refuse(MissingAccountMessage(AccountTerm(config(), *missing)),
                          *missing == AccountRow::Project ? QStringLiteral("cboProject")
                          : *missing == AccountRow::Task  ? QStringLiteral("cboTask")
                                                          : QStringLiteral("cboClient"));
        if (exists) {
            UpdateTimeRecord(m_dm, edtID.text.toInt(), row);
        } else {
            // Set before the insert; if the insert throws, the catch returns before the flag is
            // read.
            inserted = true;
            InsertTimeRecord(m_dm, row);
        }
        // Reloading Rows makes the saved values and the new ID visible in the grid.
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        emit changed();
        return false;
    }
    btnEdit.enabled = true;
    btnSave.enabled = false;
    FormReadOnly = true;
    // A new record is shown with the ID the database gave it, so that Edit and Delete act on it.
    if (inserted && !Rows.isEmpty()) {
        // Takes the last row, relying on the grid's ID order to put the newest record at the end.
        CurrentRow = static_cast<int>(Rows.size()) - 1;
        showRow(CurrentRow);
        btnDelete.enabled = true;
    }
    // After an update the grid is told the row the form already showed.
    formShown(inserted ? CurrentRow : formRow());
    emit changed();
    return true;
}

void TfrmManageTimeHistory::Delete() {
    // Unsaved changes bring an extra question first, so a modified record needs two confirmations.
    if (Modified() &&
        ShowConfirmation(m_prompt,
                         QStringLiteral("You have not saved changes made to this record. Do you still want to "
                                        "delete?")) != PromptButton::Yes)
        return;
    if (ShowConfirmation(m_prompt, QStringLiteral("Are you sure you want to delete this record?")) != PromptButton::Yes)
        return;
    try {
        // A form with no ID has nothing stored, so nothing is deleted, but the grid is still
        // reloaded.
        if (!edtID.text.isEmpty())
            DeleteTimeRecord(m_dm, edtID.text.toInt());
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    btnSave.enabled = false;
    // Shows whichever row is current after the reload.
    LoadCurrentRow();
    // Edit stays available only while rows remain.
    btnEdit.enabled = !Rows.isEmpty();
    FormReadOnly = true;
    emit changed();
}

void TfrmManageTimeHistory::DeleteGridRow() {
    if (!hasCurrentRow())
        return;
    // Column 0 of the grid row is the record ID, the same one showRow puts in edtID.
    const QString id = Rows.at(CurrentRow).at(0).toString();
    if (id.isEmpty() || !confirmDeleteRow(id))
        return;
    try {
        DeleteTimeRecord(m_dm, id.toInt());
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    btnSave.enabled = false;
    LoadCurrentRow();
    emit changed();
}

void TfrmManageTimeHistory::Help() {
    // Opens the help topic numbered 220.
    ShowHelpTopic(config(), m_prompt, HelpContext);
}
