#pragma once

#include "CommandResult.h"

class Clock;
class ConsolePrompt;
struct CommandLine;
class TDM;
class TfrmMain;

// The punch clock's commands of the command line (punch in, punch out, status), carried out on the main window's
// model as a user would in the window: the account is picked in its lists, then "In" or "Out" is pressed, so that
// every rule of the window applies (forcing rules, one punch-in, project changes, comments, minimum billing, the
// midnight split). Works on the running window's model and on one the command line made for itself alike.
class PunchClockCommands {
public:
    // prompt must be the prompt the model's messages reach while the command runs.
    PunchClockCommands(TfrmMain& main, TDM& dm, ConsolePrompt& prompt, Clock& clock);

    // Carries out a punch or status command into result, which must be the one the prompt writes to; anything
    // else is a usage error. The exit code is Refused when the model showed a warning or nothing was recorded.
    void run(const CommandLine& command, CommandResult& result);

private:
    void punchIn(const CommandLine& command, CommandResult& result);
    void punchOut(const CommandLine& command, CommandResult& result);
    void status(CommandResult& result);
    // Picks the account in the window's lists as the user would; false (with the reason) when an ID is not in
    // the login's list.
    bool chooseAccount(const CommandLine& command, CommandResult& result);
    // The account the window shows, for the result lines.
    QString accountText() const;
    // Ends the command as refused when the model warned; true when it did.
    bool refusedByModel(CommandResult& result) const;

    TfrmMain& m_main;
    TDM& m_dm;
    ConsolePrompt& m_prompt;
    Clock& m_clock;
};
