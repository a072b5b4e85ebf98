/*
 * Runs SQL typed into a console. ConsoleQuery wraps a query: it reads the column names and kinds
 * from the result record, then fetches rows in batches into m_rows, starting with 256 at
 * construction. fetchMore and fetchAll read on until next fails, and finish then releases the
 * result. A single statement runs on its own, while a script is split and run inside one
 * transaction.
 */
#include "ConsoleQuery.h"

#include "app/ChvError.h"
#include "data/DbTransaction.h"
#include "data/SqlScript.h"
#include "data/TDM.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

ColumnKind kindOf(const QMetaType& type) {
    // Any type not listed here, such as strings or byte arrays, is shown as Text.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Float;
    case QMetaType::Bool:
        return ColumnKind::Flag;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ColumnKind::DateTime;
    default:
        return ColumnKind::Text;
    }
}

} // namespace

ConsoleQuery::ConsoleQuery(const TDM& dm, const QString& select)
    : m_query(dm.exec(select)) {
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i) {
        m_columns << record.fieldName(i);
        m_kinds << kindOf(record.field(i).metaType());
    }
    fetchMore(256);
}

int ConsoleQuery::fetchMore(int count) {
    int fetched = 0;
    while (!m_atEnd && fetched < count) {
        // When next fails, the query is finished and m_atEnd stays set, so later calls return 0
        // without touching the query.
        if (!m_query.next()) {
            m_atEnd = true;
            m_query.finish();
            break;
        }
        QVariantList row;
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row << m_query.value(i);
        m_rows << row;
        ++fetched;
    }
    return fetched;
}

void ConsoleQuery::fetchAll() {
    while (!m_atEnd)
        fetchMore(4096);
}

int ExecuteConsoleStatement(const TDM& dm, const QString& statement) {
    // Qt gives -1 when the number of affected rows is unknown; that becomes 0.
    return qMax(0, dm.exec(statement).numRowsAffected());
}

void ExecuteConsoleScript(const TDM& dm, const QString& script) {
    // commit is reached only when no statement throws, so a failing statement leaves the
    // transaction uncommitted.
    DbTransaction transaction(dm);
    for (const QString& statement : SqlScript::split(script))
        dm.exec(statement);
    transaction.commit();
}
