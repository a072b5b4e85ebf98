/*
 * Begins a transaction on construction and rolls it back on destruction unless commit() cleared
 * the open flag first.
 */
#include "DbTransaction.h"

#include "data/TDM.h"

DbTransaction::DbTransaction(const TDM& dm)
    : m_dm(dm) {
    m_dm.beginTransaction();
    m_open = true;
}

DbTransaction::~DbTransaction() {
    if (m_open)
        m_dm.rollbackTransaction();
}

void DbTransaction::commit() {
    m_open = false;
    m_dm.commitTransaction();
}
