#pragma once

#include <QDate>
#include <QList>

// The days of 2026 on which the clocks change in the zones the clock tests also run under: spring forward in New
// York (8 March) and Berlin (29 March, 02:00 skips to 03:00), fall back in Berlin (25 October) and New York
// (1 November, 02:00 repeats 01:00). Every time record on them is plain wall-clock time.
inline QList<QDate> ClockChangeDays() {
    return {QDate(2026, 3, 8), QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 11, 1)};
}
