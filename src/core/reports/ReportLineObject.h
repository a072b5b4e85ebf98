#pragma once

#include "reports/ReportObject.h"

#include <QColor>

// A straight line from (left, top) to (left + width, top + height); a width or height of 0 makes it vertical or
// horizontal.
class ReportLineObject : public ReportObject {
public:
    Kind kind() const override { return Kind::Line; }

    QColor color = QColor(0, 0, 0);
    double lineWidth = 1.0;
};
