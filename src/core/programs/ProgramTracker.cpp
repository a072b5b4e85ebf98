#include "ProgramTracker.h"

#include "RunningPrograms.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "data/ProgramRecords.h"
#include "data/TDM.h"

QStringList SampleTrackedPrograms(const TDM& dm, const ProcessList& processes, const QString& workstation) {
    if (!dm.isOpen())
        return {};
    const QStringList running = RefreshPrograms(processes);
    const QString& loginId = dm.session().LoginID;
    // Executables on this system carry no ".exe": the watched name is compared and stored as it is listed.
    for (const QString& program : ReadWatchedPrograms(dm)) {
        const bool isRunning = IsProgramRunning(running, program);
        const bool isOpen = HasOpenProgramTime(dm, loginId, workstation, program);
        if (!isRunning && isOpen)
            CloseProgramTime(dm, loginId, workstation, program, dm.clock().now());
        else if (isRunning && !isOpen)
            OpenProgramTime(dm, loginId, workstation, program, dm.clock().now());
    }
    return running;
}
