#pragma once

#include "reports/ReportValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The functions the program adds to the expression language: each is registered with its declaration text
// ("function FormatDec(dbl: double): string"), a category and a description, and all of them are answered by one
// callback that receives the function name and the argument list.
class UserFunctionRegistry {
public:
    // Returns the result, or nothing to leave it unset (the name is then not the callback's).
    using Callback = std::function<std::optional<ReportValue>(const QString& name, const QList<ReportValue>&)>;

    struct Declaration {
        QString declaration;
        QString category;
        QString description;
        QString name;       // as declared
        int parameterCount; // the names in the parameter list
    };

    // Registers a function. Throws ChvError when the text is no "function Name(...): type" declaration or the
    // name is a built-in function or registered already (names compare without regard to case).
    void add(const QString& declaration, const QString& category, const QString& description);
    // The declaration of that name (without regard to case); nullptr when none.
    const Declaration* find(const QString& name) const;
    const QList<Declaration>& declarations() const { return m_declarations; }

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The callback's answer; nothing without a callback.
    std::optional<ReportValue> call(const QString& name, const QList<ReportValue>& arguments) const;

private:
    QList<Declaration> m_declarations;
    Callback m_callback;
};
