#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class TDM;

// Refills the rows of a grid editor from its query (one value per column, in the query's order) and keeps the
// current row within the rows: the last row when it fell off the end, the first when there was none.
void LoadGridRows(const TDM& dm, const QString& sql, const QVariantList& values, qsizetype columnCount,
                  QList<QVariantList>& rows, int& currentRow);
