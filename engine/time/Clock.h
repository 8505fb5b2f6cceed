#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// The source of time for a world: a monotonic counter in seconds and the device's
/// wall clock (UTC). Tests use FakeClock and never sleep.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds on a monotonic counter; only differences mean anything.
    virtual double Now() const = 0;
    /// The device clock, UTC.
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
};

class RealClock final : public Clock {
public:
    double Now() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
};

/// Starts at 0 s and at a fixed UTC moment; both move only by Advance.
class FakeClock final : public Clock {
public:
    FakeClock();
    double Now() const override { return now; }
    std::chrono::system_clock::time_point UtcNow() const override;
    void Advance(double seconds);
    /// Moves the device clock alone, as a user changing the date would.
    void SetUtc(std::chrono::system_clock::time_point utc);

private:
    double now = 0.0;
    std::chrono::system_clock::time_point utcAtZero;
};

}  // namespace engine
