#pragma once

#include "reports/ReportValue.h"

#include <QList>
#include <QString>

#include <optional>

struct ValueFormatting;

// The functions every report expression may call, by name without regard to case: ROUND(x[, decimals]),
// TRUNC(x), ABS(x), LENGTH(s), COPY(s, index, count), POS(part, s), UPPERCASE(s), LOWERCASE(s), TRIM(s), STR(x),
// FORMATFLOAT(pattern, x), FORMATDATETIME(pattern, d), DATETOSTR(d), YEAROF(d), MONTHOF(d), DAYOF(d),
// DAYOFWEEK(d). IIF and the aggregates are part of the grammar (ExpressionParser).
class BuiltinFunctions {
public:
    enum class Id {
        Round,
        Trunc,
        Abs,
        Length,
        Copy,
        Pos,
        UpperCase,
        LowerCase,
        Trim,
        Str,
        FormatFloat,
        FormatDateTime,
        DateToStr,
        YearOf,
        MonthOf,
        DayOf,
        DayOfWeek,
    };
    struct Signature {
        Id id;
        int minimumArguments;
        int maximumArguments;
    };

    // The function of that name; nothing when there is none.
    static std::optional<Signature> find(const QString& name);
    // The result for arguments whose number fits the signature; throws ChvError when an argument does not
    // convert.
    static ReportValue call(Id id, const QList<ReportValue>& arguments, const ValueFormatting& formatting);
};
