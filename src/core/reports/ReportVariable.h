#pragma once

#include <QString>

// A report variable: a name and its value text. The value is a report expression when a report prints the
// variable ("'3/1/2024'", "8.25"); the program's own variables (SQL, SubSQL, Invoice, Timesheet) hold plain text
// that the program reads. An empty value stands for no value.
struct ReportVariable {
    QString name;
    QString value;

    bool operator==(const ReportVariable& other) const = default;
};
