#pragma once

#include "reports/CompiledExpression.h"
#include "reports/DisplayFormat.h"
#include "reports/PrintedNumber.h"

#include <QList>
#include <QString>

class ExpressionContext;
class UserFunctionRegistry;

// The text of a text object read once: plain parts and the expressions written between "[" and "]", which print
// their values through the object's display format. Brackets inside quoted texts and field names of an expression
// do not end it; a "[" always starts an expression (a literal "[" is written as ['[']).
class TextWithExpressions {
public:
    TextWithExpressions() = default;

    // Throws ChvError naming the object and the expression: Object "Memo3", expression "[1 +]": Expected a value
    // at position 4.
    static TextWithExpressions compile(const QString& objectName, const QString& text,
                                       const UserFunctionRegistry* userFunctions = nullptr);

    // The printed text. Errors of an expression are thrown again as ChvError naming the object and the expression.
    // With number given, it receives the number the text printed when the text is one expression (blanks around it
    // aside) whose value is a number (PrintedNumber::read), and nothing otherwise.
    QString evaluate(ExpressionContext& context, const DisplayFormat& format,
                     std::optional<PrintedNumber>* number = nullptr) const;

    // The expressions in order of appearance.
    QList<CompiledExpression> expressions() const;
    const QString& objectName() const { return m_objectName; }

    // The error message for a fault in one expression of an object.
    static QString errorMessage(const QString& objectName, const QString& expression, const QString& message);

private:
    struct Part {
        QString literal;
        CompiledExpression expression; // empty for a plain part
    };
    QString m_objectName;
    QList<Part> m_parts;
};
