#pragma once

#include <QString>

// The font of a text object; the size is in points.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont& other) const = default;
};
