#pragma once

#include <QString>

// An object placed on a band: a name unique in its template, and a position (relative to the band's top left
// corner) and size in screen units (ReportUnits). Its kinds are ReportTextObject, ReportLineObject,
// ReportRectangleObject and ReportPictureObject.
class ReportObject {
public:
    enum class Kind { Text, Line, Rectangle, Picture };

    virtual ~ReportObject() = default;
    virtual Kind kind() const = 0;

    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

protected:
    ReportObject() = default;
    ReportObject(const ReportObject&) = default;
    ReportObject& operator=(const ReportObject&) = default;
};
