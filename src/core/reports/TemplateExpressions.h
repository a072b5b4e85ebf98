#pragma once

#include "reports/CompiledExpression.h"
#include "reports/TextWithExpressions.h"

#include <QHash>
#include <QString>

class ReportTemplate;
class UserFunctionRegistry;

// Every expression of a template read once before a report is laid out: the texts of the text objects and the
// conditions of the group headers. Reading them all first reports a faulty expression before anything is printed,
// with the name of its object or band.
class TemplateExpressions {
public:
    // Throws ChvError naming the object (or group header) and the expression that does not read, or an aggregate
    // whose band is not a data band of the template.
    static TemplateExpressions compile(const ReportTemplate& reportTemplate,
                                       const UserFunctionRegistry* userFunctions = nullptr);

    // The compiled text of a text object, by object name; nullptr for other names.
    const TextWithExpressions* text(const QString& objectName) const;
    // The compiled condition of a group header, by band name; nullptr for other names.
    const CompiledExpression* condition(const QString& bandName) const;
    // The compiled print condition of a band, by band name; nullptr when the band is always printed.
    const CompiledExpression* printWhen(const QString& bandName) const;

private:
    QHash<QString, TextWithExpressions> m_texts;
    QHash<QString, CompiledExpression> m_conditions;
    QHash<QString, CompiledExpression> m_printWhen;
};
