#pragma once

#include "app/DisplayFormats.h"
#include "app/UserPrompt.h"
#include "app/ViewTypes.h"
#include "data/TableRows.h"
#include "security/LoginFilter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

class PickList;
class TConfig;
struct Session;
class TDM;

// The part of a grid editor (a grid of a table's rows above a form for one row) that does not depend on the
// table: the rows and the current row, the New/Save/Delete commands, refilling the grid and the questions asked
// before unsaved changes are left behind or a grid row is deleted.
class GridEditor : public QObject {
    Q_OBJECT
public:
    // The grid: one row per record, values in the order of the editor's columns.
    QList<QVariantList> Rows;
    int CurrentRow = -1;
    Command btnNew, btnSave, btnDelete;
    // The field the view gives the focus to (after a refused value); the view clears it once done.
    QString FocusedField;

    // The rows the grid shows: the editor's table, its columns in the grid's order and the rows' conditions.
    virtual TableQuery gridQuery() const = 0;
    // The grid's columns as the user sees them: captions and formats, each with its place in Rows.
    virtual QList<DisplayFormats::GridColumn> gridColumns() const = 0;
    // Fills the lists, the grid and the form as the window opens.
    virtual void FormShow() = 0;
    // The user moved the grid's highlight to row: the form follows, so that Edit, Save and Delete act on the
    // record the grid highlights. Unsaved changes are offered for saving first; Cancel, or a save that fails,
    // keeps the form and the highlight on the record they showed.
    void SelectRow(int row);
    // Shows the grid's current row in the form (the grid's "Load" command, double-click, after a save or a
    // delete); unsaved changes are offered for saving first.
    void LoadCurrentRow();
    // The user changed a field of the form; the view calls it after every edit.
    virtual void FormEdited() {}
    // The form holds changes not yet stored: Save is available and a field differs from what the form last
    // showed or stored.
    bool Modified() const;
    // Deletes the grid's current row after asking with its ID (the grid's "Delete" command).
    virtual void DeleteGridRow() = 0;
    // Stores the form; false when the save stopped (a refused value, the user's No, a database error).
    virtual bool Save() = 0;
    // Whether the window may close: unsaved changes are offered for saving first; false when the user cancels
    // or the save fails. Nothing is asked when nothing was changed.
    virtual bool CloseQuery();

    TConfig& config() const;
    Session& session() const;

signals:
    void changed();

protected:
    GridEditor(TDM& dm, UserPrompt& prompt, QObject* parent);

    // Refills Rows from gridQuery() and keeps the current row within them; throws ChvError when the database
    // refuses the query.
    void refresh();
    // refresh() as the window opens: a refused query is shown as a warning and leaves the grid empty.
    void refreshOrWarn();
    void warn(const QString& text);
    // Shows a refused value as a warning and marks the field to be focused; returns false for Save to pass on.
    bool refuse(const QString& text, const QString& focus);

    // A typed text and the column that stores it.
    struct ColumnText {
        QString label;  // the field's label, named in the warning
        QString column; // the column of the editor's table
        QString text;
        QString field; // the field focused when the text is too long
    };
    // Refuses the first text that its column of table cannot hold (a warning naming the field and the width,
    // the field marked for the focus); true when every text fits.
    bool textsFit(const QString& table, const QList<ColumnText>& texts);

    // Security is on and the login is no administrator.
    bool restricted() const;
    // The condition that confines the grid of a login table to the login's own rows: empty (every row) for an
    // unrestricted login, no row at all while nobody is logged in.
    LoginFilter gridFilter(const QString& table) const;
    // Records may be changed: security is off, or somebody is logged in who is an administrator or works with
    // data that is not read-only.
    bool mayChange() const;
    bool hasCurrentRow() const;
    // The account labels of the form: the firm's terms followed by "ID:".
    void labelAccounts(TextField& client, TextField& project, TextField& task) const;

    // "Are you sure you want to delete record <id>?"; true when the user says Yes.
    bool confirmDeleteRow(const QString& id);
    // "Save changes?" with Yes, No and Cancel.
    PromptButton askSaveChanges();
    // Before the form shows another record: true when it may, that is nothing is unsaved, the user said No, or
    // said Yes and the save went through; false after Cancel or a failed save.
    bool leaveRow();

    // The values of the form's fields in a fixed order, compared with those last shown to tell a change.
    virtual QVariantList formValues() const = 0;
    // Fills the form from the grid's current row and returns to browsing; what an empty grid does is the
    // editor's.
    virtual void showCurrentRow() = 0;
    // The form now shows row (-1: a new record, or none), as loaded or stored: changes count from here.
    void formShown(int row);
    // The grid row the form shows; -1 for a new record.
    int formRow() const { return m_formRow; }
    const QVariantList& shownValues() const { return m_shownValues; }

    // Selects id in the list. A stored ID that the list does not offer (inactive, or outside the login's
    // assignments) gets a row of its own, so that saving keeps it instead of blanking it.
    static void selectOrKeep(PickList& list, const QString& id, bool idsInFirstColumn);

    TDM& m_dm;
    UserPrompt& m_prompt;

private:
    QVariantList m_shownValues;
    int m_formRow = -1;
};
