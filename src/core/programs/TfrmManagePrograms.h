#pragma once

#include "app/ViewTypes.h"
#include "data/ProgramRecords.h"

#include <QList>
#include <QObject>
#include <QStringList>

class ProcessList;
class TDM;
class UserPrompt;

// "Manage Programs": the running programs of this workstation above, the watch list (table Programs) below,
// edited in place. The view shows it and forwards the user's actions; refused statements are shown as warnings
// and the rows stay as they were.
class TfrmManagePrograms : public QObject {
    Q_OBJECT
public:
    // The longest name the watch list takes from the running list.
    static constexpr int MaxProgramLength = 25;

    TfrmManagePrograms(TDM& dm, UserPrompt& prompt, const ProcessList& processes, QObject* parent = nullptr);

    const QString Caption = QStringLiteral("Manage Programs");
    // "Running Programs": the running-programs list sorted by name.
    QStringList lstRunning;
    // "Tracked Programs": the rows of table Programs.
    QList<WatchedProgram> Tracked;
    int CurrentRow = -1;
    Command btnAdd, btnDelete, btnRefresh;
    // With security on and the data set read-only, a login below administrator only looks: Add, Delete and the
    // grid's edits are refused.
    bool ReadOnly = false;

    // Fills both lists as the window opens.
    void FormShow();
    // "Refresh": samples the running programs again.
    void Refresh();
    // "Add": each selected running program (rows of lstRunning) joins the watch list once, cut to 25 characters.
    void Add(const QList<int>& selectedRows);
    // "Delete": removes the grid's current row from the watch list (nothing while ReadOnly).
    void Delete();
    // An edit of a grid cell: stores the row; false (with a warning, the grid as before) when refused, as every
    // edit is while ReadOnly.
    bool EditRow(int row, const WatchedProgram& edited);
    // A rate typed into a row's cell (ReadTypedNumber, as money): stored with EditRow; false with a warning that names
    // the field and the accepted form when it does not read.
    bool EditRate(int row, const QString& typed);

signals:
    void changed();

private:
    void refillTracked();
    void warn(const QString& text);

    TDM& m_dm;
    UserPrompt& m_prompt;
    const ProcessList& m_processes;
};
