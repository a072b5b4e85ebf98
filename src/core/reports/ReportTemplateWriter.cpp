/*
 * Turns a ReportTemplate into XML text in a fixed element order. write opens the root with its
 * version, then emits the page, variables, data sources and bands, and writeBand recurses into
 * objects and child bands. Every element goes through XmlText, which keeps the stack of open
 * elements and builds the text in one string. AttributeWriter sits on top of it and leaves out any
 * attribute equal to its default. Attributes must be written while the start tag is still open,
 * that is after startElement and before any content or child element.
 */
#include "reports/ReportTemplateWriter.h"

#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportRectangleObject.h"
#include "reports/ReportTemplate.h"

const QString ReportTemplateWriter::RootElement = QStringLiteral("chronvale-report");

namespace {

// A small XML emitter that escapes only what XML requires, so that expressions such as
// [frxDBDataset1."ClientID"] stay readable in the file: in element text only "<" and "&" need escaping, and text
// holding either is written as a CDATA section; in attributes '"', "<", "&" and line breaks are escaped.
class XmlText {
public:
    // Closes a pending parent start tag with a line break, then indents by two spaces per element
    // already open before pushing the name, so the root starts at column 0 and its children at 2.
    // The tag is left open so that writeAttribute can append to it.
    void startElement(const QString& name) {
        closeStartTag(true);
        m_text += indent() + QLatin1Char('<') + name;
        m_open.append(name);
        m_startTagOpen = true;
    }
    // Appends to the start tag that is still open, so it is valid only between startElement and
    // the first content or child element.
    void writeAttribute(const QString& name, const QString& value) {
        m_text += QLatin1Char(' ') + name + QStringLiteral("=\"") + escaped(value, true) + QLatin1Char('"');
    }
    // Content follows the ">" directly, so a short value stays on the line of its tags. Text
    // holding "<" or "&" goes into CDATA unchanged: "a < b" becomes <![CDATA[a < b]]>. If it also
    // holds "]]>", it is escaped instead, since that sequence would end the section.
    void writeContent(const QString& content) {
        closeStartTag(false);
        const bool special = content.contains(QLatin1Char('<')) || content.contains(QLatin1Char('&'));
        // A CDATA section cannot keep a carriage return (readers turn line ends into line feeds).
        if (special && !content.contains(QLatin1String("]]>")) && !content.contains(QLatin1Char('\r')))
            m_text += QStringLiteral("<![CDATA[") + content + QStringLiteral("]]>");
        else
            m_text += escaped(content, false);
        m_hasContent = true;
    }
    // A start tag that is still open means the element has neither content nor children, so it
    // collapses to "/>". After content, the end tag follows on the same line. After children, it
    // goes on its own line, indented like its start tag because the name was already popped. The
    // single m_hasContent flag is reset so that the parent's end tag takes the indented form.
    void endElement() {
        const QString name = m_open.takeLast();
        if (m_startTagOpen) {
            m_text += QStringLiteral("/>\n");
            m_startTagOpen = false;
        } else if (m_hasContent) {
            m_text += QStringLiteral("</") + name + QStringLiteral(">\n");
        } else {
            m_text += indent() + QStringLiteral("</") + name + QStringLiteral(">\n");
        }
        m_hasContent = false;
    }
    QString text() const { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + m_text; }

private:
    QString indent() const { return QString(m_open.size() * 2, QLatin1Char(' ')); }
    // lineBreak is true when a child element follows and false when content follows, which keeps
    // content right after ">".
    void closeStartTag(bool lineBreak) {
        if (m_startTagOpen) {
            m_text += QLatin1Char('>');
            if (lineBreak)
                m_text += QLatin1Char('\n');
            m_startTagOpen = false;
        }
    }
    // "&" and "<" are always escaped. ">" is escaped only after "]]", so "x]]>y" becomes
    // "x]]&gt;y". A carriage return becomes &#13; so that line-end normalisation in readers keeps
    // it. In attributes, the delimiting quote is escaped too, and line feed and tab become
    // references, because attribute normalisation would turn them into spaces.
    static QString escaped(const QString& value, bool attribute) {
        QString result;
        result.reserve(value.size());
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c == QLatin1Char('&'))
                result += QStringLiteral("&amp;");
            else if (c == QLatin1Char('<'))
                result += QStringLiteral("&lt;");
            else if (c == QLatin1Char('>') && i >= 2 && value.mid(i - 2, 2) == QLatin1String("]]"))
                result += QStringLiteral("&gt;");
            else if (c == QLatin1Char('\r'))
                result += QStringLiteral("&#13;");
            else if (attribute && c == QLatin1Char('"'))
                result += QStringLiteral("&quot;");
            else if (attribute && c == QLatin1Char('\n'))
                result += QStringLiteral("&#10;");
            else if (attribute && c == QLatin1Char('\t'))
                result += QStringLiteral("&#9;");
            else
                result += c;
        }
        return result;
    }

    // The document body built so far, without the XML declaration that text() prepends.
    QString m_text;
    // Names of open elements, innermost last; its size sets the indent, and endElement pops from
    // it.
    QStringList m_open;
    bool m_startTagOpen = false;
    bool m_hasContent = false;
};

// Writes attributes only where they differ from the default.
class AttributeWriter {
public:
    explicit AttributeWriter(XmlText& xml)
        : m_xml(xml) {}

    // A null and an empty QString compare equal, so an empty value is left out whenever the
    // default is the null string.
    void text(const char* name, const QString& value, const QString& byDefault = QString()) {
        if (value != byDefault)
            m_xml.writeAttribute(QLatin1String(name), value);
    }
    // Compares the written forms, so a value that rounds to the default at four decimals is
    // omitted: with default 0, 0.00004 writes as "0" and is left out.
    void number(const char* name, double value, double byDefault = 0) {
        const QString written = ReportTemplateWriter::numberText(value);
        if (written != ReportTemplateWriter::numberText(byDefault))
            m_xml.writeAttribute(QLatin1String(name), written);
    }
    void flag(const char* name, bool value, bool byDefault = false) {
        if (value != byDefault)
            m_xml.writeAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // An invalid colour, meaning none, is written as "none", a valid one as "#rrggbb" from
    // QColor::name().
    void color(const char* name, const QColor& value, const QColor& byDefault) {
        if (value != byDefault)
            m_xml.writeAttribute(QLatin1String(name), value.isValid() ? value.name() : QStringLiteral("none"));
    }
    void geometry(const ReportObject& object) {
        text("name", object.name);
        number("left", object.left);
        number("top", object.top);
        number("width", object.width);
        number("height", object.height);
    }

private:
    XmlText& m_xml;
};

// All four sides give "all". Otherwise the set sides are joined in the order left, top, right,
// bottom, so left and bottom give "left bottom". No side gives an empty string, which the text()
// default then omits.
QString frameSides(const ReportFrame& frame) {
    if (frame.left && frame.top && frame.right && frame.bottom)
        return QStringLiteral("all");
    QStringList sides;
    if (frame.left)
        sides << QStringLiteral("left");
    if (frame.top)
        sides << QStringLiteral("top");
    if (frame.right)
        sides << QStringLiteral("right");
    if (frame.bottom)
        sides << QStringLiteral("bottom");
    return sides.join(QLatin1Char(' '));
}

// Defaults come from a default-constructed ReportTextObject, so changing an initializer there
// changes what is omitted here. An empty text leaves the element self-closing.
void writeText(XmlText& xml, const ReportTextObject& object) {
    const ReportTextObject defaults;
    xml.startElement(QStringLiteral("text"));
    AttributeWriter attributes(xml);
    attributes.geometry(object);
    attributes.text("font-family", object.font.family, defaults.font.family);
    attributes.number("font-size", object.font.size, defaults.font.size);
    attributes.flag("bold", object.font.bold);
    attributes.flag("italic", object.font.italic);
    attributes.flag("underline", object.font.underline);
    attributes.color("color", object.color, defaults.color);
    attributes.color("fill", object.fill, defaults.fill);
    attributes.text("align", ReportTemplateWriter::horizontalAlignmentName(object.horizontalAlignment),
                    ReportTemplateWriter::horizontalAlignmentName(defaults.horizontalAlignment));
    attributes.text("valign", ReportTemplateWriter::verticalAlignmentName(object.verticalAlignment),
                    ReportTemplateWriter::verticalAlignmentName(defaults.verticalAlignment));
    attributes.flag("word-wrap", object.wordWrap, defaults.wordWrap);
    attributes.flag("stretch", object.stretch, defaults.stretch);
    attributes.text("frame", frameSides(object.frame));
    attributes.number("frame-width", object.frame.width, defaults.frame.width);
    attributes.color("frame-color", object.frame.color, defaults.frame.color);
    attributes.text("format", DisplayFormat::kindName(object.displayFormat.kind));
    attributes.text("format-pattern", object.displayFormat.pattern);
    if (!object.text.isEmpty())
        xml.writeContent(object.text);
    xml.endElement();
}

// The Text case returns because writeText starts and ends its own element. The other cases only
// start their element and add attributes, then break to the shared endElement.
void writeObject(XmlText& xml, const ReportObject& object) {
    AttributeWriter attributes(xml);
    switch (object.kind()) {
    case ReportObject::Kind::Text:
        writeText(xml, static_cast<const ReportTextObject&>(object));
        return;
    case ReportObject::Kind::Line: {
        const auto& line = static_cast<const ReportLineObject&>(object);
        const ReportLineObject defaults;
        xml.startElement(QStringLiteral("line"));
        attributes.geometry(line);
        attributes.color("color", line.color, defaults.color);
        attributes.number("line-width", line.lineWidth, defaults.lineWidth);
        break;
    }
    case ReportObject::Kind::Rectangle: {
        const auto& rectangle = static_cast<const ReportRectangleObject&>(object);
        const ReportRectangleObject defaults;
        xml.startElement(QStringLiteral("rectangle"));
        attributes.geometry(rectangle);
        attributes.color("color", rectangle.color, defaults.color);
        attributes.number("line-width", rectangle.lineWidth, defaults.lineWidth);
        attributes.color("fill", rectangle.fill, defaults.fill);
        break;
    }
    case ReportObject::Kind::Picture: {
        const auto& picture = static_cast<const ReportPictureObject&>(object);
        xml.startElement(QStringLiteral("picture"));
        attributes.geometry(picture);
        attributes.text("file", picture.file);
        // The default here is true, so only a false value is written.
        attributes.flag("keep-aspect-ratio", picture.keepAspectRatio, true);
        // Embedded bytes are written as Base64 content, which never holds "<" or "&" and so is
        // written without CDATA.
        if (!picture.embedded.isEmpty())
            xml.writeContent(QString::fromLatin1(picture.embedded.toBase64()));
        break;
    }
    }
    xml.endElement();
}

// A child band is nested inside its parent's element after the parent's objects. data-source is
// written only for master and detail data, and only when it differs from that kind's standard
// source.
void writeBand(XmlText& xml, const ReportBand& band) {
    xml.startElement(ReportTemplateWriter::bandElement(band.kind()));
    AttributeWriter attributes(xml);
    attributes.text("name", band.name);
    attributes.number("height", band.height);
    attributes.text("print-when", band.printWhen, QString());
    if (band.kind() == ReportBand::Kind::MasterData)
        attributes.text("data-source", band.dataSource, ReportTemplate::MainDataSource);
    if (band.kind() == ReportBand::Kind::DetailData)
        attributes.text("data-source", band.dataSource, ReportTemplate::DetailDataSource);
    if (band.kind() == ReportBand::Kind::GroupHeader) {
        attributes.text("condition", band.condition);
        attributes.flag("start-new-page", band.startNewPage);
        attributes.flag("reprint-on-new-page", band.reprintOnNewPage);
        attributes.flag("keep-together", band.keepTogether);
    }
    for (const auto& object : band.objects)
        writeObject(xml, *object);
    if (band.child)
        writeBand(xml, *band.child);
    xml.endElement();
}

} // namespace

// Rounds to four decimals, then trims trailing zeros and a bare point: 12.5 gives "12.5000" and
// then "12.5", 3 gives "3", and 0.123456 gives "0.1235". QString::number ignores the locale, so
// the point is always ".".
QString ReportTemplateWriter::numberText(double value) {
    QString text = QString::number(qRound64(value * 10000.0) / 10000.0, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString ReportTemplateWriter::bandElement(ReportBand::Kind kind) {
    switch (kind) {
    case ReportBand::Kind::ReportTitle:
        return QStringLiteral("report-title");
    case ReportBand::Kind::PageHeader:
        return QStringLiteral("page-header");
    case ReportBand::Kind::GroupHeader:
        return QStringLiteral("group-header");
    case ReportBand::Kind::MasterData:
        return QStringLiteral("master-data");
    case ReportBand::Kind::DetailData:
        return QStringLiteral("detail-data");
    case ReportBand::Kind::GroupFooter:
        return QStringLiteral("group-footer");
    case ReportBand::Kind::ReportSummary:
        return QStringLiteral("report-summary");
    case ReportBand::Kind::PageFooter:
        return QStringLiteral("page-footer");
    case ReportBand::Kind::Child:
        return QStringLiteral("child");
    }
    return QString();
}

QString ReportTemplateWriter::horizontalAlignmentName(ReportTextObject::HorizontalAlignment alignment) {
    switch (alignment) {
    case ReportTextObject::HorizontalAlignment::Left:
        return QStringLiteral("left");
    case ReportTextObject::HorizontalAlignment::Center:
        return QStringLiteral("center");
    case ReportTextObject::HorizontalAlignment::Right:
        return QStringLiteral("right");
    case ReportTextObject::HorizontalAlignment::Justify:
        return QStringLiteral("justify");
    }
    return QString();
}

QString ReportTemplateWriter::verticalAlignmentName(ReportTextObject::VerticalAlignment alignment) {
    switch (alignment) {
    case ReportTextObject::VerticalAlignment::Top:
        return QStringLiteral("top");
    case ReportTextObject::VerticalAlignment::Center:
        return QStringLiteral("center");
    case ReportTextObject::VerticalAlignment::Bottom:
        return QStringLiteral("bottom");
    }
    return QString();
}

// Any paper other than A4 is written as Letter.
QString ReportTemplateWriter::paperName(ReportPage::Paper paper) {
    return paper == ReportPage::Paper::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
}

// Any orientation other than portrait is written as landscape.
QString ReportTemplateWriter::orientationName(ReportPage::Orientation orientation) {
    return orientation == ReportPage::Orientation::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape");
}

// The page element is always written, as "<page/>" when all its values are defaults, while the
// other sections appear only when not empty. Variable and data-source names bypass
// AttributeWriter, so they are written even when empty.
QString ReportTemplateWriter::write(const ReportTemplate& reportTemplate) {
    XmlText xml;
    xml.startElement(RootElement);
    xml.writeAttribute(QStringLiteral("version"), QString::number(Version));

    const ReportPage& page = reportTemplate.page();
    const ReportPage defaults;
    xml.startElement(QStringLiteral("page"));
    AttributeWriter attributes(xml);
    attributes.text("paper", paperName(page.paper), paperName(defaults.paper));
    attributes.text("orientation", orientationName(page.orientation), orientationName(defaults.orientation));
    attributes.number("margin-left", page.marginLeft, defaults.marginLeft);
    attributes.number("margin-top", page.marginTop, defaults.marginTop);
    attributes.number("margin-right", page.marginRight, defaults.marginRight);
    attributes.number("margin-bottom", page.marginBottom, defaults.marginBottom);
    xml.endElement();

    if (!reportTemplate.variables().isEmpty()) {
        xml.startElement(QStringLiteral("variables"));
        for (const ReportVariable& variable : reportTemplate.variables()) {
            xml.startElement(QStringLiteral("variable"));
            xml.writeAttribute(QStringLiteral("name"), variable.name);
            if (!variable.value.isEmpty())
                xml.writeContent(variable.value);
            xml.endElement();
        }
        xml.endElement();
    }
    if (!reportTemplate.dataSources().isEmpty()) {
        xml.startElement(QStringLiteral("data-sources"));
        for (const QString& name : reportTemplate.dataSources()) {
            xml.startElement(QStringLiteral("data-source"));
            xml.writeAttribute(QStringLiteral("name"), name);
            xml.endElement();
        }
        xml.endElement();
    }
    if (!reportTemplate.bands().empty()) {
        xml.startElement(QStringLiteral("bands"));
        for (const auto& band : reportTemplate.bands())
            writeBand(xml, *band);
        xml.endElement();
    }
    xml.endElement();
    return xml.text();
}
