#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

// The transaction file for the accounting program's import: "BEGTRNS", one line per row ("date|text|text|text":
// the first column as a date in the short date format with a four-digit year, then the next three columns' texts,
// a '|', tab or line break in them written as a blank so that it cannot break the row), "ENDTRNS"; UTF-16
// little-endian with byte-order mark, every line ended by CR LF. Throws ChvError when a row has fewer than four
// columns or its first column is not a date.
QByteArray BuildIifFile(const QList<QVariantList>& rows, const QString& shortDateFormat);

// The file's name in the data folder: "quickbooks.iff".
QString IifFileName(const QString& dataPath);

// Replaces the file with the bytes. Throws ChvError naming the file when it cannot be written.
void WriteIifFile(const QString& fileName, const QByteArray& bytes);
