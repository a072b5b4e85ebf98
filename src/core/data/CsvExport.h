#pragma once

#include "data/TableBrowse.h"

#include <QString>
#include <functional>

class TDM;

// Called while an export runs with the rows written so far and the rows in all; returns false to stop the export
// (the file is then left as it was).
using CsvProgress = std::function<bool(qint64 done, qint64 total)>;

// The CSV text of the rows of the query (CsvWriter's form), with the header line of the table's column names
// when withHeader. For small tables and tests: a large table goes to a file with SaveCsvFile.
QString WriteCsvText(const TDM& dm, const BrowseQuery& query, bool withHeader);

// Writes the rows of the query to the file, replacing it only once the whole text is written: a failed or
// stopped export leaves an existing file as it was. The rows stream from the database to the file. Returns the
// number of rows written; throws ChvError when the database or the file refuses (the message names the file).
qint64 SaveCsvFile(const QString& fileName, const TDM& dm, const BrowseQuery& query, bool withHeader,
                   const CsvProgress& progress = {});
