/*
 * Turns the rounding settings into a mode and a factor and rounds hours with them;
 * billedHundredths converts seconds to hours, rounds them once by the mode, then to whole
 * hundredths.
 */
#include "HoursRounding.h"

#include "NumberText.h"
#include "TConfig.h"

#include <cmath>

HoursRounding HoursRounding::fromSettings(const TConfig& config) {
    if (!config.Rounding)
        return {Mode::None, config.Round};
    if (config.RoundUp)
        return {Mode::Up, config.Round};
    if (config.RoundDown)
        return {Mode::Down, config.Round};
    return {Mode::Nearest, config.Round};
}

double HoursRounding::apply(double hours) const {
    // !(m_factor > 0.0) also passes a NaN factor through unchanged.
    if (m_mode == Mode::None || !(m_factor > 0.0) || !std::isfinite(hours))
        return hours;
    switch (m_mode) {
    case Mode::Up:
        return RoundToFactor(hours, m_factor, true);
    case Mode::Down:
        return RoundDownToFactor(hours, m_factor);
    default:
        return RoundToFactor(hours, m_factor, false);
    }
}

qint64 HoursRounding::billedHundredths(qint64 seconds) const {
    if (seconds <= 0)
        return 0;
    // With None, 5,400 seconds is 1.5 hours and bills 150.
    const double rounded = apply(static_cast<double>(seconds) / 3600.0);
    // The tolerance keeps 0.125 (a binary-exact half) going up while binary noise below a half does not.
    return static_cast<qint64>(std::floor(rounded * 100.0 + 0.5 + 1e-9));
}
