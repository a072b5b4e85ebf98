/*
 * Runs the statements on tables Programs and ProgramTime, one bound statement per function. Usage
 * rows are matched by program, login and workstation, and a NULL workstation matches as well. A
 * usage row is open while EndTime is NULL: OpenProgramTime inserts one, HasOpenProgramTime looks
 * for one, and CloseProgramTime sets EndTime on each matching open row. Times pass through
 * dm.bindable before they are bound.
 */
#include "ProgramRecords.h"

#include "data/TDM.h"

#include <QSqlQuery>

QStringList ReadWatchedPrograms(const TDM& dm) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT Program FROM Programs"));
    QStringList programs;
    while (query.next())
        programs << query.value(0).toString();
    return programs;
}

bool IsWatchedProgram(const TDM& dm, const QString& program) {
    // Rate is selected only so that the statement has a column; presence is what counts.
    return dm.hasRow(QStringLiteral("SELECT Rate FROM Programs WHERE Program = ?"), {program});
}

void InsertWatchedProgram(const TDM& dm, const QString& program) {
    // Only Program is given; Rate takes the column's default.
    dm.exec(QStringLiteral("INSERT INTO Programs (Program) VALUES (?)"), {program});
}

void DeleteWatchedProgram(const TDM& dm, const QString& program) {
    dm.exec(QStringLiteral("DELETE FROM Programs WHERE Program = ?"), {program});
}

bool HasOpenProgramTime(const TDM& dm, const QString& loginId, const QString& workstation, const QString& program) {
    // The parentheses keep the OR from escaping the ANDs; without them, any row with no
    // workstation would match regardless of program or login.
    return dm.hasRow(QStringLiteral("SELECT Program FROM ProgramTime WHERE Program = ? AND LoginID = ? AND "
                                    "(Workstation = ? OR Workstation IS NULL) AND EndTime IS NULL"),
                     {program, loginId, workstation});
}

void OpenProgramTime(const TDM& dm, const QString& loginId, const QString& workstation, const QString& program,
                     const QDateTime& start) {
    dm.exec(QStringLiteral("INSERT INTO ProgramTime (LoginID, Workstation, Program, StartTime) VALUES (?, ?, ?, ?)"),
            {loginId, workstation, program, dm.bindable(start)});
}

void CloseProgramTime(const TDM& dm, const QString& loginId, const QString& workstation, const QString& program,
                      const QDateTime& end) {
    // One call can close several rows, for example an open row without workstation and an open row
    // of this workstation.
    dm.exec(QStringLiteral("UPDATE ProgramTime SET EndTime = ? WHERE Program = ? AND LoginID = ? AND "
                           "(Workstation = ? OR Workstation IS NULL) AND EndTime IS NULL"),
            {dm.bindable(end), program, loginId, workstation});
}

QList<WatchedProgram> ReadWatchedProgramRows(const TDM& dm) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT Program, Rate FROM Programs"));
    QList<WatchedProgram> rows;
    while (query.next())
        rows << WatchedProgram{query.value(0).toString(), query.value(1).toDouble()};
    return rows;
}

void UpdateWatchedProgram(const TDM& dm, const QString& oldProgram, const WatchedProgram& row) {
    // The row is matched by its old name, so the name itself can change in the same statement as
    // the rate.
    dm.exec(QStringLiteral("UPDATE Programs SET Program = ?, Rate = ? WHERE Program = ?"),
            {row.program, row.rate, oldProgram});
}
