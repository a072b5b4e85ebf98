#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class Clock;
class TConfig;
class TDM;
struct Session;
class TfrmMain;
class UserPrompt;

// The punch clock's composite and corrective commands: pause and resume, the lunch break, the day, holiday and
// sick-day punches, cancelling or editing the last charge and jumping back to the previous account. Each one
// punches through the punch clock with times (not field texts) for the account the main window shows, so the
// punch rules and messages apply unchanged; a refused step ends the command and leaves the steps already done.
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
    // A configured time of day; throws ChvError when it is no time.
    QTime configuredTime(const QString& text) const;
    // Punches the shown account in at the time on the day; false when the punch-in was refused.
    bool punchInAt(const QDate& day, const QTime& time, bool clearComment);
    // Punches the selected project out at the end, as a typed out time.
    bool punchOutAt(const QDateTime& end, int billingType);
    // The end at the out time after the start (on the next day when the out time lies before the start's time);
    // the picked date moves on with it.
    QDateTime endAfter(const QDateTime& start, const QTime& out);

    TfrmMain& m_main;
    TConfig& m_config;
    Session& m_session;
    TDM* m_dm;
    UserPrompt& m_prompt;
    Clock& m_clock;
};
