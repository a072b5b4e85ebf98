#pragma once

#include "reports/CompiledExpression.h"

#include <QHash>
#include <QSet>
#include <QString>

class ExpressionContext;
class ReportTemplate;
class UserFunctionRegistry;

// The values of a template's variables for expressions that print them: each value text is read as an expression
// once (again only when the program sets a new value) and evaluated against the context, so "'Acme'" prints
// Acme and "8.25" is a number. An empty value is null. A layout engine answers ExpressionContext::variableValue
// with it.
class TemplateVariableEvaluator {
public:
    explicit TemplateVariableEvaluator(const ReportTemplate& reportTemplate,
                                       const UserFunctionRegistry* userFunctions = nullptr)
        : m_template(reportTemplate)
        , m_userFunctions(userFunctions) {}

    // Throws MissingVariableError for an unknown name, and ChvError naming the variable when its value is no valid
    // expression, fails, or refers back to itself.
    ReportValue value(const QString& name, ExpressionContext& context);

private:
    struct Compiled {
        QString text;
        CompiledExpression expression;
    };
    const ReportTemplate& m_template;
    const UserFunctionRegistry* m_userFunctions;
    QHash<QString, Compiled> m_compiled; // by lower-cased name
    QSet<QString> m_evaluating;
};
