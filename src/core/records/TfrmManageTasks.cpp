/*
 * Sets up the generic record editor for the Tasks table. The constructor names the caption, help
 * topic, record picker and commands, and binds seven form fields to their columns and kinds in the
 * order the form shows them. fillLists loads the task picker unfiltered and fills the project
 * look-up. After that, reloadRecordList narrows the task picker to the project picked in the
 * look-up. validate is the check made before a record is saved.
 */
#include "TfrmManageTasks.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"

TfrmManageTasks::TfrmManageTasks(TDM& dm, UserPrompt& prompt, QObject* parent)
    : TRecordEditor(dm, prompt, parent) {
    Caption = QStringLiteral("Manage Tasks");
    HelpContext = 210;
    cboRecordName = QStringLiteral("cboTask");
    // The label is built from the configured word for a task, so a renamed term shows here as
    // well.
    lblID.text = config().TaskTerm + QLatin1Char(' ') + Translate(QStringLiteral("ID:"));
    setUpCommands(QStringLiteral("task"));
    addField(QStringLiteral("edtDescription"), QStringLiteral("Description:"), QStringLiteral("Description"),
             FieldKind::Text);
    addField(QStringLiteral("edtRate"), QStringLiteral("Rate:"), QStringLiteral("Rate"), FieldKind::Money);
    addField(QStringLiteral("cboProjectID"), config().ProjectTerm + QLatin1Char(' ') + Translate(QStringLiteral("ID:")),
             QStringLiteral("ProjectID"), FieldKind::Lookup);
    addField(QStringLiteral("edtPriority"), QStringLiteral("Priority:"), QStringLiteral("Priority"),
             FieldKind::WholeNumber);
    addField(QStringLiteral("edtIssueDate"), QStringLiteral("Issue date:"), QStringLiteral("IssueDate"),
             FieldKind::Date);
    addField(QStringLiteral("edtCompleteDate"), QStringLiteral("Complete date:"), QStringLiteral("CompleteDate"),
             FieldKind::Date);
    addField(QStringLiteral("chkActive"), QStringLiteral("Active"), QStringLiteral("Active"), FieldKind::Check);
}

void TfrmManageTasks::fillLists() {
    LoadTaskList(m_dm, cboRecord, QString());
    RecordField& project = field(QStringLiteral("cboProjectID"));
    LoadProjectList(m_dm, project.list, QString(), false);
    // A fresh form starts on the first project rather than on no selection.
    project.list.setItemIndex(0);
}

void TfrmManageTasks::reloadRecordList() {
    const RecordField& project = field(QStringLiteral("cboProjectID"));
    LoadTaskList(m_dm, cboRecord, SelectedID(project.list, project.idsInFirstColumn, false));
}

bool TfrmManageTasks::validate() {
    // A description is demanded only when IDs are not shown in the first column of the pickers;
    // otherwise an empty description passes.
    if (!config().IDsInFirstColumn && field(QStringLiteral("edtDescription")).text.isEmpty()) {
        warn(QStringLiteral("You must enter a description."));
        focusField(QStringLiteral("edtDescription"));
        return false;
    }
    return true;
}
