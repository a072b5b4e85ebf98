/*
 * Evaluates a template variable's value text as an expression. The compiled form is cached per
 * lower-cased name, and variables that reach themselves through other variables are refused.
 */
#include "reports/TemplateVariableEvaluator.h"

#include "app/ChvError.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportTemplate.h"

ReportValue TemplateVariableEvaluator::value(const QString& name, ExpressionContext& context) {
    const QString text = m_template.variable(name); // throws MissingVariableError
    if (text.trimmed().isEmpty())
        return ReportValue();
    // Lower-casing makes the cache and the cycle guard treat names that differ only in case as one
    // variable.
    const QString key = name.toLower();
    if (m_evaluating.contains(key))
        throw ChvError(QStringLiteral("The variable \"%1\" refers to itself").arg(name));
    auto found = m_compiled.find(key);
    // Recompiles when the stored text no longer matches the template's, so a value the program
    // sets later is picked up.
    if (found == m_compiled.end() || found->text != text) {
        try {
            found = m_compiled.insert(key, {text, CompiledExpression::compile(text, m_userFunctions)});
        } catch (const ChvError& error) {
            throw ChvError(QStringLiteral("Variable \"%1\" = %2: %3").arg(name, text, error.message()));
        }
    }
    // A copy is taken because evaluation may recurse into value for other variables and insert
    // into m_compiled, and a QHash insert can invalidate the iterator found.
    const CompiledExpression expression = found->expression;
    // Marks the variable while its expression runs, also when it throws, so that a cycle is caught.
    struct Marker {
        QSet<QString>& evaluating;
        QString key;
        ~Marker() { evaluating.remove(key); }
    } marker{m_evaluating, key};
    m_evaluating.insert(key);
    return expression.evaluate(context);
}
