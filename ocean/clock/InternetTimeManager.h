#pragma once

#include <functional>

#include "framework/services/Singleton.h"
#include "ocean/clock/Stamp.h"

namespace ocean {

/// Answers a network-time request once, on the main thread: whether the time was obtained,
/// and the UTC time.
using NetworkTimeAnswer = std::function<void(bool success, UtcTime time)>;
/// Starts a network-time request for the world without waiting for it.
using NetworkTimeRequest = std::function<void(engine::World& world, NetworkTimeAnswer onAnswer)>;

/// The one clock that waits which go on while the app is closed measure against: network
/// time once it is known, the device clock until then (and for the whole run when the
/// request fails). Kept across scene loads.
class InternetTimeManager final : public Singleton<InternetTimeManager> {
public:
    /// The game's current universal time.
    UtcTime timeNow() const;
    /// True once the network time has been obtained.
    bool isInitalized = false;

    /// timeNow of the run's manager; the device clock when there is no manager (teardown)
    /// and the system clock when there is no world.
    static UtcTime CurrentTime();

    /// The request every manager made from now on starts; an empty one starts none, so the
    /// device clock serves the whole run.
    static void SetNetworkTimeRequest(NetworkTimeRequest request);
    /// Back to the built-in request.
    static void ResetNetworkTimeRequest();

protected:
    void Awake() override;

private:
    void OnNetworkTime(bool success, UtcTime time);
    /// The device clock now.
    UtcTime DeviceTime() const;
    /// The real-time counter, in seconds; runs on while the game is paused.
    double RealTime() const;

    /// The device time at construction; after the answer, the network time less the
    /// real-time counter at the moment of the answer, so timeNow never runs ahead by the
    /// app's age.
    UtcTime _utcStartTime;
};

}  // namespace ocean
