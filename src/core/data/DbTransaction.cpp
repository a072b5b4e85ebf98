#include "DbTransaction.h"

#include "app/ChvError.h"

#include <QSqlError>

DbTransaction::DbTransaction(QSqlDatabase database)
    : m_database(database) {
    if (!m_database.transaction())
        throw ChvError(m_database.lastError().text());
    m_open = true;
}

DbTransaction::~DbTransaction() {
    if (m_open)
        m_database.rollback();
}

void DbTransaction::commit() {
    if (!m_database.commit()) {
        const QString reason = m_database.lastError().text();
        m_database.rollback();
        m_open = false;
        throw ChvError(reason);
    }
    m_open = false;
}
