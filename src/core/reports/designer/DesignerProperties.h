#pragma once

#include "reports/designer/DesignerProperty.h"

#include <QList>
#include <QString>
#include <QVariant>

class ReportBand;
class ReportObject;

// The properties of objects and bands as the property panel shows them: which ones a kind has, their labels, and
// reading and writing them with the panel's units (positions and sizes in centimetres). Writing checks the value
// (a colour, a known alignment, a size of 0 or more) and throws ChvError when it does not fit; names are checked
// by the document, which knows the other names.
class DesignerProperties {
public:
    static QList<DesignerProperty> of(const ReportObject& object);
    static QList<DesignerProperty> of(const ReportBand& band);
    // The label the panel shows ("Left (cm)").
    static QString label(DesignerProperty property);

    // The value; an invalid QVariant when the object or band has no such property.
    static QVariant value(const ReportObject& object, DesignerProperty property);
    static QVariant value(const ReportBand& band, DesignerProperty property);
    // Sets the value; a property the object or band does not have is left alone.
    static void apply(ReportObject& object, DesignerProperty property, const QVariant& value);
    static void apply(ReportBand& band, DesignerProperty property, const QVariant& value);

    // Centimetres and the template's screen units (four decimals, as the template stores them).
    static double toCentimetres(double units);
    static double fromCentimetres(double centimetres);
};
