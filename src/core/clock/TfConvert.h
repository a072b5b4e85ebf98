#pragma once

#include "app/ViewTypes.h"

#include <QObject>

// The "Convert Time to Hours" window without widgets: elapsed time written as hours, minutes and seconds on one
// side, decimal hours on the other, each rewritten from the other when the user leaves it, and a calculator
// field that works out a typed sum on Enter.
class TfConvert : public QObject {
    Q_OBJECT
public:
    explicit TfConvert(QObject* parent = nullptr);

    // "H:M:S" to hours with two decimals (the locale's separator). Up to three numbers separated by ":";
    // characters other than digits and ":" are ignored and a missing or empty part counts as 0. "1:45:30" gives
    // "1.76".
    static QString ElapsedToHours(const QString& elapsed);
    // Hours (read with ExtractNumber) to "H:M:S" without leading zeros, the seconds rounded to the nearest whole
    // second and carried into the minutes and hours. "1.0083" gives "1:0:30"; negative hours get one "-".
    static QString HoursToElapsed(const QString& hours);

    QString Caption = QStringLiteral("Convert Time to Hours");
    TextField lblElapsed{QStringLiteral("Enter Elapsed Time (H:M:S)"), true, true, QString()};
    TextField lblHours{QStringLiteral("Hours"), true, true, QString()};
    TextField lblCalculator{QStringLiteral("Calculator"), true, true, QString()};
    TextField edtElapsed{QString(), true, true, QStringLiteral("Enter Elapsed Time in H:M:S Format")};
    TextField edtHours{QString(), true, true, QStringLiteral("Enter hours in decimal format")};
    TextField edtCalculator{QString(), true, true, QStringLiteral("Calculator")};
    // Why the last calculation failed; empty after a good one.
    TextField lblCalculatorError;

    // The elapsed-time field lost the focus: the hours field shows its hours. A text this window wrote itself
    // is not converted back, so tabbing through the fields never turns 1:45:30 into 1:45:36.
    void ElapsedExit();
    // The hours field lost the focus: the elapsed-time field shows its duration (same guard).
    void HoursExit();
    // Enter in the calculator field: the field shows the result, or keeps the text and lblCalculatorError says
    // what is wrong.
    void CalculatorEnter();

signals:
    void changed();

private:
    QString m_writtenElapsed;
    QString m_writtenHours;
};
