#pragma once

#include "app/ChvError.h"

// A report expression that does not read (with the position, counted from 1, where reading stopped) or that fails
// while it is evaluated (position 0). The message says what is wrong; callers that know the object add its name.
class ExpressionError : public ChvError {
public:
    explicit ExpressionError(const QString& message, qsizetype position = 0)
        : ChvError(position > 0 ? QStringLiteral("%1 at position %2").arg(message).arg(position) : message)
        , m_position(position) {}

    qsizetype position() const { return m_position; }

private:
    qsizetype m_position;
};
