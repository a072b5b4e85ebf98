#pragma once

#include "app/DateTimeText.h"

#include <QStringList>

class ProcessList;
class TDM;

// The tracking sample the main window takes once a minute while TrackPrograms is on: for each watched program
// of table Programs, the session login's usage row of this workstation in ProgramTime is opened when the program
// is seen running and none is open, and closed when it is no longer seen (another workstation of the same login
// keeps its own rows). Start and end come from the workstation's clock, so an
// interval is late by up to one sample on either side. Nothing happens without a connection. Returns the
// running-programs list it sampled; throws ChvError on a database error (the next sample tries again).
QStringList SampleTrackedPrograms(const TDM& dm, const ProcessList& processes,
                                  const QString& workstation = WorkstationName());
