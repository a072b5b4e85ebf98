/*
 * Backs the Manage Programs window by keeping the sorted running-programs list and the rows of the
 * watch list. It turns the user's add, delete and edit actions into calls on the watched-program
 * records through TDM. Every change ends in refillTracked, which rereads the rows, keeps
 * CurrentRow in range and sets whether Delete is enabled before emitting changed. ReadOnly is
 * fixed in the constructor from the configuration and the session.
 */
#include "TfrmManagePrograms.h"

#include "RunningPrograms.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"

#include <algorithm>

TfrmManagePrograms::TfrmManagePrograms(TDM& dm, UserPrompt& prompt, const ProcessList& processes, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_processes(processes) {
    setObjectName(QStringLiteral("frmManagePrograms"));
    const auto button = [](Command& command, const QString& name, const QString& caption) {
        command.name = name;
        command.caption = caption;
    };
    button(btnAdd, QStringLiteral("btnAdd"), QStringLiteral("&Add"));
    button(btnDelete, QStringLiteral("btnDelete"), QStringLiteral("&Delete"));
    button(btnRefresh, QStringLiteral("btnRefresh"), QStringLiteral("&Refresh"));
    const TConfig& config = m_dm.config();
    // The firm's data set read-only keeps logins below administrator from changing the watch list in any way.
    ReadOnly = config.Security && !m_dm.session().IsAdmin() && config.DataReadOnly;
    // btnDelete's enabled state is set in refillTracked, because it also depends on there being a
    // current row.
    btnAdd.enabled = !ReadOnly;
}

void TfrmManagePrograms::FormShow() {
    Refresh();
    refillTracked();
}

void TfrmManagePrograms::Refresh() {
    lstRunning = RefreshPrograms(m_processes);
    // RefreshPrograms orders by full path, so this second sort orders by file name, comparing
    // case-sensitively.
    std::sort(lstRunning.begin(), lstRunning.end());
    emit changed();
}

void TfrmManagePrograms::Add(const QList<int>& selectedRows) {
    // The guard is btnAdd.enabled rather than ReadOnly; the constructor sets the two to opposite
    // values.
    if (!btnAdd.enabled)
        return;
    if (selectedRows.isEmpty()) {
        ShowMessageBox(m_prompt, QStringLiteral("You must select a program to add it."), MessageIcon::Warning);
        return;
    }
    try {
        // Rows outside lstRunning are skipped. Names are cut to MaxProgramLength before the check,
        // so two long names that share their first 25 characters add one row. A ChvError stops the
        // remaining rows, but the list is still reread.
        for (const int row : selectedRows) {
            if (row < 0 || row >= lstRunning.size())
                continue;
            const QString name = lstRunning.at(row).left(MaxProgramLength);
            if (!IsWatchedProgram(m_dm, name))
                InsertWatchedProgram(m_dm, name);
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
    refillTracked();
}

void TfrmManagePrograms::Delete() {
    if (ReadOnly || CurrentRow < 0 || CurrentRow >= Tracked.size())
        return;
    try {
        DeleteWatchedProgram(m_dm, Tracked.at(CurrentRow).program);
    } catch (const ChvError& error) {
        warn(error.message());
    }
    refillTracked();
}

bool TfrmManagePrograms::EditRow(int row, const WatchedProgram& edited) {
    if (row < 0 || row >= Tracked.size())
        return false;
    // Rereading the rows after a refusal drops the user's change from the grid.
    if (ReadOnly) {
        warn(QStringLiteral("This table is read-only."));
        refillTracked();
        return false;
    }
    bool stored = true;
    try {
        UpdateWatchedProgram(m_dm, Tracked.at(row).program, edited);
    } catch (const ChvError& error) {
        warn(error.message());
        stored = false;
    }
    refillTracked();
    return stored;
}

bool TfrmManagePrograms::EditRate(int row, const QString& typed) {
    if (row < 0 || row >= Tracked.size())
        return false;
    // A copy of the row is edited so only the rate changes; a rate that does not read returns
    // before the database is touched.
    WatchedProgram edited = Tracked.at(row);
    try {
        edited.rate = ReadTypedNumber(typed, QStringLiteral("Rate"), NumberKind::Money);
    } catch (const ChvError& error) {
        warn(error.message());
        return false;
    }
    return EditRow(row, edited);
}

void TfrmManagePrograms::refillTracked() {
    try {
        Tracked = ReadWatchedProgramRows(m_dm);
    } catch (const ChvError& error) {
        Tracked.clear();
        warn(error.message());
    }
    // CurrentRow is clamped to the last row, then set to 0 if rows exist. CurrentRow 5 with 3 rows
    // left becomes 2, and an empty list gives -1.
    CurrentRow = std::min<int>(CurrentRow, static_cast<int>(Tracked.size()) - 1);
    if (CurrentRow < 0 && !Tracked.isEmpty())
        CurrentRow = 0;
    btnDelete.enabled = !ReadOnly && CurrentRow >= 0;
    emit changed();
}

void TfrmManagePrograms::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}
