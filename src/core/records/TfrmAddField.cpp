/*
 * Builds the quick-add dialog's texts and owner list from the configuration, then checks and
 * stores one client, project or task when OK is pressed. The constructor fills ID and description
 * from the caller's text and, for a project or task, loads the list of owners and selects the
 * caller's one. Ok runs its checks in the order the user sees the fields, and every refusal goes
 * through refuse, which shows the message, names the field to focus and signals the view. NewID is
 * written only after the insert succeeded.
 */
#include "TfrmAddField.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"
#include "data/AccountRecords.h"
#include "data/ColumnWidths.h"
#include "data/Lookups.h"
#include "data/TDM.h"

TfrmAddField::TfrmAddField(TDM& dm, UserPrompt& prompt, Kind kind, const QString& initialText, const QString& projectId,
                           const QString& clientId, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_kind(kind) {
    const TConfig& config = dm.config();
    IDsInFirstColumn = config.IDsInFirstColumn;
    AutoComplete = config.AutoFill;
    // The same initial text fills both ID and description, each cut to its own column limit.
    edtID.text = ColumnWidths::cut(initialText, IDMaxLength);
    edtDescription.text = ColumnWidths::cut(initialText, DescriptionMaxLength);
    edtRate.text = FixedText(0, 2);
    const QString term = kind == Kind::Project ? config.ProjectTerm
                         : kind == Kind::Task  ? config.TaskTerm
                                               : config.ClientTerm;
    // The title names what is added, in the firm's terms.
    Caption = Translate(QStringLiteral("New")) + QLatin1Char(' ') + term;
    lblPrompt.text = Translate(QStringLiteral("Enter the new")) + QLatin1Char(' ') + term + QLatin1Char(' ') +
                     Translate(QStringLiteral("ID and description."));
    lblLookup.visible = kind != Kind::Client;
    cboLookup.visible = lblLookup.visible;
    if (kind == Kind::Project) {
        lblLookup.text = config.ClientTerm + QLatin1Char(':');
        LoadClientList(dm, cboLookup);
        const int index = IndexOfID(clientId, cboLookup, IDsInFirstColumn);
        // An ID that is not in the list (a negative index) falls back to the first entry.
        cboLookup.setItemIndex(index < 0 ? 0 : index);
    } else if (kind == Kind::Task) {
        lblLookup.text = config.ProjectTerm + QLatin1Char(':');
        LoadProjectList(dm, cboLookup, QString(), false);
        const int index = IndexOfID(projectId, cboLookup, IDsInFirstColumn);
        cboLookup.setItemIndex(index < 0 ? 0 : index);
    }
    FocusedField = QStringLiteral("edtID");
}

TConfig& TfrmAddField::config() const {
    return m_dm.config();
}

bool TfrmAddField::refuse(const QString& text, const QString& focus) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
    FocusedField = focus;
    // FocusedField is set before changed is emitted, so listeners already see which field is to
    // get the focus.
    emit changed();
    return false;
}

void TfrmAddField::RateExit() {
    // A text that is no number stays as typed: OK names it.
    if (IsTypedNumber(edtRate.text, NumberKind::Money))
        edtRate.text = FixedText(ReadTypedNumber(edtRate.text, QString(), NumberKind::Money), 2);
    emit changed();
}

bool TfrmAddField::Ok() {
    const QString id = edtID.text.trimmed();
    const QString description = edtDescription.text;
    // The ID is trimmed before every check and before it is stored; the description is checked
    // trimmed but stored as typed.
    if (id.isEmpty())
        return refuse(QStringLiteral("You must enter an ID."), QStringLiteral("edtID"));
    if (!ColumnWidths::fits(id, IDMaxLength))
        return refuse(QStringLiteral("The ID field can only be 15 characters or less."), QStringLiteral("edtID"));
    if (description.trimmed().isEmpty())
        return refuse(QStringLiteral("You must enter a Description."), QStringLiteral("edtDescription"));
    // Projects and tasks keep a shorter description than clients keep names.
    const int limit = m_kind == Kind::Client ? 50 : 30;
    if (!ColumnWidths::fits(description, limit))
        return refuse(Translate(QStringLiteral("The name field can only be")) + QLatin1Char(' ') +
                          QString::number(limit) + QLatin1Char(' ') + Translate(QStringLiteral("characters or less.")),
                      QStringLiteral("edtDescription"));
    double rate = 0;
    try {
        // ReadTypedNumber throws ChvError on a text it cannot read; its message is shown and the
        // rate field gets the focus.
        rate = ReadTypedNumber(edtRate.text, QStringLiteral("Rate:"), NumberKind::Money);
    } catch (const ChvError& error) {
        return refuse(error.message(), QStringLiteral("edtRate"));
    }
    // The rate is known to read at this point, so RateExit rewrites the field with two decimals,
    // e.g. "12.5" becomes "12.50", and signals the view.
    RateExit();
    // The chosen owner is read for every kind but passed on only for a project (its client) or a
    // task (its project).
    const QString chosen = SelectedID(cboLookup, IDsInFirstColumn, false);
    try {
        // The existence test and the insert share one try, so a database error in either is shown
        // with the focus on the ID.
        if (m_kind == Kind::Project) {
            if (ProjectExists(m_dm, id))
                return refuse(QStringLiteral("This project already exists."), QStringLiteral("edtID"));
            InsertProject(m_dm, id, description, rate, chosen);
        } else if (m_kind == Kind::Task) {
            if (TaskExists(m_dm, id))
                return refuse(QStringLiteral("This task already exists."), QStringLiteral("edtID"));
            InsertTask(m_dm, id, description, rate, chosen);
        } else {
            if (ClientExists(m_dm, id))
                return refuse(QStringLiteral("This client already exists."), QStringLiteral("edtID"));
            InsertClient(m_dm, id, description, rate);
        }
    } catch (const ChvError& error) {
        return refuse(error.message(), QStringLiteral("edtID"));
    }
    NewID = id;
    return true;
}
