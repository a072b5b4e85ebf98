/*
 * Reads a grid's rows through TDM::exec, taking the first columnCount values of each result row,
 * then clamps currentRow: 3 rows with currentRow 5 give 2.
 */
#include "GridRows.h"

#include "data/TDM.h"

#include <QSqlQuery>

void LoadGridRows(const TDM& dm, const QString& sql, const QVariantList& values, qsizetype columnCount,
                  QList<QVariantList>& rows, int& currentRow) {
    rows.clear();
    QSqlQuery query = dm.exec(sql, values);
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < columnCount; ++column)
            row << query.value(column);
        rows << row;
    }
    if (currentRow >= rows.size())
        currentRow = static_cast<int>(rows.size()) - 1;
    if (currentRow < 0 && !rows.isEmpty())
        currentRow = 0;
}
