/*
 * Keeps the declarations of program-defined expression functions and forwards every call for them
 * to one callback. add parses a declaration with a regular expression, refuses a name already
 * taken by a built-in or an earlier registration, and counts the declared parameters. find looks
 * up names without regard to case, and call hands the name and arguments to the callback when one
 * is set.
 */
#include "reports/UserFunctionRegistry.h"

#include "app/ChvError.h"
#include "reports/BuiltinFunctions.h"

#include <QRegularExpression>

void UserFunctionRegistry::add(const QString& declaration, const QString& category, const QString& description) {
    // Built once. It captures the function name and the optional parenthesised parameter list; the
    // return type must be present but is not kept, and "function" matches in any case.
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^\s*function\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:\(([^)]*)\))?\s*:\s*[A-Za-z_][A-Za-z0-9_]*\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(declaration);
    if (!match.hasMatch())
        throw ChvError(QStringLiteral("Not a function declaration: \"%1\"").arg(declaration));
    const QString name = match.captured(1);
    // find compares without regard to case, so "formatdec" is refused once "FormatDec" is
    // registered.
    if (BuiltinFunctions::find(name) || find(name))
        throw ChvError(QStringLiteral("The function \"%1\" exists already").arg(name));
    // "a, b: double; c: string" declares three parameters.
    int parameterCount = 0;
    // Each ";"-separated group counts the comma-separated names before its ":", and empty groups
    // are skipped. A declaration with no parentheses, or with "()", counts 0 parameters.
    for (const QString& group : match.captured(2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString names = group.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!names.isEmpty())
            parameterCount += static_cast<int>(names.split(QLatin1Char(',')).size());
    }
    m_declarations.append({declaration, category, description, name, parameterCount});
}

const UserFunctionRegistry::Declaration* UserFunctionRegistry::find(const QString& name) const {
    for (const Declaration& declaration : m_declarations) {
        if (declaration.name.compare(name, Qt::CaseInsensitive) == 0)
            return &declaration;
    }
    return nullptr;
}

// With no callback the result is empty, the same answer as a callback that declines the name.
std::optional<ReportValue> UserFunctionRegistry::call(const QString& name, const QList<ReportValue>& arguments) const {
    if (!m_callback)
        return std::nullopt;
    return m_callback(name, arguments);
}
