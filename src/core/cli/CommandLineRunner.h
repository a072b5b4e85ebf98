#pragma once

#include "CommandResult.h"
#include "data/TimeRecords.h"

#include <QStringList>

class Clock;
class PromptRedirect;
class PunchClock;
class TDM;

// The command line of the program ("chronvale punch in ...", "chronvale report ...", "chronvale --help"). Punch
// and status commands go to the punch clock window when it runs on this desktop, which carries them out on its
// punch clock and shows them at once; otherwise, and for reports and exports, the command line connects to the
// database with the workstation's settings, logs in when security is on and carries the command out through the
// same services, without creating a widget or needing a display.
class CommandLineRunner {
public:
    // Runs the command of the arguments (the program name first) in this process and returns the exit code; the
    // result lines go to standard output, the messages to standard error. Creates the application object.
    static int run(int argc, char** argv);

    // What a running window hands a command over with: its punch clock, the account it shows (a punch-in without
    // an account takes it) and whether it is editing a date or a charge (then only the status is answered).
    struct RunningWindow {
        PunchClock& clock;
        ChargeAccount shown;
        bool editing = false;
    };
    // The running window's side: carries out a command handed over from the command line on the window's punch
    // clock, its messages going to the command line's prompt through the redirect while it runs.
    static CommandResult runInWindow(const QStringList& arguments, const RunningWindow& window,
                                     PromptRedirect& redirect, Clock& clock);

    // How long the command line waits for the running window's answer.
    static constexpr int WindowAnswerTimeoutMs = 20000;

private:
    static CommandResult runHere(const QStringList& arguments);
    // Runs the statements of an SQL file; with security on only for an administrator.
    static CommandResult& executeSqlFile(TDM& dm, const QString& path, CommandResult& result);
};
