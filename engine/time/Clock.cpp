/*
 * Reads the machine's steady and system clocks for real use, and for tests derives both times from
 * one counter that is moved by hand.
 */
#include "engine/time/Clock.h"

namespace engine {

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point RealClock::UtcNow() const { return std::chrono::system_clock::now(); }

FakeClock::FakeClock() {
    // 2026-01-01T00:00:00Z: a fixed, recognisable start for date arithmetic in tests.
    utcAtZero = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
}

std::chrono::system_clock::time_point FakeClock::UtcNow() const {
    using namespace std::chrono;
    return utcAtZero + duration_cast<system_clock::duration>(duration<double>(now));
}

void FakeClock::Advance(double seconds) {
    // Zero, negative and NaN steps are ignored, so the counter never runs backwards.
    if (seconds > 0) now += seconds;
}

void FakeClock::SetUtc(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    // With now at 30 s, setting 12:00:00 stores 11:59:30, so UtcNow returns 12:00:00 at once.
    utcAtZero = utc - duration_cast<system_clock::duration>(duration<double>(now));
}

}  // namespace engine
