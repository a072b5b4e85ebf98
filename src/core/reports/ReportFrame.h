#pragma once

#include <QColor>

// The frame lines drawn around a text object: which sides, how wide (screen units) and in which colour.
struct ReportFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1.0;
    QColor color = QColor(0, 0, 0);

    bool anySide() const { return left || top || right || bottom; }
    bool operator==(const ReportFrame& other) const = default;
};
