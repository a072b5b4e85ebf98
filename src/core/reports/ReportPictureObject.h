#pragma once

#include "reports/ReportObject.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture such as a logo: either embedded in the template (the image file's bytes) or a file beside the
// template, named relative to the template's folder. A template never reaches files outside its own folder.
class ReportPictureObject : public ReportObject {
public:
    Kind kind() const override { return Kind::Picture; }

    QString file;        // relative to the template's folder; empty when embedded
    QByteArray embedded; // the image file's bytes (PNG, JPEG, ...)
    bool keepAspectRatio = true;

    // True when the name is usable as file: not empty, relative, and without ".." parts.
    static bool isSafeFileName(const QString& file);
    // The image: the embedded bytes, or the file inside templateFolder. Throws ChvError naming the object when the
    // picture has neither, its file name is unsafe, or the image does not load.
    QImage image(const QString& templateFolder) const;
};
