#include "CsvWriter.h"

#include "app/ChvError.h"
#include "app/TextHelpers.h"

#include <QIODevice>

namespace {
constexpr qsizetype flushSize = 1 << 18;
}

CsvWriter::CsvWriter(QIODevice& device)
    : m_device(device) {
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
    m_line += QLatin1Char('"');
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
            m_line += QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('\n')) {
            m_line += QLatin1Char(' ');
        } else if (c == QLatin1Char('"')) {
            m_line += QLatin1String("\"\"");
        } else {
            m_line += c;
        }
    }
    m_line += QLatin1Char('"');
}

void CsvWriter::endLine() {
    m_line += QLatin1String("\r\n");
    m_buffer += m_line.toUtf8();
    m_line.clear();
    if (m_buffer.size() >= flushSize)
        flush();
}

void CsvWriter::writeHeader(const QList<HeaderField>& fields) {
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_line += QLatin1Char(',');
        if (fields[i].quoted) {
            appendQuoted(fields[i].name);
        } else {
            QString name = LineBreaksToBlanks(fields[i].name);
            m_line += name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        }
    }
    endLine();
}

void CsvWriter::writeRecord(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            m_line += QLatin1Char(',');
        appendQuoted(texts[i]);
    }
    endLine();
}

void CsvWriter::writeValues(const QVariantList& values, const QList<ColumnKind>& kinds) {
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_line += QLatin1Char(',');
        appendQuoted(m_texts.text(values[i], kinds.value(i, ColumnKind::Text)));
    }
    endLine();
}

void CsvWriter::flush() {
    if (m_buffer.isEmpty())
        return;
    if (m_device.write(m_buffer) != m_buffer.size())
        throw ChvError(QStringLiteral("The file could not be written: ") + m_device.errorString());
    m_buffer.clear();
}
