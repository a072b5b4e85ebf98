#pragma once

#include <QSizeF>

// The paper of a report: size, orientation and margins in millimetres.
struct ReportPage {
    enum class Paper { A4, Letter };
    enum class Orientation { Portrait, Landscape };

    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10.0;
    double marginTop = 10.0;
    double marginRight = 10.0;
    double marginBottom = 10.0;

    // The paper in millimetres as it lies (landscape swaps width and height): A4 210 x 297, Letter 215.9 x 279.4.
    QSizeF paperSizeMillimetres() const;
    // The printable area inside the margins in screen units (ReportUnits), where the bands are laid out.
    QSizeF printableSizeUnits() const;

    bool operator==(const ReportPage& other) const = default;
};
