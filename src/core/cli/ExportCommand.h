#pragma once

#include "CommandResult.h"

class Clock;
struct CommandLine;
class ConsolePrompt;
class TDM;
class WindowFactory;

// "chronvale export": the data manager's model picks the table and runs its "Export to CSV", so that the same
// rights apply (administrators' tables, own rows of the login tables) and the file has the same form.
class ExportCommand {
public:
    ExportCommand(TDM& dm, ConsolePrompt& prompt, WindowFactory& windows, Clock& clock);

    // Refused when the table is not one of the data manager's, the login may not view it, or the file cannot be
    // written.
    void run(const CommandLine& command, CommandResult& result);

private:
    TDM& m_dm;
    ConsolePrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
};
