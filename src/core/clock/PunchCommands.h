#pragma once

#include <QDateTime>
#include <QString>

class Clock;
class TConfig;
class TDM;
struct Session;
class TfrmMain;
class UserPrompt;

// The punch clock's composite and corrective commands: pause and resume, the lunch break, the day, holiday and
// sick-day punches, cancelling or editing the last charge and jumping back to the previous account. Each one
// fills the main window's fields and runs the window's own punch-in and punch-out, so their rules and messages
// apply unchanged; a failure ends the command with a warning and leaves the steps already done in place.
class PunchCommands {
public:
    // dm is the main window's data module at the time of the command (none while the program runs without data).
    PunchCommands(TfrmMain& main, TConfig& config, Session& session, TDM* dm, UserPrompt& prompt, Clock& clock);

    // Pauses (punches out the selected project) or, while paused, resumes (punches in keeping the comment).
    void PauseOrResume();
    // Ends the running charge at the lunch start and opens a new one at the lunch end.
    void BreakForLunch();
    // A working day on the picked date: two records around the lunch break, or one DayHours long.
    void DayPunch();
    // One record of DayHours from the day start on the picked date with billing type 0, 1 (holiday) or 2 (sick
    // day); refused when that type is already charged on the date.
    void WholeDayPunch(int billingType);
    // Deletes the record closed by the last punch-out and empties the time fields.
    void CancelTimeCharge();
    // Enters the time charge edit mode, or saves the edits when the window is already in it.
    void EditOrSaveLastTimeCharge();
    // Swaps the current and the previous project; fromMenu adds the punched-in refusal of the menu command.
    void PreviousAccount(bool fromMenu);

private:
    bool databaseReady() const;
    void beginEdit();
    void saveEdit();
    // Moves the picked date on by one day when the out time lies before the in time.
    void adjustDate();
    // A configured time of day; throws ChvError when it is no time.
    QTime configuredTime(const QString& text) const;
    // Puts the time into the in-time field and punches in manually; returns false when no open record of the
    // selected project starts at that time afterwards (the punch-in was refused).
    bool punchInAt(const QString& time, bool clearComment);
    bool punchOutAt(const QString& time, int billingType);

    TfrmMain& m_main;
    TConfig& m_config;
    Session& m_session;
    TDM* m_dm;
    UserPrompt& m_prompt;
    Clock& m_clock;
};
