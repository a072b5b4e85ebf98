/*
 * Text conversions for the options fields. Numbers are formatted with a dot by QString::number or
 * RealToDotText, then each dot is swapped for the workstation's decimal separator. A typed number
 * that reads can be rewritten in fixed form.
 */
#include "OptionsText.h"

#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/WorkstationLocale.h"

#include <QLocale>

namespace OptionsText {

namespace {

// Replaces every dot, so only pure number text belongs here.
QString withLocaleSeparator(QString text) {
    text.replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
    return text;
}

} // namespace

QString fixed(double value, int decimals) {
    return withLocaleSeparator(QString::number(value, 'f', decimals));
}

QString normalised(const QString& text, NumberKind kind, int decimals) {
    if (!IsTypedNumber(text, kind))
        return text;
    const double value = ReadTypedNumber(text, QString(), kind);
    // With zero decimals the value is truncated toward zero through qint64, not rounded.
    return decimals == 0 ? QString::number(static_cast<qint64>(value)) : fixed(value, decimals);
}

QString shortest(double value) {
    return withLocaleSeparator(RealToDotText(value));
}

QString localeDateTime(const QDateTime& value) {
    return QLocale::c().toString(value.date(), WorkstationLocale::current().shortDateFormat) + QLatin1Char(' ') +
           FormatLocaleTime(value.time());
}

QString invalid(const QString& text, const QString& reason) {
    return text + QLatin1Char(' ') + Translate(reason);
}

} // namespace OptionsText
