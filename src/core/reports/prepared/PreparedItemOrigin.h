#pragma once

#include "reports/ReportBand.h"
#include "reports/ReportFont.h"
#include "reports/ReportFrame.h"
#include "reports/ReportTextObject.h"

#include <QColor>
#include <QImage>
#include <QString>

// The template object behind items of a prepared report and how they look. One entry per object, shared by every
// item that object printed, so that a page of a thousand rows keeps its fonts and colours once. Exports read the
// object and band names to know what an item is (a column of a data row, a total of a group footer, ...).
struct PreparedItemOrigin {
    enum class Kind { Text, Line, Rectangle, Picture };

    Kind kind = Kind::Text;
    QString objectName;
    QString bandName; // the band the object stands on (a child band by its own name)
    ReportBand::Kind bandKind = ReportBand::Kind::MasterData;

    // Texts
    ReportFont font;
    QColor color = QColor(0, 0, 0); // texts: the text; lines and rectangles: the line
    QColor fill;                    // texts and rectangles; invalid: none
    ReportTextObject::HorizontalAlignment horizontalAlignment = ReportTextObject::HorizontalAlignment::Left;
    ReportTextObject::VerticalAlignment verticalAlignment = ReportTextObject::VerticalAlignment::Top;
    ReportFrame frame;

    // Lines and rectangles: screen units
    double lineWidth = 1.0;

    // Pictures
    QImage image;
    bool keepAspectRatio = true;
};
