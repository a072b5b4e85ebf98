#include "TfrmManageClient.h"

#include "EmailCheck.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"

TfrmManageClient::TfrmManageClient(TDM& dm, UserPrompt& prompt, QObject* parent)
    : TRecordEditor(dm, prompt, parent) {
    Caption = QStringLiteral("Manage Clients");
    HelpContext = 140;
    cboRecordName = QStringLiteral("cboClient");
    lblID.text = config().ClientTerm + QLatin1Char(':');
    setUpCommands(QStringLiteral("client"));
    const QList<std::tuple<QString, QString, QString, int>> texts{
        {QStringLiteral("edtName"), QStringLiteral("Name:"), QStringLiteral("Name"), 50},
        {QStringLiteral("edtContact"), QStringLiteral("Contact:"), QStringLiteral("Contact"), 50},
        {QStringLiteral("edtAddress1"), QStringLiteral("Address 1:"), QStringLiteral("Address1"), 40},
        {QStringLiteral("edtAddress2"), QStringLiteral("Address 2:"), QStringLiteral("Address2"), 40},
        {QStringLiteral("edtCity"), QStringLiteral("City:"), QStringLiteral("City"), 15},
        {QStringLiteral("edtState"), QStringLiteral("State:"), QStringLiteral("State"), 15},
        {QStringLiteral("edtCountry"), QStringLiteral("Country:"), QStringLiteral("Country"), 15},
        {QStringLiteral("edtPostal"), QStringLiteral("Postal:"), QStringLiteral("Postal"), 15},
        {QStringLiteral("edtEMail"), QStringLiteral("E-Mail:"), QStringLiteral("EMail"), 50},
        {QStringLiteral("edtWeb"), QStringLiteral("Web:"), QStringLiteral("Web"), 50},
        {QStringLiteral("edtPhone"), QStringLiteral("Phone:"), QStringLiteral("Phone"), 20},
        {QStringLiteral("edtFax"), QStringLiteral("Fax:"), QStringLiteral("Fax"), 20}};
    for (const auto& [name, label, column, limit] : texts)
        addField(name, label, column, FieldKind::Text, limit);
    addField(QStringLiteral("edtRate"), QStringLiteral("Rate:"), QStringLiteral("Rate"), FieldKind::Money);
    addField(QStringLiteral("edtDepositHours"), QStringLiteral("Deposit hours:"), QStringLiteral("DepositHours"),
             FieldKind::WholeNumber);
    addField(QStringLiteral("chkActive"), QStringLiteral("Active"), QStringLiteral("Active"), FieldKind::Check);
}

QString TfrmManageClient::renameQuestion() const {
    return QStringLiteral("Update all linked tables with this changed Client?");
}

QList<TRecordEditor::LinkedColumn> TfrmManageClient::linkedColumns() const {
    return {{QStringLiteral("TimeHist"), QStringLiteral("ClientID")},
            {QStringLiteral("Estimate"), QStringLiteral("ClientID")},
            {QStringLiteral("Expenses"), QStringLiteral("ClientID")},
            {QStringLiteral("Invoices"), QStringLiteral("Client")},
            {QStringLiteral("Projects"), QStringLiteral("ClientID")}};
}

void TfrmManageClient::fillLists() {
    LoadClientList(m_dm, cboRecord);
}

bool TfrmManageClient::validate() {
    const QString address = field(QStringLiteral("edtEMail")).text;
    if (!address.trimmed().isEmpty() && !IsValidEmailAddress(address)) {
        warn(QStringLiteral("This is not a valid email address."));
        focusField(QStringLiteral("edtEMail"));
        return false;
    }
    return true;
}
