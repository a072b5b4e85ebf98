/*
 * Sets up the generic record editor for table Projects, keyed by ProjectID, with a description, a
 * rate, a client lookup, deposit hours and an active flag. fillLists loads the projects and the
 * clients to pick from. Deletion first checks whether other rows still refer to the project, and
 * any failure during deletion is reported with the same links message.
 */
#include "TfrmManageProjects.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"
#include "data/AccountRecords.h"
#include "data/TDM.h"

TfrmManageProjects::TfrmManageProjects(TDM& dm, UserPrompt& prompt, QObject* parent)
    : TRecordEditor(dm, prompt, parent) {
    Caption = QStringLiteral("Manage Projects");
    HelpContext = 190;
    cboRecordName = QStringLiteral("cboProject");
    // The label uses the configured project term, so that term replaces the word "Project" in the
    // label.
    lblID.text = config().ProjectTerm + QLatin1Char(' ') + Translate(QStringLiteral("ID:"));
    setUpCommands(QStringLiteral("project"));
    addField(QStringLiteral("edtDescription"), QStringLiteral("Description:"), QStringLiteral("Description"),
             FieldKind::Text);
    addField(QStringLiteral("edtRate"), QStringLiteral("Rate:"), QStringLiteral("Rate"), FieldKind::Money);
    addField(QStringLiteral("cboClientID"), config().ClientTerm + QLatin1Char(' ') + Translate(QStringLiteral("ID:")),
             QStringLiteral("ClientID"), FieldKind::Lookup);
    addField(QStringLiteral("edtDepositHours"), QStringLiteral("Deposit Hours:"), QStringLiteral("DepositHours"),
             FieldKind::WholeNumber);
    addField(QStringLiteral("chkActive"), QStringLiteral("Active"), QStringLiteral("Active"), FieldKind::Check);
}

// Shared by deleteRecord, which throws it, and showDeleteError, which shows it, so both paths
// report the same text.
QString TfrmManageProjects::linkedRowsMessage() {
    return QStringLiteral("This record cannot be deleted due to links to other tables. You must delete all records "
                          "in the other tables that reference this ID field first.");
}

void TfrmManageProjects::fillLists() {
    // The project list is reloaded first, then the client lookup, whose first client is
    // preselected for a new project.
    reloadRecordList();
    RecordField& client = field(QStringLiteral("cboClientID"));
    LoadClientList(m_dm, client.list);
    client.list.setItemIndex(0);
}

void TfrmManageProjects::reloadRecordList() {
    LoadProjectList(m_dm, cboRecord, QString(), false);
}

bool TfrmManageProjects::validate() {
    // A description is required only when IDs are not shown in the first column. Otherwise an
    // empty description passes.
    if (!config().IDsInFirstColumn && field(QStringLiteral("edtDescription")).text.isEmpty()) {
        warn(QStringLiteral("You must enter a description."));
        focusField(QStringLiteral("edtDescription"));
        return false;
    }
    return true;
}

void TfrmManageProjects::deleteRecord(const QString& id) {
    // The same rule as the database's own guard, checked first so that every engine answers alike.
    if (ProjectStillReferredTo(m_dm, id))
        throw ChvError(linkedRowsMessage());
    TRecordEditor::deleteRecord(id);
}

// Every delete error is shown as the links message, whatever the thrown error says.
void TfrmManageProjects::showDeleteError(const ChvError&) {
    warn(linkedRowsMessage());
}
