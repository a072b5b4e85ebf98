/*
 * Saves a prepared report to a binary file and loads it back, checking each layer of what save
 * wrote. The file is the magic bytes, then a QDataStream holding a format version, the
 * qCompress'ed content and the SHA-256 of the uncompressed content. writeContent and readContent
 * walk the same fields in the same order: page setup, the origins, then each page's bands and
 * items, where items refer to origins and bands by index. Errors inside the content throw the
 * local Damaged, which load turns into a ChvError naming the file.
 */
#include "reports/export/PreparedReportFile.h"

#include "app/ChvError.h"
#include "reports/prepared/PreparedReport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

// The first bytes of every file: the name, and the bytes that text-mode copying would change.
const QByteArray Magic = QByteArrayLiteral("CHVPREP\r\n\x1a\n");
// Set on both the outer and the content stream, so the byte layout of Qt types stays the same
// whichever Qt library the program runs with.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
// The content is compressed; no prepared report unpacks to more than this.
constexpr qint64 MaxContent = qint64(1) << 30;

// The content could not be read as a prepared report: reported as a damaged file.
struct Damaged {};

// Enums go out as qint32 whatever their underlying type, matching what getEnum reads.
template <typename Enum> void putEnum(QDataStream& out, Enum value) {
    out << qint32(value);
}

// Accepts 0 through last, so each call passes the highest enumerator; a read past the end gives 0
// here and is caught by the status checks that follow.
template <typename Enum> Enum getEnum(QDataStream& in, Enum last) {
    qint32 value = 0;
    in >> value;
    if (value < 0 || value > qint32(last))
        throw Damaged();
    return Enum(value);
}

// A count of entries that each take at least one byte: never more than the bytes left.
quint32 getCount(QDataStream& in) {
    // With 100 bytes left, a damaged count of four billion is rejected here, before any reserve
    // tries to allocate for it.
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || qint64(count) > in.device()->bytesAvailable())
        throw Damaged();
    return count;
}

// The field order here is the file format: readContent reads exactly this sequence, so a field
// added on one side must be added at the same place on the other.
void writeContent(QDataStream& out, const PreparedReport& report) {
    out << report.title;
    putEnum(out, report.page.paper);
    putEnum(out, report.page.orientation);
    out << report.page.marginLeft << report.page.marginTop << report.page.marginRight << report.page.marginBottom;
    out << quint32(report.origins.size());
    for (const PreparedItemOrigin& origin : report.origins) {
        putEnum(out, origin.kind);
        out << origin.objectName << origin.bandName;
        putEnum(out, origin.bandKind);
        out << origin.font.family << origin.font.size << origin.font.bold << origin.font.italic
            << origin.font.underline;
        out << origin.color << origin.fill;
        putEnum(out, origin.horizontalAlignment);
        putEnum(out, origin.verticalAlignment);
        out << origin.frame.left << origin.frame.top << origin.frame.right << origin.frame.bottom << origin.frame.width
            << origin.frame.color;
        out << origin.lineWidth << origin.image << origin.keepAspectRatio;
    }
    out << quint32(report.pages.size());
    for (const PreparedPage& page : report.pages) {
        out << quint32(page.bands.size());
        for (const PreparedBand& band : page.bands) {
            out << band.name;
            putEnum(out, band.kind);
            out << band.top << band.height << band.repeated;
        }
        out << quint32(page.items.size());
        for (const PreparedItem& item : page.items) {
            // Indexes go out as qint32 and are range-checked on reading against the counts read
            // before them.
            out << qint32(item.origin) << qint32(item.band) << item.rect << item.text << item.lines << item.clip;
            // A presence flag first; the number follows only when set, as plain text so that
            // ExactDecimal::fromText gives back the exact decimal.
            out << item.number.has_value();
            if (item.number)
                out << item.number->plainText() << qint32(item.number->decimals) << item.number->grouped
                    << item.number->currencySymbol;
        }
    }
}

// The number of a text as writeContent wrote it.
std::optional<PrintedNumber> readNumber(QDataStream& in) {
    // Reads the fields in writeContent's order and rejects a value text that does not parse or a
    // decimal count outside 0 to ExactDecimal::MaxScale.
    bool present = false;
    in >> present;
    if (!present)
        return std::nullopt;
    QString plain;
    qint32 decimals = 0;
    PrintedNumber number;
    in >> plain >> decimals >> number.grouped >> number.currencySymbol;
    const std::optional<ExactDecimal> value = ExactDecimal::fromText(plain);
    if (in.status() != QDataStream::Ok || !value || decimals < 0 || decimals > ExactDecimal::MaxScale)
        throw Damaged();
    number.value = *value;
    number.decimals = decimals;
    return number;
}

// version comes from the file header; files below version 2 carry no number per item, so
// item.number stays empty for them.
PreparedReport readContent(QDataStream& in, int version) {
    using Kind = ReportBand::Kind;
    using HorizontalAlignment = ReportTextObject::HorizontalAlignment;
    using VerticalAlignment = ReportTextObject::VerticalAlignment;
    PreparedReport report;
    in >> report.title;
    // The second argument is the highest value accepted: Letter for paper, Landscape for
    // orientation.
    report.page.paper = getEnum(in, ReportPage::Paper::Letter);
    report.page.orientation = getEnum(in, ReportPage::Orientation::Landscape);
    in >> report.page.marginLeft >> report.page.marginTop >> report.page.marginRight >> report.page.marginBottom;
    const quint32 origins = getCount(in);
    // The reservation is bounded, because getCount caps the count at the bytes left.
    report.origins.reserve(origins);
    for (quint32 i = 0; i < origins; ++i) {
        PreparedItemOrigin origin;
        origin.kind = getEnum(in, PreparedItemOrigin::Kind::Picture);
        in >> origin.objectName >> origin.bandName;
        origin.bandKind = getEnum(in, Kind::Child);
        in >> origin.font.family >> origin.font.size >> origin.font.bold >> origin.font.italic >> origin.font.underline;
        in >> origin.color >> origin.fill;
        origin.horizontalAlignment = getEnum(in, HorizontalAlignment::Justify);
        origin.verticalAlignment = getEnum(in, VerticalAlignment::Bottom);
        in >> origin.frame.left >> origin.frame.top >> origin.frame.right >> origin.frame.bottom >>
            origin.frame.width >> origin.frame.color;
        in >> origin.lineWidth >> origin.image >> origin.keepAspectRatio;
        // Checked per origin, so a truncated stream stops at the first broken record.
        if (in.status() != QDataStream::Ok)
            throw Damaged();
        report.origins.push_back(std::move(origin));
    }
    const quint32 pages = getCount(in);
    report.pages.reserve(pages);
    for (quint32 p = 0; p < pages; ++p) {
        PreparedPage page;
        const quint32 bands = getCount(in);
        page.bands.reserve(bands);
        for (quint32 b = 0; b < bands; ++b) {
            PreparedBand band;
            in >> band.name;
            band.kind = getEnum(in, Kind::Child);
            in >> band.top >> band.height >> band.repeated;
            page.bands.push_back(std::move(band));
        }
        const quint32 items = getCount(in);
        page.items.reserve(items);
        for (quint32 i = 0; i < items; ++i) {
            PreparedItem item;
            qint32 origin = 0;
            qint32 band = 0;
            in >> origin >> band >> item.rect >> item.text >> item.lines >> item.clip;
            if (version >= 2)
                item.number = readNumber(in);
            // Every item must name an object and a band that exist: drawing and exports look them up.
            if (in.status() != QDataStream::Ok || origin < 0 || quint32(origin) >= origins || band < 0 ||
                quint32(band) >= bands)
                throw Damaged();
            item.origin = origin;
            item.band = band;
            page.items.push_back(std::move(item));
        }
        report.pages.push_back(std::move(page));
    }
    // Bytes left over after the last page also count as damage.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw Damaged();
    return report;
}

} // namespace

QString PreparedReportFile::suffix() {
    return QStringLiteral("chvp");
}

QString PreparedReportFile::filter() {
    return QStringLiteral("Prepared report (*.chvp)");
}

// Serializes the content into memory first, because both the compression and the hash cover
// exactly those bytes.
void PreparedReportFile::save(const PreparedReport& report, const QString& fileName) {
    QByteArray content;
    {
        QDataStream out(&content, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        writeContent(out, report);
    }
    // The magic goes in as raw bytes without a length prefix; load compares exactly Magic.size()
    // bytes.
    QByteArray bytes = Magic;
    {
        QDataStream out(&bytes, QIODevice::Append);
        out.setVersion(StreamVersion);
        // QDataStream writes each QByteArray with its length, which load's >> reads back.
        out << qint32(Version) << qCompress(content) << QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    }
    QSaveFile file(fileName);
    // The chain stops at the first failing step, whose error errorString then reports; an existing
    // file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ChvError(QStringLiteral("Could not write the prepared report %1: %2").arg(fileName, file.errorString()));
}

PreparedReport PreparedReportFile::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(QStringLiteral("Could not read the prepared report %1: %2").arg(fileName, file.errorString()));
    // A file shorter than the magic reads fewer bytes and is reported as no prepared report rather
    // than as damaged.
    if (file.read(Magic.size()) != Magic)
        throw ChvError(QStringLiteral("The file %1 is not a prepared report").arg(fileName));
    const ChvError damaged(QStringLiteral("The prepared report %1 is damaged").arg(fileName));
    QDataStream in(&file);
    in.setVersion(StreamVersion);
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        throw damaged;
    // A version above the program's own gets its own message; zero or below is damage.
    if (version > Version)
        throw ChvError(
            QStringLiteral("The prepared report %1 was written by a newer version of the program").arg(fileName));
    if (version < 1)
        throw damaged;
    QByteArray compressed;
    QByteArray hash;
    in >> compressed >> hash;
    // The 4 bytes are the size header read below.
    if (in.status() != QDataStream::Ok || !in.atEnd() || compressed.size() < 4)
        throw damaged;
    // qCompress puts the unpacked size first; a damaged size must not make qUncompress take all memory.
    const quint32 unpacked = qFromBigEndian<quint32>(compressed.constData());
    // MaxContent is 1 << 30, that is 1073741824 bytes.
    if (qint64(unpacked) > MaxContent)
        throw damaged;
    const QByteArray content = qUncompress(compressed);
    // An unpacking of the wrong length fails the size comparison; the hash then catches content
    // that unpacked but changed.
    if (content.size() != qsizetype(unpacked) || QCryptographicHash::hash(content, QCryptographicHash::Sha256) != hash)
        throw damaged;
    // A QBuffer gives getCount a device whose bytesAvailable is the content left.
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    QDataStream contentStream(&buffer);
    contentStream.setVersion(StreamVersion);
    try {
        return readContent(contentStream, version);
    } catch (const Damaged&) {
        throw damaged;
    }
}
