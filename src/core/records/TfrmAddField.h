#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"

#include <QObject>

class TConfig;
class TDM;
class UserPrompt;

// The quick-add dialog ("New Client", "New Project", "New Task"): creates a client, a project (of a chosen client) or a
// task (of a chosen project) from an ID, a description and a rate. The caller reads NewID afterwards: the ID of the
// added record, or empty when nothing was added.
class TfrmAddField : public QObject {
    Q_OBJECT
public:
    enum class Kind { Client, Project, Task };
    static constexpr int HelpContext = 40;
    static constexpr int IDMaxLength = 15;
    static constexpr int DescriptionMaxLength = 50;

    // projectId and clientId: the caller's account; a task's project list selects the project, a project's
    // client list the client.
    TfrmAddField(TDM& dm, UserPrompt& prompt, Kind kind, const QString& initialText,
                 const QString& projectId = QString(), const QString& clientId = QString(), QObject* parent = nullptr);

    // "New Client", "New Project", "New Task" in the firm's terms.
    QString Caption;
    TextField lblPrompt;
    TextField edtID;
    TextField edtDescription;
    TextField lblRate{QStringLiteral("Rate:"), true, true, QString()};
    TextField edtRate;
    // The client list of a project, the project list of a task; hidden for a client.
    TextField lblLookup;
    PickList cboLookup;
    bool IDsInFirstColumn = false;
    bool AutoComplete = true;
    QString FocusedField;
    QString NewID;

    Kind kind() const { return m_kind; }
    TConfig& config() const;
    // Checks and adds the record; true when the dialog may close with OK (NewID is then set).
    bool Ok();
    // The rate field lost the focus: rewritten with two decimals.
    void RateExit();

signals:
    void changed();

private:
    bool refuse(const QString& text, const QString& focus);

    TDM& m_dm;
    UserPrompt& m_prompt;
    Kind m_kind;
};
