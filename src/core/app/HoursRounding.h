#pragma once

#include <QString>
#include <QtGlobal>

class TConfig;

// How worked time is rounded before it is billed or reported: to a multiple of the rounding factor (in hours),
// to the nearest multiple, always up or always down, or not at all. Every report and every invoice line rounds
// each record once with it, so that all of them show the same hours for the same records.
class HoursRounding {
public:
    enum class Mode { None, Nearest, Up, Down };

    HoursRounding() = default;
    HoursRounding(Mode mode, double factor)
        : m_mode(mode)
        , m_factor(factor) {}

    // The rounding the settings choose: Rounding off is None; RoundUp is Up; RoundDown is Down; otherwise
    // Nearest (the stored meaning of rounding on without rounding up).
    static HoursRounding fromSettings(const TConfig& config);

    Mode mode() const { return m_mode; }
    double factor() const { return m_factor; }

    // The hours rounded to the factor by the mode; unchanged for None or a factor that is not above zero.
    double apply(double hours) const;

    // What a record of that many seconds bills: its hours rounded by the mode, then to the hundredth (halves
    // up), as whole hundredths of an hour. Negative durations bill nothing.
    qint64 billedHundredths(qint64 seconds) const;

private:
    Mode m_mode = Mode::None;
    double m_factor = 0.0;
};
