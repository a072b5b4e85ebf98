/*
 * Turns the XML text of a report template into a ReportTemplate, failing at the first fault with a
 * ChvError that names the line. TemplateParser pulls events from a QXmlStreamReader and descends
 * element by element: the root with its version, then page, variables, data-sources and bands,
 * with the objects on each band. Every element's attributes are read between beginAttributes and
 * endAttributes, which share the m_taken set, so each element must have its attributes read in
 * that order. Names of enumerations are taken from ReportTemplateWriter, so reading and writing
 * use the same spelling.
 */
#include "reports/ReportTemplateReader.h"

#include "app/ChvError.h"
#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportRectangleObject.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTemplateWriter.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Walks the XML text and fails with the line of the fault.
class TemplateParser {
public:
    // The reader works on the whole text held in memory.
    explicit TemplateParser(const QString& text)
        : m_xml(text) {}

    ReportTemplate parse();

private:
    // Declared [[noreturn]], so the callers below can fall off the end after calling it. load adds
    // the file name to the front of this message.
    [[noreturn]] void fail(const QString& message) {
        throw ChvError(QStringLiteral("Line %1: %2").arg(m_xml.lineNumber()).arg(message));
    }

    // Moves to the next start element inside the current one; false at its end. Text other than blanks between
    // elements is an error.
    bool nextChild();
    QString elementText();

    // Attributes of the current element: every one must be taken, so that a misspelt name is reported.
    void beginAttributes();
    void endAttributes();
    std::optional<QString> attribute(const char* name);
    QString requiredText(const char* name);
    QString text(const char* name, const QString& byDefault = QString());
    double number(const char* name, double byDefault = 0);
    bool flag(const char* name, bool byDefault);
    QColor color(const char* name, const QColor& byDefault, bool noneAllowed);
    template <typename Enum>
    Enum choice(const char* name, Enum byDefault, const QList<Enum>& values, QString (*nameOf)(Enum));

    void parsePage(ReportPage& page);
    void parseVariables(ReportTemplate& reportTemplate);
    void parseDataSources(ReportTemplate& reportTemplate);
    void parseBands(ReportTemplate& reportTemplate);
    std::unique_ptr<ReportBand> parseBand(ReportBand::Kind kind);
    void parseGeometry(ReportObject& object);
    std::unique_ptr<ReportObject> parseText();
    std::unique_ptr<ReportObject> parseLine();
    std::unique_ptr<ReportObject> parseRectangle();
    std::unique_ptr<ReportObject> parsePicture();

    QXmlStreamReader m_xml;
    QSet<QString> m_taken;
};

// Other event kinds, such as comments and processing instructions, are skipped. Returning false
// consumes the end element of the current element, which leaves the caller's parent loop ready for
// the next sibling.
bool TemplateParser::nextChild() {
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                fail(QStringLiteral("Unexpected text \"%1\"").arg(m_xml.text().trimmed().left(40)));
            break;
        case QXmlStreamReader::DTD:
            // Because any document type declaration is refused, the text cannot declare entities.
            // An entity reference that still appears is reported by name.
            fail(QStringLiteral("A report template may not contain a document type declaration"));
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("Unknown entity \"%1\"").arg(m_xml.name()));
        default:
            break;
        }
    }
    // atEnd also becomes true when the reader hits an error, so hasError separates a malformed
    // text from a clean end.
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return false;
}

QString TemplateParser::elementText() {
    // A child element inside is an error. The call consumes the end element, so the next nextChild
    // continues with the sibling.
    const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return content;
}

void TemplateParser::beginAttributes() {
    // The set is cleared for each element, so names taken on a previous element do not excuse
    // attributes on this one.
    m_taken.clear();
}

void TemplateParser::endAttributes() {
    // Any attribute that was not asked for fails. This is why each parse function asks for every
    // attribute it accepts before calling endAttributes.
    for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
        if (!m_taken.contains(attribute.qualifiedName().toString()))
            fail(QStringLiteral("Unknown attribute \"%1\" on <%2>")
                     .arg(attribute.qualifiedName().toString(), m_xml.name().toString()));
    }
}

std::optional<QString> TemplateParser::attribute(const char* name) {
    const QString key = QLatin1String(name);
    // The name is recorded even when the attribute is absent, because asking for a name is what
    // makes it allowed.
    m_taken.insert(key);
    if (!m_xml.attributes().hasAttribute(key))
        return std::nullopt;
    return m_xml.attributes().value(key).toString();
}

QString TemplateParser::requiredText(const char* name) {
    const auto value = attribute(name);
    // An empty value counts as missing: name="" fails just as a missing name does.
    if (!value || value->isEmpty())
        fail(QStringLiteral("<%1> needs the attribute \"%2\"").arg(m_xml.name().toString(), QLatin1String(name)));
    return *value;
}

QString TemplateParser::text(const char* name, const QString& byDefault) {
    return attribute(name).value_or(byDefault);
}

double TemplateParser::number(const char* name, double byDefault) {
    const auto value = attribute(name);
    if (!value)
        return byDefault;
    // Only plain decimals pass: "12.5", "-3" and "0.25" are accepted, while "1e3", ".5", "+2" and
    // "12,5" fail.
    static const QRegularExpression plainNumber(QStringLiteral(R"(^-?[0-9]+(\.[0-9]+)?$)"));
    if (!plainNumber.match(*value).hasMatch())
        fail(QStringLiteral("\"%1\" is not a number for \"%2\" (numbers are written like 12.5)")
                 .arg(*value, QLatin1String(name)));
    return value->toDouble();
}

bool TemplateParser::flag(const char* name, bool byDefault) {
    const auto value = attribute(name);
    if (!value)
        return byDefault;
    // Only the exact lowercase words are accepted; "True" or "1" fail.
    if (*value == QLatin1String("true"))
        return true;
    if (*value == QLatin1String("false"))
        return false;
    fail(QStringLiteral("\"%1\" for \"%2\" must be true or false").arg(*value, QLatin1String(name)));
}

QColor TemplateParser::color(const char* name, const QColor& byDefault, bool noneAllowed) {
    const auto value = attribute(name);
    if (!value)
        return byDefault;
    // "none" yields an invalid QColor, which the objects treat as no fill. It is allowed only
    // where noneAllowed is set.
    if (noneAllowed && *value == QLatin1String("none"))
        return QColor();
    // Exactly six hex digits are required: "#ff0000" passes, "#f00" and "red" fail.
    static const QRegularExpression hexColor(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!hexColor.match(*value).hasMatch())
        fail(QStringLiteral("\"%1\" for \"%2\" is no colour of the form #rrggbb%3")
                 .arg(*value, QLatin1String(name), noneAllowed ? QStringLiteral(" or none") : QString()));
    return QColor::fromString(*value);
}

template <typename Enum>
Enum TemplateParser::choice(const char* name, Enum byDefault, const QList<Enum>& values, QString (*nameOf)(Enum)) {
    const auto value = attribute(name);
    if (!value)
        return byDefault;
    QStringList names;
    // Candidates are compared in the order given, and the error lists all their names in that same
    // order.
    for (Enum candidate : values) {
        if (nameOf(candidate) == *value)
            return candidate;
        names << nameOf(candidate);
    }
    fail(QStringLiteral("\"%1\" for \"%2\" must be one of: %3").arg(*value, QLatin1String(name), names.join(u", ")));
}

ReportTemplate TemplateParser::parse() {
    ReportTemplate reportTemplate;
    // An empty text, or one with only comments, reaches here with no start element.
    if (!nextChild())
        fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("The text holds no report template"));
    if (m_xml.name() != ReportTemplateWriter::RootElement)
        fail(QStringLiteral("This is no report template: <%1> instead of <%2>")
                 .arg(m_xml.name().toString(), ReportTemplateWriter::RootElement));
    beginAttributes();
    const QString version = requiredText("version");
    endAttributes();
    // The version is compared as text, so any other spelling of the same number is refused.
    if (version != QString::number(ReportTemplateWriter::Version))
        fail(QStringLiteral("Version %1 of the report template format is not supported (this program reads version %2)")
                 .arg(version)
                 .arg(ReportTemplateWriter::Version));
    // Each section may appear at most once, in any order, and may be left out, in which case the
    // template keeps its defaults.
    QSet<QString> seen;
    while (nextChild()) {
        const QString element = m_xml.name().toString();
        if (seen.contains(element))
            fail(QStringLiteral("<%1> may appear only once").arg(element));
        seen.insert(element);
        if (element == QLatin1String("page"))
            parsePage(reportTemplate.page());
        else if (element == QLatin1String("variables"))
            parseVariables(reportTemplate);
        else if (element == QLatin1String("data-sources"))
            parseDataSources(reportTemplate);
        else if (element == QLatin1String("bands"))
            parseBands(reportTemplate);
        else
            fail(QStringLiteral("Unknown element <%1>").arg(element));
    }
    // Nothing but comments may follow the root element.
    while (!m_xml.atEnd()) {
        if (m_xml.readNext() == QXmlStreamReader::StartElement)
            fail(QStringLiteral("Unexpected element <%1> after the template").arg(m_xml.name().toString()));
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return reportTemplate;
}

void TemplateParser::parsePage(ReportPage& page) {
    // A default ReportPage supplies the value for every attribute that is absent.
    const ReportPage defaults;
    beginAttributes();
    page.paper = choice<ReportPage::Paper>("paper", defaults.paper, {ReportPage::Paper::A4, ReportPage::Paper::Letter},
                                           &ReportTemplateWriter::paperName);
    page.orientation = choice<ReportPage::Orientation>(
        "orientation", defaults.orientation, {ReportPage::Orientation::Portrait, ReportPage::Orientation::Landscape},
        &ReportTemplateWriter::orientationName);
    page.marginLeft = number("margin-left", defaults.marginLeft);
    page.marginTop = number("margin-top", defaults.marginTop);
    page.marginRight = number("margin-right", defaults.marginRight);
    page.marginBottom = number("margin-bottom", defaults.marginBottom);
    endAttributes();
    // The page element must be empty; when nextChild returns false it has consumed </page>.
    if (nextChild())
        fail(QStringLiteral("<page> holds no elements"));
}

void TemplateParser::parseVariables(ReportTemplate& reportTemplate) {
    beginAttributes();
    endAttributes();
    while (nextChild()) {
        if (m_xml.name() != QLatin1String("variable"))
            fail(QStringLiteral("Unknown element <%1> in <variables>").arg(m_xml.name().toString()));
        beginAttributes();
        const QString name = requiredText("name");
        endAttributes();
        // hasVariable ignores case, so "Title" and "TITLE" count as the same variable defined
        // twice.
        if (reportTemplate.hasVariable(name))
            fail(QStringLiteral("The variable \"%1\" is defined twice").arg(name));
        // setVariable appends here because the name was checked as new above, which keeps the
        // variables in file order.
        reportTemplate.setVariable(name, elementText());
    }
}

void TemplateParser::parseDataSources(ReportTemplate& reportTemplate) {
    beginAttributes();
    endAttributes();
    while (nextChild()) {
        if (m_xml.name() != QLatin1String("data-source"))
            fail(QStringLiteral("Unknown element <%1> in <data-sources>").arg(m_xml.name().toString()));
        beginAttributes();
        const QString name = requiredText("name");
        endAttributes();
        // Unlike variables, data source names that differ only in case are both accepted.
        if (reportTemplate.dataSources().contains(name))
            fail(QStringLiteral("The data source \"%1\" is declared twice").arg(name));
        reportTemplate.addDataSource(name);
        if (nextChild())
            fail(QStringLiteral("<data-source> holds no elements"));
    }
}

void TemplateParser::parseBands(ReportTemplate& reportTemplate) {
    beginAttributes();
    endAttributes();
    // Child is left out because a child band may only be nested inside another band; the order of
    // this list does not affect matching.
    static const QList<ReportBand::Kind> topLevelKinds = {
        ReportBand::Kind::ReportTitle,   ReportBand::Kind::PageHeader, ReportBand::Kind::GroupHeader,
        ReportBand::Kind::MasterData,    ReportBand::Kind::DetailData, ReportBand::Kind::GroupFooter,
        ReportBand::Kind::ReportSummary, ReportBand::Kind::PageFooter,
    };
    while (nextChild()) {
        const QString element = m_xml.name().toString();
        bool known = false;
        for (ReportBand::Kind kind : topLevelKinds) {
            if (ReportTemplateWriter::bandElement(kind) == element) {
                // Bands are appended in file order, which becomes the layout order.
                reportTemplate.addBand(parseBand(kind));
                known = true;
                break;
            }
        }
        if (!known)
            fail(element == QLatin1String("child") ? QStringLiteral("A <child> band stands inside the band it follows")
                                                   : QStringLiteral("Unknown band <%1>").arg(element));
    }
}

// A child band is read by the same function through recursion. Attributes that belong to other
// kinds of band are never asked for, so a condition on a master data band, for example, fails as
// an unknown attribute.
std::unique_ptr<ReportBand> TemplateParser::parseBand(ReportBand::Kind kind) {
    auto band = std::make_unique<ReportBand>(kind);
    beginAttributes();
    band->name = requiredText("name");
    band->height = number("height");
    band->printWhen = text("print-when", QString());
    if (kind == ReportBand::Kind::MasterData)
        band->dataSource = text("data-source", ReportTemplate::MainDataSource);
    if (kind == ReportBand::Kind::DetailData)
        band->dataSource = text("data-source", ReportTemplate::DetailDataSource);
    if (kind == ReportBand::Kind::GroupHeader) {
        band->condition = requiredText("condition");
        band->startNewPage = flag("start-new-page", false);
        band->reprintOnNewPage = flag("reprint-on-new-page", false);
        band->keepTogether = flag("keep-together", false);
    }
    endAttributes();
    while (nextChild()) {
        const QString element = m_xml.name().toString();
        // The child band must be the last element, so any object or a second <child> placed after
        // it fails.
        if (band->child)
            fail(QStringLiteral("<%1> after the child band of \"%2\"").arg(element, band->name));
        if (element == QLatin1String("text"))
            band->objects.push_back(parseText());
        else if (element == QLatin1String("line"))
            band->objects.push_back(parseLine());
        else if (element == QLatin1String("rectangle"))
            band->objects.push_back(parseRectangle());
        else if (element == QLatin1String("picture"))
            band->objects.push_back(parsePicture());
        else if (element == QLatin1String("child"))
            band->child = parseBand(ReportBand::Kind::Child);
        else
            fail(QStringLiteral("Unknown object <%1> on band \"%2\"").arg(element, band->name));
    }
    return band;
}

// This must run between beginAttributes and endAttributes. Missing positions and sizes default to
// 0.
void TemplateParser::parseGeometry(ReportObject& object) {
    object.name = requiredText("name");
    object.left = number("left");
    object.top = number("top");
    object.width = number("width");
    object.height = number("height");
}

std::unique_ptr<ReportObject> TemplateParser::parseText() {
    auto object = std::make_unique<ReportTextObject>();
    const ReportTextObject defaults;
    beginAttributes();
    parseGeometry(*object);
    object->font.family = text("font-family", defaults.font.family);
    object->font.size = number("font-size", defaults.font.size);
    object->font.bold = flag("bold", false);
    object->font.italic = flag("italic", false);
    object->font.underline = flag("underline", false);
    object->color = color("color", defaults.color, false);
    object->fill = color("fill", defaults.fill, true);
    using Horizontal = ReportTextObject::HorizontalAlignment;
    using Vertical = ReportTextObject::VerticalAlignment;
    object->horizontalAlignment =
        choice<Horizontal>("align", defaults.horizontalAlignment,
                           {Horizontal::Left, Horizontal::Center, Horizontal::Right, Horizontal::Justify},
                           &ReportTemplateWriter::horizontalAlignmentName);
    object->verticalAlignment =
        choice<Vertical>("valign", defaults.verticalAlignment, {Vertical::Top, Vertical::Center, Vertical::Bottom},
                         &ReportTemplateWriter::verticalAlignmentName);
    object->wordWrap = flag("word-wrap", defaults.wordWrap);
    object->stretch = flag("stretch", defaults.stretch);
    const QString sides = text("frame");
    // The value is a list of words separated by spaces; for example "left bottom" sets two sides.
    // "all" sets all four, and repeating a side does no harm.
    for (const QString& side : sides.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool all = side == QLatin1String("all");
        if (all || side == QLatin1String("left"))
            object->frame.left = true;
        if (all || side == QLatin1String("top"))
            object->frame.top = true;
        if (all || side == QLatin1String("right"))
            object->frame.right = true;
        if (all || side == QLatin1String("bottom"))
            object->frame.bottom = true;
        if (!all && side != QLatin1String("left") && side != QLatin1String("top") && side != QLatin1String("right") &&
            side != QLatin1String("bottom"))
            fail(QStringLiteral("\"%1\" in \"frame\" must be left, top, right, bottom or all").arg(side));
    }
    object->frame.width = number("frame-width", defaults.frame.width);
    object->frame.color = color("frame-color", defaults.frame.color, false);
    // An absent or empty format keeps the default display format.
    const QString format = text("format");
    if (!format.isEmpty()) {
        const auto kind = DisplayFormat::kindFromName(format);
        if (!kind)
            fail(QStringLiteral("\"%1\" for \"format\" must be one of: number, currency, date, boolean").arg(format));
        object->displayFormat.kind = *kind;
    }
    // The pattern is read whether or not a format is given.
    object->displayFormat.pattern = text("format-pattern");
    endAttributes();
    // The text is read after endAttributes because elementText moves past the element, and the
    // attributes are gone once it does.
    object->text = elementText();
    return object;
}

std::unique_ptr<ReportObject> TemplateParser::parseLine() {
    auto object = std::make_unique<ReportLineObject>();
    const ReportLineObject defaults;
    beginAttributes();
    parseGeometry(*object);
    object->color = color("color", defaults.color, false);
    object->lineWidth = number("line-width", defaults.lineWidth);
    endAttributes();
    // Lines and rectangles must be empty elements.
    if (nextChild())
        fail(QStringLiteral("<line> holds no elements"));
    return object;
}

std::unique_ptr<ReportObject> TemplateParser::parseRectangle() {
    auto object = std::make_unique<ReportRectangleObject>();
    const ReportRectangleObject defaults;
    beginAttributes();
    parseGeometry(*object);
    object->color = color("color", defaults.color, false);
    object->lineWidth = number("line-width", defaults.lineWidth);
    object->fill = color("fill", defaults.fill, true);
    endAttributes();
    if (nextChild())
        fail(QStringLiteral("<rectangle> holds no elements"));
    return object;
}

std::unique_ptr<ReportObject> TemplateParser::parsePicture() {
    auto object = std::make_unique<ReportPictureObject>();
    beginAttributes();
    parseGeometry(*object);
    object->file = text("file");
    object->keepAspectRatio = flag("keep-aspect-ratio", true);
    endAttributes();
    // The same rule used by image() is applied at load time, so an unsafe name is reported with
    // its line.
    if (!object->file.isEmpty() && !ReportPictureObject::isSafeFileName(object->file))
        fail(QStringLiteral("The picture \"%1\" must name a file inside the report folder: %2")
                 .arg(object->name, object->file));
    // simplified turns every run of whitespace into a single space, and removing spaces then lets
    // base64 data be wrapped over several lines.
    const QString data = elementText().simplified().remove(QLatin1Char(' '));
    if (!data.isEmpty()) {
        const auto decoded = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Data that fails to decode, or that decodes to nothing, is refused.
        if (!decoded || decoded.decoded.isEmpty())
            fail(QStringLiteral("The picture \"%1\" holds no valid base64 data").arg(object->name));
        object->embedded = decoded.decoded;
    }
    // Exactly one source is allowed: a picture with both a file and data fails, as does one with
    // neither.
    if (object->file.isEmpty() == object->embedded.isEmpty())
        fail(QStringLiteral("The picture \"%1\" needs either a file or embedded data").arg(object->name));
    return object;
}

} // namespace

// Each call uses a new parser, so no state carries over from one read to the next.
ReportTemplate ReportTemplateReader::read(const QString& text) {
    return TemplateParser(text).parse();
}
