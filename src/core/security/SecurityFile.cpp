/*
 * Keeps the record as a fixed 54-byte buffer, with the version as a length-prefixed string at its
 * start.
 */
#include "SecurityFile.h"

SecurityFile::SecurityFile()
    : m_record(RecordSize, '\0') {}

QString SecurityFile::version() const {
    // The length byte is read unsigned and capped at 53, so a byte of 255 reads 53 characters and
    // never runs past the record.
    const int length = qMin(static_cast<int>(static_cast<quint8>(m_record.at(0))), RecordSize - 1);
    return QString::fromLatin1(m_record.mid(1, length));
}

void SecurityFile::setVersion(const QString& text) {
    const QByteArray latin = text.toLatin1().left(RecordSize - 1);
    m_record[0] = static_cast<char>(latin.size());
    m_record.replace(1, latin.size(), latin);
}

void SecurityFile::overlay(const QByteArray& bytes) {
    const QByteArray head = bytes.left(RecordSize);
    m_record.replace(0, head.size(), head);
}
