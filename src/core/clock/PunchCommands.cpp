/*
 * Runs the main window's commands that punch on the user's behalf: pause and resume, lunch break,
 * day punch, whole-day punch, cancel and edit of the last charge, and the switch back to the
 * previous project. The punches go through TfrmMain's own punch methods with typed times, so the
 * window's rules and questions apply. Configured times are read in the locale's time format.
 * endAfter moves an out time that falls before the in time to the next day, and moves the window's
 * date with it. A command that runs to its end emits the window's changed signal; an early return
 * skips it.
 */
#include "PunchCommands.h"

#include "PunchClock.h"
#include "TfrmMain.h"
#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"

namespace {

const QString kEditCaption = QStringLiteral("&Edit last time charge");
const QString kSaveCaption = QStringLiteral("Save last time charge &edits");

// The whole hours of a working day; throws ChvError when the setting is no whole number.
int wholeHours(const QString& text) {
    bool ok = false;
    // The text is trimmed, so " 8 " reads as 8, while "8.5" is refused.
    const int hours = text.trimmed().toInt(&ok);
    if (!ok)
        throw ChvError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return hours;
}

} // namespace

PunchCommands::PunchCommands(TfrmMain& main, TConfig& config, Session& session, TDM* dm, UserPrompt& prompt,
                             Clock& clock)
    : m_main(main)
    , m_config(config)
    , m_session(session)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_clock(clock) {}

bool PunchCommands::databaseReady() const {
    return m_dm && m_dm->isConnected();
}

QTime PunchCommands::configuredTime(const QString& text) const {
    return ParseLocaleTime(text);
}

bool PunchCommands::punchInAt(const QDate& day, const QTime& time, bool clearComment) {
    // The comment is cleared before the window's fields are read, so the new record starts without
    // one.
    if (clearComment)
        m_main.cboComments.text.clear();
    // The account, item and amount come from the window's fields; only the day and the typed time
    // are set here.
    PunchInRequest request = m_main.ShownPunchIn();
    request.day = day;
    request.typedTime = time;
    return m_main.PunchInWith(request).done();
}

bool PunchCommands::punchOutAt(const QDateTime& end, int billingType) {
    return m_main.PunchOutAtTyped(m_main.SelectedProjectID(), billingType, end);
}

QDateTime PunchCommands::endAfter(const QDateTime& start, const QTime& out) {
    // An out time before the in time belongs to the next day; the picked date follows it.
    QDateTime end = WallDateTime(start.date(), out);
    // An in time of 22:00 with an out time of 06:00 gives 06:00 on the next day. An equal time
    // stays on the same day, which makes a zero-length charge.
    if (end < start)
        end = end.addDays(1);
    m_main.DateEdit1 = end.date();
    return end;
}

void PunchCommands::PauseOrResume() {
    if (!m_main.bPause) {
        // Pausing punches out first; if the punch-out is refused, the pause state is left
        // unchanged.
        if (!m_main.PunchOut(m_main.SelectedProjectID(), false, 0, false))
            return;
        m_main.ShowPauseState(true);
        m_main.bPause = true;
        // The punch-out disabled the pause commands; they now resume.
        m_main.command(QStringLiteral("Pause1")).enabled = true;
        m_main.command(QStringLiteral("TrayPause1")).enabled = true;
        m_main.btnPause.enabled = true;
    } else {
        m_main.ShowPauseState(false);
        // Still paused while punching in, so the comment stays for the resumed record.
        m_main.PunchIn(false);
        m_main.bPause = false;
    }
    emit m_main.changed();
}

void PunchCommands::BreakForLunch() {
    // Both lunch times must be set; their format is checked later by configuredTime, inside the
    // try.
    if (m_config.LunchStart.trimmed().isEmpty() || m_config.LunchEnd.trimmed().isEmpty()) {
        ShowMessageBox(m_prompt, QStringLiteral("You have not properly configured your Lunch start and end time."),
                       MessageIcon::Warning);
        return;
    }
    if (!m_main.IsPunchedIn()) {
        ShowMessageBox(m_prompt, QStringLiteral("You must punch in before breaking for lunch."), MessageIcon::Warning);
        return;
    }
    try {
        const QTime lunchStart = configuredTime(m_config.LunchStart);
        const QTime lunchEnd = configuredTime(m_config.LunchEnd);
        // The start combines the window's date with the time of day the record began. An in time
        // of 13:30 with a lunch start of 12:00 therefore puts the out time at 12:00 on the next
        // day.
        const QDateTime start = WallDateTime(m_main.DateEdit1, m_session.StartTime.time());
        const QDateTime out = endAfter(start, lunchStart);
        // The punch back in happens only after a successful punch-out, at lunch end on the out
        // time's date.
        if (punchOutAt(out, 0))
            punchInAt(out.date(), lunchEnd, false);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit m_main.changed();
}

void PunchCommands::DayPunch() {
    if (m_config.DayStart.trimmed().isEmpty() || m_config.DayEnd.trimmed().isEmpty()) {
        ShowMessageBox(m_prompt, QStringLiteral("You have not properly configured your Day start and end time."),
                       MessageIcon::Warning);
        return;
    }
    if (!m_config.IncludeLunchInDayPunch) {
        // Without lunch, the day punch is a whole-day punch with billing type 0.
        WholeDayPunch(0);
        return;
    }
    try {
        // Every time is checked before the first record is written, so a bad setting leaves nothing half done.
        const QTime dayStart = configuredTime(m_config.DayStart);
        const QTime lunchStart = configuredTime(m_config.LunchStart);
        const QTime lunchEnd = configuredTime(m_config.LunchEnd);
        const QTime dayEnd = configuredTime(m_config.DayEnd);
        const QDateTime morning = WallDateTime(m_main.DateEdit1, dayStart);
        // Only the morning punch-in clears the comment; the afternoon record keeps whatever the
        // window then shows.
        if (!punchInAt(morning.date(), dayStart, true))
            return;
        const QDateTime lunch = endAfter(morning, lunchStart);
        if (!punchOutAt(lunch, 0) || !punchInAt(lunch.date(), lunchEnd, false))
            return;
        // The day end is measured from lunch end on the lunch date, so a day end earlier than
        // lunch end rolls to the next day.
        punchOutAt(endAfter(WallDateTime(lunch.date(), lunchEnd), dayEnd), 0);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit m_main.changed();
}

void PunchCommands::WholeDayPunch(int billingType) {
    try {
        const QTime dayStart = configuredTime(m_config.DayStart);
        const int hours = wholeHours(m_config.DayHours);
        // When the date is today, a Yes to the question stops the command so the user can pick
        // another date.
        if (m_main.DateEdit1 == m_clock.today() &&
            ShowConfirmation(m_prompt, QStringLiteral("Did you forget to change the date?")) == PromptButton::Yes)
            return;
        // Without a database, the check for time already charged on the date is skipped.
        if (databaseReady() && AlreadyCharged(*m_dm, billingType, m_main.DateEdit1)) {
            ShowMessageBox(m_prompt, QStringLiteral("You already have time charged on this date."),
                           MessageIcon::Warning);
            return;
        }
        const QDateTime start = WallDateTime(m_main.DateEdit1, dayStart);
        if (!punchInAt(start.date(), dayStart, true))
            return;
        // The double modulo keeps the hour within 0 to 23: a 20:00 start with 8 hours gives hour
        // 4, and endAfter then places 04:00 on the next day.
        const QTime out(((dayStart.hour() + hours) % 24 + 24) % 24, dayStart.minute(), dayStart.second(),
                        dayStart.msec());
        punchOutAt(endAfter(start, out), billingType);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit m_main.changed();
}

void PunchCommands::CancelTimeCharge() {
    if (!databaseReady())
        return;
    const PunchOutcome outcome =
        SettlePunch(m_prompt, [this](bool confirmed) { return m_main.punchClock().cancelLastCharge(confirmed); });
    if (!outcome.done())
        return;
    m_main.ShowNoCharge();
    m_main.UpdateDayTotal(); // the charge is no longer part of the totals
    emit m_main.changed();
}

void PunchCommands::EditOrSaveLastTimeCharge() {
    try {
        // The same command both begins an edit and, when already in edit mode, saves it.
        if (m_main.mode() == TfrmMain::Mode::TimeChargeEdit)
            saveEdit();
        else
            beginEdit();
    } catch (const ChvError& error) {
        // A failed save keeps the edit mode so the user can correct the fields.
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit m_main.changed();
}

void PunchCommands::beginEdit() {
    m_main.setMode(TfrmMain::Mode::TimeChargeEdit);
    m_main.cboComments.enabled = true;
    m_main.command(QStringLiteral("Editlasttimecharge1")).caption = kSaveCaption;
    m_main.edtOut.enabled = m_config.AllowManualTimeEdits;
    // The fields are reloaded from the record only when a clear-fields setting may have emptied
    // them and a database is connected.
    if (!(m_config.ClearFieldsOnNewProject || m_config.ClearFieldsOnPunchOut) || !databaseReady())
        return;
    // The window may no longer show the charge's account: it is read back from the record.
    const std::optional<TimeRecordFields> row = ReadTimeRecord(*m_dm, m_session.LastTimeRecordID);
    if (!row)
        return;
    const bool idsFirst = m_config.IDsInFirstColumn;
    const ChargeAccount& account = row->account;
    m_main.cboClient.setItemIndex(IndexOfID(account.client, m_main.cboClient, idsFirst));
    m_main.cboProject.setItemIndex(IndexOfID(account.project, m_main.cboProject, idsFirst));
    // The task list depends on the project, so it is reloaded before the record's task is
    // selected.
    LoadTaskList(*m_dm, m_main.cboTask, account.project);
    m_main.cboTask.setItemIndex(IndexOfID(account.task, m_main.cboTask, idsFirst));
    m_main.cboItem.setItemIndex(IndexOfID(row->item, m_main.cboItem, idsFirst));
    // The amount is padded to two digits, so 5 becomes "05", to match the list's entries. An
    // amount or comment not in its list leaves the field empty.
    const QString amount = QStringLiteral("%1").arg(row->amount, 2, 10, QLatin1Char('0'));
    m_main.cboNumItems.text = m_main.cboNumItemsList.contains(amount) ? amount : QString();
    m_main.cboComments.text = m_main.cboCommentsList.contains(row->comment) ? row->comment : QString();
}

void PunchCommands::saveEdit() {
    if (!databaseReady())
        return;
    const auto [start, end] = m_main.TypedChargeTimes();
    const ClosedCharge charge = m_main.ShownCharge(m_main.SelectedProjectID(), 0);
    const PunchOutcome outcome = SettlePunch(
        m_prompt, [&](bool confirmed) { return m_main.punchClock().saveLastChargeEdit(charge, start, end, confirmed); },
        ButtonSet::ContinueCancel);
    if (!outcome.done())
        return; // the edit mode stays, so the user can correct the fields

    m_main.setMode(TfrmMain::Mode::Normal);
    m_main.cboComments.enabled = false;
    m_main.command(QStringLiteral("Editlasttimecharge1")).caption = kEditCaption;
    m_main.edtOut.enabled = false;
    m_main.UpdateDayTotal(); // the charge's times or project may have changed
}

void PunchCommands::PreviousAccount(bool fromMenu) {
    // From the menu, the switch is refused while punched in, unless switching projects punches out
    // or simultaneous billing is on.
    if (fromMenu && m_main.IsPunchedIn() && !m_config.PunchOutOnNewProject && !m_config.SimultaneousBilling) {
        ShowMessageBox(m_prompt, QStringLiteral("You have not punched out of the current project."),
                       MessageIcon::Warning);
        return;
    }
    if (m_main.mode() == TfrmMain::Mode::TimeChargeEdit)
        return;
    const bool idsFirst = m_config.IDsInFirstColumn;
    // The previous project must still be in the project list.
    if (m_main.sLastProject.isEmpty() || IndexOfID(m_main.sLastProject, m_main.cboProject, idsFirst) < 0)
        return;
    // Swapping lets the command switch back and forth between the two projects.
    std::swap(m_config.CurrentProject, m_main.sLastProject);
    m_main.SwitchProject(m_config.CurrentProject);
    m_main.cboProject.setItemIndex(IndexOfID(m_config.CurrentProject, m_main.cboProject, idsFirst));
    emit m_main.changed();
}
