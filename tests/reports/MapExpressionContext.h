/*
 * Answers an expression's lookups from hash tables and plain members that a test fills. A missing
 * field throws ChvError and a missing variable throws MissingVariableError, while a missing
 * aggregate yields a default ReportValue; user functions go to the registry when one is set.
 */
#pragma once

#include "app/ChvError.h"
#include "reports/ExpressionContext.h"
#include "reports/ExpressionNode.h"
#include "reports/MissingVariableError.h"
#include "reports/UserFunctionRegistry.h"
#include "reports/ValueFormatting.h"

#include <QHash>

// An expression context filled by the test: fields by "DataSource.Field", variables by name, aggregates by
// "FUNCTION BandName", page numbers and the user functions of a registry.
class MapExpressionContext : public ExpressionContext {
public:
    QHash<QString, ReportValue> fields;
    QHash<QString, ReportValue> variables;
    QHash<QString, ReportValue> aggregates;
    int page = 1;
    int pages = 0;
    int line = 1;
    UserFunctionRegistry* userFunctions = nullptr;
    ValueFormatting format;

    ReportValue fieldValue(const QString& dataSource, const QString& field) override {
        const auto found = fields.constFind(dataSource + QLatin1Char('.') + field);
        if (found == fields.constEnd())
            throw ChvError(QStringLiteral("Unknown field \"%1\" in \"%2\"").arg(field, dataSource));
        return *found;
    }
    ReportValue variableValue(const QString& name) override {
        const auto found = variables.constFind(name);
        if (found == variables.constEnd())
            throw MissingVariableError(name);
        return *found;
    }
    int pageNumber() override { return page; }
    int totalPages() override { return pages; }
    int lineNumber() override { return line; }
    ReportValue aggregateValue(const ExpressionNode& aggregate) override {
        // The key is the node's name, a blank and its band name, so an aggregate with no band name
        // is looked up with a trailing blank.
        return aggregates.value(aggregate.name + QLatin1Char(' ') + aggregate.bandName);
    }
    std::optional<ReportValue> callUserFunction(const QString& name, const QList<ReportValue>& arguments) override {
        // Without a registry every user function is unknown, answered with std::nullopt.
        return userFunctions ? userFunctions->call(name, arguments) : std::nullopt;
    }
    const ValueFormatting& formatting() override { return format; }
};
