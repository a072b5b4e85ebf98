#pragma once

#include <QString>

// The splash window shown while the program starts: borderless, white, centred, 561 x 360 pixels.
struct TfrmSplash {
    static constexpr int Width = 561;
    static constexpr int Height = 360;
    QString Caption = QStringLiteral("Loading Chronvale");
    QString lblTitle = QStringLiteral("Chronvale \u00AE Enterprise");
};
