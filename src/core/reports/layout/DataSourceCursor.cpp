/*
 * Reads a report data source's rows into two row slots used in turn, so that both the current row
 * and the one before it stay readable. Field values are looked up by name from whichever slot is
 * shown. open maps field names to column indexes. Each row's values are converted to report values
 * only when first asked for, and the result is cached until that slot is overwritten.
 */
#include "reports/layout/DataSourceCursor.h"

#include "app/ChvError.h"

// Must come before next: it fills the name map, which fixes m_fieldCount and so the width of every
// row read.
void DataSourceCursor::open(const ReportDataSource::ParameterLookup& parameters) {
    m_source.open(parameters);
    const QStringList names = m_source.fieldNames();
    m_fields.clear();
    m_fieldCount = int(names.size());
    for (int i = 0; i < m_fieldCount; ++i) {
        // The first column of a name wins, as a report author reading the SELECT would expect.
        if (!m_fields.contains(names[i].toLower()))
            m_fields.insert(names[i].toLower(), i);
    }
    m_rowCount = 0;
    m_current = 0;
    m_showPrevious = false;
    for (Row& row : m_rows) {
        row.values.clear();
        row.converted.clear();
    }
}

bool DataSourceCursor::next() {
    if (!m_source.next())
        return false;
    // Switching between slots 0 and 1 leaves the previous row untouched in the other slot: after
    // rows A and B, B is current and A sits in the slot that showPreviousRow reads.
    m_current = 1 - m_current;
    Row& row = m_rows[m_current];
    row.values.resize(m_fieldCount);
    for (int i = 0; i < m_fieldCount; ++i)
        row.values[i] = m_source.value(i);
    // Resets the cache for the new row, so conversions made for the row two reads back are not
    // returned.
    row.converted.assign(size_t(m_fieldCount), std::nullopt);
    ++m_rowCount;
    return true;
}

void DataSourceCursor::close() {
    m_source.close();
}

int DataSourceCursor::fieldIndex(const QString& field) const {
    const auto found = m_fields.constFind(field);
    if (found != m_fields.constEnd())
        return *found;
    // A name that differs from every stored spelling only in case is found through its lower-cased
    // form.
    return m_fields.value(field.toLower(), -1);
}

ReportValue DataSourceCursor::value(const QString& field) {
    const auto found = m_fields.constFind(field);
    int index = found != m_fields.constEnd() ? *found : -1;
    if (index < 0) {
        index = m_fields.value(field.toLower(), -1);
        if (index < 0) {
            if (m_fieldCount == 0)
                return ReportValue(); // a data source without a query has no fields to check against
            throw ChvError(QStringLiteral("Unknown field \"%1\" in \"%2\"").arg(field, m_name));
        }
        // Remember the name as asked for, so that the next row finds it without lower-casing.
        m_fields.insert(field, index);
    }
    if (m_rowCount == 0)
        return ReportValue();
    // The previous slot is chosen only when at least two rows were read, which showPreviousRow
    // ensures.
    Row& row = m_rows[m_showPrevious ? 1 - m_current : m_current];
    std::optional<ReportValue>& converted = row.converted[size_t(index)];
    if (!converted)
        converted = ReportValue::fromVariant(row.values[index]);
    return *converted;
}

std::optional<QVariant> DataSourceCursor::rawValue(const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0)
        return std::nullopt;
    if (m_rowCount == 0)
        return QVariant();
    return shownRow().values[index];
}
