#pragma once

#include <QtGlobal>
#include <optional>

// How long the desktop has had no keyboard or mouse input, so that the punch clock can ask about time nobody
// worked. The desktop build reads the desktop's screen saver; tests hand in their own.
class IdleTimeSource {
public:
    virtual ~IdleTimeSource() = default;
    // The milliseconds since the last input; nothing when this desktop does not tell.
    virtual std::optional<qint64> idleMsecs() = 0;
};

// The source of a desktop that tells nothing: idle detection stays off.
class NoIdleTimeSource : public IdleTimeSource {
public:
    std::optional<qint64> idleMsecs() override { return std::nullopt; }
};
