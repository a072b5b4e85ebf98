/*
 * Tells the designer which properties each object kind and band kind offers, gives each a label,
 * reads their current values and writes new ones back into the template's objects and bands.
 * Geometry crosses the boundary in centimetres and is stored in screen units (ReportUnits),
 * rounded to four decimals. Alignments and display formats go out and come back as names rather
 * than enum values. Writes check their input and throw ChvError with a message for the user when a
 * value is refused, leaving that field unchanged. A property that does not belong to the target's
 * kind reads as an invalid QVariant and is ignored on write.
 */
#include "reports/designer/DesignerProperties.h"

#include "app/ChvError.h"
#include "reports/ReportBand.h"
#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportRectangleObject.h"
#include "reports/ReportTextObject.h"
#include "reports/ReportUnits.h"

#include <QColor>

#include <cmath>

namespace {

using P = DesignerProperty;
using HorizontalAlignment = ReportTextObject::HorizontalAlignment;
using VerticalAlignment = ReportTextObject::VerticalAlignment;

// value() indexes these lists with int(alignment) and apply() turns a found index back into the
// enum, so their order must follow the enums' declaration order; for example "justify" is index 3.
const QStringList HorizontalNames = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                                     QStringLiteral("justify")};
const QStringList VerticalNames = {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")};

// Keeps four decimal places, so stored numbers stay short and stable: 1.23456 becomes 12345.6,
// rounds to 12346, and gives 1.2346.
double rounded(double units) {
    return std::round(units * 10000.0) / 10000.0;
}

// Refuses text that is not a number, negatives and infinities; a NaN compares false with 0, so
// only the isfinite check catches it. The label starts the error message.
double nonNegative(const QVariant& value, const QString& what) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number < 0 || !std::isfinite(number))
        throw ChvError(QStringLiteral("%1 must be a number of 0 or more").arg(what));
    return number;
}

// An invalid colour means "none", which is accepted only where noneAllowed is true (fills). A
// valid colour is rebuilt from its rgb() value, which always carries full alpha, so every stored
// colour is opaque.
QColor colour(const QVariant& value, bool noneAllowed) {
    const QColor color = value.value<QColor>();
    if (!color.isValid() && !noneAllowed)
        throw ChvError(QStringLiteral("Choose a colour"));
    return color.isValid() ? QColor(color.rgb()) : QColor();
}

// Converts a centimetre value to screen units for one of the four geometry fields. Left, Top and
// the size of non-line objects must be 0 or more. A line's width and height skip that check,
// because a negative extent is how it runs left or up.
void applyGeometry(ReportObject& object, P property, const QVariant& value) {
    const bool line = object.kind() == ReportObject::Kind::Line;
    switch (property) {
    case P::Left:
        object.left = DesignerProperties::fromCentimetres(nonNegative(value, QStringLiteral("Left")));
        break;
    case P::Top:
        object.top = DesignerProperties::fromCentimetres(nonNegative(value, QStringLiteral("Top")));
        break;
    case P::Width:
        // A line may run to the left or upwards.
        object.width =
            DesignerProperties::fromCentimetres(line ? value.toDouble() : nonNegative(value, QStringLiteral("Width")));
        break;
    case P::Height:
        object.height =
            DesignerProperties::fromCentimetres(line ? value.toDouble() : nonNegative(value, QStringLiteral("Height")));
        break;
    default:
        break;
    }
}

} // namespace

// Every object offers Name and its four geometry properties first; each kind then adds its own.
// Pictures add only KeepAspectRatio.
QList<DesignerProperty> DesignerProperties::of(const ReportObject& object) {
    QList<P> list = {P::Name, P::Left, P::Top, P::Width, P::Height};
    switch (object.kind()) {
    case ReportObject::Kind::Text:
        list += {P::Text,
                 P::FontFamily,
                 P::FontSize,
                 P::Bold,
                 P::Italic,
                 P::Underline,
                 P::Color,
                 P::Fill,
                 P::HorizontalAlignment,
                 P::VerticalAlignment,
                 P::WordWrap,
                 P::Stretch,
                 P::FrameLeft,
                 P::FrameTop,
                 P::FrameRight,
                 P::FrameBottom,
                 P::FrameWidth,
                 P::FrameColor,
                 P::Format,
                 P::FormatPattern};
        break;
    case ReportObject::Kind::Line:
        list += {P::Color, P::LineWidth};
        break;
    case ReportObject::Kind::Rectangle:
        list += {P::Color, P::LineWidth, P::Fill};
        break;
    case ReportObject::Kind::Picture:
        list += {P::KeepAspectRatio};
        break;
    }
    return list;
}

// Bands offer only Name and Height unless they are data bands (adds DataSource) or group headers
// (adds the condition and the three paging flags).
QList<DesignerProperty> DesignerProperties::of(const ReportBand& band) {
    QList<P> list = {P::Name, P::Height};
    if (band.isDataBand())
        list += P::DataSource;
    if (band.kind() == ReportBand::Kind::GroupHeader)
        list += {P::Condition, P::StartNewPage, P::ReprintOnNewPage, P::KeepTogether};
    return list;
}

// Geometry labels name the unit, since value() and apply() work in centimetres for those
// properties.
QString DesignerProperties::label(DesignerProperty property) {
    switch (property) {
    case P::Name:
        return QStringLiteral("Name");
    case P::Left:
        return QStringLiteral("Left (cm)");
    case P::Top:
        return QStringLiteral("Top (cm)");
    case P::Width:
        return QStringLiteral("Width (cm)");
    case P::Height:
        return QStringLiteral("Height (cm)");
    case P::Text:
        return QStringLiteral("Text");
    case P::FontFamily:
        return QStringLiteral("Font");
    case P::FontSize:
        return QStringLiteral("Font size");
    case P::Bold:
        return QStringLiteral("Bold");
    case P::Italic:
        return QStringLiteral("Italic");
    case P::Underline:
        return QStringLiteral("Underline");
    case P::Color:
        return QStringLiteral("Colour");
    case P::Fill:
        return QStringLiteral("Fill");
    case P::HorizontalAlignment:
        return QStringLiteral("Alignment");
    case P::VerticalAlignment:
        return QStringLiteral("Vertical alignment");
    case P::FrameLeft:
        return QStringLiteral("Frame left");
    case P::FrameTop:
        return QStringLiteral("Frame top");
    case P::FrameRight:
        return QStringLiteral("Frame right");
    case P::FrameBottom:
        return QStringLiteral("Frame bottom");
    case P::FrameWidth:
        return QStringLiteral("Frame width");
    case P::FrameColor:
        return QStringLiteral("Frame colour");
    case P::WordWrap:
        return QStringLiteral("Word wrap");
    case P::Stretch:
        return QStringLiteral("Stretch");
    case P::Format:
        return QStringLiteral("Display format");
    case P::FormatPattern:
        return QStringLiteral("Format pattern");
    case P::LineWidth:
        return QStringLiteral("Line width");
    case P::KeepAspectRatio:
        return QStringLiteral("Keep aspect ratio");
    case P::DataSource:
        return QStringLiteral("Data source");
    case P::Condition:
        return QStringLiteral("Condition");
    case P::StartNewPage:
        return QStringLiteral("Start new page");
    case P::ReprintOnNewPage:
        return QStringLiteral("Reprint on new page");
    case P::KeepTogether:
        return QStringLiteral("Keep together");
    }
    // Only reached for a value outside the enum, which gets an empty label.
    return QString();
}

// Geometry is read from the base object and returned in centimetres. Everything else needs the
// concrete type, found by dynamic_cast in turn. A property the kind lacks falls through to an
// invalid QVariant.
QVariant DesignerProperties::value(const ReportObject& object, DesignerProperty property) {
    switch (property) {
    case P::Name:
        return object.name;
    case P::Left:
        return toCentimetres(object.left);
    case P::Top:
        return toCentimetres(object.top);
    case P::Width:
        return toCentimetres(object.width);
    case P::Height:
        return toCentimetres(object.height);
    default:
        break;
    }
    if (const auto* text = dynamic_cast<const ReportTextObject*>(&object)) {
        switch (property) {
        case P::Text:
            return text->text;
        case P::FontFamily:
            return text->font.family;
        case P::FontSize:
            return text->font.size;
        case P::Bold:
            return text->font.bold;
        case P::Italic:
            return text->font.italic;
        case P::Underline:
            return text->font.underline;
        case P::Color:
            return text->color;
        case P::Fill:
            return text->fill;
        case P::HorizontalAlignment:
            // QStringList::value returns an empty string for an index outside the list rather than
            // failing.
            return HorizontalNames.value(int(text->horizontalAlignment));
        case P::VerticalAlignment:
            return VerticalNames.value(int(text->verticalAlignment));
        case P::FrameLeft:
            return text->frame.left;
        case P::FrameTop:
            return text->frame.top;
        case P::FrameRight:
            return text->frame.right;
        case P::FrameBottom:
            return text->frame.bottom;
        case P::FrameWidth:
            return text->frame.width;
        case P::FrameColor:
            return text->frame.color;
        case P::WordWrap:
            return text->wordWrap;
        case P::Stretch:
            return text->stretch;
        case P::Format:
            // The format goes out as its name, which is the same form apply() expects back.
            return DisplayFormat::kindName(text->displayFormat.kind);
        case P::FormatPattern:
            return text->displayFormat.pattern;
        default:
            return QVariant();
        }
    }
    if (const auto* line = dynamic_cast<const ReportLineObject*>(&object)) {
        if (property == P::Color)
            return line->color;
        if (property == P::LineWidth)
            return line->lineWidth;
    }
    if (const auto* rectangle = dynamic_cast<const ReportRectangleObject*>(&object)) {
        if (property == P::Color)
            return rectangle->color;
        if (property == P::LineWidth)
            return rectangle->lineWidth;
        if (property == P::Fill)
            return rectangle->fill;
    }
    if (const auto* picture = dynamic_cast<const ReportPictureObject*>(&object)) {
        if (property == P::KeepAspectRatio)
            return picture->keepAspectRatio;
    }
    return QVariant();
}

// DataSource reads as invalid on bands that are not data bands. The group properties are read only
// from group headers, even though the fields exist on every band.
QVariant DesignerProperties::value(const ReportBand& band, DesignerProperty property) {
    switch (property) {
    case P::Name:
        return band.name;
    case P::Height:
        return toCentimetres(band.height);
    case P::DataSource:
        return band.isDataBand() ? QVariant(band.dataSource) : QVariant();
    default:
        break;
    }
    if (band.kind() != ReportBand::Kind::GroupHeader)
        return QVariant();
    switch (property) {
    case P::Condition:
        return band.condition;
    case P::StartNewPage:
        return band.startNewPage;
    case P::ReprintOnNewPage:
        return band.reprintOnNewPage;
    case P::KeepTogether:
        return band.keepTogether;
    default:
        return QVariant();
    }
}

// Name is stored as given; no identifier or uniqueness check happens here. Geometry is handled for
// every kind before the type-specific branches. Each branch returns after its own kind, so only
// one branch ever applies.
void DesignerProperties::apply(ReportObject& object, DesignerProperty property, const QVariant& value) {
    switch (property) {
    case P::Name:
        object.name = value.toString();
        return;
    case P::Left:
    case P::Top:
    case P::Width:
    case P::Height:
        applyGeometry(object, property, value);
        return;
    default:
        break;
    }
    if (auto* text = dynamic_cast<ReportTextObject*>(&object)) {
        switch (property) {
        case P::Text:
            text->text = value.toString();
            break;
        // Surrounding spaces are trimmed, and a name that is blank after trimming is refused.
        case P::FontFamily:
            if (value.toString().trimmed().isEmpty())
                throw ChvError(QStringLiteral("Choose a font"));
            text->font.family = value.toString().trimmed();
            break;
        // nonNegative already refuses negatives, so this extra check only rejects 0, with its own
        // message. The size is then rounded: 10.123456 is stored as 10.1235.
        case P::FontSize: {
            const double size = nonNegative(value, QStringLiteral("The font size"));
            if (size <= 0)
                throw ChvError(QStringLiteral("The font size must be more than 0"));
            text->font.size = rounded(size);
            break;
        }
        case P::Bold:
            text->font.bold = value.toBool();
            break;
        case P::Italic:
            text->font.italic = value.toBool();
            break;
        case P::Underline:
            text->font.underline = value.toBool();
            break;
        case P::Color:
            // Text colour must be a real colour; only the fill may be cleared.
            text->color = colour(value, false);
            break;
        case P::Fill:
            text->fill = colour(value, true);
            break;
        case P::HorizontalAlignment: {
            // Matching is exact and case-sensitive: "Left" is refused, "left" is accepted.
            const qsizetype index = HorizontalNames.indexOf(value.toString());
            if (index < 0)
                throw ChvError(QStringLiteral("Unknown alignment \"%1\"").arg(value.toString()));
            text->horizontalAlignment = HorizontalAlignment(index);
            break;
        }
        case P::VerticalAlignment: {
            const qsizetype index = VerticalNames.indexOf(value.toString());
            if (index < 0)
                throw ChvError(QStringLiteral("Unknown vertical alignment \"%1\"").arg(value.toString()));
            text->verticalAlignment = VerticalAlignment(index);
            break;
        }
        case P::FrameLeft:
            text->frame.left = value.toBool();
            break;
        case P::FrameTop:
            text->frame.top = value.toBool();
            break;
        case P::FrameRight:
            text->frame.right = value.toBool();
            break;
        case P::FrameBottom:
            text->frame.bottom = value.toBool();
            break;
        case P::FrameWidth:
            // The frame width is not converted from centimetres; it is stored as entered, only
            // checked and rounded.
            text->frame.width = rounded(nonNegative(value, QStringLiteral("The frame width")));
            break;
        case P::FrameColor:
            text->frame.color = colour(value, false);
            break;
        case P::WordWrap:
            text->wordWrap = value.toBool();
            break;
        case P::Stretch:
            text->stretch = value.toBool();
            break;
        // An empty name clears the format to None. Any other name must be known to
        // DisplayFormat::kindFromName, or the write is refused.
        case P::Format: {
            if (value.toString().isEmpty()) {
                text->displayFormat.kind = DisplayFormat::Kind::None;
                break;
            }
            const auto kind = DisplayFormat::kindFromName(value.toString());
            if (!kind)
                throw ChvError(QStringLiteral("Unknown display format \"%1\"").arg(value.toString()));
            text->displayFormat.kind = *kind;
            break;
        }
        case P::FormatPattern:
            text->displayFormat.pattern = value.toString();
            break;
        default:
            break;
        }
        return;
    }
    // Lines take only Color and LineWidth. Any other non-geometry property is ignored without an
    // error.
    if (auto* line = dynamic_cast<ReportLineObject*>(&object)) {
        if (property == P::Color)
            line->color = colour(value, false);
        if (property == P::LineWidth)
            line->lineWidth = rounded(nonNegative(value, QStringLiteral("The line width")));
        return;
    }
    // Rectangles accept a cleared fill but not a cleared outline colour.
    if (auto* rectangle = dynamic_cast<ReportRectangleObject*>(&object)) {
        if (property == P::Color)
            rectangle->color = colour(value, false);
        if (property == P::LineWidth)
            rectangle->lineWidth = rounded(nonNegative(value, QStringLiteral("The line width")));
        if (property == P::Fill)
            rectangle->fill = colour(value, true);
        return;
    }
    if (auto* picture = dynamic_cast<ReportPictureObject*>(&object)) {
        if (property == P::KeepAspectRatio)
            picture->keepAspectRatio = value.toBool();
    }
}

// Name is stored unchecked, as for objects. Height is entered in centimetres and must be 0 or
// more.
void DesignerProperties::apply(ReportBand& band, DesignerProperty property, const QVariant& value) {
    switch (property) {
    case P::Name:
        band.name = value.toString();
        break;
    case P::Height:
        band.height = fromCentimetres(nonNegative(value, QStringLiteral("The height")));
        break;
    case P::DataSource:
        // On a band that is not a data band, a data source is silently ignored. On a data band, a
        // blank source is refused.
        if (band.isDataBand()) {
            if (value.toString().trimmed().isEmpty())
                throw ChvError(QStringLiteral("A data band needs a data source"));
            band.dataSource = value.toString().trimmed();
        }
        break;
    case P::Condition:
        // A condition only applies to group headers, and there it may not be blank. On any other
        // band it is ignored.
        if (band.kind() == ReportBand::Kind::GroupHeader) {
            if (value.toString().trimmed().isEmpty())
                throw ChvError(QStringLiteral("A group header needs a condition"));
            band.condition = value.toString().trimmed();
        }
        break;
    // These three flags are written on any band kind, although of() offers them only for group
    // headers.
    case P::StartNewPage:
        band.startNewPage = value.toBool();
        break;
    case P::ReprintOnNewPage:
        band.reprintOnNewPage = value.toBool();
        break;
    case P::KeepTogether:
        band.keepTogether = value.toBool();
        break;
    default:
        break;
    }
}

// Reading does not round, so a value stored as 4 decimals of screen units can show more decimals
// in centimetres.
double DesignerProperties::toCentimetres(double units) {
    return units / ReportUnits::PerCentimetre;
}

// For example, 2.5 cm is stored as 2.5 × PerCentimetre rounded to four decimals. A round trip
// through toCentimetres can therefore differ from the entered number by a tiny amount.
double DesignerProperties::fromCentimetres(double centimetres) {
    return rounded(centimetres * ReportUnits::PerCentimetre);
}
