/*
 * Offers seven helper functions to report expressions. registerWith adds their declarations under
 * Category to a UserFunctionRegistry and installs a callback that forwards every call to call.
 * call dispatches on the upper-cased name and reads its single argument as a number through amount
 * or as a date-time through ReportValue. It formats with the stored ValueFormatting and rounds
 * with the stored HoursRounding.
 */
#include "reports/ReportUserFunctions.h"

#include "app/DateTimeText.h"
#include "app/NumberText.h"
#include "reports/NumberPattern.h"
#include "reports/UserFunctionRegistry.h"

const QString ReportUserFunctions::Category = QStringLiteral("Userfunctions");

void ReportUserFunctions::registerWith(UserFunctionRegistry& registry) const {
    static const struct {
        const char* declaration;
        const char* description;
    } functions[] = {
        {"function WeekDayName(adate: TDateTime): string", "returns name of passed day"},
        {"function HoursToTime(dbl: double): string", "returns string version of passed hours converted to time"},
        {"function FormatTime(atime: TDateTime): string", "returns string version of passed time"},
        {"function FormatDate(adate: TDateTime): string", "returns string version of passed date"},
        {"function FormatCurr(dbl: double): string", "returns string version of passed currency amount"},
        {"function FormatDec(dbl: double): string", "returns string version of passed decimal number"},
        {"function FracRound(dbl: double): double", "returns decimal number fractionally rounded"},
    };
    for (const auto& function : functions)
        registry.add(QLatin1String(function.declaration), Category, QLatin1String(function.description));
    // The callback holds its own copy, so it stays usable after this object is gone.
    const ReportUserFunctions copy = *this;
    registry.setCallback(
        [copy](const QString& name, const QList<ReportValue>& arguments) { return copy.call(name, arguments); });
}

// A text is parsed the way the workstation writes numbers rather than by ReportValue::toNumber. A
// double that ExactDecimal rejects counts as 0, and other types go through toNumber, which may
// throw.
ExactDecimal ReportUserFunctions::amount(const ReportValue& value) const {
    if (value.type() == ReportValue::Type::Text) {
        // Typed amounts read as the workstation writes them; what does not read counts as 0.
        return ExactDecimal::fromDouble(TextToRealOrZero(value.toText(m_formatting))).value_or(ExactDecimal());
    }
    return value.toNumber();
}

std::optional<ReportValue> ReportUserFunctions::call(const QString& name, const QList<ReportValue>& arguments) const {
    if (arguments.size() != 1)
        return std::nullopt;
    const ReportValue& argument = arguments[0];
    const QString upper = name.toUpper();
    // A null argument gives an empty text; any other argument must convert, or toDateTime throws.
    const auto dateText = [&](const QString& format) {
        return ReportValue::fromText(argument.isNull() ? QString() : argument.toDateTime().toString(format));
    };
    // The currency symbol is quoted so that a symbol such as "kr." is not read as part of the pattern.
    const auto quoted = [](const QString& text) {
        // Uses double quotes when the symbol itself holds a single quote; "kr." gives the pattern
        // 'kr.'#,##0.00.
        const QChar quote = text.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
        return quote + text + quote;
    };
    if (upper == QLatin1String("FRACROUND")) {
        const ExactDecimal value = amount(argument);
        // With rounding off, the exact value comes back untouched; otherwise it passes through
        // double for HoursRounding::apply.
        if (m_rounding.mode() == HoursRounding::Mode::None)
            return ReportValue::fromNumber(value);
        const double rounded = m_rounding.apply(value.toDouble());
        return ReportValue::fromNumber(ExactDecimal::fromDouble(rounded).value_or(ExactDecimal()));
    }
    if (upper == QLatin1String("WEEKDAYNAME")) {
        if (argument.isNull())
            return ReportValue::fromText(QString());
        // Qt numbers the days from Monday 1 to Sunday 7, and "% 7 + 1" turns that into Sunday 1,
        // Monday 2, up to Saturday 7.
        return ReportValue::fromText(DayName(argument.toDateTime().date().dayOfWeek() % 7 + 1, 9));
    }
    if (upper == QLatin1String("HOURSTOTIME"))
        return ReportValue::fromText(FormatHoursHM(amount(argument).toDouble()));
    if (upper == QLatin1String("FORMATTIME"))
        return dateText(m_formatting.shortTimeFormat);
    if (upper == QLatin1String("FORMATDATE"))
        return dateText(m_formatting.shortDateFormat);
    if (upper == QLatin1String("FORMATCURR"))
        return ReportValue::fromText(NumberPattern::format(
            quoted(m_formatting.currencySymbol) + QStringLiteral("#,##0.00"), amount(argument), m_formatting));
    if (upper == QLatin1String("FORMATDEC"))
        return ReportValue::fromText(NumberPattern::format(QStringLiteral("#,##0.00"), amount(argument), m_formatting));
    return std::nullopt;
}
