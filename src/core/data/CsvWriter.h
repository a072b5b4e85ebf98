#pragma once

#include "data/BrowsedTables.h"
#include "data/ValueText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;

// Writes comma-separated text the way the program exports tables: UTF-8 without byte-order mark, "," between
// fields, every line (the last one too) ending with CR LF. Record fields are always in double quotes, also
// numbers and empty values; header names are quoted only for text and date-time columns. Inside names and values
// line breaks become blanks and double quotes are doubled. The text is buffered and written to the device in
// large pieces, so that a table of any size streams through without being held whole.
class CsvWriter {
public:
    // A column of the header: its name and whether the name stands in quotes.
    struct HeaderField {
        QString name;
        bool quoted;
    };

    explicit CsvWriter(QIODevice& device);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void writeHeader(const QList<HeaderField>& fields);
    // One record of field texts.
    void writeRecord(const QStringList& texts);
    // One record of values, each turned into its text by its column's kind (ValueTextFormatter).
    void writeValues(const QVariantList& values, const QList<ColumnKind>& kinds);
    // Writes what is buffered; throws ChvError when the device refuses.
    void flush();

    // The header name quoting for a column of this kind.
    static bool quotesName(ColumnKind kind);
    // One record of fields given as UTF-8 bytes (a null pointer is an empty field): for readers that get the
    // engine's own text without building strings.
    void beginRecord() { m_fieldsInLine = 0; }
    void writeUtf8Field(const char* utf8, qsizetype size);
    void endRecord() { endLine(); }
    // The field as it stands in a line: in double quotes, line breaks as blanks, inner quotes doubled.
    static QString quoted(const QString& text);

private:
    void appendQuoted(const QString& text);
    void appendQuotedUtf8(const char* utf8, qsizetype size);
    void endLine();

    QIODevice& m_device;
    QByteArray m_buffer;
    int m_fieldsInLine = 0;
    ValueTextFormatter m_texts;
};
