#pragma once

// Positions and sizes of report objects are screen units, 96 to the inch, as the template stores them.
namespace ReportUnits {
constexpr double PerInch = 96.0;
constexpr double PerCentimetre = 37.7953;
constexpr double PerMillimetre = PerCentimetre / 10.0;

constexpr double fromCentimetres(double centimetres) {
    return centimetres * PerCentimetre;
}
constexpr double fromMillimetres(double millimetres) {
    return millimetres * PerMillimetre;
}
} // namespace ReportUnits
