/*
 * Builds a ZIP archive in memory in two buffers: add appends each entry's local header, name and
 * data to m_entries and its central directory record to m_directory. finish joins them and appends
 * the end record with the entry count, directory size and directory offset. Entries keep the order
 * of the add calls, and finish leaves the buffers unchanged, so a second call returns the same
 * archive plus any entries added since.
 */
#include "reports/export/ZipArchiveWriter.h"

#include "app/ChvError.h"

#include <QDateTime>
#include <QtEndian>

#include <zlib.h>

namespace {

void put16(QByteArray& out, quint32 value) {
    char bytes[2];
    qToLittleEndian(quint16(value), bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Raw deflate (no zlib header), as ZIP keeps it.
QByteArray deflateRaw(const QByteArray& data) {
    z_stream stream = {};
    // Negative window bits give raw deflate without the zlib header and trailer.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ChvError(QStringLiteral("Could not compress the archive"));
    // Sized by deflateBound, so one Z_FINISH call has room to end the stream; anything short of
    // Z_STREAM_END throws.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw ChvError(QStringLiteral("Could not compress the archive"));
    // The buffer is cut to what deflate actually wrote.
    out.truncate(written);
    return out;
}

} // namespace

void ZipArchiveWriter::add(const QString& name, const QByteArray& data, Method method) {
    const QByteArray fileName = name.toUtf8();
    const QByteArray stored = method == Method::Deflated ? deflateRaw(data) : data;
    // The CRC is taken over the uncompressed data, whichever method stores it.
    const quint32 crc =
        quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const QDateTime now = QDateTime::currentDateTime();
    // DOS time in local time: hour in the top five bits, minute in the next six, seconds halved;
    // 14:37:58 gives 14<<11 | 37<<5 | 29 = 29885.
    const quint32 time = quint32(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
    // DOS date: years since 1980 from bit 9 up, then month and day.
    const quint32 date = quint32((now.date().year() - 1980) << 9 | now.date().month() << 5 | now.date().day());
    // This entry's local header starts where m_entries ends now; the directory record keeps that
    // offset.
    const quint32 offset = quint32(m_entries.size());
    const quint32 methodCode = method == Method::Deflated ? 8 : 0;

    put32(m_entries, 0x04034b50);
    put16(m_entries, 20);     // version needed
    put16(m_entries, 0x0800); // names in UTF-8
    put16(m_entries, methodCode);
    put16(m_entries, time);
    put16(m_entries, date);
    put32(m_entries, crc);
    // Compressed size first, then uncompressed; for stored entries both are equal.
    put32(m_entries, quint32(stored.size()));
    put32(m_entries, quint32(data.size()));
    put16(m_entries, quint32(fileName.size()));
    put16(m_entries, 0); // extra field
    m_entries.append(fileName);
    m_entries.append(stored);

    put32(m_directory, 0x02014b50);
    put16(m_directory, 20); // made by
    put16(m_directory, 20); // needed
    put16(m_directory, 0x0800);
    put16(m_directory, methodCode);
    put16(m_directory, time);
    put16(m_directory, date);
    put32(m_directory, crc);
    put32(m_directory, quint32(stored.size()));
    put32(m_directory, quint32(data.size()));
    put16(m_directory, quint32(fileName.size()));
    put16(m_directory, 0); // extra field
    put16(m_directory, 0); // comment
    put16(m_directory, 0); // disk
    put16(m_directory, 0); // internal attributes
    put32(m_directory, 0); // external attributes
    put32(m_directory, offset);
    m_directory.append(fileName);
    ++m_count;
}

QByteArray ZipArchiveWriter::finish() {
    // Sizes and offsets are 32-bit fields and counts 16-bit ones, so a larger archive or more than
    // 65535 entries cannot be written without ZIP64.
    if (m_entries.size() + m_directory.size() > qsizetype(0xFFFFFFFFu) || m_count > 0xFFFF)
        throw ChvError(QStringLiteral("The archive is too large"));
    QByteArray archive = m_entries + m_directory;
    put32(archive, 0x06054b50);
    put16(archive, 0); // this disk
    put16(archive, 0); // disk of the directory
    put16(archive, quint32(m_count));
    put16(archive, quint32(m_count));
    put32(archive, quint32(m_directory.size()));
    // The directory follows the entries directly, so its offset is the size of m_entries.
    put32(archive, quint32(m_entries.size()));
    put16(archive, 0); // comment
    return archive;
}
