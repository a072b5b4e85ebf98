#pragma once

// The space between a text object's edges and its text, in screen units: the layout wraps texts to the width
// inside it and the painter draws them there.
namespace TextPadding {
constexpr double Horizontal = 2.0;
constexpr double Vertical = 1.0;
} // namespace TextPadding
