#pragma once

#include "app/ChvError.h"

// Asking for a report variable that the template does not define. Callers that treat a missing variable as empty
// (the report SQL) catch exactly this error.
class MissingVariableError : public ChvError {
public:
    explicit MissingVariableError(const QString& name)
        : ChvError(QStringLiteral("Unknown variable \"%1\"").arg(name))
        , m_name(name) {}

    const QString& name() const { return m_name; }

private:
    QString m_name;
};
