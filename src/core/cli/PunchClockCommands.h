#pragma once

#include "CommandResult.h"
#include "clock/PunchOutcome.h"
#include "data/TimeRecords.h"

#include <optional>

class Clock;
class ConsolePrompt;
struct CommandLine;
class PunchClock;
class TDM;

// The punch clock's commands of the command line (punch in, punch out, status), carried out through the punch
// clock service that the window uses, so that every punch rule applies (forcing rules, one punch-in, restarts,
// comments, minimum billing, the midnight split) with the same outcome. Works on the running window's punch clock
// and on one the command line made for itself alike.
class PunchClockCommands {
public:
    // prompt must be the prompt the punch clock's messages reach while the command runs. shown is the account a
    // running window shows: a punch-in without an account takes it.
    PunchClockCommands(PunchClock& clock, TDM& dm, ConsolePrompt& prompt, Clock& time,
                       std::optional<ChargeAccount> shown = std::nullopt);

    // Carries out a punch or status command into result, which must be the one the prompt writes to; anything
    // else is a usage error. The exit code is Refused when a punch rule refused it or nothing was recorded.
    void run(const CommandLine& command, CommandResult& result);

    // The account of the last punch-in or punch-out that was written (empty when none was).
    const ChargeAccount& punchedAccount() const { return m_punched; }

private:
    void punchIn(const CommandLine& command, CommandResult& result);
    void punchOut(const CommandLine& command, CommandResult& result);
    void status(CommandResult& result);
    // The account named on the command line, checked against the login's lists as the window's lists hold them;
    // nothing (with the reason in result) when an ID is not among them.
    std::optional<ChargeAccount> namedAccount(const CommandLine& command, CommandResult& result);
    // The account of a punch-in that names none: the window's, else the last one used, else the newest recent one.
    std::optional<ChargeAccount> lastAccount(CommandResult& result);
    // The project whose open charge a punch-out or the status looks at.
    QString openProject() const;
    QString accountText(const ChargeAccount& account) const;
    // Ends the command as refused when the punch clock warned; true when it did.
    bool refusedByPrompt(CommandResult& result) const;
    // True when the punch was written; otherwise ends the command as refused.
    bool written(const PunchOutcome& outcome, CommandResult& result) const;

    PunchClock& m_clock;
    TDM& m_dm;
    ConsolePrompt& m_prompt;
    Clock& m_time;
    std::optional<ChargeAccount> m_shown;
    ChargeAccount m_punched;
};
