#pragma once

#include "data/BrowsedTables.h"

#include <QVariantList>

class TConfig;
struct Session;

// The rules a row keeps before the data manager writes it (an edited cell, a posted form, a pasted line), the same
// ones the record editors keep: a restricted login writes only rows of its own into the tables of login rows (an
// empty login becomes its own); a time record or program time does not end before it starts; NumItems is not
// negative; BillingType is one of 0 normal, 1 holiday, 2 sick day, 3 overtime; every text fits its column.
class BrowsedRowRules {
public:
    BrowsedRowRules(const TConfig& config, const Session& session);

    // The values (one per column of the table, in its order) as they are to be written. Throws ChvError naming
    // the column and the rule when the row breaks one.
    QVariantList apply(const BrowsedTable& table, QVariantList values) const;

private:
    const TConfig& m_config;
    const Session& m_session;
};
