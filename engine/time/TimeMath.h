#pragma once

#include <charconv>

namespace engine::detail {

/// Waits compare accumulated frame time with a target; sums of frame deltas in double
/// drift by far less than this, and no frame is this short.
inline constexpr double TimeEpsilon = 1e-6;

/// The double closest to the decimal a float was written as: 0.3f becomes 0.3, not
/// 0.30000001192..., so a wait of 0.3 s ends in the frame whose time reaches 0.3.
inline double ExactSeconds(float seconds) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof(text), seconds);
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

/// True once `now` has reached `target`, allowing for rounding in the sums.
inline bool Reached(double now, double target) { return now + TimeEpsilon >= target; }

}  // namespace engine::detail
