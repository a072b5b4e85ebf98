/*
 * Runs the Network options page, where the database connection and the time server are set. load
 * copies the settings and keeps a snapshot of the connection parameters in m_loaded. validate
 * checks the time server, the server list, the port, the protocol and the ADO string, and store
 * writes the fields back. The page is not a FormOptionsPage: the view calls protocolChanged,
 * ipAddressLeft and SetupADO directly, and connectionChanged compares the current fields with the
 * snapshot.
 */
#include "NetworkOptionsPage.h"

#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/DbProtocol.h"
#include "data/ServerHosts.h"
#include "security/TSecure.h"

namespace {

// Puts the user's text before the translated reason, e.g. "a b" and "is not a valid IP address."
// give "a b " followed by the translation.
QString invalid(const QString& text, const QString& reason) {
    return text + QLatin1Char(' ') + Translate(reason);
}

} // namespace

NetworkOptionsPage::NetworkOptionsPage(TConfig& config, const Session& session, UserPrompt& prompt)
    : m_config(config)
    , m_session(session)
    , m_prompt(prompt) {
    // The protocol list comes from DbProtocol, and validate accepts only what
    // DbProtocol::isOffered accepts.
    cboProtocolItems = DbProtocol::offered();
    edtCompression.enabled = false;
    chkUseNetworkTime.name = QStringLiteral("chkUseNetworkTime");
    chkUseNetworkTime.caption = QStringLiteral("Use network time");
    btnSetupADO.name = QStringLiteral("btnSetupADO");
    // The connection string of the "ado" protocol; the button is there only for that protocol.
    btnSetupADO.caption = QStringLiteral("Connection &String...");
}

bool NetworkOptionsPage::isHostText(const QString& text) {
    return ServerHosts::isHostName(text);
}

// PostgreSQL takes several servers ("db1, db2:5433"); every other engine one host name.
std::optional<QString> NetworkOptionsPage::hostProblem() const {
    // A text that ServerHosts::isList does not treat as a list is checked as one host name. A list
    // is refused outright for any engine but PostgreSQL, and for PostgreSQL it must parse.
    const QString& text = edtIPAddress.text;
    if (!ServerHosts::isList(text))
        return isHostText(text) ? std::nullopt
                                : std::optional(invalid(text, QStringLiteral("is not a valid IP address.")));
    if (DbProtocol::engineOf(cboProtocol.text) != DbEngine::PostgreSQL)
        return invalid(text, QStringLiteral("is not a valid IP address.")) + QLatin1Char(' ') +
               Translate(QStringLiteral(
                   "Several servers, or a server with a port of its own, are accepted for PostgreSQL only."));
    if (!ServerHosts::parse(text))
        return invalid(text, QStringLiteral("is not a valid list of servers (host names separated by commas, each with "
                                            "an optional \":port\")."));
    return std::nullopt;
}

void NetworkOptionsPage::load() {
    edtIPAddress.text = m_config.IPAddress;
    edtPort.text = m_config.ServerPort;
    cboProtocol.text = m_config.Protocol;
    edtDatabase.text = m_config.DataBaseName;
    edtUserName.text = m_config.DBUserName;
    edtPassword.text = m_config.DBPassword;
    edtTimeServer.text = m_config.TimeServer;
    protocolAutoComplete = m_config.AutoFill;
    // Same order as the list in connectionChanged; QStringList compares element by element, so
    // both lists must keep this order.
    m_loaded = {m_config.Protocol,   m_config.DataBaseName, m_config.DBUserName,
                m_config.ServerPort, m_config.IPAddress,    m_config.DBPassword};
    applyEnabling();
}

void NetworkOptionsPage::applyEnabling() {
    // Only an administrator moves the whole firm to another time server.
    edtTimeServer.enabled = m_config.Security && m_session.IsAdmin();
    // The connection-string button exists only for "ado", so it is hidden as well as disabled
    // otherwise.
    btnSetupADO.enabled = cboProtocol.text == QLatin1String("ado");
    btnSetupADO.visible = btnSetupADO.enabled;
}

void NetworkOptionsPage::protocolChanged(const QString& protocol) {
    // Set before applyEnabling so the button follows the new protocol.
    cboProtocol.text = protocol;
    applyEnabling();
    emit changed();
    if (protocol == QLatin1String("mssql"))
        ShowMessageBox(m_prompt, QStringLiteral("If you wish to connect to MS SQL 2005 or higher, you must use ADO."),
                       MessageIcon::Warning);
}

void NetworkOptionsPage::ipAddressLeft() {
    if (const std::optional<QString> problem = hostProblem())
        ShowMessageBox(m_prompt, *problem, MessageIcon::Warning);
}

// The prompt starts with the current database text; a cancelled prompt returns nothing and leaves
// the field unchanged.
void NetworkOptionsPage::SetupADO() {
    const std::optional<QString> text = m_prompt.inputText(
        QStringLiteral("Connection String"), Translate(QStringLiteral("Connection string:")), edtDatabase.text);
    if (text) {
        edtDatabase.text = *text;
        emit changed();
    }
}

// Checks in order and stops at the first failure: time server, server list, port as a non-empty
// string of ASCII digits (no range check), an offered protocol, and for "ado" a connection string
// containing "Initial Catalog=".
std::optional<OptionsFailure> NetworkOptionsPage::validate() {
    const auto failure = [this](const QString& message, const char* field) {
        return OptionsFailure{message, name(), QString::fromLatin1(field)};
    };
    if (!isHostText(edtTimeServer.text))
        return failure(invalid(edtTimeServer.text, QStringLiteral("is not a valid IP address.")), "edtTimeServer");
    if (const std::optional<QString> problem = hostProblem())
        return failure(*problem, "edtIPAddress");
    const bool digits = !edtPort.text.isEmpty() && std::all_of(edtPort.text.cbegin(), edtPort.text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits)
        return failure(invalid(edtPort.text, QStringLiteral("is not a valid port number.")), "edtPort");
    if (!DbProtocol::isOffered(cboProtocol.text))
        return failure(invalid(cboProtocol.text, QStringLiteral("is not a valid Protocol.")), "cboProtocol");
    if (cboProtocol.text == QLatin1String("ado") && !edtDatabase.text.contains(QLatin1String("Initial Catalog=")))
        return failure(Translate(QStringLiteral("For ADO connections you must setup the ADO parameters first.")),
                       "edtDatabase");
    return std::nullopt;
}

void NetworkOptionsPage::store() {
    // The time server is written only for a login allowed to change shared settings; the
    // connection fields below are always written.
    if (mayChangeSharedSettings(m_config, m_session))
        m_config.TimeServer = edtTimeServer.text;
    m_config.Protocol = cboProtocol.text;
    m_config.DataBaseName = edtDatabase.text;
    m_config.DBUserName = edtUserName.text;
    m_config.DBPassword = edtPassword.text;
    m_config.IPAddress = edtIPAddress.text;
    m_config.ServerPort = edtPort.text;
}

bool NetworkOptionsPage::connectionChanged() const {
    // The password counts too: a corrected password must be tried at once.
    const QStringList now{cboProtocol.text, edtDatabase.text,  edtUserName.text,
                          edtPort.text,     edtIPAddress.text, edtPassword.text};
    // Compared with the snapshot from load, so switching a field away and back again counts as
    // unchanged.
    return now != m_loaded;
}
