/*
 * Infers the out time's half of the day from the in time, then normalizes and parses it; a failure
 * throws ChvError naming outText.
 */
#include "TypedOutTime.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"

QTime ReadTypedOutTime(const QString& inText, const QString& outText, bool twelveHour) {
    QTime time;
    if (!TryParseLocaleTime(NormalizeTimeText(InferDayHalf(inText, outText), twelveHour), &time))
        throw ChvError(QStringLiteral("'%1' is not a valid time").arg(outText));
    return time;
}
