#pragma once

#include <QString>
#include <QVariantList>

class TDM;

// A condition on the rows a statement reads, made by the data floor: SQL text with "?" for its values, the
// values to bind, and the same condition with the values written as the dialect's literals for conditions that
// are composed or kept as SQL text (report filters). An empty condition holds for every row.
struct RowCondition {
    QString condition;
    QVariantList values;
    QString literal;

    bool isEmpty() const { return condition.isEmpty(); }
    // The select with the bound condition added (joined with " WHERE " or " AND "); the values are the caller's
    // to bind after any of its own that come before the condition.
    QString applyTo(const QString& select) const;
};

// The rows of one login: "LoginID = ?" ("T.LoginID = ?" with alias "T") with the login as its value. The tables
// keep at most 30 characters of a login, so the value is cut to them.
RowCondition LoginRowsCondition(const TDM& dm, const QString& login, const QString& alias = QString());
// A condition that holds for no row.
RowCondition NoRowsCondition();
