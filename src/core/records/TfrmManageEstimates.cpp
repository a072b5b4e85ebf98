/*
 * Runs the estimate editor on top of GridEditor: a grid of the rows of table Estimate and a form
 * that shows or edits one of them. FormShow fills the login choice and the client, project and
 * task lists, refreshes the rows, then either loads the current row or empties the form for the
 * main window's account. New and Edit unlock the form; Save reads and checks every field before
 * writing, then updates the estimate whose ID is shown or inserts a new one and refreshes the
 * grid. Delete and DeleteGridRow remove an estimate by its ID. Columns, gridColumns, formValues
 * and showRow all use the same positions 0 to 17, so a column added to one must be added to all
 * four.
 */
#include "TfrmManageEstimates.h"

#include "EditorCommands.h"
#include "EmailCheck.h"
#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DisplayFormats.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"
#include "data/EstimateRecords.h"
#include "data/TDM.h"
#include "security/SecurityHelp.h"
#include "security/TSecure.h"
#include "security/WorkGroups.h"

#include <iterator>

// Position 0 is the key EstID and position 17 is Notified; the grid, the form values and showRow
// all rely on these positions.
const QStringList TfrmManageEstimates::Columns{
    QStringLiteral("EstID"),     QStringLiteral("Description"), QStringLiteral("LoginID"),  QStringLiteral("ClientID"),
    QStringLiteral("ProjectID"), QStringLiteral("TaskID"),      QStringLiteral("EstHrs"),   QStringLiteral("ActHrs"),
    QStringLiteral("EstCost"),   QStringLiteral("ActCost"),     QStringLiteral("EstStart"), QStringLiteral("EstFinish"),
    QStringLiteral("ActStart"),  QStringLiteral("ActFinish"),   QStringLiteral("Priority"), QStringLiteral("Status"),
    QStringLiteral("EMail"),     QStringLiteral("Notified")};

TfrmManageEstimates::TfrmManageEstimates(TDM& dm, UserPrompt& prompt, const Account& account, QObject* parent)
    : GridEditor(dm, prompt, parent)
    , m_account(account) {
    // MakeEditorCommands returns six commands, which are unpacked in exactly this order, so the
    // order here must match the order it returns them in.
    std::tie(btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK) = MakeEditorCommands(QStringLiteral("estimate"));
    // The user cannot type the ID. It is filled from a shown row and cleared for a new estimate,
    // and Save relies on it to choose between update and insert.
    edtEstID.enabled = false;
    labelAccounts(lblClient, lblProject, lblTask);
}

// Reads the ID of the item chosen in a list, passing the IDsInFirstColumn setting; Save and
// formValues use it for the client, project and task.
QString TfrmManageEstimates::chosen(const PickList& list) const {
    return SelectedID(list, config().IDsInFirstColumn, false);
}

// Selects every stored column of Estimate, filtered by gridFilter for this table and sorted by
// EstID.
TableQuery TfrmManageEstimates::gridQuery() const {
    return {Table, Columns, {}, gridFilter(Table), QStringLiteral("EstID")};
}

// The third value of each entry is the position in Columns that the column shows. Its kind chooses
// the display: hours, money, date, whole number or check box. The client, project and task
// headings use the configured terms untranslated, and the other headings are translated.
QList<DisplayFormats::GridColumn> TfrmManageEstimates::gridColumns() const {
    using Kind = DisplayFormats::Kind;
    const TConfig& settings = config();
    return {{Translate(QStringLiteral("ID")), Kind::Whole, 0},
            {Translate(QStringLiteral("Description")), Kind::Text, 1},
            {Translate(QStringLiteral("Login ID")), Kind::Text, 2},
            {settings.ClientTerm, Kind::Text, 3},
            {settings.ProjectTerm, Kind::Text, 4},
            {settings.TaskTerm, Kind::Text, 5},
            {Translate(QStringLiteral("Estimated hours")), Kind::Hours, 6},
            {Translate(QStringLiteral("Actual hours")), Kind::Hours, 7},
            {Translate(QStringLiteral("Estimated cost")), Kind::Money, 8},
            {Translate(QStringLiteral("Actual cost")), Kind::Money, 9},
            {Translate(QStringLiteral("Estimated start")), Kind::Date, 10},
            {Translate(QStringLiteral("Estimated end")), Kind::Date, 11},
            {Translate(QStringLiteral("Actual start")), Kind::Date, 12},
            {Translate(QStringLiteral("Actual end")), Kind::Date, 13},
            {Translate(QStringLiteral("Priority")), Kind::Whole, 14},
            {Translate(QStringLiteral("Status")), Kind::Whole, 15},
            {Translate(QStringLiteral("E-mail")), Kind::Text, 16},
            {Translate(QStringLiteral("Notified")), Kind::Check, 17}};
}

// Lists the form in the Columns order: the texts as typed, the IDs chosen in the three lists, and
// the four dates and the Notified flag as they are held.
QVariantList TfrmManageEstimates::formValues() const {
    return {edtEstID.text,   edtDescription.text, cboLoginID.text, chosen(cboClient), chosen(cboProject),
            chosen(cboTask), edtEstHrs.text,      edtActHrs.text,  edtEstCost.text,   edtActCost.text,
            dtEstStart,      dtEstFinish,         dtActStart,      dtActFinish,       edtPriority.text,
            edtStatus.text,  edtEMail.text,       chkNotified};
}

void TfrmManageEstimates::FormShow() {
    // The login can only be picked when security is on and the session is an administrator's.
    // Everyone else sees only their own login, in a picker that is disabled.
    const bool administrator = config().Security && session().IsAdmin();
    if (administrator) {
        FillLoginPicker(m_dm, cboLoginIDItems);
        // The session's own login is added when the login source lacks it, so the default text set
        // below is always one of the items.
        if (!cboLoginIDItems.contains(session().LoginID))
            cboLoginIDItems << session().LoginID;
    } else {
        cboLoginIDItems = QStringList{session().LoginID};
    }
    cboLoginID.text = session().LoginID;
    cboLoginID.enabled = administrator;
    LoadClientList(m_dm, cboClient);
    LoadProjectList(m_dm, cboProject, QString(), false);
    LoadTaskList(m_dm, cboTask, QString());
    // The rows are reloaded before deciding whether there is a row to show; an empty result leads
    // to an empty form instead.
    refreshOrWarn();
    if (!Rows.isEmpty()) {
        LoadCurrentRow();
    } else {
        clearForm();
        // An empty grid gives an empty form that is preset to the main window's client, project
        // and task, and formShown(-1) reports that no row is shown.
        selectCallerAccount();
        formShown(-1);
    }
    emit changed();
}

// Picks the main window's client, project and task in the three lists through selectOrKeep, using
// the same IDsInFirstColumn setting as when reading them back.
void TfrmManageEstimates::selectCallerAccount() {
    const bool first = config().IDsInFirstColumn;
    selectOrKeep(cboClient, m_account.clientId, first);
    selectOrKeep(cboProject, m_account.projectId, first);
    selectOrKeep(cboTask, m_account.taskId, first);
}

void TfrmManageEstimates::clearForm() {
    // Uses the data module's clock, so all four dates of an empty form show the same day, that
    // clock's today.
    const QDate today = m_dm.clock().today();
    for (TextField* text : {&edtEstID, &edtDescription, &edtEstHrs, &edtActHrs, &edtEstCost, &edtActCost, &edtPriority,
                            &edtStatus, &edtEMail})
        text->text.clear();
    for (PickList* list : {&cboClient, &cboProject, &cboTask})
        list->setItemIndex(-1);
    for (QDate* date : {&dtEstStart, &dtEstFinish, &dtActStart, &dtActFinish})
        *date = today;
    // The login goes back to the session's own login and Notified is cleared, so a new estimate
    // starts out as the current user's.
    cboLoginID.text = session().LoginID;
    chkNotified = false;
}

void TfrmManageEstimates::showRow(int row) {
    // Expects a valid row index, because at() is not checked here.
    const QVariantList& values = Rows.at(row);
    const bool first = config().IDsInFirstColumn;
    edtEstID.text = values.at(0).toString();
    edtDescription.text = values.at(1).toString();
    cboLoginID.text = values.at(2).toString();
    selectOrKeep(cboClient, values.at(3).toString(), first);
    selectOrKeep(cboProject, values.at(4).toString(), first);
    selectOrKeep(cboTask, values.at(5).toString(), first);
    // Stored numbers are shown in their display formats, so a stored 7.5 reads as
    // DisplayFormats::hours(7.5) rather than the raw value.
    edtEstHrs.text = DisplayFormats::hours(values.at(6).toDouble());
    edtActHrs.text = DisplayFormats::hours(values.at(7).toDouble());
    edtEstCost.text = DisplayFormats::money(values.at(8).toDouble());
    edtActCost.text = DisplayFormats::money(values.at(9).toDouble());
    dtEstStart = TDM::toDate(values.at(10));
    dtEstFinish = TDM::toDate(values.at(11));
    dtActStart = TDM::toDate(values.at(12));
    dtActFinish = TDM::toDate(values.at(13));
    // Priority and status are shown as whole numbers.
    edtPriority.text = QString::number(values.at(14).toInt());
    edtStatus.text = QString::number(values.at(15).toInt());
    edtEMail.text = values.at(16).toString();
    // Any nonzero stored value counts as notified: 0 unchecks the box, and 1 or 2 both check it.
    chkNotified = values.at(17).toInt() != 0;
}

void TfrmManageEstimates::showCurrentRow() {
    // An empty grid clears the form and reports that no row is shown; the command states are left
    // as they are.
    if (Rows.isEmpty()) {
        clearForm();
        formShown(-1);
        return;
    }
    // Edit and Delete are enabled together, both following mayChange.
    btnEdit.enabled = mayChange();
    btnDelete.enabled = btnEdit.enabled;
    // When CurrentRow is out of range, the form keeps its previous contents but is still set
    // read-only and reported with that CurrentRow.
    if (hasCurrentRow())
        showRow(CurrentRow);
    btnSave.enabled = false;
    FormReadOnly = true;
    formShown(CurrentRow);
}

void TfrmManageEstimates::New() {
    // Delete is disabled while a new estimate is being entered. Save uses this state to decide
    // whether to ask before replacing an existing ID.
    btnEdit.enabled = false;
    btnSave.enabled = true;
    btnDelete.enabled = false;
    clearForm();
    // A new estimate is for the account the main window works on; the user may pick another.
    selectCallerAccount();
    FormReadOnly = false;
    FocusedField = QStringLiteral("edtDescription");
    formShown(-1);
    emit changed();
}

void TfrmManageEstimates::Edit() {
    // Switches the shown row to editing and leaves its values untouched.
    btnEdit.enabled = false;
    btnSave.enabled = true;
    FormReadOnly = false;
    emit changed();
}

void TfrmManageEstimates::NumberExit(TextField& field) {
    // A text that is no number stays as typed: saving names it.
    if (IsTypedNumber(field.text, NumberKind::Hours))
        field.text = DisplayFormats::hours(ReadTypedNumber(field.text, QString(), NumberKind::Hours));
    emit changed();
}

void TfrmManageEstimates::DateChanged() {
    // Any date change makes the form savable.
    btnSave.enabled = true;
    emit changed();
}

bool TfrmManageEstimates::Save() {
    EstimateFields fields;
    // Every number is read before anything is written; one that does not read is named and keeps its text.
    const struct {
        TextField& field;
        const char* name;
        const char* label;
        NumberKind kind;
    } numbers[] = {{edtEstHrs, "edtEstHrs", "Estimated hours:", NumberKind::Hours},
                   {edtActHrs, "edtActHrs", "Actual hours:", NumberKind::Hours},
                   {edtEstCost, "edtEstCost", "Estimated cost:", NumberKind::Money},
                   {edtActCost, "edtActCost", "Actual cost:", NumberKind::Money},
                   {edtPriority, "edtPriority", "Priority:", NumberKind::Count},
                   {edtStatus, "edtStatus", "Status:", NumberKind::Count}};
    // values[i] belongs to numbers[i]: positions 0 to 3 are the hours and costs, 4 is Priority and
    // 5 is Status.
    double values[std::size(numbers)] = {};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        try {
            // ReadTypedNumber throws ChvError on text it cannot read. refuse then names the field
            // by its form name so that it can take the focus.
            values[i] = ReadTypedNumber(numbers[i].field.text, QString::fromLatin1(numbers[i].label), numbers[i].kind);
        } catch (const ChvError& error) {
            return refuse(error.message(), QString::fromLatin1(numbers[i].name));
        }
    }
    // Only negative values are refused here. A fraction passes and is later cut by the int cast,
    // so 2.7 is stored as 2.
    if (values[4] < 0)
        return refuse(QStringLiteral("Priority must be an unsigned integer."), QStringLiteral("edtPriority"));
    if (values[5] < 0)
        return refuse(QStringLiteral("Status must be an unsigned integer."), QStringLiteral("edtStatus"));
    // A finish before the start is refused, while both on the same day passes.
    if (dtEstFinish < dtEstStart)
        return refuse(QStringLiteral("Your estimate start date cannot be sooner that the estimate end date."),
                      QStringLiteral("dtEstStart"));
    if (dtActFinish < dtActStart)
        return refuse(QStringLiteral("Your actual start date cannot be sooner that the actual end date."),
                      QStringLiteral("dtActStart"));
    // An empty e-mail is allowed, and any other text has to pass IsValidEmailAddress.
    if (!edtEMail.text.isEmpty() && !IsValidEmailAddress(edtEMail.text))
        return refuse(QStringLiteral("This is not a valid email address."), QStringLiteral("edtEMail"));
    // Checks the three free texts against their columns of table Estimate. A text that does not
    // fit ends the save before anything is written.
    if (!textsFit(
            Table,
            {{QStringLiteral("Description:"), QStringLiteral("Description"), edtDescription.text,
              QStringLiteral("edtDescription")},
             {QStringLiteral("Login ID:"), QStringLiteral("LoginID"), cboLoginID.text, QStringLiteral("cboLoginID")},
             {QStringLiteral("E-mail:"), QStringLiteral("EMail"), edtEMail.text, QStringLiteral("edtEMail")}}))
        return false;
    // Only after every check has passed are the number fields rewritten in their display formats,
    // so a refused save leaves what the user typed.
    edtEstHrs.text = DisplayFormats::hours(values[0]);
    edtActHrs.text = DisplayFormats::hours(values[1]);
    edtEstCost.text = DisplayFormats::money(values[2]);
    edtActCost.text = DisplayFormats::money(values[3]);
    edtPriority.text = QString::number(static_cast<int>(values[4]));
    edtStatus.text = QString::number(static_cast<int>(values[5]));
    fields.description = edtDescription.text;
    fields.loginId = cboLoginID.text;
    fields.clientId = chosen(cboClient);
    fields.projectId = chosen(cboProject);
    fields.taskId = chosen(cboTask);
    fields.estimatedHours = values[0];
    fields.actualHours = values[1];
    fields.estimatedCost = values[2];
    fields.actualCost = values[3];
    fields.estimatedStart = dtEstStart;
    fields.estimatedFinish = dtEstFinish;
    fields.actualStart = dtActStart;
    fields.actualFinish = dtActFinish;
    fields.priority = static_cast<int>(values[4]);
    fields.status = static_cast<int>(values[5]);
    fields.email = edtEMail.text;
    fields.notified = chkNotified;
    // Records whether a new row was written, so that the grid can move to it after the refresh.
    bool inserted = false;
    try {
        // The database numbers the estimates: an ID that names no stored estimate (typed, or of a row removed
        // meanwhile) would be dropped silently by an insert, so it is refused instead.
        const QString id = edtEstID.text.trimmed();
        // An ID counts only if it is all digits and is stored: "12a" does not count, and because
        // it is not empty it is refused just below.
        const bool exists = !id.isEmpty() && IsAllDigits(id) && EstimateExists(m_dm, id.toInt());
        if (!id.isEmpty() && !exists)
            return refuse(Translate(QStringLiteral("Estimate record with ID:")) + QLatin1Char(' ') + id +
                              QLatin1Char(' ') + Translate(QStringLiteral("could not be found.")) + QLatin1Char(' ') +
                              Translate(QStringLiteral("The database numbers new estimates: leave the estimate ID "
                                                       "empty for a new one.")),
                          QStringLiteral("edtEstID"));
        // Asks before replacing only while Delete is disabled, as it is after New. A No leaves the
        // form unsaved and returns false.
        if (exists && !btnDelete.enabled &&
            ShowConfirmation(m_prompt, QStringLiteral("A record for this employee, client. project, task combination "
                                                      "already exists. Do you want to replace it?")) !=
                PromptButton::Yes) {
            emit changed();
            return false;
        }
        if (exists) {
            UpdateEstimate(m_dm, id.toInt(), fields);
        } else {
            InsertEstimate(m_dm, fields);
            inserted = true;
        }
        // The refresh is inside the try block, so a failing reload is warned about as well, even
        // though the estimate has already been written.
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        emit changed();
        return false;
    }
    btnEdit.enabled = true;
    btnSave.enabled = false;
    FormReadOnly = true;
    // The form is locked again before the inserted row is loaded.
    formShown(formRow());
    if (inserted) {
        // The grid is sorted by EstID, so the new estimate is taken to be the last row.
        CurrentRow = static_cast<int>(Rows.size()) - 1;
        LoadCurrentRow();
    }
    emit changed();
    return true;
}

void TfrmManageEstimates::Delete() {
    // Unsaved changes bring up an extra question first. Both questions need a Yes before anything
    // is deleted.
    if (Modified() &&
        ShowConfirmation(m_prompt, QStringLiteral("You have not saved changes made to this estimate. Do you still want "
                                                  "to delete?")) != PromptButton::Yes)
        return;
    if (ShowConfirmation(m_prompt, QStringLiteral("Are you sure you want to delete this estimate?")) !=
        PromptButton::Yes)
        return;
    try {
        // With an empty ID, nothing is deleted, but the grid is still refreshed and the current
        // row reloaded.
        if (!edtEstID.text.isEmpty())
            DeleteEstimate(m_dm, edtEstID.text.toInt());
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    btnSave.enabled = false;
    LoadCurrentRow();
    // Edit stays disabled once the last estimate is gone.
    btnEdit.enabled = mayChange() && !Rows.isEmpty();
    FormReadOnly = true;
    emit changed();
}

void TfrmManageEstimates::DeleteGridRow() {
    if (!hasCurrentRow())
        return;
    // The ID is taken from column 0 of the grid's current row and not from the form, so it works
    // even while the form shows other values.
    const QString id = Rows.at(CurrentRow).at(0).toString();
    if (confirmDeleteRow(id)) {
        try {
            DeleteEstimate(m_dm, id.toInt());
            refresh();
        } catch (const ChvError& error) {
            warn(error.message());
        }
    }
    // Save is disabled even when the user declined the deletion or the database refused it.
    btnSave.enabled = false;
    emit changed();
}

void TfrmManageEstimates::Help() {
    // Opens the help topic for the HelpContext held by this editor.
    ShowHelpTopic(config(), m_prompt, HelpContext);
}
