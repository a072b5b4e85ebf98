/*
 * Compiles every expression a template holds in one pass over its top-level bands and their child
 * chains. Group-header conditions, print conditions and text-object texts go into three hashes
 * keyed by band or object name. compile either returns the full set or throws the first ChvError
 * it meets, rewrapped with the band or object name. A layout engine then fetches compiled
 * expressions by name through text, condition and printWhen without compiling again. For each text
 * expression, every aggregate's band name is also checked against the template's data bands.
 */
#include "reports/TemplateExpressions.h"

#include "app/ChvError.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTextObject.h"

namespace {

// Aggregates with an empty band name are not checked. A named band must exist and be a data band;
// otherwise the error names the object and the whole expression text.
void checkAggregateBands(const ReportTemplate& reportTemplate, const QString& objectName,
                         const CompiledExpression& expression) {
    for (const ExpressionNode* aggregate : expression.aggregates()) {
        if (aggregate->bandName.isEmpty())
            continue;
        const ReportBand* band = reportTemplate.findBand(aggregate->bandName);
        if (!band || !band->isDataBand())
            throw ChvError(TextWithExpressions::errorMessage(
                objectName, expression.text(),
                QStringLiteral("\"%1\" is not a data band of the report").arg(aggregate->bandName)));
    }
}

} // namespace

TemplateExpressions TemplateExpressions::compile(const ReportTemplate& reportTemplate,
                                                 const UserFunctionRegistry* userFunctions) {
    TemplateExpressions compiled;
    for (const auto& topBand : reportTemplate.bands()) {
        // Walks the child chain of each top-level band, so child bands get their conditions, print
        // conditions and texts compiled too.
        for (const ReportBand* band = topBand.get(); band; band = band->child.get()) {
            // Only group headers get a condition entry. Its text is compiled as it stands, without
            // the blank check that print conditions get.
            if (band->kind() == ReportBand::Kind::GroupHeader) {
                try {
                    const CompiledExpression condition = CompiledExpression::compile(band->condition, userFunctions);
                    compiled.m_conditions.insert(band->name, condition);
                } catch (const ChvError& error) {
                    throw ChvError(QStringLiteral("Group header \"%1\", condition \"%2\": %3")
                                       .arg(band->name, band->condition, error.message()));
                }
            }
            // A blank print condition gets no entry, which is why printWhen returns nullptr for
            // that band.
            if (!band->printWhen.trimmed().isEmpty()) {
                try {
                    compiled.m_printWhen.insert(band->name,
                                                CompiledExpression::compile(band->printWhen, userFunctions));
                } catch (const ChvError& error) {
                    throw ChvError(QStringLiteral("Band \"%1\", print condition \"%2\": %3")
                                       .arg(band->name, band->printWhen, error.message()));
                }
            }
            for (const auto& object : band->objects) {
                if (object->kind() != ReportObject::Kind::Text)
                    continue;
                // The cast relies on kind() reporting Text only for a ReportTextObject.
                const auto& text = static_cast<const ReportTextObject&>(*object);
                const TextWithExpressions expressions =
                    TextWithExpressions::compile(text.name, text.text, userFunctions);
                for (const CompiledExpression& expression : expressions.expressions())
                    checkAggregateBands(reportTemplate, text.name, expression);
                // Object names are the keys, so a later text object with the same name replaces
                // the earlier entry.
                compiled.m_texts.insert(text.name, expressions);
            }
        }
    }
    return compiled;
}

// Returns a pointer into m_texts that stays valid as long as this object lives unchanged.
const TextWithExpressions* TemplateExpressions::text(const QString& objectName) const {
    const auto found = m_texts.constFind(objectName);
    return found == m_texts.constEnd() ? nullptr : &*found;
}

const CompiledExpression* TemplateExpressions::condition(const QString& bandName) const {
    const auto found = m_conditions.constFind(bandName);
    return found == m_conditions.constEnd() ? nullptr : &*found;
}

const CompiledExpression* TemplateExpressions::printWhen(const QString& bandName) const {
    const auto found = m_printWhen.constFind(bandName);
    return found == m_printWhen.constEnd() ? nullptr : &*found;
}
