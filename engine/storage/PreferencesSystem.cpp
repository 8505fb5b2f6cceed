#include "engine/storage/PreferencesSystem.h"

#include "engine/core/World.h"

namespace engine {

PreferencesSystem::PreferencesSystem(std::unique_ptr<Preferences> store) : prefs(std::move(store)) {
    if (!prefs) prefs = Preferences::InMemory();
}

void PreferencesSystem::FlushNow(World& world) {
    // A failed flush also waits out the interval, so a full disk is not hammered every frame.
    prefs->Flush();
    lastFlush = world.clock().Now();
    flushedOnce = true;
}

void PreferencesSystem::OnFrameEnd(World& world) {
    if (!prefs->isDirty()) return;
    if (flushedOnce && world.clock().Now() - lastFlush < FlushInterval) return;
    FlushNow(world);
}

void PreferencesSystem::OnApplicationPause(World& world, bool paused) {
    if (paused) FlushNow(world);
}

void PreferencesSystem::OnApplicationFocus(World& world, bool focused) {
    if (!focused) FlushNow(world);
}

void PreferencesSystem::OnApplicationQuit(World& world) { FlushNow(world); }

void PreferencesSystem::OnTeardown(World& world) { FlushNow(world); }

}  // namespace engine
