#pragma once

#include "data/RowCondition.h"

#include <QDate>
#include <QList>

class TDM;

// Which way time records move: out of TimeHist into Archive, or back.
enum class ArchiveDirection { ToArchive, FromArchive };

// The statements that move time records between TimeHist and Archive. A move carries every column but the
// record's ID (the target numbers its rows itself), so invoiced, printed and billed records keep their marks both
// ways. Each move is one transaction: the copy into the target and the removal from the source stand or fall
// together, and a move that finds the rows changed under it by another workstation (the copy and the removal
// would not match) moves nothing. Throws ChvError when the database refuses; the tables are then as before.

// Moves the records that started on the days from to to (both included) and meet the condition (the login
// filter of the source table; empty for every login), set-based, whatever their number. Returns the number moved.
int MoveTimeRecordsInRange(const TDM& dm, ArchiveDirection direction, const QDate& from, const QDate& to,
                           const RowCondition& condition);
// Moves the records with these IDs that meet the condition. Returns the number moved.
int MoveTimeRecordsById(const TDM& dm, ArchiveDirection direction, const QList<qlonglong>& ids,
                        const RowCondition& condition);
