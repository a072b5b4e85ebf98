#pragma once

#include "reports/DisplayFormat.h"
#include "reports/ReportFont.h"
#include "reports/ReportFrame.h"
#include "reports/ReportObject.h"

#include <QColor>

// A text on a band: plain text with expressions in "[...]" (TextWithExpressions), printed in its font, colour and
// alignment inside its rectangle, optionally wrapped at word boundaries, grown downwards to fit (stretch), framed
// and filled. The display format applies to the values of its expressions.
class ReportTextObject : public ReportObject {
public:
    enum class HorizontalAlignment { Left, Center, Right, Justify };
    enum class VerticalAlignment { Top, Center, Bottom };

    Kind kind() const override { return Kind::Text; }

    QString text;
    ReportFont font;
    QColor color = QColor(0, 0, 0);
    QColor fill; // invalid: no fill
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wordWrap = true;
    bool stretch = false;
    ReportFrame frame;
    DisplayFormat displayFormat;
};
