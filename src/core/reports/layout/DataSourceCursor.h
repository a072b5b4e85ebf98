#pragma once

#include "reports/ReportValue.h"
#include "reports/engine/ReportDataSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One data source while a report is laid out: reads its rows forward one at a time, keeping the current row and
// the one before it (a group footer prints with the last row of its group after the next row was read to see
// that the group ended). After the last row the last one stays current, as a report summary reads it. Values are
// converted to report values once per row, however often the texts ask.
class DataSourceCursor {
public:
    DataSourceCursor(const QString& name, ReportDataSource& source)
        : m_name(name)
        , m_source(source) {}

    const QString& name() const { return m_name; }

    // Opens the data source again (see ReportDataSource::open); no row is current until next.
    void open(const ReportDataSource::ParameterLookup& parameters);
    // Reads the next row; false (keeping the last row current) at the end.
    bool next();
    void close();
    // True once a row has been read.
    bool hasRow() const { return m_rowCount > 0; }

    // Reads from the row before the current one while on (group footers).
    void showPreviousRow(bool on) { m_showPrevious = on && m_rowCount > 1; }

    // The value of a field by name (without regard to case). Null before the first row. Throws ChvError for a
    // name that is no field of the data source.
    ReportValue value(const QString& field);
    // The database value of a field, for the parameters of a detail query; nothing for an unknown name.
    std::optional<QVariant> rawValue(const QString& field) const;

private:
    struct Row {
        QList<QVariant> values;
        std::vector<std::optional<ReportValue>> converted;
    };
    int fieldIndex(const QString& field) const;
    const Row& shownRow() const { return m_rows[m_showPrevious ? 1 - m_current : m_current]; }

    QString m_name;
    ReportDataSource& m_source;
    QHash<QString, int> m_fields; // by the name as asked for, and lower-cased
    int m_fieldCount = 0;
    Row m_rows[2];
    int m_current = 0;
    qint64 m_rowCount = 0;
    bool m_showPrevious = false;
};
