#pragma once

#include <QString>

// The about box: product title, version and build.
class TAboutBox {
public:
    TAboutBox();

    QString ProductName;
    QString Version; // "Version 10.13", decimal separator of the workstation
    QString Build;   // "Build 10.130"
    QString WebSite;

    static QString ProductTitle() { return QStringLiteral("Chronvale \u00AE Enterprise"); }
};
