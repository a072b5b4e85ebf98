#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

class TDM;

// The statements of program tracking: the watch list in table Programs and the usage intervals in table
// ProgramTime (a row without EndTime is open). Usage rows belong to a login on one workstation, so that two
// workstations of one login keep their rows apart; rows from before workstations were recorded (no workstation)
// count as every workstation's. Each function throws ChvError when the database refuses
// (DbUnreachableError when the server cannot be reached).

// The watched program names, in table order.
QStringList ReadWatchedPrograms(const TDM& dm);
// Whether the program is watched already.
bool IsWatchedProgram(const TDM& dm, const QString& program);
void InsertWatchedProgram(const TDM& dm, const QString& program);
void DeleteWatchedProgram(const TDM& dm, const QString& program);

// Whether the login has an open usage row of the program on the workstation.
bool HasOpenProgramTime(const TDM& dm, const QString& loginId, const QString& workstation, const QString& program);
// Opens a usage row starting at the workstation's time.
void OpenProgramTime(const TDM& dm, const QString& loginId, const QString& workstation, const QString& program,
                     const QDateTime& start);
// Closes the login's open usage rows of the program on the workstation at the workstation's time, the clock their
// start came from.
void CloseProgramTime(const TDM& dm, const QString& loginId, const QString& workstation, const QString& program,
                      const QDateTime& end);

// One row of table Programs as the "Manage Programs" grid shows it.
struct WatchedProgram {
    QString program;
    double rate = 0;
};
// Every row of Programs, in table order.
QList<WatchedProgram> ReadWatchedProgramRows(const TDM& dm);
// Stores a grid row edited in place; the row is found by the name it had.
void UpdateWatchedProgram(const TDM& dm, const QString& oldProgram, const WatchedProgram& row);
