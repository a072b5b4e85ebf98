/*
 * Maps case-insensitive function names to an Id with the allowed number of arguments, and
 * evaluates a call by that Id. find looks names up in a hash built once. call dispatches on the Id
 * and relies on the argument count having already been checked against the Signature, so it
 * indexes the arguments directly. Numbers are handled as ExactDecimal, and texts are produced by
 * converting the arguments through the given formatting.
 */
#include "reports/BuiltinFunctions.h"

#include "app/ChvError.h"
#include "reports/NumberPattern.h"
#include "reports/ValueFormatting.h"

#include <QHash>

std::optional<BuiltinFunctions::Signature> BuiltinFunctions::find(const QString& name) {
    // The table is built on the first call only; initialisation of a function-local static is done
    // once under the C++ rules.
    static const QHash<QString, Signature> functions = {
        {QStringLiteral("ROUND"), {Id::Round, 1, 2}},
        {QStringLiteral("TRUNC"), {Id::Trunc, 1, 1}},
        {QStringLiteral("ABS"), {Id::Abs, 1, 1}},
        {QStringLiteral("LENGTH"), {Id::Length, 1, 1}},
        {QStringLiteral("COPY"), {Id::Copy, 3, 3}},
        {QStringLiteral("POS"), {Id::Pos, 2, 2}},
        {QStringLiteral("UPPERCASE"), {Id::UpperCase, 1, 1}},
        {QStringLiteral("LOWERCASE"), {Id::LowerCase, 1, 1}},
        {QStringLiteral("TRIM"), {Id::Trim, 1, 1}},
        {QStringLiteral("STR"), {Id::Str, 1, 1}},
        {QStringLiteral("FORMATFLOAT"), {Id::FormatFloat, 2, 2}},
        {QStringLiteral("FORMATDATETIME"), {Id::FormatDateTime, 2, 2}},
        {QStringLiteral("DATETOSTR"), {Id::DateToStr, 1, 1}},
        {QStringLiteral("YEAROF"), {Id::YearOf, 1, 1}},
        {QStringLiteral("MONTHOF"), {Id::MonthOf, 1, 1}},
        {QStringLiteral("DAYOF"), {Id::DayOf, 1, 1}},
        {QStringLiteral("DAYOFWEEK"), {Id::DayOfWeek, 1, 1}},
    };
    // Upper-casing lets "round" and "Round" both find ROUND.
    const auto found = functions.constFind(name.toUpper());
    if (found == functions.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

int wholeNumber(const ReportValue& value) {
    const ExactDecimal number = value.toNumber();
    // Fractions and magnitudes above 1000000000 are rejected, so the cast below always fits an
    // int. For example, 2.5 throws and -3 passes.
    if (!number.isWhole() || number.absolute().compare(ExactDecimal::fromInteger(1000000000)) > 0)
        throw ChvError(QStringLiteral("Expected a whole number, found %1").arg(value.describe()));
    return static_cast<int>(number.toInteger());
}

} // namespace

ReportValue BuiltinFunctions::call(Id id, const QList<ReportValue>& arguments, const ValueFormatting& formatting) {
    const auto text = [&](int index) { return arguments[index].toText(formatting); };
    switch (id) {
    case Id::Round: {
        // ROUND defaults to 0 decimals; the accepted range is 0 to ExactDecimal::MaxScale.
        const int decimals = arguments.size() > 1 ? wholeNumber(arguments[1]) : 0;
        if (decimals < 0 || decimals > ExactDecimal::MaxScale)
            throw ChvError(QStringLiteral("ROUND takes 0 to %1 decimals").arg(ExactDecimal::MaxScale));
        return ReportValue::fromNumber(arguments[0].toNumber().rounded(decimals));
    }
    case Id::Trunc:
        // TRUNC always drops the whole fraction.
        return ReportValue::fromNumber(arguments[0].toNumber().truncated(0));
    case Id::Abs:
        return ReportValue::fromNumber(arguments[0].toNumber().absolute());
    case Id::Length:
        // The length counts UTF-16 code units of the text.
        return ReportValue::fromInteger(text(0).size());
    case Id::Copy: {
        // Positions count from 1; a start before the text or a count beyond its end takes what there is.
        const int start = wholeNumber(arguments[1]);
        const int count = wholeNumber(arguments[2]);
        const QString whole = text(0);
        // COPY("abcdef", 0, 3) starts at index 0 with length 3 - (1 - 0) = 2, giving "ab".
        // COPY("abcdef", 2, 3) gives "bcd". mid clamps a length that runs past the end.
        const qsizetype from = qMax(start, 1) - 1;
        const qsizetype length = count - (qMax(start, 1) - start);
        if (from >= whole.size() || length <= 0)
            return ReportValue::fromText(QString());
        return ReportValue::fromText(whole.mid(from, length));
    }
    case Id::Pos:
        // Not found yields -1 + 1 = 0, and a match is 1-based: POS("c", "abc") is 3.
        return ReportValue::fromInteger(text(1).indexOf(text(0)) + 1);
    case Id::UpperCase:
        return ReportValue::fromText(text(0).toUpper());
    case Id::LowerCase:
        return ReportValue::fromText(text(0).toLower());
    case Id::Trim:
        return ReportValue::fromText(text(0).trimmed());
    case Id::Str:
        return ReportValue::fromText(text(0));
    case Id::FormatFloat:
        // The pattern comes first, as in FORMATFLOAT(pattern, x).
        return ReportValue::fromText(NumberPattern::format(text(0), arguments[1].toNumber(), formatting));
    case Id::FormatDateTime:
        // The pattern uses Qt date-time format letters; a null date gives an empty text.
        return ReportValue::fromText(arguments[1].isNull() ? QString() : arguments[1].toDateTime().toString(text(0)));
    case Id::DateToStr:
        return ReportValue::fromText(
            arguments[0].isNull() ? QString() : arguments[0].toDateTime().date().toString(formatting.shortDateFormat));
    case Id::YearOf:
        return ReportValue::fromInteger(arguments[0].toDateTime().date().year());
    case Id::MonthOf:
        return ReportValue::fromInteger(arguments[0].toDateTime().date().month());
    case Id::DayOf:
        return ReportValue::fromInteger(arguments[0].toDateTime().date().day());
    case Id::DayOfWeek:
        // 1 is Sunday, as the user function WeekDayName counts.
        return ReportValue::fromInteger(arguments[0].toDateTime().date().dayOfWeek() % 7 + 1);
    }
    // Only reached for an Id outside the enumerators, which gives null.
    return ReportValue();
}
