/*
 * Builds CSV lines in one byte buffer and writes them to the device in pieces of about 256 KiB.
 * The record writers add commas and quoted fields, and endLine closes each line with CR LF and
 * flushes once the buffer reaches flushSize. Callers flush at the end to learn of write errors,
 * since the destructor's own flush swallows them.
 */
#include "CsvWriter.h"

#include "app/ChvError.h"
#include "app/TextHelpers.h"

#include <QIODevice>

namespace {
// 1 << 18 is 262144 bytes, the buffer size at which a finished line triggers a write.
constexpr qsizetype flushSize = 1 << 18;
}

CsvWriter::CsvWriter(QIODevice& device)
    : m_device(device) {
    // The extra 4096 bytes leave room for the line that crosses the limit, so most lines append
    // without reallocating.
    m_buffer.reserve(flushSize + 4096);
}

CsvWriter::~CsvWriter() {
    try {
        flush();
    } catch (const ChvError&) {
        // A caller that needs to know flushes itself.
    }
}

bool CsvWriter::quotesName(ColumnKind kind) {
    return kind == ColumnKind::Text || kind == ColumnKind::Memo || kind == ColumnKind::DateTime;
}

QString CsvWriter::quoted(const QString& text) {
    QString field = LineBreaksToBlanks(text);
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

void CsvWriter::appendQuoted(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    appendQuotedUtf8(utf8.constData(), utf8.size());
}

void CsvWriter::appendQuotedUtf8(const char* utf8, qsizetype size) {
    m_buffer += '"';
    qsizetype plain = 0; // the start of the run of bytes that need nothing
    // Bytes are copied in runs between the three special ones; these never occur inside a
    // multibyte UTF-8 character. For example, a"b CR LF c becomes "a""b c", while a lone CR is
    // kept.
    for (qsizetype i = 0; i < size; ++i) {
        const char c = utf8[i];
        if (c != '"' && c != '\r' && c != '\n')
            continue;
        m_buffer.append(utf8 + plain, i - plain);
        plain = i + 1;
        if (c == '"') {
            m_buffer += "\"\"";
        } else if (c == '\n') {
            m_buffer += ' ';
        } else if (i + 1 < size && utf8[i + 1] == '\n') {
            m_buffer += ' '; // CR LF is one blank
            ++i;
            plain = i + 1;
        } else {
            m_buffer += '\r'; // a lone CR stays
        }
    }
    m_buffer.append(utf8 + plain, size - plain);
    m_buffer += '"';
}

void CsvWriter::writeUtf8Field(const char* utf8, qsizetype size) {
    // The counter puts a comma before every field except the first of a line; beginRecord and
    // endLine reset it.
    if (m_fieldsInLine++ > 0)
        m_buffer += ',';
    // A null pointer writes "" whatever size says.
    appendQuotedUtf8(utf8, utf8 ? size : 0);
}

void CsvWriter::endLine() {
    m_buffer += "\r\n";
    m_fieldsInLine = 0;
    if (m_buffer.size() >= flushSize)
        flush();
}

void CsvWriter::writeHeader(const QList<HeaderField>& fields) {
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        if (fields[i].quoted) {
            appendQuoted(fields[i].name);
        } else {
            QString name = LineBreaksToBlanks(fields[i].name);
            // Unquoted header names still get their line breaks turned into blanks and their
            // quotes doubled.
            m_buffer += name.replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8();
        }
    }
    endLine();
}

void CsvWriter::writeRecord(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        appendQuoted(texts[i]);
    }
    endLine();
}

void CsvWriter::writeValues(const QVariantList& values, const QList<ColumnKind>& kinds) {
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        // A value beyond the end of kinds is formatted as Text.
        appendQuoted(m_texts.text(values[i], kinds.value(i, ColumnKind::Text)));
    }
    endLine();
}

void CsvWriter::flush() {
    if (m_buffer.isEmpty())
        return;
    // A short write counts as a failure; the buffer is then left as it was.
    if (m_device.write(m_buffer) != m_buffer.size())
        throw ChvError(QStringLiteral("The file could not be written: ") + m_device.errorString());
    m_buffer.truncate(0); // keeps its room for the next piece
}
