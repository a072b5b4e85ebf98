#pragma once

#include <QString>

class TDM;

// Moves the closed time records of an invoice (an open record is never archived) from TimeHist to Archive, all fourteen
// columns as they are (the archive rows get IDs of their own), in one transaction: either both tables change or neither
// does. Returns the number of records moved; nothing happens for an empty invoice number. Throws ChvError on a database
// error, with both tables as they were.
int ArchiveInvoiceRecords(const TDM& dm, const QString& invoice);
