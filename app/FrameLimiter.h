#pragma once

#include <cstdint>

namespace app {

/// Holds the loop at a target rate with vertical sync off: touch steering is measured per
/// frame, so frames must come at a steady 60 per second rather than as fast as possible.
class FrameLimiter {
public:
    explicit FrameLimiter(double framesPerSecond = 60.0) { SetRate(framesPerSecond); }
    void SetRate(double framesPerSecond) { period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0; }
    /// Seconds to wait before the next frame may start, given the clock now and when the
    /// previous frame started. Keeps a running deadline so that small oversleeps do not
    /// accumulate, and drops the deadline after a long stall instead of racing to catch up.
    double WaitBeforeNextFrame(double now);
    double periodSeconds() const { return period; }

private:
    double period = 1.0 / 60.0;
    double deadline = -1.0;
};

}  // namespace app
