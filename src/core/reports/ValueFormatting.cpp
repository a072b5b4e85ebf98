/*
 * Builds the formatting a report run uses from the workstation's locale settings and the system
 * locale, keeping the thousands separator distinct from the decimal one.
 */
#include "reports/ValueFormatting.h"

#include "app/WorkstationLocale.h"

#include <QLocale>

ValueFormatting ValueFormatting::fromWorkstation() {
    const WorkstationLocale& workstation = WorkstationLocale::current();
    const QLocale system = QLocale::system();
    ValueFormatting formatting;
    formatting.decimalSeparator = workstation.decimalSeparator;
    // For example, a decimal "," with a system group separator of "," (or one of several
    // characters) gives "."; a decimal "." with no usable group separator gives ",".
    const QString group = system.groupSeparator();
    // A thousands separator equal to the decimal one would make amounts unreadable; fall back to the other mark.
    formatting.thousandSeparator =
        group.size() == 1 && group[0] != workstation.decimalSeparator
            ? group[0]
            : (workstation.decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    formatting.shortDateFormat = workstation.shortDateFormat;
    formatting.longTimeFormat = workstation.longTimeFormat;
    formatting.shortTimeFormat = system.timeFormat(QLocale::ShortFormat);
    formatting.currencySymbol = system.currencySymbol();
    return formatting;
}
