#pragma once

#include "CommandResult.h"

class Clock;
struct CommandLine;
class ConsolePrompt;
class TDM;
class TMail;
class WindowFactory;

// "chronvale report": the report window's model picks the template in its catalogue, takes the period and the
// client as its filters and writes the report as a PDF file, so that the login's filters, the rate rules and the
// marking of printed records are the window's. Needs a QGuiApplication (the offscreen platform will do) for the
// fonts of the PDF.
class ReportCommand {
public:
    ReportCommand(TDM& dm, ConsolePrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail);

    // Refused when the login may not view reports, the template or the client is unknown, or the report window
    // warns (dates the wrong way round, a template that does not run, a file that cannot be written).
    void run(const CommandLine& command, CommandResult& result);

private:
    TDM& m_dm;
    ConsolePrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    TMail& m_mail;
};
