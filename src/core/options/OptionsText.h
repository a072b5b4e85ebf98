#pragma once

#include "app/NumberText.h"

#include <QDateTime>
#include <QString>

// Small text forms the options dialog and its callers share.
namespace OptionsText {

// The number fixed with the given decimals, with the workstation's decimal separator.
QString fixed(double value, int decimals);
// A typed number rewritten with the decimals (0: as a whole number) when it reads (ReadTypedNumber); a text that
// does not read stays as typed, for the page's check to name.
QString normalised(const QString& text, NumberKind kind, int decimals);
// The number in its shortest exact form, with the workstation's decimal separator.
QString shortest(double value);
// The date and time in the workstation's short date and long time formats.
QString localeDateTime(const QDateTime& value);
// The warning for a typed value: the text, a blank and the translated reason.
QString invalid(const QString& text, const QString& reason);
} // namespace OptionsText
