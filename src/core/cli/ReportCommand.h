#pragma once

#include "CommandResult.h"

class Clock;
struct CommandLine;
class ConsolePrompt;
class TDM;
class TMail;
class WindowFactory;

// "chronvale report": picks the template in the report folder's catalogue and writes the report as a PDF file
// through the report run the report window uses, so that the login's filters, the rate rules and the marking of
// printed records are the window's. The invoice template issues an invoice for the client and period through the
// invoice run (refused without a client). Needs a QGuiApplication (the offscreen platform will do) for the fonts
// of the PDF.
class ReportCommand {
public:
    ReportCommand(TDM& dm, ConsolePrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail);

    // Refused when the login may not view reports, the template or the client is unknown, the dates are the
    // wrong way round, the template does not run, the file cannot be written, or an invoice is refused.
    void run(const CommandLine& command, CommandResult& result);

private:
    TDM& m_dm;
    ConsolePrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    TMail& m_mail;
};
