#pragma once

#include "reports/ValueFormatting.h"
#include "reports/prepared/PreparedReport.h"

#include <QHash>
#include <QString>

class ReportDataSource;
class ReportTemplate;
class UserFunctionRegistry;

// Lays a template out into pages over the rows of its data sources: the report title, then for every master data
// band its rows (each with its detail rows, read for that master row with the master row's fields as parameters),
// its groups opening and closing as their conditions change, then the report summary; page headers and footers on
// every page. Every expression is read once per report; the rows are read once, forward, as they come; texts that
// print values known only later (page count, totals of rows still to come) are filled in at the end.
class ReportLayout {
public:
    // dataSources: the bound data sources by name (compared without regard to case); the layout opens and closes
    // them. userFunctions may be null.
    ReportLayout(const ReportTemplate& reportTemplate, const UserFunctionRegistry* userFunctions,
                 const ValueFormatting& formatting, const QHash<QString, ReportDataSource*>& dataSources);

    // The prepared report. Throws ChvError when an expression does not read or fails (naming the object and the
    // expression), when a data band's data source is not bound, a query fails or a picture does not load.
    PreparedReport run();

private:
    const ReportTemplate& m_template;
    const UserFunctionRegistry* m_userFunctions;
    ValueFormatting m_formatting;
    QHash<QString, ReportDataSource*> m_dataSources; // by lower-cased name
};
