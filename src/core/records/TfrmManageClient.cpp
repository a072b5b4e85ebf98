/*
 * Sets up the client editor on top of the shared record editor: the constructor names the pick
 * list, builds the command hints for "client" and adds the fields in display order, each bound to
 * a column of Clients. The base editor then drives loading, saving and deleting; this class only
 * fills the client list, checks the e-mail address before a save and refuses to delete a client
 * that other rows still name.
 */
#include "TfrmManageClient.h"

#include "EmailCheck.h"
#include "TfrmManageProjects.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"
#include "data/AccountRecords.h"

TfrmManageClient::TfrmManageClient(TDM& dm, UserPrompt& prompt, QObject* parent)
    : TRecordEditor(dm, prompt, parent) {
    Caption = QStringLiteral("Manage Clients");
    HelpContext = 140;
    cboRecordName = QStringLiteral("cboClient");
    lblID.text = config().ClientTerm + QLatin1Char(':');
    setUpCommands(QStringLiteral("client"));
    const QList<std::pair<QString, QString>> texts{{QStringLiteral("Name:"), QStringLiteral("Name")},
                                                   {QStringLiteral("Contact:"), QStringLiteral("Contact")},
                                                   {QStringLiteral("Address 1:"), QStringLiteral("Address1")},
                                                   {QStringLiteral("Address 2:"), QStringLiteral("Address2")},
                                                   {QStringLiteral("City:"), QStringLiteral("City")},
                                                   {QStringLiteral("State:"), QStringLiteral("State")},
                                                   {QStringLiteral("Country:"), QStringLiteral("Country")},
                                                   {QStringLiteral("Postal:"), QStringLiteral("Postal")},
                                                   {QStringLiteral("E-Mail:"), QStringLiteral("EMail")},
                                                   {QStringLiteral("Web:"), QStringLiteral("Web")},
                                                   {QStringLiteral("Phone:"), QStringLiteral("Phone")},
                                                   {QStringLiteral("Fax:"), QStringLiteral("Fax")}};
    // Each text field is named "edt" plus its column, e.g. column Address1 gives edtAddress1;
    // validate looks up edtEMail by the same rule.
    for (const auto& [label, column] : texts)
        addField(QStringLiteral("edt") + column, label, column, FieldKind::Text);
    // Rate is money and DepositHours a whole number, so FieldExit rewrites them in their normal
    // form; Active is a check box.
    addField(QStringLiteral("edtRate"), QStringLiteral("Rate:"), QStringLiteral("Rate"), FieldKind::Money);
    addField(QStringLiteral("edtDepositHours"), QStringLiteral("Deposit hours:"), QStringLiteral("DepositHours"),
             FieldKind::WholeNumber);
    addField(QStringLiteral("chkActive"), QStringLiteral("Active"), QStringLiteral("Active"), FieldKind::Check);
}

void TfrmManageClient::fillLists() {
    LoadClientList(m_dm, cboRecord);
}

bool TfrmManageClient::validate() {
    const QString address = field(QStringLiteral("edtEMail")).text;
    // An empty or blank address is allowed; only a typed one must pass the e-mail check, and a
    // failed one keeps the save from going on.
    if (!address.trimmed().isEmpty() && !IsValidEmailAddress(address)) {
        warn(QStringLiteral("This is not a valid email address."));
        focusField(QStringLiteral("edtEMail"));
        return false;
    }
    return true;
}

void TfrmManageClient::deleteRecord(const QString& id) {
    // The reference test runs before the base delete, and the thrown ChvError carries the same
    // message the project editor uses for linked rows.
    if (ClientStillReferredTo(m_dm, id))
        throw ChvError(TfrmManageProjects::linkedRowsMessage());
    TRecordEditor::deleteRecord(id);
}
