/*
 * Tells UTC time from the device clock until a network answer arrives, and from then on as a fixed
 * start moment plus the world's real-time counter. Awake starts the request held in Request(); its
 * answer reaches OnNetworkTime, which sets the start moment and isInitalized, the flag timeNow
 * chooses by.
 */
#include "ocean/clock/InternetTimeManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/startup/QV_InternetTime.h"

namespace ocean {
namespace {

// The start-up network-time request: the Date header of a headers-only HTTPS request.
NetworkTimeRequest BuiltInRequest() {
    return [](engine::World& world, NetworkTimeAnswer answer) {
        Quorvel::Utility::QV_InternetTime::GetCurrentTimeAsync(
            world, [answer = std::move(answer)](const Quorvel::Utility::InternetTimeResult& result) {
                answer(result.success, result.time);
            });
    };
}

NetworkTimeRequest& Request() {
    // Being local to the function, the request is built on first use, so a call during static
    // initialisation already finds it ready.
    static NetworkTimeRequest request = BuiltInRequest();
    return request;
}

}  // namespace

void InternetTimeManager::SetNetworkTimeRequest(NetworkTimeRequest request) { Request() = std::move(request); }

void InternetTimeManager::ResetNetworkTimeRequest() { Request() = BuiltInRequest(); }

UtcTime InternetTimeManager::CurrentTime() {
    if (InternetTimeManager* manager = Instance()) return manager->timeNow();
    if (engine::World* world = engine::World::Current()) return world->clock().UtcNow();
    return std::chrono::system_clock::now();
}

UtcTime InternetTimeManager::DeviceTime() const { return world().clock().UtcNow(); }

double InternetTimeManager::RealTime() const { return world().clock().Now(); }

UtcTime InternetTimeManager::timeNow() const {
    if (!isInitalized) return DeviceTime();
    using namespace std::chrono;
    return _utcStartTime + duration_cast<system_clock::duration>(duration<double>(RealTime()));
}

void InternetTimeManager::Awake() {
    _utcStartTime = DeviceTime();
    world().DontDestroyOnLoad(gameObject());
    const NetworkTimeRequest& request = Request();
    if (!request) return;
    // The answer may come after this object is destroyed, so the callback holds a Ref and drops
    // the answer when Get returns null.
    engine::Ref<InternetTimeManager> self(this);
    try {
        request(world(), [self](bool success, UtcTime time) {
            if (InternetTimeManager* manager = self.Get()) manager->OnNetworkTime(success, time);
        });
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("InternetTimeManager: the network time request failed (") + e.what() +
                             "); the device clock stays in use");
    } catch (...) {
        engine::Log::Warning("InternetTimeManager: the network time request failed; the device clock stays in use");
    }
}

void InternetTimeManager::OnNetworkTime(bool success, UtcTime time) {
    // The first successful answer wins, so a later one cannot shift the time. A failure leaves the
    // flag false, and a success after it would still be accepted.
    if (isInitalized) return;
    if (!success) {
        engine::Log::Info("InternetTimeManager: no network time; the device clock stays in use");
        return;
    }
    using namespace std::chrono;
    // With the counter at 40 s and an answer of 12:00:40, the start becomes 12:00:00; when the
    // counter reads 100 s, timeNow gives 12:01:40.
    _utcStartTime = time - duration_cast<system_clock::duration>(duration<double>(RealTime()));
    isInitalized = true;
}

}  // namespace ocean
