#pragma once

#include <QByteArray>
#include <QString>

// The storage-version record of "chv.sec" in the data folder: 54 bytes, a length byte, that many single-byte
// characters of version text and filler. It tells which way of keeping passwords the installation uses; it
// holds no account and no password.
class SecurityFile {
public:
    static constexpr int RecordSize = 54;
    static inline const QString FileName = QStringLiteral("chv.sec");
    static inline const QString CurrentVersion = QStringLiteral("2.00");
    static inline const QString OlderVersion = QStringLiteral("1.00");

    // A record of zeros: length 0, empty text.
    SecurityFile();

    // The version text: the length byte (at most 53) and that many bytes as Latin-1.
    QString version() const;
    // Puts the text (cut to 53 bytes) and its length in front; the filler keeps what it held.
    void setVersion(const QString& text);

    // Copies up to 54 bytes over the start of the record; a shorter input leaves the rest as it was.
    void overlay(const QByteArray& bytes);
    const QByteArray& bytes() const { return m_record; }

private:
    QByteArray m_record;
};
