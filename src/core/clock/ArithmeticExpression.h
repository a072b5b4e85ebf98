#pragma once

#include <QString>

// The arithmetic of the calculator field: numbers with the locale's decimal separator (or "."), the operators
// + - * / with the usual precedence, unary signs and parentheses. Blanks are ignored.
class ArithmeticExpression {
public:
    // The value of the expression. Throws ChvError with "Division by zero" when a divisor is 0 and with
    // "Invalid expression" for anything that is no complete expression (an empty text included).
    static double Evaluate(const QString& text);

    // A result as the calculator shows it: up to 15 significant digits, the locale's decimal separator.
    static QString FormatResult(double value);

private:
    explicit ArithmeticExpression(const QString& text)
        : m_text(text) {}
    double sum();
    double product();
    double factor();
    double number();
    bool take(QChar c);
    void skipBlanks();
    [[noreturn]] static void invalid();

    QString m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};
