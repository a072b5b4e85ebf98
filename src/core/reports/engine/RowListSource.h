#pragma once

#include "reports/engine/ReportDataSource.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// Rows held in memory as a data source: what a service has already computed (an invoice's lines) printed by a
// template like the rows of a query. Parameters are not used.
class RowListSource : public ReportDataSource {
public:
    RowListSource(const QStringList& fieldNames, const QList<QVariantList>& rows)
        : m_fieldNames(fieldNames)
        , m_rows(rows) {}

    void open(const ParameterLookup&) override { m_current = -1; }
    QStringList fieldNames() const override { return m_fieldNames; }
    bool next() override { return ++m_current < m_rows.size(); }
    QVariant value(int field) const override {
        if (m_current < 0 || m_current >= m_rows.size())
            return {};
        return m_rows.at(m_current).value(field);
    }
    void close() override { m_current = -1; }

private:
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
    qsizetype m_current = -1;
};
