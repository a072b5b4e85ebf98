/*
 * Holds the behaviour that grid editors share whatever their table: the rows read through
 * gridQuery(), the current row, and the guard that offers unsaved form changes for saving before
 * another row is shown or the window closes. Derived editors supply the query, the form values and
 * showCurrentRow(). They call formShown() after loading or storing, so that Modified() compares
 * against that baseline, and they call refuse() or textsFit() from Save() to report a value and
 * mark its field.
 */
#include "GridEditor.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/ColumnWidths.h"
#include "data/TDM.h"
#include "security/TSecure.h"

GridEditor::GridEditor(TDM& dm, UserPrompt& prompt, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt) {}

TConfig& GridEditor::config() const {
    return m_dm.config();
}

Session& GridEditor::session() const {
    return m_dm.session();
}

void GridEditor::SelectRow(int row) {
    // Nothing happens for a row outside Rows, or for a row that is already current and shown in
    // the form. With CurrentRow 2 and a new record in the form (form row -1), choosing row 2 still
    // reloads it.
    if (row < 0 || row >= Rows.size() || (row == CurrentRow && row == m_formRow))
        return;
    // CurrentRow moves only when leaveRow() allows it, so after a Cancel the grid's current row
    // and the form stay as they were.
    if (leaveRow()) {
        CurrentRow = row;
        showCurrentRow();
    }
    // After Cancel the view puts its highlight back on the row the form shows.
    emit changed();
}

void GridEditor::LoadCurrentRow() {
    if (leaveRow())
        showCurrentRow();
    emit changed();
}

bool GridEditor::Modified() const {
    // A disabled Save means browsing, which never counts as modified, whatever formValues()
    // returns.
    return btnSave.enabled && formValues() != m_shownValues;
}

void GridEditor::formShown(int row) {
    m_formRow = row;
    // The baseline is taken from the form after the derived editor has filled it, so any
    // formatting applied while filling does not read as a change.
    m_shownValues = formValues();
}

bool GridEditor::CloseQuery() {
    // Asks the same question as leaveRow(); a No lets the window close without saving.
    return MayCloseUnsaved(m_prompt, Modified(), [this] { return Save(); });
}

void GridEditor::refresh() {
    Rows.clear(); // a refused query leaves the grid empty
    Rows = ReadTableRows(m_dm, gridQuery());
    // The current row stays within the rows: the last one when it fell off the end, the first when there was none.
    if (CurrentRow >= Rows.size())
        CurrentRow = static_cast<int>(Rows.size()) - 1;
    // With 5 rows and CurrentRow 7, the line above gives 4. With no rows it gives -1, which this
    // test leaves alone. A CurrentRow of -1 with rows present becomes 0.
    if (CurrentRow < 0 && !Rows.isEmpty())
        CurrentRow = 0;
}

void GridEditor::refreshOrWarn() {
    try {
        refresh();
    } catch (const ChvError& error) {
        warn(error.message());
    }
}

void GridEditor::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

bool GridEditor::refuse(const QString& text, const QString& focus) {
    warn(text);
    FocusedField = focus;
    emit changed();
    return false;
}

bool GridEditor::textsFit(const QString& table, const QList<ColumnText>& texts) {
    for (const ColumnText& each : texts) {
        // Stops at the first refused text, so only one warning is shown and only one field is
        // marked for the focus.
        if (const QString why = ColumnWidths::refusal(each.label, table, each.column, each.text); !why.isEmpty())
            return refuse(why, each.field);
    }
    return true;
}

bool GridEditor::restricted() const {
    return IsRestrictedLogin(config(), session());
}

LoginFilter GridEditor::gridFilter(const QString& table) const {
    return ApplyLoginFilter(m_dm, table);
}

bool GridEditor::mayChange() const {
    if (NobodyLoggedIn(config(), session()))
        return false;
    // Once somebody is logged in, any one of these allows changes: an administrator login,
    // security switched off, or data that is not read-only.
    return session().IsAdmin() || !config().Security || !config().DataReadOnly;
}

bool GridEditor::hasCurrentRow() const {
    return CurrentRow >= 0 && CurrentRow < Rows.size();
}

bool GridEditor::confirmDeleteRow(const QString& id) {
    return ShowConfirmation(m_prompt, Translate(QStringLiteral("Are you sure you want to delete record")) +
                                          QLatin1Char(' ') + id + QLatin1Char('?')) == PromptButton::Yes;
}

PromptButton GridEditor::askSaveChanges() {
    return ShowConfirmation(m_prompt, QStringLiteral("Save changes?"), ButtonSet::YesNoCancel);
}

bool GridEditor::leaveRow() {
    return MayCloseUnsaved(m_prompt, Modified(), [this] { return Save(); });
}

void GridEditor::selectOrKeep(PickList& list, const QString& id, bool idsInFirstColumn) {
    int index = IndexOfID(id, list, idsInFirstColumn);
    // An empty ID that the list lacks adds no row, and index -1 is passed on to setItemIndex.
    if (index < 0 && !id.isEmpty()) {
        if (idsInFirstColumn)
            list.addRow(id, QString(), QString());
        else
            list.addRow(QString(), QString(), id);
        // The added row is the last one, so its index is count() - 1.
        index = list.count() - 1;
    }
    list.setItemIndex(index);
}

void GridEditor::labelAccounts(TextField& client, TextField& project, TextField& task) const {
    const TConfig& settings = config();
    const QString id = Translate(QStringLiteral("ID:"));
    client.text = settings.ClientTerm + QLatin1Char(' ') + id;
    project.text = settings.ProjectTerm + QLatin1Char(' ') + id;
    task.text = settings.TaskTerm + QLatin1Char(' ') + id;
}
