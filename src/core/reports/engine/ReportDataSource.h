#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The rows a data band prints from, read forward once per report: the main report query (frxDBDataset1), the
// sub-report query (frxDBDataset2) or anything else that yields rows. SqlReportQuery is the one over the database.
class ReportDataSource {
public:
    // The value of a named parameter (":ClientID"), or nothing when there is none of that name. A detail data
    // source takes its parameters from the current row of its master data band.
    using ParameterLookup = std::function<std::optional<QVariant>(const QString& name)>;

    virtual ~ReportDataSource() = default;

    // Runs the query for a report, before the first row; opening again starts again. Throws ChvError when the
    // query fails or asks for a parameter that the lookup does not know.
    virtual void open(const ParameterLookup& parameters) = 0;
    // The names of the columns, known once open.
    virtual QStringList fieldNames() const = 0;
    // Moves to the next row; false after the last one.
    virtual bool next() = 0;
    // The value of a column of the current row (an invalid or null QVariant for NULL).
    virtual QVariant value(int field) const = 0;
    // Lets go of the rows (and of the database's resources).
    virtual void close() = 0;

protected:
    ReportDataSource() = default;
    ReportDataSource(const ReportDataSource&) = default;
    ReportDataSource& operator=(const ReportDataSource&) = default;
};
