#pragma once

#include "app/ViewTypes.h"
#include "options/OptionsPage.h"

#include <QObject>
#include <QStringList>

class TConfig;
struct Session;
class UserPrompt;

// The "Network" page of the options dialog: where the database and the time server are. It is the one page
// the connect loop shows while the database cannot be reached.
class NetworkOptionsPage : public QObject, public OptionsPage {
    Q_OBJECT
public:
    NetworkOptionsPage(TConfig& config, const Session& session, UserPrompt& prompt);

    QString name() const override { return QStringLiteral("Network"); }
    bool needsDatabase() const override { return false; }
    void load() override;
    std::optional<OptionsFailure> validate() override;
    void store() override;

    // Fields, by component name.
    TextField edtIPAddress;
    TextField edtPort;
    TextField cboProtocol;
    QStringList cboProtocolItems;
    TextField edtDatabase;
    TextField edtUserName;
    TextField edtPassword;
    TextField edtTimeServer;
    TextField edtCompression; // always disabled
    Command chkUseNetworkTime;
    Command btnSetupADO;
    // Typing ahead in the protocol list follows AutoFill.
    bool protocolAutoComplete = true;

    // The user chose or typed another protocol: "Setup ADO" follows it; "mssql" gets a hint.
    void protocolChanged(const QString& protocol);
    // Leaving "IP address:": a warning when the text breaks the host rule or names several servers where the
    // protocol takes one (the text stays).
    void ipAddressLeft();
    // "Setup ADO": edits the connection string in the database field.
    void SetupADO();

    // True when a connection parameter differs from what was loaded.
    bool connectionChanged() const;

    // Host names and addresses as the settings accept them: letters, digits, "-" and "." (empty allowed).
    static bool isHostText(const QString& text);
    // What is wrong with "IP address:" for the chosen protocol; nothing when it is accepted.
    std::optional<QString> hostProblem() const;

signals:
    void changed();

private:
    void applyEnabling();

    TConfig& m_config;
    const Session& m_session;
    UserPrompt& m_prompt;
    QStringList m_loaded; // the connection parameters as loaded
};
