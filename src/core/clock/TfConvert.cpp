/*
 * Converts between H:M:S text and decimal hours for the conversion window, and evaluates its
 * calculator field. Each exit handler rewrites the other field and remembers the text it wrote
 * there. Leaving a field that still holds the window's own text therefore converts nothing back.
 */
#include "TfConvert.h"

#include "ArithmeticExpression.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/NumberText.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

TfConvert::TfConvert(QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("fConvert"));
}

QString TfConvert::ElapsedToHours(const QString& elapsed) {
    QString kept;
    for (const QChar c : elapsed) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':'))
            kept += c;
    }
    const QStringList parts = kept.split(QLatin1Char(':'));
    double hours = 0;
    // Each part is divided by its scale: "2:30" gives 2 + 30/60 = 2.5, and a fourth part is
    // ignored.
    const double scale[] = {1.0, 60.0, 3600.0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        // Digits only, so the conversion fails only on an empty part, which counts as 0.
        hours += QLocale::c().toDouble(parts[i]) / scale[i];
    }
    return FixedText(hours, 2);
}

QString TfConvert::HoursToElapsed(const QString& hours) {
    const double value = ExtractNumber(hours);
    // Whole seconds first, so that a rounding up to 60 seconds carries through minutes into hours.
    const double seconds = std::round(std::fabs(value) * 3600.0);
    const double whole = std::floor(seconds / 3600.0);
    const double rest = seconds - whole * 3600.0;
    const int minutes = static_cast<int>(rest / 60.0);
    const int secs = static_cast<int>(rest - minutes * 60.0);
    // The sign is dropped when rounding leaves 0 seconds, so -0.0001 hours gives 0:0:0 rather than
    // -0:0:0.
    const QString sign = value < 0 && seconds > 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(whole, 'f', 0) + QLatin1Char(':') + QString::number(minutes) + QLatin1Char(':') +
           QString::number(secs);
}

void TfConvert::ElapsedExit() {
    if (edtElapsed.text == m_writtenElapsed)
        return;
    edtHours.text = m_writtenHours = ElapsedToHours(edtElapsed.text);
    // The elapsed text is now the user's own and no longer the window's, so leaving it again
    // converts it again.
    m_writtenElapsed.clear();
    emit changed();
}

void TfConvert::HoursExit() {
    if (edtHours.text == m_writtenHours)
        return;
    edtElapsed.text = m_writtenElapsed = HoursToElapsed(edtHours.text);
    m_writtenHours.clear();
    emit changed();
}

void TfConvert::CalculatorEnter() {
    if (edtCalculator.text.trimmed().isEmpty())
        return;
    try {
        edtCalculator.text = ArithmeticExpression::FormatResult(ArithmeticExpression::Evaluate(edtCalculator.text));
        lblCalculatorError.text.clear();
    } catch (const ChvError& error) {
        lblCalculatorError.text = Translate(error.message());
    }
    // Changed is emitted after both a result and an error, so the view shows either the new text
    // or the error label.
    emit changed();
}
