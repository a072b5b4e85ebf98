/*
 * Builds the ZIP container of an OpenDocument file and the shared parts of its content.xml.
 * package adds the entries in a fixed order and ends with a manifest generated from the same file
 * list, so each further file is both stored and listed. startContent opens the document element
 * and leaves it open for the caller to fill and close; writeText turns a plain string into
 * characters plus text:s and text:tab elements.
 */
#include "reports/export/OpenDocumentPackage.h"

#include "reports/export/ZipArchiveWriter.h"

#include <QXmlStreamWriter>

namespace {

const QString ManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

// The manifest describes the package root with the document's MIME type, then content.xml, then
// each further file with its own media type; the mimetype entry and the manifest itself are not
// listed.
QByteArray manifest(const QString& mimeType, const std::vector<OpenDocumentPackage::PackageFile>& files) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(ManifestNs, QStringLiteral("manifest"));
    xml.writeStartElement(ManifestNs, QStringLiteral("manifest"));
    xml.writeAttribute(ManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto entry = [&](const QString& path, const QString& type) {
        xml.writeEmptyElement(ManifestNs, QStringLiteral("file-entry"));
        xml.writeAttribute(ManifestNs, QStringLiteral("full-path"), path);
        xml.writeAttribute(ManifestNs, QStringLiteral("media-type"), type);
    };
    entry(QStringLiteral("/"), mimeType);
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    for (const OpenDocumentPackage::PackageFile& file : files)
        entry(file.path, file.mediaType);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

QByteArray OpenDocumentPackage::package(const QString& mimeType, const QByteArray& content,
                                        const std::vector<PackageFile>& files) {
    ZipArchiveWriter zip;
    // The MIME type goes in as bare Latin-1 bytes, with no XML around it.
    zip.add(QStringLiteral("mimetype"), mimeType.toLatin1(), ZipArchiveWriter::Method::Stored);
    zip.add(QStringLiteral("content.xml"), content);
    for (const PackageFile& file : files) {
        // Pictures are compressed already.
        const bool image = file.mediaType.startsWith(QLatin1String("image/"));
        zip.add(file.path, file.data, image ? ZipArchiveWriter::Method::Stored : ZipArchiveWriter::Method::Deflated);
    }
    // Built from the same files list as the loop above, so the stored entries and the listed ones
    // match.
    zip.add(QStringLiteral("META-INF/manifest.xml"), manifest(mimeType, files));
    return zip.finish();
}

void OpenDocumentPackage::startContent(QXmlStreamWriter& xml) {
    xml.writeStartDocument();
    xml.writeNamespace(OfficeNs, QStringLiteral("office"));
    xml.writeNamespace(StyleNs, QStringLiteral("style"));
    xml.writeNamespace(TextNs, QStringLiteral("text"));
    xml.writeNamespace(TableNs, QStringLiteral("table"));
    xml.writeNamespace(FoNs, QStringLiteral("fo"));
    xml.writeNamespace(NumberNs, QStringLiteral("number"));
    xml.writeNamespace(DrawNs, QStringLiteral("draw"));
    xml.writeNamespace(SvgNs, QStringLiteral("svg"));
    xml.writeNamespace(XlinkNs, QStringLiteral("xlink"));
    xml.writeStartElement(OfficeNs, QStringLiteral("document-content"));
    // The document element stays open: the caller writes the body and closes it.
    xml.writeAttribute(OfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
}

void OpenDocumentPackage::writeText(QXmlStreamWriter& xml, const QString& text) {
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            xml.writeCharacters(run);
        run.clear();
    };
    // For "a  b" the first blank follows "a" and stays in the text run "a ", the second becomes a
    // text:s; three leading blanks become one text:s with c="3".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t')) {
            flush();
            xml.writeEmptyElement(TextNs, QStringLiteral("tab"));
        } else if (c == QLatin1Char(' ') && (i == 0 || text[i - 1] == QLatin1Char(' '))) {
            // A leading blank, or one after a blank: count the run.
            qsizetype count = 1;
            while (i + count < text.size() && text[i + count] == QLatin1Char(' '))
                ++count;
            flush();
            xml.writeEmptyElement(TextNs, QStringLiteral("s"));
            if (count > 1)
                xml.writeAttribute(TextNs, QStringLiteral("c"), QString::number(count));
            // Skips the rest of the counted run; the loop's ++i then moves past its last blank.
            i += count - 1;
        } else {
            run += c;
        }
    }
    flush();
}
