#pragma once

#include "app/DisplayFormats.h"

#include <QList>
#include <QStringList>

class TConfig;

// The grids of the stored records that several windows show, column by column: captions in the firm's terms,
// and what each column holds. The sources are the positions in the rows read with the listed stored columns.
namespace GridColumns {

// The stored columns of a time record in the order the grids read them.
const QStringList& timeRecordColumns();
// ID, login, account, start, end, the duration between them, comments, flags, invoice, item, quantity and the
// billing type by name.
QList<DisplayFormats::GridColumn> timeRecords(const TConfig& config);

// The stored columns of an expense in the order the grids read them.
const QStringList& expenseColumns();
QList<DisplayFormats::GridColumn> expenses(const TConfig& config);

// The names of the billing types 0 to 3.
const QStringList& billingTypeNames();

} // namespace GridColumns
