#pragma once

#include <QString>
#include <stdexcept>

// An error of the system: carries the message the user sees and, for database errors, the driver's text and
// the statement that failed.
class ChvError : public std::runtime_error {
public:
    explicit ChvError(const QString& message, const QString& detail = QString())
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_detail(detail) {}

    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};
