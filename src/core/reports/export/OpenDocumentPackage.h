#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QXmlStreamWriter;

// What the OpenDocument files the exports write have in common: the namespaces of their XML, the ZIP package
// around it, and how text is written into a paragraph.
namespace OpenDocumentPackage {

inline const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline const QString FoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
inline const QString NumberNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
inline const QString DrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
inline const QString SvgNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
inline const QString XlinkNs = QStringLiteral("http://www.w3.org/1999/xlink");

// A further file of the package, such as a picture.
struct PackageFile {
    QString path; // "Pictures/picture1.png"
    QString mediaType;
    QByteArray data;
};

// The package: "mimetype" first and uncompressed (so that a program knows the format from the first bytes),
// content.xml, the further files and the manifest that lists them.
QByteArray package(const QString& mimeType, const QByteArray& content, const std::vector<PackageFile>& files = {});

// Starts content.xml: the document element with every namespace above declared once.
void startContent(QXmlStreamWriter& xml);

// Writes text into the open paragraph as OpenDocument keeps it: a blank after a blank as text:s, a tab as text:tab
// (plain blanks would be collapsed into one).
void writeText(QXmlStreamWriter& xml, const QString& text);

} // namespace OpenDocumentPackage
