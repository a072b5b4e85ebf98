#pragma once

#include "reports/ReportObject.h"

#include <QColor>

// A rectangle outlined in its colour and line width, optionally filled.
class ReportRectangleObject : public ReportObject {
public:
    Kind kind() const override { return Kind::Rectangle; }

    QColor color = QColor(0, 0, 0);
    double lineWidth = 1.0;
    QColor fill; // invalid: no fill
};
