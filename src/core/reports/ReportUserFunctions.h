#pragma once

#include "app/HoursRounding.h"
#include "reports/ReportValue.h"
#include "reports/ValueFormatting.h"

#include <QList>
#include <QString>

#include <optional>

class UserFunctionRegistry;

// The seven functions the program offers to report templates in the category "Userfunctions": WeekDayName,
// HoursToTime, FormatTime, FormatDate, FormatCurr, FormatDec and FracRound, answered by one callback.
class ReportUserFunctions {
public:
    static const QString Category; // "Userfunctions"

    // rounding: what FracRound does (the Rounding, RoundUp, RoundDown and Round settings).
    ReportUserFunctions(const HoursRounding& rounding, const ValueFormatting& formatting)
        : m_rounding(rounding)
        , m_formatting(formatting) {}

    // Registers the seven declarations with their descriptions and sets the registry's callback to a copy of this
    // object.
    void registerWith(UserFunctionRegistry& registry) const;

    // The result of one of the seven functions, the name compared without regard to case; nothing for any other
    // name. The argument count is the registry's to check; a wrong count gives nothing.
    //  - WeekDayName(date): the English day name; HoursToTime(hours): "h:m" (FormatHoursHM);
    //  - FormatTime(date-time) and FormatDate(date-time): the short time and short date formats;
    //  - FormatCurr(x): currency symbol and "#,##0.00"; FormatDec(x): "#,##0.00"; FracRound(x): x rounded to the
    //    factor (to the nearest multiple, up or down) when rounding is on, else x. Their argument is a number, or a
    //    text read with the workstation's decimal separator (0 when it does not read).
    // A null date gives an empty text. Throws ChvError when an argument does not convert.
    std::optional<ReportValue> call(const QString& name, const QList<ReportValue>& arguments) const;

private:
    ExactDecimal amount(const ReportValue& value) const;

    HoursRounding m_rounding;
    ValueFormatting m_formatting;
};
