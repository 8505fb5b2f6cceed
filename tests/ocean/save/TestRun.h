#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesBackend.h"
#include "engine/storage/PreferencesSystem.h"

namespace ocean::test {

/// One run of the game on the fake clock, over the rows an earlier run left in the store.
struct TestRun {
    explicit TestRun(engine::PrefMap rows = {})
        : prefs(world
                    .AddSystem<engine::PreferencesSystem>(std::make_unique<engine::Preferences>(
                        std::make_unique<engine::MemoryPreferencesBackend>(std::move(rows))))
                    .store()) {}

    /// What the next run finds: the store after a save.
    engine::PrefMap Rows() {
        prefs.Save();
        return static_cast<engine::MemoryPreferencesBackend&>(prefs.backend()).stored();
    }

    engine::World world;
    engine::Preferences& prefs;
};

}  // namespace ocean::test
