#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/storage/Preferences.h"

namespace engine {

/// Owns the run's store and decides when it reaches the disk: at the end of a frame when
/// keys are marked and at least FlushInterval seconds of real time (the world's clock) have
/// passed since the last flush, and at once on pause, focus loss, quit and teardown. So a
/// crash loses at most the last quarter second.
class PreferencesSystem final : public WorldSystem {
public:
    static constexpr double FlushInterval = 0.25;

    /// Without a store the system keeps an in-memory one.
    explicit PreferencesSystem(std::unique_ptr<Preferences> store = nullptr);

    Preferences& store() const { return *prefs; }

    void OnFrameEnd(World& world) override;
    void OnApplicationPause(World& world, bool paused) override;
    void OnApplicationFocus(World& world, bool focused) override;
    void OnApplicationQuit(World& world) override;
    void OnTeardown(World& world) override;

private:
    void FlushNow(World& world);

    std::unique_ptr<Preferences> prefs;
    double lastFlush = 0.0;
    bool flushedOnce = false;
};

}  // namespace engine
