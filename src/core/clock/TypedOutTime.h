#pragma once

#include <QString>
#include <QTime>

// The out time a user typed after an in time, read as the out-time field reads it: in the in time's half of the
// day, normalized as typed times are (twelveHour when the workstation's clock has 12 hours). Throws ChvError
// ("'x' is not a valid time", naming the typed text) when it is no time of day.
QTime ReadTypedOutTime(const QString& inText, const QString& outText, bool twelveHour);
