#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "ocean/clock/InternetTimeManager.h"
#include "ocean/clock/Stamp.h"

namespace ocean::test {

/// The fake clock's device time at its zero: 2026-01-01T00:00:00Z.
inline UtcTime FakeEpoch() { return UtcTime(std::chrono::seconds(1767225600)); }

inline UtcTime At(double secondsAfterEpoch) {
    using namespace std::chrono;
    return FakeEpoch() + duration_cast<system_clock::duration>(duration<double>(secondsAfterEpoch));
}

/// Runs a callback in its Update, so a count-down steps inside a real frame.
class FrameHook final : public engine::Component {
public:
    std::function<void()> each;

protected:
    void Update() override {
        if (each) each();
    }
};

/// Holds the network-time answer until the test gives it; without one the tests run on the
/// device clock alone (see NoNetworkTime.cpp).
struct FakeNetworkTime {
    FakeNetworkTime() {
        InternetTimeManager::SetNetworkTimeRequest([this](engine::World&, NetworkTimeAnswer answer) {
            ++requests;
            pending = std::move(answer);
        });
    }
    ~FakeNetworkTime() { InternetTimeManager::SetNetworkTimeRequest({}); }
    FakeNetworkTime(const FakeNetworkTime&) = delete;
    FakeNetworkTime& operator=(const FakeNetworkTime&) = delete;

    void Answer(bool success, UtcTime time) {
        NetworkTimeAnswer answer = std::move(pending);
        pending = nullptr;
        if (answer) answer(success, time);
    }

    NetworkTimeAnswer pending;
    int requests = 0;
};

}  // namespace ocean::test
